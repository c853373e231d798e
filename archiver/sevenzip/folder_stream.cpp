/*
 * Turns one folder of the parsed header into a single readable stream of its main output.
 * open_folder_stream refuses unknown methods, and encrypted folders when no password is given,
 * before building anything. GraphBuilder then walks back from the main output: each coder input is
 * either another coder's output, joined by a bind pair, or a packed stream read straight from the
 * file at an offset computed up front. Outputs at or above the threshold are wrapped in a
 * read-ahead stream.
 */
#include "sevenzip/folder_stream.h"

#include <algorithm>

#include "codecs/read_ahead_stream.h"
#include "core/archive_error.h"

namespace archiver {
namespace {

const std::vector<std::uint8_t> aes_method = {0x06, 0xF1, 0x07, 0x01};

// A folder this large decodes on a thread of its own while the caller checks and writes
// its files; a smaller one is not worth the thread.
constexpr std::uint64_t decode_ahead_threshold = 1 << 20;
constexpr std::size_t decode_ahead_buffer = 1 << 18;
constexpr std::size_t decode_ahead_buffers = 4;

[[noreturn]] void damaged(const char* what) { throw ArchiveError(ErrorKind::data_error, what); }

class GraphBuilder {
 public:
  // in_start_ and out_start_ hold each coder's first global stream index: coders with 2 and 1
  // inputs get in_start_ {0, 2}. Each packed offset is absolute, the previous one plus its size,
  // and a sum that wraps throws.
  GraphBuilder(const StreamsInfo& streams, const Folder& folder, const RandomAccessFilePtr& file,
               std::uint64_t pack_base, const DecoderContext& context)
      : streams_(streams), folder_(folder), file_(file), context_(context), used_(folder.coders.size()) {
    std::uint32_t in = 0, out = 0;
    for (const auto& c : folder.coders) {
      in_start_.push_back(in);
      out_start_.push_back(out);
      in += c.in_streams;
      out += c.out_streams;
    }
    std::uint64_t offset = pack_base + folder.first_pack_offset;
    if (offset < pack_base) damaged("packed stream offsets overflow");
    for (std::size_t i = 0; i < folder.packed_streams.size(); ++i) {
      pack_offsets_.push_back(offset);
      const std::uint64_t size = streams.pack_sizes.at(folder.first_pack_stream + i);
      offset += size;
      if (offset < size) damaged("packed stream offsets overflow");
    }
  }

  InStreamPtr build(std::uint32_t out_index) {
    std::size_t coder = 0;
    while (coder + 1 < folder_.coders.size() && out_start_[coder + 1] <= out_index) ++coder;
    const CoderSpec& spec = folder_.coders[coder];
    if (spec.out_streams != 1) throw ArchiveError(ErrorKind::unsupported_method, "coder with several outputs");
    // A coder feeds at most one consumer; a second visit means a cyclic or shared graph.
    if (used_[coder]) damaged("coder graph is not a tree");
    used_[coder] = true;
    std::vector<InStreamPtr> inputs;
    for (std::uint32_t j = 0; j < spec.in_streams; ++j) inputs.push_back(input(in_start_[coder] + j));
    // Inputs are built depth-first before their coder, so the leaves are range streams over packed
    // data.
    return make_decoder(spec, std::move(inputs), folder_.unpack_sizes.at(out_index), context_);
  }

 private:
  // A bind pair wins; only an unbound input is looked up among the folder's packed streams, and
  // its position p there selects both size and offset.
  InStreamPtr input(std::uint32_t in_index) {
    for (const auto& bp : folder_.bind_pairs)
      if (bp.in_index == in_index) return build(bp.out_index);
    const auto it = std::find(folder_.packed_streams.begin(), folder_.packed_streams.end(), in_index);
    if (it == folder_.packed_streams.end()) damaged("coder input has no source");
    const std::size_t p = std::size_t(it - folder_.packed_streams.begin());
    const std::uint64_t size = streams_.pack_sizes[folder_.first_pack_stream + p];
    // Written as two comparisons so that offset plus size cannot overflow.
    if (pack_offsets_[p] > file_->size() || size > file_->size() - pack_offsets_[p])
      damaged("packed stream lies beyond the end of the file");
    return make_range_stream(file_, pack_offsets_[p], size);
  }

  // References only: the builder must not outlive the arguments of open_folder_stream, where it is
  // a local.
  const StreamsInfo& streams_;
  const Folder& folder_;
  const RandomAccessFilePtr& file_;
  const DecoderContext& context_;
  std::vector<bool> used_;
  std::vector<std::uint32_t> in_start_, out_start_;
  std::vector<std::uint64_t> pack_offsets_;
};

}  // namespace

bool folder_is_encrypted(const Folder& folder) {
  return std::any_of(folder.coders.begin(), folder.coders.end(),
                     [](const CoderSpec& c) { return c.method_id == aes_method; });
}

InStreamPtr open_folder_stream(const StreamsInfo& streams, std::size_t folder_index,
                               const RandomAccessFilePtr& file, std::uint64_t pack_base,
                               const DecoderContext& context) {
  const Folder& folder = streams.folders.at(folder_index);
  // pack_base already includes pack_pos, so a value smaller than pack_pos means that addition
  // wrapped.
  if (pack_base < streams.pack_pos) damaged("packed streams lie beyond the end of the file");
  for (const auto& c : folder.coders)
    if (!is_supported_method(c.method_id))
      throw ArchiveError(ErrorKind::unsupported_method, "unsupported compression method");
  if (folder_is_encrypted(folder) && context.password.empty())
    throw ArchiveError(ErrorKind::wrong_password, "archive is encrypted and no password was given");
  GraphBuilder builder(streams, folder, file, pack_base, context);
  const std::uint32_t main_out = folder.main_out_stream();
  InStreamPtr output = builder.build(main_out);
  if (folder.unpack_sizes.at(main_out) < decode_ahead_threshold) return output;
  return make_read_ahead_stream(std::move(output), decode_ahead_buffer, decode_ahead_buffers);
}

}  // namespace archiver
