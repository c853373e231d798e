// Swap2 / Swap4: the byte order of each 2- or 4-byte group was reversed; reverse it
// back. A short group at the end of the stream was left as it was.
#include <algorithm>

#include "codecs/branch_filters.h"

namespace archiver {
namespace {

class SwapFilter final : public InPlaceFilter {
 public:
  explicit SwapFilter(unsigned width) : width_(width) {}

  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t) override {
    std::size_t i = 0;
    for (; i + width_ <= size; i += width_) std::reverse(data + i, data + i + width_);
    return i;
  }

 private:
  unsigned width_;
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_swap_filter(unsigned width) { return std::make_unique<SwapFilter>(width); }

}  // namespace archiver
