/*
 * Turns a packaged DLL call's parameter text into typed values, and each value into the machine
 * word passed for it. dll_argument gives addresses into the parsed DllParameters, so that array
 * must outlive the call that uses them.
 */
#include "engine/dll_parameters.h"

#include <algorithm>

#include "engine/engine_texts.h"
#include "package/data_ini_texts.h"
#include "platform/text.h"
#include "platform/text_values.h"

namespace {

// Item 0 is the label, which is not read.
constexpr std::size_t type_item = 1;
constexpr std::size_t value_item = 2;

Text item_or_empty(const TextArray& items, std::size_t index) {
  return index < items.size() ? items[index] : Text();
}

DllParameter parse_line(const Text& line) {
  const TextArray items = split_text(line, list_separator);
  const Text type = item_or_empty(items, type_item);
  const Text value = item_or_empty(items, value_item);
  DllParameter parameter;
  if (type == dll_type_text) {
    parameter.kind = DllParameterKind::text;
    parameter.text = value;
  } else if (type == dll_type_bytes) {
    parameter.kind = DllParameterKind::bytes;
    // Blanks are removed first because the decoder skips nothing: a value "41 42" becomes "4142",
    // which decodes to two bytes before the zero byte is added.
    parameter.bytes = decode_hex_text(replace_text(value, " ", ""));
    parameter.bytes.push_back(0);
  } else if (type == dll_type_integer) {
    parameter.kind = DllParameterKind::integer;
    parameter.integer = text_to_int(value);
  }
  return parameter;
}

}  // namespace

DllParameters parse_dll_parameters(const Text& parameter_text) {
  DllParameters parameters;
  const TextArray lines = split_text(parameter_text, line_break);
  // Lines beyond the array's size are dropped; missing lines leave their parameters as none.
  const std::size_t count = std::min(lines.size(), parameters.size());
  for (std::size_t k = 0; k < count; ++k) parameters[k] = parse_line(lines[k]);
  return parameters;
}

CallArgument dll_argument(const DllParameter& parameter) {
  switch (parameter.kind) {
    case DllParameterKind::integer:
      // Going through intptr_t sign-extends, so an integer of -1 passes an all-ones word.
      return static_cast<CallArgument>(static_cast<std::intptr_t>(parameter.integer));
    case DllParameterKind::text: return get_text_pointer(parameter.text);
    case DllParameterKind::bytes: return get_bytes_pointer(parameter.bytes);
    case DllParameterKind::none: break;
  }
  return 0;
}
