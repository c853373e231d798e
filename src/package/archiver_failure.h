#pragma once
// What a failed run of the archiver library means to the user: its result code and
// its own English text ("<reason>" or "<reason>: <path>") turned into the product's
// words, naming the file or folder that could not be written, with the library's text
// behind in brackets where it says more than the words do.
#include <cstdint>
#include <initializer_list>

#include "platform/bytes.h"

// The library's result codes (SevenZip's return values).
constexpr std::int32_t archiver_ok = 0;
constexpr std::int32_t archiver_bad_command = 0x8001;
constexpr std::int32_t archiver_io_error = 0x8002;
constexpr std::int32_t archiver_not_an_archive = 0x8003;
constexpr std::int32_t archiver_data_error = 0x8004;
constexpr std::int32_t archiver_crc_mismatch = 0x8005;
constexpr std::int32_t archiver_unsupported_method = 0x8006;
constexpr std::int32_t archiver_wrong_password = 0x8007;
constexpr std::int32_t archiver_unsafe_name = 0x8008;
constexpr std::int32_t archiver_cancelled = 0x8009;
constexpr std::int32_t archiver_out_of_memory = 0x800A;

// Empty for success.
Text archiver_failure_text(std::int32_t result, const Text& library_text);

// "%s" in the pattern replaced by the values, in order.
Text fill_in(const Text& pattern, std::initializer_list<Text> values);
