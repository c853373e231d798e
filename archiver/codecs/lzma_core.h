#pragma once
// An LZMA decoder with its dictionary window. Decoded bytes stay in the
// window until handed out, so LZMA and LZMA2 decode straight into it with no extra copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace archiver {

// Literal context bits, literal position bits, position bits.
struct LzmaProperties {
  unsigned lc = 3;
  unsigned lp = 0;
  unsigned pb = 2;
};

// The lc/lp/pb byte in front of LZMA data; throws data_error when it is out of range.
LzmaProperties lzma_properties_of(std::uint8_t byte);

enum class LzmaStatus {
  output_limit,        // stopped at the asked output limit
  needs_more_input,    // all of the input went into output or the coder's state
  finished_with_mark,  // the end marker was read; nothing more comes
};

struct LzmaStep {
  std::size_t consumed = 0;
  std::size_t produced = 0;
  LzmaStatus status = LzmaStatus::output_limit;
};

class LzmaCore {
 public:
  // widest: the properties to start with, whose lc + lp is also the largest the stream
  // may switch to. The window grows with the output up to min(dictionary_size + a
  // small margin, unpack_size) bytes, so a header that claims a huge dictionary costs
  // only what the data really fills; the window's size caps what is decoded at once.
  LzmaCore(LzmaProperties widest, std::uint32_t dictionary_size, std::uint64_t unpack_size);
  ~LzmaCore();
  LzmaCore(const LzmaCore&) = delete;
  LzmaCore& operator=(const LzmaCore&) = delete;

  // LZMA2 chunk controls. The first decode of a new core starts fresh; later ones go
  // on where the last stopped until one of these says otherwise.
  // lc + lp no larger than the widest; takes effect with the next state reset.
  void set_properties(LzmaProperties properties);
  // Earlier output is out of the matches' reach from here on; resets the state too.
  void reset_dictionary();
  // Fresh probabilities, repeat distances and state at the next decode.
  void reset_state();
  // New range-coded data follows: the next decode reads its first bytes, and a match
  // left unfinished by the previous data is dropped.
  void restart_coder();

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
  static constexpr std::size_t coder_init_size = 5;
  // The input's last bytes before a symbol they cannot finish; room for the longest
  // symbol and the zero bytes the careful decoder may read past them.
  static constexpr std::size_t tail_capacity = 64;

  // Free room at the window's write position, growing the window or wrapping to its
  // start once all is taken.
  std::size_t room();
  void grow_window();
  // One symbol from the tail kept from earlier input, topped up from [in, end); returns
  // where the caller's input goes on, or nullptr when all of it went into the tail.
  const std::uint8_t* decode_tail(std::size_t limit, const std::uint8_t* in, const std::uint8_t* end);

  std::size_t full_window_;
  unsigned widest_lc_plus_lp_;
  LzmaProperties properties_;
  bool need_coder_init_ = true;
  bool need_state_reset_ = true;

  struct State;
  std::unique_ptr<State> state_;
  struct FreeWindow {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t, FreeWindow> window_;
  std::size_t taken_ = 0;  // window position up to which bytes were handed out
};

}  // namespace archiver
