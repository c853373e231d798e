#pragma once
// The command text handed to the archiver library. Every text goes between quotes,
// with each quote inside it doubled; nothing else is escaped, so a path's trailing
// backslash stays a backslash before the closing quote.
#include "platform/bytes.h"

// The text as it goes between the quotes of one item: each quote doubled.
Text escape_archiver_item(const Text& item);

// Pieces 1 to 7: command word, blank and quote, archive path, the switches, the target
// directory, closing quote and blank, the file-list part.
Text build_archiver_arguments(const Text& command_word, const Text& archive_path,
                              const Text& target_directory, const Text& file_list_part);

// "*" for an empty list; otherwise each name of the comma-separated list quoted and
// followed by a blank.
Text archiver_file_list_part(const Text& file_list);

// The whole text: "e " or "x ", the arguments, then -p and the quoted password. The
// target directory gets a trailing "\" when it lacks one.
Text archiver_command_text(const Text& archive_path, const Text& target_directory, bool without_paths,
                           const Text& password, const Text& file_list);
