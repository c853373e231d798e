#pragma once
// The command-line words that start-up reads.
#include "package/setup_state.h"

// True when the first argument is exactly "test".
bool is_preview_run(const TextArray& arguments);

// Every argument followed by one blank, concatenated in order.
Text join_arguments(const TextArray& arguments);

// True when option occurs anywhere in the joined arguments (case-sensitive, also
// inside a longer argument).
bool has_command_line_option(const Text& joined_arguments, const Text& option);

// "-jp" and then "-hp" set the install mode, "-hideend" ends the program after the
// installation. Install mode only.
void apply_command_line_options(SetupState& state);

// Any install mode but 正常安装 or empty runs the installation during start-up.
bool starts_install_at_once(const Text& install_mode);
