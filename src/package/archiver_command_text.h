#pragma once
// The command text handed to the archiver library. Nothing in it is escaped: a quote
// inside a path or the password ends its quoted argument early.
#include "platform/bytes.h"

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
