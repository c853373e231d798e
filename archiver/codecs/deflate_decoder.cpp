#include "codecs/deflate_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr int raw_deflate_window_bits = -15;  // negative: no zlib header or trailer

class DeflateDecoder final : public SizedDecoder {
 public:
  DeflateDecoder(InStreamPtr input, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size), input_(std::move(input)) {
    if (inflateInit2(&stream_, raw_deflate_window_bits) != Z_OK)
      throw_data_error("zlib could not start");
  }
  ~DeflateDecoder() override { inflateEnd(&stream_); }
  DeflateDecoder(const DeflateDecoder&) = delete;
  DeflateDecoder& operator=(const DeflateDecoder&) = delete;

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    // Inflates straight into the consumer's buffer.
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    for (;;) {
      if (finished_) throw_data_error("Deflate data ended early");
      const auto available = input_.peek();
      stream_.next_in = const_cast<Bytef*>(available.data());
      stream_.avail_in = static_cast<uInt>(std::min<std::size_t>(available.size(), UINT_MAX));
      const uInt before_in = stream_.avail_in;
      const int rc = inflate(&stream_, Z_NO_FLUSH);
      const uInt consumed = before_in - stream_.avail_in;
      input_.consume(consumed);
      const std::size_t produced = static_cast<std::size_t>(stream_.next_out - out);
      if (rc == Z_STREAM_END) finished_ = true;
      else if (rc != Z_OK && rc != Z_BUF_ERROR) throw_data_error("damaged Deflate data");
      if (produced != 0) return produced;
      if (consumed == 0 && !finished_) throw_data_error("Deflate input ended early");
    }
  }

 private:
  InputBuffer input_;
  z_stream stream_{};
  bool finished_ = false;
};

}  // namespace

InStreamPtr make_deflate_decoder(InStreamPtr input, std::uint64_t unpack_size) {
  return std::make_unique<DeflateDecoder>(std::move(input), unpack_size);
}

}  // namespace archiver
