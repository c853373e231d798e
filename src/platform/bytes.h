#pragma once
// Byte buffers and GBK texts, the two value types every subsystem passes around.
// Positions are 1-based and a failed search gives -1, as the system's callers expect.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Text = std::string;  // GBK (code page 936) bytes, no terminator inside

constexpr std::int64_t not_found = -1;

// 1-based position of the first occurrence of pattern at or after start; -1 when
// absent or when the pattern is empty.
std::int64_t find_bytes(const Bytes& data, const Bytes& pattern, std::int64_t start = 1);

// Up to count bytes from 1-based position start; positions outside the data are clipped.
Bytes bytes_middle(const Bytes& data, std::int64_t start, std::int64_t count);

Bytes to_bytes(std::string_view text);

// The bytes up to their first zero byte.
Text to_text(const Bytes& data);

Bytes concat_bytes(std::initializer_list<const Bytes*> parts);

// The stretches between separators, in order: data without a separator is one piece,
// a leading separator gives an empty first piece and adjacent ones an empty piece
// between them; a trailing separator adds none, and empty data gives none.
std::vector<Bytes> split_bytes(const Bytes& data, const Bytes& separator);

// Every occurrence replaced, scanning from the start; the scan resumes behind each
// inserted replacement, so a replacement is never scanned again. An empty pattern
// changes nothing; an empty replacement deletes the occurrences.
Bytes replace_bytes(const Bytes& data, const Bytes& pattern, const Bytes& replacement);
