/*
 * Walks the LZMA2 chunk sequence: decode_some starts a chunk whenever the current one owes no more
 * output, start_chunk checks and applies its resets, and decode_lzma or copy_stored move its data
 * into the core's window. The need_ flags start set, so the first chunk must reset the dictionary.
 */
#include "codecs/lzma2_chunks.h"

#include <algorithm>

#include "codecs/codec_error.h"

namespace archiver {
namespace lzma2 {
namespace {

constexpr unsigned reset_state = 1;  // LZMA chunk reset levels, bits 5-6
constexpr unsigned reset_state_props = 2;
constexpr unsigned reset_state_props_dictionary = 3;
constexpr unsigned max_lc_plus_lp = 4;
constexpr std::uint8_t max_dictionary_code = 40;

}  // namespace

std::uint32_t dictionary_size_of(const std::vector<std::uint8_t>& properties) {
  if (properties.size() != 1) throw_data_error("bad LZMA2 properties");
  const std::uint8_t code = properties[0];
  if (code > max_dictionary_code) throw_data_error("bad LZMA2 dictionary size");
  if (code == max_dictionary_code) return 0xFFFFFFFFu;
  // Two or three times a power of two: code 0 gives 2 << 11 = 4096, code 1 gives 3 << 11 = 6144,
  // and code 39 gives 3 << 30.
  return (2u | (code & 1u)) << (code / 2 + 11);
}

}  // namespace lzma2

using namespace lzma2;

std::size_t Lzma2Chunks::decode_some(std::size_t wanted) {
  // A loop, since a header alone yields no output; an LZMA chunk whose output is done while packed
  // bytes remain is refused.
  while (chunk_unpacked_ == 0) {
    if (chunk_packed_ != 0) throw_data_error("LZMA2 chunk longer than its data");
    start_chunk();
  }
  return chunk_is_lzma_ ? decode_lzma(wanted) : copy_stored();
}

void Lzma2Chunks::start_chunk() {
  const std::uint8_t control = input_.read_byte();
  if (control == control_end) throw_data_error("LZMA2 data ended early");
  if (control < control_lzma_flag) {
    if (control > control_stored) throw_data_error("bad LZMA2 chunk");
    // This reset leaves props and state still required before the next LZMA chunk; a plain stored
    // chunk is refused until some dictionary reset has come.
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
  // Reset levels are cumulative, level 3 covering props and state too, so each pending need is met
  // only by a level at or above its own.
  if ((need_dictionary_reset_ && reset < reset_state_props_dictionary) ||
      (need_props_ && reset < reset_state_props) || (need_state_reset_ && reset < reset_state))
    throw_data_error("LZMA2 chunk without a needed reset");
  // Five more bits come from the control byte: 0x9F then 0xFF 0xFF gives (0x1F << 16) + 0xFFFF + 1
  // = 2 MiB.
  chunk_unpacked_ = ((std::uint32_t{control} & 0x1F) << 16) + read_size16() + 1;
  chunk_packed_ = read_size16() + 1;
  if (reset >= reset_state_props) set_props(input_.read_byte());
  if (reset == reset_state_props_dictionary) core_.reset_dictionary();
  if (reset >= reset_state) core_.reset_state();
  core_.restart_coder();
  need_dictionary_reset_ = need_props_ = need_state_reset_ = false;
  chunk_is_lzma_ = true;
}

std::uint32_t Lzma2Chunks::read_size16() {
  const std::uint32_t high = input_.read_byte();
  return (high << 8) | input_.read_byte();
}

void Lzma2Chunks::set_props(std::uint8_t byte) {
  const LzmaProperties properties = lzma_properties_of(byte);
  if (properties.lc + properties.lp > max_lc_plus_lp) throw_data_error("bad LZMA2 chunk properties");
  core_.set_properties(properties);
}

std::size_t Lzma2Chunks::decode_lzma(std::size_t wanted) {
  std::span<const std::uint8_t> available;
  // With the packed bytes spent, the core gets an empty span and cannot read into the next chunk's
  // header.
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
  return step.produced;
}

std::size_t Lzma2Chunks::copy_stored() {
  const auto available = input_.peek();
  if (available.empty()) throw_data_error("LZMA2 input ended early");
  const std::size_t n =
      core_.append_stored(available.data(), std::min<std::size_t>(available.size(), chunk_unpacked_));
  input_.consume(n);
  chunk_unpacked_ -= static_cast<std::uint32_t>(n);
  return n;
}

}  // namespace archiver
