#pragma once
// Finding the program a command line names without the system's own search order,
// which looks in the setup program's folder and in the current folder first: anyone
// who can put a file beside a downloaded setup.exe would choose what runs with the
// installer's rights. Only the system folder, the Windows folder and the full paths of
// PATH are searched.
#include "platform/bytes.h"
#include "platform/text.h"

// The program part of a command line as CreateProcess reads it: the text inside a
// leading pair of quotes, else the text up to the first blank (or tab).
Text command_line_program(const Text& command_line);

// A full path: a drive letter, a colon and a backslash (or slash), or a UNC path.
bool is_full_program_path(const Text& name);

// The name looked for in each search folder: ".exe" appended when the name has no
// extension, as CreateProcess does. Empty when the name holds a folder part or a drive:
// such a name means a place relative to the current folder, never searched.
Text program_search_name(const Text& name);

// The folders searched, in order: the system folder, the Windows folder, then every
// entry of PATH that is a full path (quotes removed). Relative and empty entries, which
// would mean the current folder, are left out; each folder without a trailing backslash.
TextArray program_search_folders(const Text& system_folder, const Text& windows_folder,
                                 const Text& path_variable);
