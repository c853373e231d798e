/*
 * Builds the finish page's options from the three finish sections, and gives access to the
 * process-wide list held in the bound package state.
 */
#include "package/finish_options.h"

#include "package/data_ini_texts.h"
#include "package/package_state.h"
#include "package/package_texts.h"
#include "platform/text_values.h"

std::vector<FinishOption> read_finish_options(const SettingReader& read_setting, const Text& product_name,
                                              const Text& version, const Text& main_program) {
  // Every setting is read before any option is built; a missing key reads as empty text.
  const bool show_web = is_true_text(read_setting(finish_web_section, key_finish_show));
  const bool show_file = is_true_text(read_setting(finish_run_file_section, key_finish_show));
  const bool show_main = is_true_text(read_setting(finish_main_program_section, key_finish_show));
  const Text file = read_setting(finish_run_file_section, key_finish_file);
  const Text web_address = read_setting(finish_web_section, key_finish_web_address);
  const Text file_title = read_setting(finish_run_file_section, key_finish_title);
  const Text web_title = read_setting(finish_web_section, key_finish_title);

  std::vector<FinishOption> options;
  // The main-program option needs both a named main program and its show flag, and is always
  // shown. For product "A" and version "1.0", the title is finish_main_title_word followed by "A
  // 1.0", and the target is the main program under the install-location placeholder.
  if (!main_program.empty() && show_main)
    options.push_back({finish_main_title_word + product_name + " " + version,
                       install_location_placeholder + "\\" + main_program, true});
  // A named file always gives an option, shown or not by its own flag, with the file put under the
  // same placeholder.
  if (!file.empty()) options.push_back({file_title, install_location_placeholder + "\\" + file, show_file});
  // The web address is used exactly as written, without the placeholder.
  if (!web_address.empty()) options.push_back({web_title, web_address, show_web});
  return options;
}

std::vector<FinishOption>& finish_options() { return package_state().finish_options; }

void add_finish_option(std::vector<FinishOption>& options, const Text& title, const Text& target, bool show) {
  options.push_back({title, target, show});
}
