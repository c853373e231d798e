/*
 * Builds the one command text the archiver library receives. escape_archiver_item doubles quotes,
 * and quoted_archiver_item wraps that result in quotes. archiver_file_list_part turns the comma
 * list into quoted names, or "*" when the split gives none. archiver_command_text puts together
 * the command word, the quoted archive path and target, the switches, the file part and the quoted
 * password.
 */
#include "package/archiver_command_text.h"

#include "platform/text.h"

namespace {

// One quoted item: opening quote, the escaped text, closing quote.
Text quoted_archiver_item(const Text& item) {
  Text quoted(1, '"');
  quoted += escape_archiver_item(item);
  quoted += '"';
  return quoted;
}

}  // namespace

Text escape_archiver_item(const Text& item) {
  // GBK trail bytes are 0x40 and above, so every 0x22 byte is a quote of its own.
  Text escaped;
  escaped.reserve(item.size());
  for (const char c : item) {
    escaped += c;
    if (c == '"') escaped += '"';
  }
  return escaped;
}

Text build_archiver_arguments(const Text& command_word, const Text& archive_path,
                              const Text& target_directory, const Text& file_list_part) {
  return command_word + " " + quoted_archiver_item(archive_path) + " -hide -y " +
         quoted_archiver_item(target_directory) + " " + file_list_part;
}

Text archiver_file_list_part(const Text& file_list) {
  Text part;
  for (const Text& name : split_text(file_list, ",")) part += quoted_archiver_item(name) + " ";
  return part.empty() ? Text("*") : part;
}

Text archiver_command_text(const Text& archive_path, const Text& target_directory, bool without_paths,
                           const Text& password, const Text& file_list) {
  Text directory = target_directory;
  // A target of C:\out becomes C:\out\, and an empty target becomes a lone backslash.
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  const Text command_word = without_paths ? "e " : "x ";
  // The -p switch is always present: an empty password still gives -p followed by two quotes.
  return build_archiver_arguments(command_word, archive_path, directory, archiver_file_list_part(file_list)) +
         " -p" + quoted_archiver_item(password);
}
