#include "codecs/copy_decoder.h"

#include "codecs/codec_error.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

class CopyDecoder final : public SizedDecoder {
 public:
  CopyDecoder(InStreamPtr input, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size), input_(std::move(input)) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    // No buffer of our own: the consumer's chunk is filled straight from the source.
    const std::size_t got = input_->read(out, size);
    if (got == 0) throw_data_error("stored data ended early");
    return got;
  }

 private:
  InStreamPtr input_;
};

}  // namespace

InStreamPtr make_copy_decoder(InStreamPtr input, std::uint64_t unpack_size) {
  return std::make_unique<CopyDecoder>(std::move(input), unpack_size);
}

}  // namespace archiver
