#pragma once
#include "platform/bytes.h"

// MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits; empty when the
// system offers no digest.
Text md5_hex_digest(const Bytes& data);

// SHA-256 (FIPS 180-4) of the bytes as 64 lower-case hexadecimal digits; empty when the
// system offers no digest.
Text sha256_hex_digest(const Bytes& data);
