#pragma once
// PPMd variant H (Dmitry Shkarin's), as 7z uses it: an order-N context model whose
// symbol lists, escapes (with secondary estimation) and binary contexts are updated
// after each symbol exactly as the encoder updated them.
#include <cstdint>

#include "codecs/ppmd7_heap.h"
#include "codecs/ppmd7_range_decoder.h"

namespace archiver::ppmd7 {

inline constexpr unsigned min_order = 2;
inline constexpr unsigned max_order = 64;
inline constexpr std::uint32_t min_memory = 1u << 11;
inline constexpr std::uint32_t max_memory = 0xFFFFFFFFu - 12 * 3;

struct State;
struct Context;

class Model {
 public:
  Model(unsigned order, std::uint32_t memory);

  // The next symbol, or -1 at the stream's end mark; a code outside the model throws.
  int decode_symbol(RangeDecoder& rc);

 private:
  struct See {
    std::uint16_t summ;
    std::uint8_t shift;
    std::uint8_t count;
  };

  Context* context(std::uint32_t at);
  State* stats(const Context* c);
  std::uint32_t offset_of(const void* p);

  void restart();
  See* escape_estimate(unsigned masked, std::uint32_t* escape_freq);
  std::uint16_t& binary_probability();
  void next_context();
  void update_first();
  void update_later();
  void update_binary();
  void update_after_escape();
  void rescale();
  Context* create_successors(bool skip);
  void update_model();

  Heap heap_;
  std::uint8_t* base_;
  unsigned max_order_;
  Context* min_context_ = nullptr;
  Context* max_context_ = nullptr;
  State* found_ = nullptr;
  unsigned order_fall_ = 0;
  unsigned init_escape_ = 0;
  unsigned prev_success_ = 0;
  unsigned high_bits_flag_ = 0;
  std::int32_t run_length_ = 0;
  std::int32_t init_run_length_ = 0;

  std::uint8_t ns_to_index_[256];
  std::uint8_t ns_to_bs_index_[256];
  std::uint8_t high_bits_[256];
  See dummy_see_;
  See see_[25][16];
  std::uint16_t binary_[128][64];
};

}  // namespace archiver::ppmd7
