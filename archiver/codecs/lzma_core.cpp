#include "codecs/lzma_core.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "codecs/codec_error.h"
#include "codecs/lzma_model.h"
#include "codecs/lzma_symbol_loop.h"

namespace archiver {
namespace {

constexpr unsigned props_byte_limit = 9 * 5 * 5;

}  // namespace

LzmaProperties lzma_properties_of(std::uint8_t byte) {
  if (byte >= props_byte_limit) throw_data_error("bad LZMA properties");
  return {byte % 9u, (byte / 9u) % 5u, byte / 45u};
}

struct LzmaCore::State {
  lzma::LoopState loop;
  std::unique_ptr<lzma::Prob[]> probs;
  std::size_t tail_size = 0;
  std::uint8_t tail[tail_capacity + lzma::max_symbol_input] = {};
};

void LzmaCore::FreeWindow::operator()(std::uint8_t* p) const { std::free(p); }

LzmaCore::LzmaCore(LzmaProperties widest, std::uint32_t dictionary_size, std::uint64_t unpack_size)
    : full_window_(static_cast<std::size_t>(std::max<std::uint64_t>(
          1, std::min<std::uint64_t>(std::uint64_t{dictionary_size} + lzma::window_margin, unpack_size)))),
      widest_lc_plus_lp_(widest.lc + widest.lp),
      properties_(widest),
      state_(std::make_unique<State>()) {
  if (widest.lc > lzma::max_lc || widest.lp > lzma::max_lp || widest.pb > lzma::max_pb)
    throw_data_error("bad LZMA properties");
  // Filled at the first state reset.
  state_->probs = std::make_unique_for_overwrite<lzma::Prob[]>(lzma::table_size(widest_lc_plus_lp_));
  state_->loop.probs = state_->probs.get();
  state_->loop.dictionary_size = dictionary_size;
  grow_window();
}

LzmaCore::~LzmaCore() = default;

void LzmaCore::grow_window() {
  lzma::LoopState& s = state_->loop;
  const std::size_t size = s.window_size == 0 ? std::min(full_window_, first_window_size)
                                              : std::min(full_window_, s.window_size * 2);
  // realloc keeps the filled part; large blocks are usually moved by remapping, with
  // no copy and no fresh pages to fault in for it.
  void* bigger = std::realloc(window_.get(), size + lzma::copy_overrun);
  if (!bigger) throw std::bad_alloc();
  (void)window_.release();
  window_.reset(static_cast<std::uint8_t*>(bigger));
  s.window = window_.get();
  s.window_size = size;
}

void LzmaCore::set_properties(LzmaProperties properties) {
  if (properties.lc + properties.lp > widest_lc_plus_lp_ || properties.pb > lzma::max_pb)
    throw_data_error("bad LZMA properties");
  properties_ = properties;
}

void LzmaCore::reset_dictionary() {
  state_->loop.processed = 0;
  state_->loop.reach = 0;
  need_state_reset_ = true;
}

void LzmaCore::reset_state() { need_state_reset_ = true; }

void LzmaCore::restart_coder() {
  need_coder_init_ = true;
  state_->tail_size = 0;
  state_->loop.pending_match = 0;
  state_->loop.end_mark = false;
}

std::span<const std::uint8_t> LzmaCore::lend(std::size_t size) {
  const std::size_t n = std::min(size, state_->loop.pos - taken_);
  const std::span<const std::uint8_t> lent(window_.get() + taken_, n);
  taken_ += n;
  return lent;
}

std::size_t LzmaCore::room() {
  lzma::LoopState& s = state_->loop;
  if (s.pos == s.window_size && taken_ == s.pos) {
    // Until the first wrap the window holds the output from its start, so it can grow
    // in place; once full-sized it wraps.
    if (s.window_size < full_window_) {
      grow_window();
    } else {
      s.pos = 0;
      taken_ = 0;
      // Only a window cut to the stream's size can lack the margin, and it wraps only
      // when more is asked of it than the stream declared.
      s.exact_copies = std::uint64_t{s.window_size} < std::uint64_t{s.dictionary_size} + lzma::window_margin;
    }
  }
  return s.window_size - s.pos;
}

const std::uint8_t* LzmaCore::decode_tail(std::size_t limit, const std::uint8_t* in, const std::uint8_t* end) {
  State& st = *state_;
  const std::size_t kept = st.tail_size;
  const std::size_t fresh = std::min<std::size_t>(static_cast<std::size_t>(end - in), tail_capacity - kept);
  if (fresh != 0) std::memcpy(st.tail + kept, in, fresh);
  std::memset(st.tail + kept + fresh, 0, lzma::max_symbol_input);
  std::size_t used = 0;
  if (!lzma::decode_symbol_carefully(st.loop, limit, st.tail, kept + fresh, used)) {
    // A full tail holds more than any symbol needs.
    if (in + fresh != end) throw_data_error("damaged LZMA data");
    st.tail_size = kept + fresh;
    return nullptr;
  }
  if (used >= kept) {
    // The kept bytes are spent; what the symbol left of the fresh ones stays with the caller.
    st.tail_size = 0;
    return in + (used - kept);
  }
  std::memmove(st.tail, st.tail + used, kept - used);
  st.tail_size = kept - used;
  return in;
}

LzmaStep LzmaCore::decode(const std::uint8_t* src, std::size_t src_size, std::uint64_t out_limit) {
  State& st = *state_;
  lzma::LoopState& s = st.loop;
  const std::size_t space = room();  // may move the write position back to the start
  const std::size_t start = s.pos;
  const std::size_t limit = start + static_cast<std::size_t>(std::min<std::uint64_t>(space, out_limit));
  const std::uint8_t* in = src;
  const std::uint8_t* const end = src_size == 0 ? src : src + src_size;
  LzmaStep step;
  if (need_coder_init_) {
    while (st.tail_size < coder_init_size && in != end) st.tail[st.tail_size++] = *in++;
    if (st.tail_size < coder_init_size) {
      step.consumed = static_cast<std::size_t>(in - src);
      step.status = LzmaStatus::needs_more_input;
      return step;
    }
    // The coder's first byte carries no information: an encoder always writes 0.
    if (st.tail[0] != 0) throw_data_error("damaged LZMA data");
    s.code = (std::uint32_t{st.tail[1]} << 24) | (std::uint32_t{st.tail[2]} << 16) |
             (std::uint32_t{st.tail[3]} << 8) | st.tail[4];
    s.range = 0xFFFFFFFFu;
    st.tail_size = 0;
    need_coder_init_ = false;
  }
  if (need_state_reset_) {
    lzma::reset_model(s, properties_.lc, properties_.lp, properties_.pb);
    need_state_reset_ = false;
  }
  lzma::finish_match(s, limit);
  while (s.pos < limit && !s.end_mark) {
    if (st.tail_size == 0 && static_cast<std::size_t>(end - in) > lzma::max_symbol_input) {
      in = lzma::decode_symbols(s, limit, in, end);
      continue;
    }
    const std::uint8_t* next = decode_tail(limit, in, end);
    if (next == nullptr) {  // all of the input waits in the tail
      in = end;
      break;
    }
    in = next;
  }
  // After the end mark the coder must be flushed to nothing.
  if (s.end_mark && s.code != 0) throw_data_error("damaged LZMA data");
  step.consumed = static_cast<std::size_t>(in - src);
  step.produced = s.pos - start;
  step.status = s.end_mark ? LzmaStatus::finished_with_mark
                : s.pos == limit ? LzmaStatus::output_limit
                                 : LzmaStatus::needs_more_input;
  return step;
}

std::size_t LzmaCore::append_stored(const std::uint8_t* src, std::size_t size) {
  lzma::LoopState& s = state_->loop;
  const std::size_t n = std::min(size, room());
  std::memcpy(window_.get() + s.pos, src, n);
  s.pos += n;
  // Same bookkeeping the decoder does for its own output, so later matches may reach it.
  s.processed += static_cast<std::uint32_t>(n);
  if (s.processed >= s.dictionary_size) s.reach = s.dictionary_size;
  return n;
}

}  // namespace archiver
