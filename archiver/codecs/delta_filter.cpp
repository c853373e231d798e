// Delta: each byte was stored as its difference to the byte `distance` before it.
#include <array>

#include "codecs/branch_filters.h"

namespace archiver {
namespace {

class DeltaFilter final : public InPlaceFilter {
 public:
  explicit DeltaFilter(unsigned distance) : distance_(distance) {}

  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t) override {
    for (std::size_t i = 0; i < size; ++i) {
      // history_ holds the last 256 output bytes, indexed by position mod 256.
      data[i] = static_cast<std::uint8_t>(data[i] + history_[static_cast<std::uint8_t>(at_ - distance_)]);
      history_[at_] = data[i];
      ++at_;
    }
    return size;
  }

 private:
  unsigned distance_;
  std::array<std::uint8_t, 256> history_{};
  std::uint8_t at_ = 0;
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_delta_filter(unsigned distance) {
  return std::make_unique<DeltaFilter>(distance);
}

}  // namespace archiver
