/*
 * Records each archiver report in the engine state. The percent is always taken; a new file name
 * also updates the status line and is added to the installed-file log.
 */
#include "engine/extract_progress.h"

#include "engine/engine_state.h"
#include "engine/engine_texts.h"
#include "package/install_settings.h"
#include "platform/text.h"

ExtractProgress& extract_progress() { return engine_state().progress; }

InstalledFileLog& installed_file_log() { return engine_state().file_log; }

Text extract_status_text(const Text& name, const Text& install_path) {
  const Text prefix = install_path + "\\";
  // Stepping by whole characters: a match that starts on a trail byte is no match.
  for (std::size_t i = 0; i + prefix.size() <= name.size(); i += gbk_char_length(name, i)) {
    if (name.compare(i, prefix.size(), prefix) == 0)
      return extract_status_prefix + name.substr(0, i) + name.substr(i + prefix.size());
  }
  return extract_status_prefix + name;
}

std::int32_t record_extract_progress(const Text& name, std::int32_t percent) {
  InstalledFileLog& log = installed_file_log();
  // Repeated reports for one file log it once; an empty name only updates the percent.
  if (!name.empty() && log.last_logged_name != name) {
    extract_progress().status_text = extract_status_text(name, install_settings().install_path);
    log.log_text += name + line_break;
    log.last_logged_name = name;
  }
  extract_progress().percent = percent;
  return percent;
}
