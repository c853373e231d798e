#include "codecs/lzma_core.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "codecs/codec_error.h"

namespace archiver {
namespace {

void* sdk_alloc(void*, std::size_t size) { return size == 0 ? nullptr : std::malloc(size); }
void sdk_free(void*, void* address) { std::free(address); }
ISzAlloc g_sdk_allocator = {sdk_alloc, sdk_free};

}  // namespace

LzmaCore::LzmaCore(const std::uint8_t* probs_props, std::uint32_t dictionary_size,
                   std::uint64_t unpack_size)
    : full_window_(static_cast<std::size_t>(
          std::max<std::uint64_t>(1, std::min<std::uint64_t>(dictionary_size, unpack_size)))) {
  LzmaDec_Construct(&state_);
  const SRes res = LzmaDec_AllocateProbs(&state_, probs_props, LZMA_PROPS_SIZE, &g_sdk_allocator);
  if (res == SZ_ERROR_MEM) throw std::bad_alloc();  // never reported as damaged data
  if (res != SZ_OK) throw_data_error("bad LZMA properties");
  state_.prop.dicSize = dictionary_size;
  state_.dic = nullptr;
  state_.dicBufSize = 0;
  try {
    grow_window();
  } catch (...) {
    LzmaDec_FreeProbs(&state_, &g_sdk_allocator);
    throw;
  }
  LzmaDec_Init(&state_);
}

void LzmaCore::grow_window() {
  const std::size_t size =
      state_.dicBufSize == 0 ? std::min(full_window_, first_window_size)
                             : std::min(full_window_, state_.dicBufSize * 2);
  // realloc keeps the filled part; large blocks are usually moved by remapping, with
  // no copy and no fresh pages to fault in for it.
  void* bigger = std::realloc(window_.get(), size);
  if (!bigger) throw std::bad_alloc();
  (void)window_.release();
  window_.reset(static_cast<std::uint8_t*>(bigger));
  state_.dic = window_.get();
  state_.dicBufSize = size;
}

LzmaCore::~LzmaCore() {
  LzmaDec_FreeProbs(&state_, &g_sdk_allocator);
  state_.dic = nullptr;  // owned by window_
}

std::span<const std::uint8_t> LzmaCore::lend(std::size_t size) {
  const std::size_t n = std::min(size, state_.dicPos - taken_);
  const std::span<const std::uint8_t> lent(window_.get() + taken_, n);
  taken_ += n;
  return lent;
}

std::size_t LzmaCore::room() {
  if (state_.dicPos == state_.dicBufSize && taken_ == state_.dicPos) {
    // Until the first wrap the window holds the output from its start, so it can grow
    // in place; once full-sized it wraps.
    if (state_.dicBufSize < full_window_) {
      grow_window();
    } else {
      state_.dicPos = 0;
      taken_ = 0;
    }
  }
  return state_.dicBufSize - state_.dicPos;
}

LzmaStep LzmaCore::decode(const std::uint8_t* src, std::size_t src_size, std::uint64_t out_limit) {
  const std::size_t space = room();  // may move the write position back to the start
  const std::size_t start = state_.dicPos;
  const std::size_t limit = start + static_cast<std::size_t>(std::min<std::uint64_t>(space, out_limit));
  LzmaStep step;
  static const std::uint8_t no_input = 0;
  if (src == nullptr) src = &no_input;
  SizeT in_size = src_size;
  const SRes res = LzmaDec_DecodeToDic(&state_, limit, src, &in_size, LZMA_FINISH_ANY, &step.status);
  if (res != SZ_OK) throw_data_error("damaged LZMA data");
  step.consumed = in_size;
  step.produced = state_.dicPos - start;
  return step;
}

std::size_t LzmaCore::append_stored(const std::uint8_t* src, std::size_t size) {
  const std::size_t n = std::min(size, room());
  std::memcpy(window_.get() + state_.dicPos, src, n);
  state_.dicPos += n;
  // Same bookkeeping the decoder does for its own output, so later matches may reach it.
  if (state_.checkDicSize == 0 && state_.prop.dicSize - state_.processedPos <= n)
    state_.checkDicSize = state_.prop.dicSize;
  state_.processedPos += static_cast<UInt32>(n);
  return n;
}

}  // namespace archiver
