// Stand-in for the codec library while it is not part of the build: Copy only.
#include <algorithm>

#include "codecs/decoder_factory.h"
#include "core/archive_error.h"

namespace archiver {
namespace {

// Yields exactly size bytes of its input and then reports the end with 0; an input that ends
// sooner throws data_error instead of returning a short count.
class CopyStream : public InStream {
 public:
  CopyStream(InStreamPtr in, std::uint64_t size) : in_(std::move(in)), left_(size) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    // Example: with left_ at 10, a 64-byte request gives want 10; the next call has want 0 and
    // returns 0.
    const std::size_t want = std::size_t(std::min<std::uint64_t>(size, left_));
    std::size_t done = 0;
    while (done < want) {
      const std::size_t n = in_->read(out + done, want - done);
      if (n == 0) throw ArchiveError(ErrorKind::data_error, "stored data is truncated");
      done += n;
    }
    left_ -= done;
    return done;
  }

 private:
  InStreamPtr in_;
  std::uint64_t left_;
};

}  // namespace

bool is_supported_method(const std::vector<std::uint8_t>& method_id) {
  return method_id == std::vector<std::uint8_t>{0x00};
}

// Coder properties and the context are ignored; more than one input is refused along with unknown
// ids.
InStreamPtr make_decoder(const CoderSpec& coder, std::vector<InStreamPtr> inputs, std::uint64_t unpack_size,
                         const DecoderContext&) {
  if (!is_supported_method(coder.method_id) || inputs.size() != 1)
    throw ArchiveError(ErrorKind::unsupported_method, "unsupported compression method");
  return std::make_unique<CopyStream>(std::move(inputs[0]), unpack_size);
}

}  // namespace archiver
