#pragma once
// Writing one key of a profile file as WritePrivateProfileString does on Windows: the
// key's line is rewritten in place, a new key goes behind the last line of the first
// section of that name, a new section is appended at the end; every other byte of the
// file stays as it was. New lines end in CRLF.
#include <optional>

#include "platform/bytes.h"

// The file with section/key set to value (an empty value is written as "key="); nothing
// when the section or key name is empty once cleaned.
std::optional<Bytes> update_profile_text(const Bytes& file, const Text& section, const Text& key,
                                         const Text& value);
