#include "sevenzip/archive_database.h"

#include "core/archive_error.h"

namespace archiver {

std::uint32_t Folder::total_in_streams() const {
  std::uint32_t n = 0;
  for (const auto& c : coders) n += c.in_streams;
  return n;
}

std::uint32_t Folder::total_out_streams() const {
  std::uint32_t n = 0;
  for (const auto& c : coders) n += c.out_streams;
  return n;
}

std::uint32_t Folder::main_out_stream() const {
  const std::uint32_t outs = total_out_streams();
  for (std::uint32_t i = 0; i < outs; ++i) {
    bool bound = false;
    for (const auto& bp : bind_pairs) bound = bound || bp.out_index == i;
    if (!bound) return i;
  }
  throw ArchiveError(ErrorKind::data_error, "folder has no main output");
}

}  // namespace archiver
