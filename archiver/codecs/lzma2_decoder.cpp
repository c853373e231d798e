#include "codecs/lzma2_decoder.h"

#include <cstring>

#include <algorithm>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"
#include "codecs/lzma_core.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

// LZMA2 chunk headers: a control byte, then sizes (big-endian, minus one).
constexpr std::uint8_t control_end = 0x00;
constexpr std::uint8_t control_stored_dictionary_reset = 0x01;
constexpr std::uint8_t control_stored = 0x02;
constexpr std::uint8_t control_lzma_flag = 0x80;
constexpr unsigned reset_state = 1;             // LZMA chunk reset levels, bits 5-6
constexpr unsigned reset_state_props = 2;
constexpr unsigned reset_state_props_dictionary = 3;
constexpr unsigned max_lc_plus_lp = 4;
constexpr std::uint8_t max_dictionary_code = 40;
// lc = 4, lp = 0, pb = 0: the largest probability table an LZMA2 chunk can ask for.
constexpr LzmaProperties widest_props = {4, 0, 0};

std::uint32_t dictionary_size_of(const std::vector<std::uint8_t>& properties) {
  if (properties.size() != 1) throw_data_error("bad LZMA2 properties");
  const std::uint8_t code = properties[0];
  if (code > max_dictionary_code) throw_data_error("bad LZMA2 dictionary size");
  if (code == max_dictionary_code) return 0xFFFFFFFFu;
  return (2u | (code & 1u)) << (code / 2 + 11);
}

class Lzma2Decoder final : public SizedDecoder {
 public:
  Lzma2Decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
               std::uint64_t unpack_size)
      : SizedDecoder(unpack_size),
        input_(std::move(input)),
        core_(widest_props, dictionary_size_of(properties), unpack_size) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override { return copy_lent_bytes(out, size); }

  // Decoded bytes are lent straight from the window: no copy for a reader that only looks.
  std::span<const std::uint8_t> produce_view(std::uint8_t*, std::size_t size) override {
    for (;;) {
      if (const auto lent = core_.lend(size); !lent.empty()) return lent;
      if (chunk_unpacked_ == 0) {
        if (chunk_packed_ != 0) throw_data_error("LZMA2 chunk longer than its data");
        start_chunk();
      } else if (chunk_is_lzma_) {
        decode_lzma(size);
      } else {
        copy_stored();
      }
    }
  }

 private:
  void start_chunk() {
    const std::uint8_t control = input_.read_byte();
    if (control == control_end) throw_data_error("LZMA2 data ended early");
    if (control < control_lzma_flag) {
      if (control > control_stored) throw_data_error("bad LZMA2 chunk");
      if (control == control_stored_dictionary_reset) {
        core_.reset_dictionary();
        need_dictionary_reset_ = false;
        need_props_ = true;
        need_state_reset_ = true;
      } else if (need_dictionary_reset_) {
        throw_data_error("LZMA2 data does not start with a dictionary reset");
      }
      chunk_is_lzma_ = false;
      chunk_unpacked_ = read_size16() + 1;
      return;
    }
    const unsigned reset = (control >> 5) & 3;
    if ((need_dictionary_reset_ && reset < reset_state_props_dictionary) ||
        (need_props_ && reset < reset_state_props) || (need_state_reset_ && reset < reset_state))
      throw_data_error("LZMA2 chunk without a needed reset");
    chunk_unpacked_ = ((std::uint32_t{control} & 0x1F) << 16) + read_size16() + 1;
    chunk_packed_ = read_size16() + 1;
    if (reset >= reset_state_props) set_props(input_.read_byte());
    if (reset == reset_state_props_dictionary) core_.reset_dictionary();
    if (reset >= reset_state) core_.reset_state();
    core_.restart_coder();
    need_dictionary_reset_ = need_props_ = need_state_reset_ = false;
    chunk_is_lzma_ = true;
  }

  std::uint32_t read_size16() {
    const std::uint32_t high = input_.read_byte();
    return (high << 8) | input_.read_byte();
  }

  void set_props(std::uint8_t byte) {
    const LzmaProperties properties = lzma_properties_of(byte);
    if (properties.lc + properties.lp > max_lc_plus_lp) throw_data_error("bad LZMA2 chunk properties");
    core_.set_properties(properties);
  }

  // No further than asked, as the LZMA decoder: output decoded ahead is lost with a
  // break behind it.
  void decode_lzma(std::size_t wanted) {
    std::span<const std::uint8_t> available;
    if (chunk_packed_ != 0) {
      available = input_.peek();
      available = available.first(std::min<std::size_t>(available.size(), chunk_packed_));
    }
    const LzmaStep step =
        core_.decode(available.data(), available.size(), std::min<std::uint64_t>(chunk_unpacked_, wanted));
    input_.consume(step.consumed);
    chunk_packed_ -= static_cast<std::uint32_t>(step.consumed);
    chunk_unpacked_ -= static_cast<std::uint32_t>(step.produced);
    if (step.produced == 0 && step.consumed == 0) throw_data_error("damaged or truncated LZMA2 data");
  }

  void copy_stored() {
    const auto available = input_.peek();
    if (available.empty()) throw_data_error("LZMA2 input ended early");
    const std::size_t n = core_.append_stored(
        available.data(), std::min<std::size_t>(available.size(), chunk_unpacked_));
    input_.consume(n);
    chunk_unpacked_ -= static_cast<std::uint32_t>(n);
  }

  InputBuffer input_;
  LzmaCore core_;
  std::uint32_t chunk_unpacked_ = 0;  // still owed by the current chunk
  std::uint32_t chunk_packed_ = 0;
  bool chunk_is_lzma_ = false;
  bool need_dictionary_reset_ = true;
  bool need_props_ = true;
  bool need_state_reset_ = true;
};

}  // namespace

InStreamPtr make_lzma2_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                               std::uint64_t unpack_size) {
  return std::make_unique<Lzma2Decoder>(properties, std::move(input), unpack_size);
}

}  // namespace archiver
