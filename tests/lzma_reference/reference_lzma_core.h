#pragma once
// lzma-dev's LZMA decoder behind the same interface as archiver::LzmaCore: the reference
// our own decoder must match byte for byte and error for error. Never shipped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "codecs/lzma_core.h"

namespace lzma_reference {

using archiver::LzmaProperties;
using archiver::LzmaStatus;
using archiver::LzmaStep;

class ReferenceLzmaCore {
 public:
  ReferenceLzmaCore(LzmaProperties widest, std::uint32_t dictionary_size, std::uint64_t unpack_size);
  ~ReferenceLzmaCore();
  ReferenceLzmaCore(const ReferenceLzmaCore&) = delete;
  ReferenceLzmaCore& operator=(const ReferenceLzmaCore&) = delete;

  void set_properties(LzmaProperties properties);
  void reset_dictionary();
  void reset_state();
  void restart_coder();
  std::span<const std::uint8_t> lend(std::size_t size);
  LzmaStep decode(const std::uint8_t* src, std::size_t src_size, std::uint64_t out_limit);
  std::size_t append_stored(const std::uint8_t* src, std::size_t size);

 private:
  static constexpr std::size_t first_window_size = 1 << 20;

  std::size_t room();
  void grow_window();

  std::size_t full_window_;
  unsigned widest_lc_plus_lp_;

  struct State;
  std::unique_ptr<State> state_;
  struct FreeWindow {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t, FreeWindow> window_;
  std::size_t taken_ = 0;
};

}  // namespace lzma_reference
