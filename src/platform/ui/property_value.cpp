/*
 * Converts a property value of any of its three forms into a number, a text, bytes or a flag.
 */
#include "platform/ui/property_value.h"

#include <string>

std::int64_t property_as_int(const PropertyValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  // Bytes are read through their text form, with no blank skipping and only ASCII digits, so
  // "12ab" gives 12 and " 7" gives 0.
  const Text text = std::holds_alternative<Text>(value) ? std::get<Text>(value) : to_text(std::get<Bytes>(value));
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t result = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Once another digit could overflow, the remaining digits are dropped.
    if (result > (INT64_MAX - 9) / 10) break;  // saturate rather than overflow
    result = result * 10 + (text[at] - '0');
  }
  return negative ? -result : result;
}

Text property_as_text(const PropertyValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* text = std::get_if<Text>(&value)) return *text;
  return to_text(std::get<Bytes>(value));
}

Bytes property_as_bytes(const PropertyValue& value) {
  if (const auto* bytes = std::get_if<Bytes>(&value)) return *bytes;
  if (const auto* text = std::get_if<Text>(&value)) return to_bytes(*text);
  // A number has no byte form and gives empty bytes.
  return {};
}

bool property_as_bool(const PropertyValue& value) { return property_as_int(value) != 0; }
