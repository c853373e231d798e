#include "reference_lzma_core.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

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

#include "codecs/codec_error.h"
#include "codecs/lzma_model.h"

extern "C" {
// Defined in LzmaDec.c but left out of its header; LZMA2 resets go through it.
void LzmaDec_InitDicAndState(CLzmaDec* p, Bool initDic, Bool initState);
}

namespace lzma_reference {
using archiver::throw_data_error;
namespace {

void* sdk_alloc(void*, std::size_t size) { return size == 0 ? nullptr : std::malloc(size); }
void sdk_free(void*, void* address) { std::free(address); }
ISzAlloc g_sdk_allocator = {sdk_alloc, sdk_free};

}  // namespace

struct ReferenceLzmaCore::State {
  CLzmaDec sdk;
};

void ReferenceLzmaCore::FreeWindow::operator()(std::uint8_t* p) const { std::free(p); }

ReferenceLzmaCore::ReferenceLzmaCore(LzmaProperties widest, std::uint32_t dictionary_size, std::uint64_t unpack_size)
    // The window of ours, margin and all, so that both decode the same pieces.
    : full_window_(static_cast<std::size_t>(std::max<std::uint64_t>(
          1, std::min<std::uint64_t>(std::uint64_t{dictionary_size} + archiver::lzma::window_margin, unpack_size)))),
      widest_lc_plus_lp_(widest.lc + widest.lp),
      state_(std::make_unique<State>()) {
  CLzmaDec& sdk = state_->sdk;
  LzmaDec_Construct(&sdk);
  const std::uint8_t props[LZMA_PROPS_SIZE] = {
      static_cast<std::uint8_t>((widest.pb * 5 + widest.lp) * 9 + widest.lc),
      static_cast<std::uint8_t>(dictionary_size), static_cast<std::uint8_t>(dictionary_size >> 8),
      static_cast<std::uint8_t>(dictionary_size >> 16), static_cast<std::uint8_t>(dictionary_size >> 24)};
  const SRes res = LzmaDec_AllocateProbs(&sdk, props, LZMA_PROPS_SIZE, &g_sdk_allocator);
  if (res == SZ_ERROR_MEM) throw std::bad_alloc();  // never reported as damaged data
  if (res != SZ_OK) throw_data_error("bad LZMA properties");
  sdk.prop.dicSize = dictionary_size;
  sdk.dic = nullptr;
  sdk.dicBufSize = 0;
  try {
    grow_window();
  } catch (...) {
    LzmaDec_FreeProbs(&sdk, &g_sdk_allocator);
    throw;
  }
  LzmaDec_Init(&sdk);
}

void ReferenceLzmaCore::grow_window() {
  CLzmaDec& sdk = state_->sdk;
  const std::size_t size = sdk.dicBufSize == 0 ? std::min(full_window_, first_window_size)
                                               : std::min(full_window_, sdk.dicBufSize * 2);
  // realloc keeps the filled part; large blocks are usually moved by remapping, with
  // no copy and no fresh pages to fault in for it.
  void* bigger = std::realloc(window_.get(), size);
  if (!bigger) throw std::bad_alloc();
  (void)window_.release();
  window_.reset(static_cast<std::uint8_t*>(bigger));
  sdk.dic = window_.get();
  sdk.dicBufSize = size;
}

ReferenceLzmaCore::~ReferenceLzmaCore() {
  LzmaDec_FreeProbs(&state_->sdk, &g_sdk_allocator);
  state_->sdk.dic = nullptr;  // owned by window_
}

void ReferenceLzmaCore::set_properties(LzmaProperties properties) {
  if (properties.lc + properties.lp > widest_lc_plus_lp_ || properties.pb > 4)
    throw_data_error("bad LZMA properties");
  state_->sdk.prop.lc = properties.lc;
  state_->sdk.prop.lp = properties.lp;
  state_->sdk.prop.pb = properties.pb;
}

void ReferenceLzmaCore::reset_dictionary() { LzmaDec_InitDicAndState(&state_->sdk, True, True); }

void ReferenceLzmaCore::reset_state() { LzmaDec_InitDicAndState(&state_->sdk, False, True); }

// The SDK restarts its coder with every reset anyway.
void ReferenceLzmaCore::restart_coder() { LzmaDec_InitDicAndState(&state_->sdk, False, False); }

std::span<const std::uint8_t> ReferenceLzmaCore::lend(std::size_t size) {
  const std::size_t n = std::min(size, state_->sdk.dicPos - taken_);
  const std::span<const std::uint8_t> lent(window_.get() + taken_, n);
  taken_ += n;
  return lent;
}

std::size_t ReferenceLzmaCore::room() {
  CLzmaDec& sdk = state_->sdk;
  if (sdk.dicPos == sdk.dicBufSize && taken_ == sdk.dicPos) {
    // Until the first wrap the window holds the output from its start, so it can grow
    // in place; once full-sized it wraps.
    if (sdk.dicBufSize < full_window_) {
      grow_window();
    } else {
      sdk.dicPos = 0;
      taken_ = 0;
    }
  }
  return sdk.dicBufSize - sdk.dicPos;
}

LzmaStep ReferenceLzmaCore::decode(const std::uint8_t* src, std::size_t src_size, std::uint64_t out_limit) {
  CLzmaDec& sdk = state_->sdk;
  const std::size_t space = room();  // may move the write position back to the start
  const std::size_t start = sdk.dicPos;
  const std::size_t limit = start + static_cast<std::size_t>(std::min<std::uint64_t>(space, out_limit));
  static const std::uint8_t no_input = 0;
  if (src == nullptr) src = &no_input;
  SizeT in_size = src_size;
  ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
  const SRes res = LzmaDec_DecodeToDic(&sdk, limit, src, &in_size, LZMA_FINISH_ANY, &status);
  if (res != SZ_OK) throw_data_error("damaged LZMA data");
  LzmaStep step;
  step.consumed = in_size;
  step.produced = sdk.dicPos - start;
  step.status = status == LZMA_STATUS_FINISHED_WITH_MARK ? LzmaStatus::finished_with_mark
                : sdk.dicPos == limit                     ? LzmaStatus::output_limit
                                                          : LzmaStatus::needs_more_input;
  return step;
}

std::size_t ReferenceLzmaCore::append_stored(const std::uint8_t* src, std::size_t size) {
  CLzmaDec& sdk = state_->sdk;
  const std::size_t n = std::min(size, room());
  std::memcpy(window_.get() + sdk.dicPos, src, n);
  sdk.dicPos += n;
  // Same bookkeeping the decoder does for its own output, so later matches may reach it.
  if (sdk.checkDicSize == 0 && sdk.prop.dicSize - sdk.processedPos <= n)
    sdk.checkDicSize = sdk.prop.dicSize;
  sdk.processedPos += static_cast<UInt32>(n);
  return n;
}

}  // namespace lzma_reference
