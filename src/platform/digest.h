#pragma once
#include "platform/bytes.h"

// MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits; empty when the
// system offers no digest.
Text md5_hex_digest(const Bytes& data);
