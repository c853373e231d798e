// The model's rules, written from the published description of PPMd var.H: a symbol
// is coded in the longest context that knows it, escaping to shorter ones; contexts
// with one symbol use an adaptive binary probability, escapes from the others a
// secondary estimate; after each symbol the contexts it escaped from learn it and a
// longer context is made. The arithmetic is the encoder's to the bit.
#include "codecs/ppmd7_model.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "codecs/codec_error.h"

namespace archiver::ppmd7 {

// One entry of a context's symbol list, packed into 6 bytes. The successor is a heap offset split
// into two 16-bit halves, so no 4-byte alignment is needed. It names a Context when it lies above
// the text end, and otherwise a position in the text written so far; 0 means not set yet.
struct State {
  std::uint8_t symbol;
  std::uint8_t freq;
  std::uint16_t successor_low;
  std::uint16_t successor_high;

  std::uint32_t successor() const { return successor_low | (std::uint32_t{successor_high} << 16); }
  void set_successor(std::uint32_t v) {
    successor_low = static_cast<std::uint16_t>(v);
    successor_high = static_cast<std::uint16_t>(v >> 16);
  }
};
// Lists are walked with State pointer arithmetic, and 256 States fill Heap::bytes(128), so each
// unit holds two States.
static_assert(sizeof(State) == 6);

// A context node that fills one heap unit. summ_freq is the list's total including the escape
// share, stats is the offset of its list, and suffix is the offset of the next shorter context, 0
// at the root.
struct Context {
  std::uint16_t num_stats;
  std::uint16_t summ_freq;
  std::uint32_t stats;
  std::uint32_t suffix;

  // A context of one symbol keeps its State in place of summ_freq and stats.
  State* one_state() { return reinterpret_cast<State*>(&summ_freq); }
};
static_assert(sizeof(Context) == unit_size);

namespace {

// Any symbol frequency going above this triggers rescale().
constexpr unsigned max_freq = 124;
constexpr unsigned int_bits = 7;
constexpr unsigned period_bits = 7;
// Binary probabilities are 14-bit, so 16384 means certainty.
constexpr unsigned bin_scale = 1u << (int_bits + period_bits);
constexpr std::uint16_t initial_binary_escape[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3,
                                                     0x64A1, 0x5ABC, 0x6632, 0x6051};
// Indexed by a binary probability's top 4 of 14 bits; the value becomes init_escape_ for when that
// binary context grows into a list.
constexpr std::uint8_t escape_from_binary[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

// Works out (p + 32) >> 7, the step by which a binary probability adapts; for example p = 8000
// gives 62.
unsigned mean_of(unsigned probability) { return (probability + (1u << (period_bits - 2))) >> period_bits; }

// Once count steps have passed and shift is below 7, summ doubles and shift grows by one, so summ
// >> shift keeps its value but adapts more slowly. For example, at shift 3 the count restarts at
// 24 and shift becomes 4.
void update_see(std::uint16_t& summ, std::uint8_t& shift, std::uint8_t& count) {
  if (shift < period_bits && --count == 0) {
    summ = static_cast<std::uint16_t>(summ << 1);
    count = static_cast<std::uint8_t>(3 << shift++);
  }
}

}  // namespace

// base_ is read after heap_ has been built, because members are initialized in declaration order.
Model::Model(unsigned order, std::uint32_t memory) : heap_(memory), base_(heap_.base()), max_order_(order) {
  for (unsigned i = 0; i < 3; ++i) ns_to_index_[i] = static_cast<std::uint8_t>(i);
  // For i of 3 and above, row m covers m-2 counts (3→3, 4-5→4, 6-8→5, 9-12→6), so 255 lands in row
  // 24, the last of see_'s 25 rows.
  for (unsigned i = 3, m = 3, k = 1; i < 256; ++i) {
    ns_to_index_[i] = static_cast<std::uint8_t>(m);
    if (--k == 0) k = ++m - 2;
  }
  // Indexed by the suffix's symbol count minus 1: 1 symbol gives 0, 2 give 2, 3-11 give 4, and
  // more give 6. The values are even so that bit 0 stays free for prev_success_.
  ns_to_bs_index_[0] = 0 << 1;
  ns_to_bs_index_[1] = 1 << 1;
  std::memset(ns_to_bs_index_ + 2, 2 << 1, 9);
  std::memset(ns_to_bs_index_ + 11, 3 << 1, 256 - 11);
  // Symbols from 0x40 upward add 8 to a binary column and to a SEE cell.
  std::memset(high_bits_, 0, 0x40);
  std::memset(high_bits_ + 0x40, 8, 0x100 - 0x40);
  // Used for the 256-symbol root; with shift 7, update_see never changes it.
  dummy_see_ = {0, static_cast<std::uint8_t>(period_bits), 64};
  restart();
}

// Everything is addressed by 32-bit offsets from base_, and offset 0 stands for none.
Context* Model::context(std::uint32_t at) { return reinterpret_cast<Context*>(base_ + at); }
State* Model::stats(const Context* c) { return reinterpret_cast<State*>(base_ + c->stats); }
std::uint32_t Model::offset_of(const void* p) {
  return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(p) - base_);
}

void Model::restart() {
  heap_.reset();
  order_fall_ = max_order_;
  // Starts at -(min(order,12)+1), for example -7 at order 6. While it stays negative, its sign bit
  // adds 32 to the binary column.
  run_length_ = init_run_length_ = -static_cast<std::int32_t>(std::min(max_order_, 12u)) - 1;
  prev_success_ = 0;

  // The root takes the top unit and its 256-entry list the bottom 128 units; summ_freq 257 leaves
  // 1 for the escape.
  heap_.hi_unit -= unit_size;
  min_context_ = max_context_ = context(heap_.hi_unit);
  min_context_->suffix = 0;
  min_context_->num_stats = 256;
  min_context_->summ_freq = 256 + 1;
  found_ = reinterpret_cast<State*>(base_ + heap_.lo_unit);
  min_context_->stats = heap_.lo_unit;
  heap_.lo_unit += Heap::bytes(256 / 2);
  for (unsigned i = 0; i < 256; ++i) {
    found_[i].symbol = static_cast<std::uint8_t>(i);
    found_[i].freq = 1;
    found_[i].set_successor(0);
  }
  for (unsigned i = 0; i < 128; ++i)
    for (unsigned k = 0; k < 8; ++k) {
      // Cell [f][column] starts at bin_scale minus a per-column constant divided by f + 2, so rows
      // of higher frequency start nearer certainty. The same 8 values repeat across the 8 groups
      // of columns.
      const auto value = static_cast<std::uint16_t>(bin_scale - initial_binary_escape[k] / (i + 2));
      for (unsigned m = 0; m < 64; m += 8) binary_[i][k + m] = value;
    }
  // Row i starts with an estimate of summ >> shift = 5i + 10, for example 10 for row 0.
  for (unsigned i = 0; i < 25; ++i)
    for (See& s : see_[i]) {
      s.shift = period_bits - 4;
      s.summ = static_cast<std::uint16_t>((5 * i + 10) << s.shift);
      s.count = 4;
    }
}

// Walks the suffixes of min_context_, collecting the States whose successor is still the text
// position up_branch, until it meets a different successor, which is then used as the parent. It
// then makes one one-symbol context per collected State, shortest first, each with the previous
// one as its suffix, and points the State at it. skip leaves found_ out. Returns the longest
// context made, or nullptr when allocation fails.
Context* Model::create_successors(bool skip) {
  Context* c = min_context_;
  const std::uint32_t up_branch = found_->successor();
  State* path[max_order];
  unsigned depth = 0;
  if (!skip) path[depth++] = found_;
  while (c->suffix != 0) {
    c = context(c->suffix);
    State* s;
    if (c->num_stats != 1) {
      // There is no end check: the suffix is relied on to list found_'s symbol.
      for (s = stats(c); s->symbol != found_->symbol; ++s) {
      }
    } else {
      s = c->one_state();
    }
    const std::uint32_t successor = s->successor();
    if (successor != up_branch) {
      c = context(successor);
      if (depth == 0) return c;
      break;
    }
    path[depth++] = s;
  }

  // The new contexts' one symbol: the text's next symbol, at a frequency drawn from
  // the context it comes after.
  State up;
  // up_branch is a text position, so the byte stored there is the symbol that followed, and
  // up_branch + 1 is where the next one lies.
  up.symbol = base_[up_branch];
  up.set_successor(up_branch + 1);
  if (c->num_stats == 1) {
    up.freq = c->one_state()->freq;
  } else {
    State* s = stats(c);
    while (s->symbol != up.symbol) ++s;
    // cf is the symbol's frequency less 1, and s0 is the rest of the total. For example, with summ
    // 40, 4 symbols and freq 21: cf 20, s0 16, and 2cf > s0 gives extra (40+48-1)/32 = 2, so freq
    // becomes 3.
    const std::uint32_t cf = s->freq - 1u;
    const std::uint32_t s0 = c->summ_freq - c->num_stats - cf;
    std::uint32_t extra;
    if (2 * cf <= s0) extra = 5 * cf > s0;
    else extra = (2 * cf + 3 * s0 - 1) / (2 * std::max<std::uint32_t>(s0, 1));  // s0 is never 0 here
    up.freq = static_cast<std::uint8_t>(1 + extra);
  }

  do {
    const std::uint32_t at = heap_.alloc_context();
    // A 0 offset means no room; the caller restarts the model.
    if (at == 0) return nullptr;
    Context* child = context(at);
    child->num_stats = 1;
    *child->one_state() = up;
    child->suffix = offset_of(c);
    path[--depth]->set_successor(at);
    c = child;
  } while (depth != 0);
  return c;
}

// Teaches the just-coded symbol. It first bumps the symbol in the next shorter context. At max
// order it only builds successors. Otherwise it appends the symbol to the text, turns found_'s
// successor into a context, and adds the symbol to each context from max_context_ down to, but not
// including, min_context_, which are the ones escaped from. Any allocation failure, or the text
// running into the units, restarts the model.
void Model::update_model() {
  std::uint32_t found_successor = found_->successor();

  if (found_->freq < max_freq / 4 && min_context_->suffix != 0) {
    // The next shorter context learns the symbol too.
    Context* c = context(min_context_->suffix);
    if (c->num_stats == 1) {
      State* s = c->one_state();
      // A one-symbol context is capped at 32 here.
      if (s->freq < 32) ++s->freq;
    } else {
      State* s = stats(c);
      if (s->symbol != found_->symbol) {
        do {
          ++s;
        } while (s->symbol != found_->symbol);
        // Moves the symbol one place up when it reaches its predecessor's frequency, keeping the
        // list roughly sorted.
        if (s[0].freq >= s[-1].freq) {
          std::swap(s[0], s[-1]);
          --s;
        }
      }
      // A +2 step would never push the frequency past 124.
      if (s->freq < max_freq - 9) {
        s->freq = static_cast<std::uint8_t>(s->freq + 2);
        c->summ_freq = static_cast<std::uint16_t>(c->summ_freq + 2);
      }
    }
  }

  // order_fall_ counts how many orders min_context_ lies below the maximum.
  if (order_fall_ == 0) {
    min_context_ = max_context_ = create_successors(true);
    if (min_context_ == nullptr) {
      restart();
      return;
    }
    found_->set_successor(offset_of(min_context_));
    return;
  }

  base_[heap_.text++] = found_->symbol;
  std::uint32_t successor = heap_.text;
  // Once the text reaches the units' area, there is no room left.
  if (heap_.text >= heap_.units_start) {
    restart();
    return;
  }

  // A successor at or below the text end is still a text position, not a context.
  if (found_successor != 0) {
    if (found_successor <= successor) {
      // Still a position in the text: make the contexts it stands for.
      Context* made = create_successors(false);
      if (made == nullptr) {
        restart();
        return;
      }
      found_successor = offset_of(made);
    }
    // Back at max order, the new entries point at the real context, and the byte just written is
    // taken back if any context was escaped from.
    if (--order_fall_ == 0) {
      successor = found_successor;
      heap_.text -= (max_context_ != min_context_);
    }
  } else {
    // With no successor yet, the State points at the text, and the next step stays in
    // min_context_.
    found_->set_successor(successor);
    found_successor = offset_of(min_context_);
  }

  const unsigned ns = min_context_->num_stats;
  // s0 is min_context_'s total minus its symbol count and found_'s frequency less 1.
  const std::uint32_t s0 = min_context_->summ_freq - ns - (found_->freq - 1u);

  for (Context* c = max_context_; c != min_context_; c = context(c->suffix)) {
    const unsigned ns1 = c->num_stats;
    if (ns1 != 1) {
      // A list uses (n+1)/2 units, so an even count means it is full; it moves to a larger block
      // only when the heap's size class changes.
      if ((ns1 & 1) == 0) {
        // The list is full at an even count: one unit more.
        const unsigned old_units = ns1 >> 1;
        const unsigned i = heap_.index_of(old_units);
        if (i != heap_.index_of(old_units + 1)) {
          const std::uint32_t grown = heap_.alloc_units(i + 1);
          if (grown == 0) {
            restart();
            return;
          }
          heap_.copy_units(grown, c->stats, old_units);
          heap_.free_units(c->stats, i);
          c->stats = grown;
        }
      }
      // Adds to the escape share: +1 when this list has fewer than half as many symbols as
      // min_context_, and +2 more at a quarter or less while summ_freq is at most 8 per symbol.
      c->summ_freq = static_cast<std::uint16_t>(c->summ_freq + (2 * ns1 < ns) +
                                                2 * ((4 * ns1 <= ns) & (c->summ_freq <= 8 * ns1)));
    } else {
      // A one-symbol context becomes a list. Its frequency doubles while below 30 and is otherwise
      // set to 120, and the total takes init_escape_ from the last binary escape.
      const std::uint32_t at = heap_.alloc_units(0);
      if (at == 0) {
        restart();
        return;
      }
      State* s = reinterpret_cast<State*>(base_ + at);
      *s = *c->one_state();
      c->stats = at;
      if (s->freq < max_freq / 4 - 1) s->freq = static_cast<std::uint8_t>(s->freq << 1);
      else s->freq = max_freq - 4;
      c->summ_freq = static_cast<std::uint16_t>(s->freq + init_escape_ + (ns > 3));
    }
    // Derives the new symbol's frequency from its share. For example, freq 4, summ 20 and s0 30
    // give cf 208 and sf 50; since 208 < 300, cf becomes 1+1+1 = 3.
    std::uint32_t cf = 2 * std::uint32_t{found_->freq} * (c->summ_freq + 6u);
    const std::uint32_t sf = s0 + c->summ_freq;
    if (cf < 6 * sf) {
      cf = 1 + (cf > sf) + (cf >= 4 * sf);
      c->summ_freq = static_cast<std::uint16_t>(c->summ_freq + 3);
    } else {
      cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
      c->summ_freq = static_cast<std::uint16_t>(c->summ_freq + cf);
    }
    // There is room for the new entry at the list's end, made above.
    State* added = stats(c) + ns1;
    added->set_successor(successor);
    added->symbol = found_->symbol;
    added->freq = static_cast<std::uint8_t>(cf);
    c->num_stats = static_cast<std::uint16_t>(ns1 + 1);
  }
  max_context_ = min_context_ = context(found_successor);
}

// Halves every frequency in min_context_'s list, rounding up when order_fall_ is nonzero. It moves
// found_ to the front first with +4, keeps the list sorted highest first, drops trailing zero
// frequencies and rebuilds summ_freq; found_ ends at the first State.
void Model::rescale() {
  State* const first = stats(min_context_);
  State* s = found_;
  // The found symbol to the front, the others moved up behind it.
  if (s != first) {
    const State moved = *s;
    for (; s != first; --s) s[0] = s[-1];
    *s = moved;
  }
  // escape_freq ends as the total less all symbol frequencies, which is the escape share.
  unsigned escape_freq = min_context_->summ_freq - s->freq;
  s->freq = static_cast<std::uint8_t>(s->freq + 4);
  const unsigned adder = order_fall_ != 0;
  s->freq = static_cast<std::uint8_t>((s->freq + adder) >> 1);
  unsigned sum_freq = s->freq;

  unsigned i = min_context_->num_stats - 1u;
  do {
    escape_freq -= (++s)->freq;
    s->freq = static_cast<std::uint8_t>((s->freq + adder) >> 1);
    sum_freq += s->freq;
    if (s[0].freq > s[-1].freq) {
      // Keep the list sorted by frequency, highest first.
      State* t = s;
      const State moved = *t;
      do {
        t[0] = t[-1];
      } while (--t != first && moved.freq > t[-1].freq);
      *t = moved;
    }
  } while (--i);

  // Because the list is sorted, zero frequencies sit only at its end; each dropped symbol adds 1
  // to the escape share.
  if (s->freq == 0) {
    const unsigned old_count = min_context_->num_stats;
    do {
      ++i;
    } while ((--s)->freq == 0);
    escape_freq += i;
    min_context_->num_stats = static_cast<std::uint16_t>(min_context_->num_stats - i);
    // Left with one symbol, the list shrinks to an inline State, whose frequency is halved
    // (rounding up) once per halving of the escape. For example, freq 20 with escape 6 becomes 5.
    if (min_context_->num_stats == 1) {
      State only = *first;
      do {
        only.freq = static_cast<std::uint8_t>(only.freq - (only.freq >> 1));
        escape_freq >>= 1;
      } while (escape_freq > 1);
      heap_.free_units(offset_of(first), heap_.index_of((old_count + 1) >> 1));
      *(found_ = min_context_->one_state()) = only;
      return;
    }
    const unsigned old_units = (old_count + 1) >> 1;
    const unsigned new_units = (min_context_->num_stats + 1u) >> 1;
    if (old_units != new_units) min_context_->stats = heap_.shrink_units(offset_of(first), old_units, new_units);
  }
  // The escape share is halved, rounding up.
  min_context_->summ_freq = static_cast<std::uint16_t>(sum_freq + escape_freq - (escape_freq >> 1));
  found_ = stats(min_context_);
}

// At max order, a successor above the text end is already a context and is simply entered;
// otherwise update_model() builds what is missing.
void Model::next_context() {
  const std::uint32_t successor = found_->successor();
  if (order_fall_ == 0 && successor > heap_.text) {
    min_context_ = max_context_ = context(successor);
  } else {
    update_model();
  }
}

// The first symbol of a list was coded.
void Model::update_first() {
  // A success means the symbol held more than half the total.
  prev_success_ = 2u * found_->freq > min_context_->summ_freq;
  run_length_ += static_cast<std::int32_t>(prev_success_);
  min_context_->summ_freq = static_cast<std::uint16_t>(min_context_->summ_freq + 4);
  found_->freq = static_cast<std::uint8_t>(found_->freq + 4);
  if (found_->freq > max_freq) rescale();
  next_context();
}

// A later symbol of a list was coded, with no escape.
void Model::update_later() {
  State* s = found_;
  s->freq = static_cast<std::uint8_t>(s->freq + 4);
  min_context_->summ_freq = static_cast<std::uint16_t>(min_context_->summ_freq + 4);
  // rescale is checked only after a swap.
  if (s[0].freq > s[-1].freq) {
    std::swap(s[0], s[-1]);
    found_ = --s;
    if (s->freq > max_freq) rescale();
  }
  next_context();
}

void Model::update_binary() {
  // Binary frequencies stop at 128.
  found_->freq = static_cast<std::uint8_t>(found_->freq + (found_->freq < 128 ? 1 : 0));
  prev_success_ = 1;
  ++run_length_;
  next_context();
}

void Model::update_after_escape() {
  found_->freq = static_cast<std::uint8_t>(found_->freq + 4);
  min_context_->summ_freq = static_cast<std::uint16_t>(min_context_->summ_freq + 4);
  if (found_->freq > max_freq) rescale();
  // An escape ends the run.
  run_length_ = init_run_length_;
  update_model();
}

// Picks binary_'s cell: the row is the State's frequency minus 1. The column is made from
// prev_success_ (1), the suffix's size class (2-6), the previous symbol's high bit (8, kept for
// escape_estimate), this symbol's high bit (16) and a negative run_length_ (32). The cell is
// returned by reference so that the caller can adapt it.
std::uint16_t& Model::binary_probability() {
  State* s = min_context_->one_state();
  high_bits_flag_ = high_bits_[found_->symbol];
  const unsigned column = prev_success_ + ns_to_bs_index_[context(min_context_->suffix)->num_stats - 1u] +
                          high_bits_flag_ + 2u * high_bits_[s->symbol] +
                          ((static_cast<std::uint32_t>(run_length_) >> 26) & 0x20);
  return binary_[s->freq - 1u][column];
}

// Picks a SEE cell from the count of unmasked symbols. It adds 1 when fewer are unmasked than the
// suffix has extra symbols, 2 when the total is under 11 per symbol, 4 when more are masked than
// unmasked, and 8 for the high bit.
Model::See* Model::escape_estimate(unsigned masked, std::uint32_t* escape_freq) {
  const unsigned num_stats = min_context_->num_stats;
  if (num_stats == 256) {
    *escape_freq = 1;
    return &dummy_see_;
  }
  const unsigned unmasked = num_stats - masked;
  const unsigned suffix_stats = context(min_context_->suffix)->num_stats;
  See* see = see_[ns_to_index_[unmasked - 1]] + (unmasked < suffix_stats - num_stats) +
             2 * (min_context_->summ_freq < 11 * num_stats) + 4 * (masked > unmasked) + high_bits_flag_;
  // The estimate is taken out of summ; on an escape the caller adds the whole total back, and on a
  // hit only update_see runs.
  const unsigned r = see->summ >> see->shift;
  see->summ = static_cast<std::uint16_t>(see->summ - r);
  *escape_freq = r + (r == 0);
  return see;
}

int Model::decode_symbol(RangeDecoder& rc) {
  // Symbols already tried in a longer context: 0 here, all bits set otherwise.
  std::uint8_t unmasked[256];
  if (min_context_->num_stats != 1) {
    State* s = stats(min_context_);
    // threshold() rescales the range by the total, so the matching decode() must come before any
    // other coder call.
    const std::uint32_t count = rc.threshold(min_context_->summ_freq);
    std::uint32_t high = s->freq;
    if (count < high) {
      rc.decode(0, s->freq);
      found_ = s;
      const std::uint8_t symbol = s->symbol;
      update_first();
      return symbol;
    }
    prev_success_ = 0;
    unsigned i = min_context_->num_stats - 1u;
    do {
      if ((high += (++s)->freq) > count) {
        rc.decode(high - s->freq, s->freq);
        found_ = s;
        const std::uint8_t symbol = s->symbol;
        update_later();
        return symbol;
      }
    } while (--i);
    // A count beyond the total cannot come from the encoder.
    if (count >= min_context_->summ_freq) throw_data_error("damaged PPMd data");
    // found_ still holds the previous symbol here.
    high_bits_flag_ = high_bits_[found_->symbol];
    rc.decode(high, min_context_->summ_freq - high);
    // Every listed symbol is masked, since each one was tried.
    std::memset(unmasked, 0xFF, sizeof unmasked);
    unmasked[s->symbol] = 0;
    i = min_context_->num_stats - 1u;
    do {
      unmasked[(--s)->symbol] = 0;
    } while (--i);
  } else {
    std::uint16_t& probability = binary_probability();
    // A 0 bit is the context's symbol; for example, p = 8000 then becomes 8000 + 128 - 62 = 8066.
    if (rc.decode_bit(probability, bin_scale) == 0) {
      probability = static_cast<std::uint16_t>(probability + (1u << int_bits) - mean_of(probability));
      found_ = min_context_->one_state();
      const std::uint8_t symbol = found_->symbol;
      update_binary();
      return symbol;
    }
    // On an escape, p drops by its mean, for example 8000 becomes 7938.
    probability = static_cast<std::uint16_t>(probability - mean_of(probability));
    init_escape_ = escape_from_binary[probability >> 10];
    std::memset(unmasked, 0xFF, sizeof unmasked);
    unmasked[min_context_->one_state()->symbol] = 0;
    prev_success_ = 0;
  }

  // Climbs until a context has more symbols than were masked, since an equal count holds only
  // masked ones. An escape from the root is the end mark, -1.
  for (;;) {
    State* candidates[256];
    const unsigned masked = min_context_->num_stats;
    do {
      ++order_fall_;
      if (min_context_->suffix == 0) return -1;
      min_context_ = context(min_context_->suffix);
    } while (min_context_->num_stats == masked);

    std::uint32_t high = 0;
    State* s = stats(min_context_);
    const unsigned wanted = min_context_->num_stats - masked;
    unsigned n = 0;
    // Works without branches: every State is written to candidates[n], but n advances only for
    // unmasked ones, so masked entries are overwritten.
    while (n != wanted) {
      const unsigned keep = unmasked[s->symbol] & 1u;
      high += s->freq & (0u - keep);
      candidates[n] = s++;
      n += keep;
    }

    std::uint32_t freq_sum;
    See* see = escape_estimate(masked, &freq_sum);
    freq_sum += high;
    const std::uint32_t count = rc.threshold(freq_sum);
    if (count < high) {
      State** c = candidates;
      std::uint32_t upto = 0;
      while ((upto += (*c)->freq) <= count) ++c;
      s = *c;
      rc.decode(upto - s->freq, s->freq);
      update_see(see->summ, see->shift, see->count);
      found_ = s;
      const std::uint8_t symbol = s->symbol;
      update_after_escape();
      return symbol;
    }
    if (count >= freq_sum) throw_data_error("damaged PPMd data");
    rc.decode(high, freq_sum - high);
    // Unlike a hit, an escape adds the whole total to the estimate, and the candidates tried here
    // are masked for the next context.
    see->summ = static_cast<std::uint16_t>(see->summ + freq_sum);
    while (n != 0) unmasked[candidates[--n]->symbol] = 0;
  }
}

}  // namespace archiver::ppmd7
