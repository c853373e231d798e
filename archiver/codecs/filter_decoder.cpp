#include "codecs/filter_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/codec_error.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr std::size_t buffer_size = 1 << 18;

class FilterDecoder final : public SizedDecoder {
 public:
  FilterDecoder(std::unique_ptr<InPlaceFilter> filter, InStreamPtr input, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size),
        filter_(std::move(filter)),
        input_(std::move(input)),
        unread_(unpack_size),
        buffer_(buffer_size) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    while (pos_ == decoded_) refill();
    const std::size_t n = std::min(size, decoded_ - pos_);
    std::memcpy(out, buffer_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  void refill() {
    // Keep the undecided tail, then top the buffer up from the input.
    const std::size_t tail = filled_ - decoded_;
    std::memmove(buffer_.data(), buffer_.data() + decoded_, tail);
    position_ += decoded_;
    filled_ = tail;
    pos_ = decoded_ = 0;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - filled_, unread_));
    if (input_->read(buffer_.data() + filled_, want) != want) throw_data_error("filter input ended early");
    filled_ += want;
    unread_ -= want;
    decoded_ = filter_->decode(buffer_.data(), filled_, position_);
    if (decoded_ > filled_) throw_data_error("filter overran its buffer");
    if (unread_ == 0) decoded_ = filled_;
    if (decoded_ == 0 && want == 0) throw_data_error("filter made no progress");
  }

  std::unique_ptr<InPlaceFilter> filter_;
  InStreamPtr input_;
  std::uint64_t unread_;     // input bytes still to read; filters keep the size
  std::uint64_t position_ = 0;  // stream position of buffer_[0]
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;      // next byte to hand out
  std::size_t decoded_ = 0;  // end of the decoded prefix
  std::size_t filled_ = 0;   // end of the buffered input
};

}  // namespace

InStreamPtr make_filter_decoder(std::unique_ptr<InPlaceFilter> filter, InStreamPtr input,
                                std::uint64_t unpack_size) {
  return std::make_unique<FilterDecoder>(std::move(filter), std::move(input), unpack_size);
}

}  // namespace archiver
