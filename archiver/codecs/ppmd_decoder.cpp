/*
 * Builds 7z's PPMd decoder from its 5 property bytes: the model order in byte 0 and the model's
 * memory size as a little-endian 32-bit value in bytes 1-4, both range-checked before the decoder
 * is built. The decoder is a SizedDecoder whose produce() fills each request one symbol at a time
 * from a single Model and a single RangeDecoder, which both last for the whole stream. The range
 * decoder is created on the first produce() call.
 */
#include "codecs/ppmd_decoder.h"

#include <memory>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"
#include "codecs/ppmd7_model.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr std::size_t properties_size = 5;

class PpmdDecoder final : public SizedDecoder {
 public:
  PpmdDecoder(unsigned order, std::uint32_t memory, InStreamPtr input, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size), input_(std::move(input)), model_(order, memory) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    // The range decoder reads its first bytes here, so an empty folder never does.
    if (!range_) range_ = std::make_unique<ppmd7::RangeDecoder>(input_);
    // A request is always filled in full: an end mark before its last byte throws instead of
    // returning a short count.
    for (std::size_t i = 0; i < size; ++i) {
      const int symbol = model_.decode_symbol(*range_);
      if (symbol < 0) throw_data_error("PPMd data ended early");
      out[i] = static_cast<std::uint8_t>(symbol);
    }
    return size;
  }

 private:
  // Declared before range_, which keeps a reference to it, so it is built first and destroyed
  // last.
  InputBuffer input_;
  ppmd7::Model model_;
  std::unique_ptr<ppmd7::RangeDecoder> range_;
};

}  // namespace

InStreamPtr make_ppmd_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                              std::uint64_t unpack_size) {
  if (properties.size() != properties_size) throw_unsupported("unsupported PPMd properties");
  const unsigned order = properties[0];
  const std::uint32_t memory = properties[1] | (std::uint32_t{properties[2]} << 8) |
                               (std::uint32_t{properties[3]} << 16) | (std::uint32_t{properties[4]} << 24);
  if (order < ppmd7::min_order || order > ppmd7::max_order || memory < ppmd7::min_memory ||
      memory > ppmd7::max_memory)
    throw_unsupported("unsupported PPMd properties");
  return std::make_unique<PpmdDecoder>(order, memory, std::move(input), unpack_size);
}

}  // namespace archiver
