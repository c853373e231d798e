// Feeds arbitrary bytes to the 7z reader as an archive and decodes every folder into a
// sink, checking names through the safe-path rules on the way.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/archive_error.h"
#include "core/random_access_file.h"
#include "extract/entry_selection.h"
#include "extract/safe_entry_path.h"
#include "sevenzip/archive_reader.h"

namespace {

// Folders that claim more than this are not decoded: their dictionaries would be
// sized from the claim and the run would measure the allocator, not the reader.
constexpr std::uint64_t max_folder_size = 16u << 20;
// PPMd's memory is the size its properties claim, whatever the data: the same limit.
const std::vector<std::uint8_t> ppmd_method = {0x03, 0x04, 0x01};

bool claims_much_memory(const archiver::Folder& folder) {
  for (const auto& coder : folder.coders) {
    if (coder.method_id != ppmd_method || coder.properties.size() != 5) continue;
    const auto& p = coder.properties;
    const std::uint32_t memory = p[1] | (std::uint32_t{p[2]} << 8) | (std::uint32_t{p[3]} << 16) | (std::uint32_t{p[4]} << 24);
    if (memory > max_folder_size) return true;
  }
  return false;
}
constexpr std::size_t sink_size = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace archiver;
  try {
    DecoderContext context;
    context.password = u"pw";
    const ArchiveReader archive(make_memory_file(data, size), context);
    const auto& db = archive.database();
    const std::vector<std::u16string> patterns = {u"a*/b?"};
    for (const auto& file : db.files) {
      (void)safe_entry_components(file.name);
      (void)entry_selected(file.name, patterns);
    }
    std::vector<std::uint8_t> sink(sink_size);
    for (std::size_t f = 0; f < db.streams.folders.size(); ++f) {
      bool small = true;
      for (auto s : db.streams.folders[f].unpack_sizes) small = small && s <= max_folder_size;
      if (!small || claims_much_memory(db.streams.folders[f])) continue;
      try {
        auto stream = archive.open_folder(f);
        while (stream->read(sink.data(), sink.size()) > 0) {
        }
      } catch (const ArchiveError&) {
      }
    }
  } catch (const ArchiveError&) {
  }
  return 0;
}
