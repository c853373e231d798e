#pragma once
#include <string>

#include "core/archive_error.h"

namespace archiver::crypto {

// The crypto library refused an operation that cannot fail on valid arguments.
[[noreturn]] inline void throw_crypto_failure(const std::string& what) {
  throw ArchiveError(ErrorKind::data_error, "crypto library failure: " + what);
}

}  // namespace archiver::crypto
