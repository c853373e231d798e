#pragma once
// Turns a folder's coder graph into one stream of its main output.
#include "core/random_access_file.h"
#include "sevenzip/archive_database.h"

namespace archiver {

// pack_base: absolute file offset of the first packed stream (signature header end + pack_pos).
InStreamPtr open_folder_stream(const StreamsInfo& streams, std::size_t folder_index,
                               const RandomAccessFilePtr& file, std::uint64_t pack_base,
                               const DecoderContext& context);

// True when a coder of the folder decrypts (7zAES).
bool folder_is_encrypted(const Folder& folder);

}  // namespace archiver
