/*
 * Builds the file name and the command line for relaunching the uninstaller from a temporary copy.
 * quote_argument walks the text one GBK character at a time, so a trail byte never counts as a
 * backslash or a quote. It counts runs of backslashes so they can be doubled where the
 * command-line split needs it.
 */
#include "engine/relaunch_command.h"

#include "engine/engine_texts.h"
#include "engine/removal_checks.h"
#include "platform/text.h"

Text quote_argument(const Text& argument) {
  Text out = "\"";
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < argument.size();) {
    const std::size_t length = gbk_char_length(argument, i);
    const char c = argument[i];
    if (length == 1 && c == '\\') {
      ++backslashes;
    } else if (length == 1 && c == '"') {
      // For x\" the output is "x\\\"": the one backslash becomes two, plus one for the quote. The
      // split then gives back x\".
      out.append(backslashes + 1, '\\');
      backslashes = 0;
    } else {
      backslashes = 0;
    }
    out.append(argument, i, length);
    i += length;
  }
  out.append(backslashes, '\\');
  return out + "\"";
}

Text relaunch_command_line(const Text& copy, const Text& recorded_path, const Text& uninstaller_directory) {
  return quote_argument(copy) + " " + quote_argument(recorded_path) + " " + quote_argument(uninstaller_directory) +
         " " + uninstall_word;
}

Text relaunch_copy_name(const Text& product_name) {
  const Text name = is_plain_file_name(product_name) ? product_name : relaunch_copy_fallback_name;
  return name + program_extension;
}
