#pragma once
// Shortcut (.lnk) files, saved through the shell's own link object.
#include "platform/bytes.h"

// Creates or replaces link_file pointing at target. An empty description, arguments or
// working directory is left unset. The target need not exist. False when the link
// cannot be saved (for instance when the link's folder is missing).
[[nodiscard]] bool make_shell_link(const Text& link_file, const Text& target, const Text& description, const Text& arguments,
                     const Text& working_directory);
