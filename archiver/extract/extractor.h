#pragma once
// Extracts the selected entries of an opened archive under a target directory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_error.h"
#include "sevenzip/archive_reader.h"

namespace archiver {

struct ExtractOptions {
  std::u16string target_dir;  // without a trailing separator
  bool keep_paths = true;     // "x" keeps folders, "e" drops them
  bool overwrite = false;     // "-y"
  std::vector<std::u16string> patterns;  // empty: every entry
};

struct ProgressReport {
  std::uint64_t total_bytes = 0;    // of every selected file
  std::uint64_t written_bytes = 0;  // so far, over the whole run
  std::u16string source_name;       // the entry's path in the archive
  std::u16string dest_path;         // where it is written
};

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Called when each file starts and at least every progress_step bytes; false cancels.
  virtual bool on_progress(const ProgressReport& report) = 0;
};

inline constexpr std::uint64_t progress_step = 1 << 20;

struct ExtractOutcome {
  std::optional<ErrorKind> first_error;  // nothing when every selected entry was written
  std::string message;                   // of the first error
  std::size_t failed_entries = 0;
  std::uint64_t total_bytes = 0;
  std::uint64_t written_bytes = 0;
};

// Errors of single entries or folders are collected and the run goes on with the
// rest; a cancel or a target directory that cannot be made ends it.
ExtractOutcome extract_archive(const ArchiveReader& archive, const ExtractOptions& options, ProgressSink* progress);

}  // namespace archiver
