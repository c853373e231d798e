#include "package/archiver_command_text.h"

#include "platform/text.h"

Text build_archiver_arguments(const Text& command_word, const Text& archive_path,
                              const Text& target_directory, const Text& file_list_part) {
  return command_word + " \"" + archive_path + "\" -hide -y \"" + target_directory + "\" " + file_list_part;
}

Text archiver_file_list_part(const Text& file_list) {
  Text part;
  for (const Text& name : split_text(file_list, ",")) part += "\"" + name + "\" ";
  return part.empty() ? Text("*") : part;
}

Text archiver_command_text(const Text& archive_path, const Text& target_directory, bool without_paths,
                           const Text& password, const Text& file_list) {
  Text directory = target_directory;
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  const Text command_word = without_paths ? "e " : "x ";
  return build_archiver_arguments(command_word, archive_path, directory, archiver_file_list_part(file_list)) +
         " -p\"" + password + "\"";
}
