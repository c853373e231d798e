#pragma once
// The uninstaller's relaunch from the temporary folder: the copy's name and the command
// line that hands it the install paths.
#include "platform/bytes.h"

// The argument in double quotes, escaped as Windows splits command lines: a quote inside
// becomes \" and the backslashes before a quote (or before the closing quote) are
// doubled. A text without quotes and without a trailing backslash is only enclosed, so
// the line stays the plain one; any other text still arrives as one argument.
Text quote_argument(const Text& argument);

// Quoted copy, then blank and the quoted recorded install path, blank and the quoted
// directory that held uninst.exe, blank and 卸载: exactly three arguments for the copy.
Text relaunch_command_line(const Text& copy, const Text& recorded_path, const Text& uninstaller_directory);

// The copy's file name: the product name and ".exe" when the name is a plain file name,
// else a fixed name, so a name such as "..\..\x" never leads outside the temp folder.
Text relaunch_copy_name(const Text& product_name);
