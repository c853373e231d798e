#pragma once
// A failure to write names what it could not write: "<reason>: <path>", the path in
// GBK as the caller spells paths, so the caller can tell the user which file or folder
// it was. A message that names a path already keeps it.
#include <string>

#include "core/archive_error.h"
#include "core/text_codec.h"

namespace archiver {

inline constexpr char failed_path_separator[] = ": ";
// A write that failed for want of room, whatever the file system's own text.
inline constexpr char disk_full_text[] = "the disk is full";

inline bool names_a_path(const std::string& message) { return message.find(failed_path_separator) != std::string::npos; }

inline std::string naming_path(const std::string& reason, const std::u16string& path) {
  if (names_a_path(reason)) return reason;
  return reason + failed_path_separator + utf16_to_gbk(path);
}

// The error again, naming the path when it is a write failure that names none yet.
inline ArchiveError naming_path(const ArchiveError& error, const std::u16string& path) {
  if (error.kind() != ErrorKind::io_error) return error;
  return ArchiveError(error.kind(), naming_path(error.what(), path));
}

}  // namespace archiver
