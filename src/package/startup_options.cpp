/*
 * Reads start-up switches from the argument list. The arguments are joined into one
 * blank-separated text, and each option is looked for as a substring of it. A match overwrites the
 * matching SetupState field, and starts_install_at_once then decides from the install mode that
 * results.
 */
#include "package/startup_options.h"

#include "package/package_texts.h"

bool is_preview_run(const TextArray& arguments) {
  return !arguments.empty() && arguments.front() == preview_argument;
}

Text join_arguments(const TextArray& arguments) {
  Text joined;
  // Example: {"a", "-hideend"} becomes "a -hideend ", where the option is found.
  for (const Text& argument : arguments) joined += argument + " ";
  return joined;
}

bool has_command_line_option(const Text& joined_arguments, const Text& option) {
  return find_text(joined_arguments, option) != not_found;
}

void apply_command_line_options(SetupState& state) {
  const Text joined = join_arguments(state.arguments);
  // "-hp" is tested last so that it wins over "-jp".
  if (has_command_line_option(joined, option_direct_install)) state.install_mode = install_mode_direct;
  if (has_command_line_option(joined, option_background_install)) state.install_mode = install_mode_background;
  if (has_command_line_option(joined, option_hide_finish_page)) state.finish_page_flag = finish_page_end_program;
}

bool starts_install_at_once(const Text& install_mode) {
  // Example: no switch leaves the mode empty, and that gives false, as the normal mode does.
  return !install_mode.empty() && install_mode != install_mode_normal;
}
