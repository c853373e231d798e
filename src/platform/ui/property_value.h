#pragma once
// A value written into or read from a unit property: a number, a text or a byte buffer,
// as the property takes it. Readers convert leniently, as the window runtime does.
#include <cstdint>
#include <variant>

#include "platform/bytes.h"

using PropertyValue = std::variant<std::int64_t, Text, Bytes>;

std::int64_t property_as_int(const PropertyValue& value);   // a text reads as its leading digits
Text property_as_text(const PropertyValue& value);          // a number reads as decimal
Bytes property_as_bytes(const PropertyValue& value);
bool property_as_bool(const PropertyValue& value);          // any non-zero number
