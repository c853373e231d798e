#include "codecs/lzma_decoder.h"

#include <algorithm>
#include <cstring>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"
#include "codecs/lzma_core.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr std::uint32_t min_dictionary_size = 1 << 12;
constexpr std::size_t properties_size = 5;  // lc/lp/pb byte, dictionary size

std::uint32_t dictionary_size_of(const std::vector<std::uint8_t>& p) {
  const std::uint32_t size = p[1] | (std::uint32_t{p[2]} << 8) | (std::uint32_t{p[3]} << 16) |
                             (std::uint32_t{p[4]} << 24);
  return size < min_dictionary_size ? min_dictionary_size : size;
}

class LzmaDecoder final : public SizedDecoder {
 public:
  LzmaDecoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
              std::uint64_t unpack_size)
      : SizedDecoder(unpack_size),
        input_(std::move(input)),
        core_(lzma_properties_of(properties[0]), dictionary_size_of(properties), unpack_size) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override { return copy_lent_bytes(out, size); }

  // Decoded bytes are lent straight from the window: no copy for a reader that only looks.
  std::span<const std::uint8_t> produce_view(std::uint8_t*, std::size_t size) override {
    for (;;) {
      if (const auto lent = core_.lend(size); !lent.empty()) return lent;
      const auto available = input_.peek();
      // No further than asked: output decoded ahead is lost when the data breaks
      // behind it, and with it the files that would have checked out.
      const LzmaStep step =
          core_.decode(available.data(), available.size(), std::min<std::uint64_t>(remaining(), size));
      input_.consume(step.consumed);
      if (step.produced != 0 || step.consumed != 0) continue;
      if (step.status == LzmaStatus::finished_with_mark) throw_data_error("LZMA data ended early");
      if (step.status == LzmaStatus::needs_more_input) throw_data_error("LZMA input ended early");
      throw_data_error("damaged LZMA data");
    }
  }

 private:
  InputBuffer input_;
  LzmaCore core_;
};

}  // namespace

InStreamPtr make_lzma_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                              std::uint64_t unpack_size) {
  if (properties.size() < properties_size) throw_data_error("bad LZMA properties");
  return std::make_unique<LzmaDecoder>(properties, std::move(input), unpack_size);
}

}  // namespace archiver
