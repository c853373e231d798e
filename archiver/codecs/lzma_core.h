#pragma once
// The LZMA SDK decoder state with our own dictionary window. Decoded bytes stay in the
// window until handed out, so LZMA and LZMA2 decode straight into it with no extra copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#ifdef _WIN32
// The SDK's Types.h pulls in windows.h.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#endif
#include <LzmaDec.h>

extern "C" {
// Defined in LzmaDec.c but left out of its header; LZMA2 resets go through it.
void LzmaDec_InitDicAndState(CLzmaDec* p, Bool initDic, Bool initState);
}

namespace archiver {

struct LzmaStep {
  std::size_t consumed = 0;
  std::size_t produced = 0;
  ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
};

class LzmaCore {
 public:
  // probs_props: five LZMA property bytes whose lc + lp is the largest the stream may use.
  // The window grows with the output up to min(dictionary_size, unpack_size) bytes, so
  // a header that claims a huge dictionary costs only what the data really fills.
  LzmaCore(const std::uint8_t* probs_props, std::uint32_t dictionary_size,
           std::uint64_t unpack_size);
  ~LzmaCore();
  LzmaCore(const LzmaCore&) = delete;
  LzmaCore& operator=(const LzmaCore&) = delete;

  CLzmaDec& state() { return state_; }

  // Hands out up to size decoded bytes not taken yet, lent from the window: they stay
  // put until the next decode or append.
  std::span<const std::uint8_t> lend(std::size_t size);
  // Decodes up to out_limit bytes (bounded by the window) from src. Throws data_error
  // on damaged data. Call only when lend() returned nothing.
  LzmaStep decode(const std::uint8_t* src, std::size_t src_size, std::uint64_t out_limit);
  // LZMA2 stored chunk: copies up to size bytes into the window; returns how many.
  std::size_t append_stored(const std::uint8_t* src, std::size_t size);

 private:
  static constexpr std::size_t first_window_size = 1 << 20;

  // Free room at the window's write position, growing the window or wrapping to its
  // start once all is taken.
  std::size_t room();
  void grow_window();

  std::size_t full_window_;

  CLzmaDec state_;
  struct FreeWindow {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, FreeWindow> window_;
  std::size_t taken_ = 0;  // window position up to which bytes were handed out
};

}  // namespace archiver
