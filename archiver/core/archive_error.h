#pragma once
// Failures inside the archiver travel as ArchiveError and are turned into a
// non-zero result at the exported functions; none escapes the library. Running out of
// memory travels as std::bad_alloc and has a result of its own.
#include <stdexcept>
#include <string>

namespace archiver {

enum class ErrorKind {
  bad_command,         // command text the library cannot parse
  io_error,            // archive or target file could not be read or written
  not_an_archive,      // no 7z signature with a valid start header
  data_error,          // damaged or truncated data, impossible header values
  crc_mismatch,        // a file or header failed its CRC
  unsupported_method,  // a coder outside the supported set
  wrong_password,      // encrypted data and a missing or wrong password
  unsafe_name,         // an entry that would land outside the target directory
  cancelled,           // the progress callback asked to stop
};

class ArchiveError : public std::runtime_error {
 public:
  ArchiveError(ErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace archiver
