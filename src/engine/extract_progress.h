#pragma once
// The progress of the extraction or the removal that is running: written by the engine,
// mirrored into the window by the wizard's timer. And the list of the files an install
// wrote, which becomes the uninstall file list.
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

struct ExtractProgress {
  Text status_text;
  std::int64_t percent = 0;
};

// Each logged name followed by CR LF, in the order logged.
struct InstalledFileLog {
  Text log_text;
  std::optional<Text> last_logged_name;  // none before the first
};

// The process-wide instances: views into the bound EngineState (engine_state.h).
ExtractProgress& extract_progress();
InstalledFileLog& installed_file_log();

// One report of the archiver: a name differing from the last logged one is logged and
// shown (without the install directory's prefix); the percent is always taken. Gives the
// percent.
std::int32_t record_extract_progress(const Text& name, std::int32_t percent);

// The status text of a file: "抽取: " and the name less its first install_path + "\".
Text extract_status_text(const Text& name, const Text& install_path);
