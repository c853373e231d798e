#pragma once
// Opens a 7z archive: locates it, reads and checks its (possibly encoded or
// encrypted) header, and opens its folders for decoding.
#include "core/random_access_file.h"
#include "sevenzip/archive_database.h"

namespace archiver {

class ArchiveReader {
 public:
  // Throws ArchiveError: not_an_archive, data_error, crc_mismatch, wrong_password, ...
  ArchiveReader(RandomAccessFilePtr file, const DecoderContext& context);

  const ArchiveDatabase& database() const { return db_; }
  std::uint64_t archive_offset() const { return archive_offset_; }
  // The decoded output of one folder, read sequentially.
  InStreamPtr open_folder(std::size_t folder_index) const;

 private:
  RandomAccessFilePtr file_;
  DecoderContext context_;
  std::uint64_t archive_offset_ = 0;
  std::uint64_t pack_area_ = 0;  // end of the signature header
  ArchiveDatabase db_;
};

}  // namespace archiver
