#pragma once
// Shorthands for the two ways a decoder fails.
#include <string>

#include "core/archive_error.h"

namespace archiver {

[[noreturn]] inline void throw_data_error(const std::string& what) {
  throw ArchiveError(ErrorKind::data_error, what);
}

[[noreturn]] inline void throw_unsupported(const std::string& what) {
  throw ArchiveError(ErrorKind::unsupported_method, what);
}

}  // namespace archiver
