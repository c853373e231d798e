#pragma once
// The install password: the digest that data.ini stores and the archive password that
// the payload is enciphered with, both derived from the answer the user types.
#include <cstdint>

#include "platform/bytes.h"

// Optional sign, optional "0x", then hexadecimal digits up to the first other character,
// shifted into 64 bits (higher digits drop out); a "-" negates. No digits give 0.
std::int64_t parse_hex_int64(const Text& text);

// The digest followed by the number text of its low 64 bits times the multiplier.
Text archive_password_from_digest(const Text& digest);
