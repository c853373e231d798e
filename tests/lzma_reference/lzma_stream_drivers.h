/*
 * Both drivers keep the feeding loop to themselves and leave only decoding to the core. BlockInput
 * hands out the packed bytes in fixed blocks, the core's decode or append_stored takes what it
 * can, and take_lent drains what the core holds after each step. decode_lzma_stream drives one
 * plain stream, while decode_lzma2_stream parses the chunk headers itself and tells the core when
 * to reset its dictionary, state and properties. Any archiver error, raised by the core or by the
 * drivers, becomes Ending::damaged, so two cores are compared by output and ending, not by
 * message.
 */
#pragma once
// LZMA and LZMA2 streams walked over any decoder core with LzmaCore's interface, the way
// the archiver's decoders walk them, so two cores can be run on the same input and their
// outputs and failures compared.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/lzma_core.h"
#include "core/archive_error.h"

namespace lzma_reference {

enum class Ending {
  complete,          // all asked output came
  data_ended_early,  // the end mark came first
  input_ended,       // the input ran out first
  damaged,           // the decoder refused the data
};

struct Decoded {
  std::vector<std::uint8_t> output;
  Ending ending = Ending::complete;
};

// How a test feeds a core: input in blocks of in_block bytes (each handed over until
// used up, like the archiver's input buffer), output asked for in reads of out_read.
struct Feed {
  std::size_t in_block = 1 << 18;
  std::size_t out_read = 1 << 16;
};

// All ones is a size no stream reaches, so the loops stop only at the end mark or at the end of
// input; the plain driver then leaves a found mark as complete.
constexpr std::uint64_t unknown_size = ~std::uint64_t{0};

namespace detail {

class BlockInput {
 public:
  // A block of zero would never open any input, so it is raised to 1.
  BlockInput(const std::uint8_t* data, std::size_t size, std::size_t block)
      : data_(data), size_(size), block_(std::max<std::size_t>(1, block)) {}
  std::size_t available() {
    // A new block opens only when the current one is used up, so a core never sees more than
    // block_ bytes at once; size 10 with block 4 gives windows of 4, 4 and 2.
    if (pos_ == block_end_) block_end_ = std::min(size_, pos_ + block_);
    return block_end_ - pos_;
  }
  const std::uint8_t* at() const { return data_ + pos_; }
  void consume(std::size_t n) { pos_ += n; }
  std::uint8_t read_byte() {
    // Input that runs out inside a header is thrown as an error, which the drivers record as
    // damaged rather than input_ended.
    if (available() == 0) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "input ended");
    return data_[pos_++];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t block_;
  std::size_t pos_ = 0;
  std::size_t block_end_ = 0;
};

template <class Core>
void take_lent(Core& core, std::vector<std::uint8_t>& out, std::size_t read_size) {
  for (;;) {
    // Takes lent pieces of at most read_size until the core lends an empty span.
    const auto lent = core.lend(read_size);
    if (lent.empty()) return;
    out.insert(out.end(), lent.begin(), lent.end());
  }
}

}  // namespace detail

// properties: the five bytes of the 7z LZMA coder. unpack_size may be unknown_size,
// then the end mark ends the stream.
template <class Core>
Decoded decode_lzma_stream(const std::vector<std::uint8_t>& properties, const std::vector<std::uint8_t>& packed,
                           std::uint64_t unpack_size, Feed feed = {}) {
  Decoded result;
  try {
    // Bytes 1 to 4 are read little-endian, with a floor of 4096; bytes 00 00 01 00 give 65536.
    const std::uint32_t dictionary = std::max<std::uint32_t>(
        4096, properties[1] | (std::uint32_t{properties[2]} << 8) | (std::uint32_t{properties[3]} << 16) |
                  (std::uint32_t{properties[4]} << 24));
    Core core(archiver::lzma_properties_of(properties[0]), dictionary, unpack_size);
    detail::BlockInput input(packed.data(), packed.size(), feed.in_block);
    while (result.output.size() < unpack_size) {
      const std::size_t n = input.available();
      // Empty input goes in as a null pointer with length 0, and each call asks for no more than
      // out_read bytes and never past the unpack size.
      const auto step = core.decode(n == 0 ? nullptr : input.at(), n,
                                    std::min<std::uint64_t>(unpack_size - result.output.size(), feed.out_read));
      input.consume(step.consumed);
      detail::take_lent(core, result.output, feed.out_read);
      // Any progress continues the loop; only a step that neither consumed nor produced decides
      // the ending, by the core's status.
      if (step.produced != 0 || step.consumed != 0) continue;
      if (step.status == archiver::LzmaStatus::finished_with_mark) {
        // With a known size, a mark before all the bytes counts as early; with unknown_size the
        // mark is the expected end.
        if (unpack_size != unknown_size) result.ending = Ending::data_ended_early;
        return result;
      }
      result.ending = Ending::input_ended;
      return result;
    }
  } catch (const archiver::ArchiveError&) {
    result.ending = Ending::damaged;
  }
  return result;
}

// properties: the one LZMA2 dictionary byte; the chunk rules as the archiver applies them.
template <class Core>
Decoded decode_lzma2_stream(std::uint8_t dictionary_code, const std::vector<std::uint8_t>& packed,
                            std::uint64_t unpack_size, Feed feed = {}) {
  Decoded result;
  try {
    if (dictionary_code > 40) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "dictionary");
    // Codes above 40 are refused. Code 40 means 0xFFFFFFFF, and the others alternate 2 and 3 times
    // a power of two: code 0 gives 2<<11 = 4 KiB, code 1 gives 6 KiB, and code 18 gives 2<<20 = 2
    // MiB.
    const std::uint32_t dictionary =
        dictionary_code == 40 ? 0xFFFFFFFFu : (2u | (dictionary_code & 1u)) << (dictionary_code / 2 + 11);
    Core core(archiver::LzmaProperties{4, 0, 0}, dictionary, unpack_size);
    detail::BlockInput input(packed.data(), packed.size(), feed.in_block);
    const auto size16 = [&] {
      const std::uint32_t high = input.read_byte();
      return (high << 8) | input.read_byte();
    };
    // The first chunk must reset the dictionary, either as stored control 1 or as LZMA reset 3, so
    // no LZMA chunk decodes before set_properties has run.
    bool need_dictionary = true, need_props = true, need_state = true;
    while (result.output.size() < unpack_size) {
      const std::uint8_t control = input.read_byte();
      // Control 0 ends the stream; reaching it here means the output is still short of
      // unpack_size.
      if (control == 0) {
        result.ending = Ending::data_ended_early;
        return result;
      }
      std::uint32_t unpacked, packed_left = 0;
      const bool lzma = control >= 0x80;
      if (!lzma) {
        // Stored chunks are control 1 (dictionary reset) or 2 (no reset), and 2 needs a dictionary
        // already set.
        if (control > 2 || (control == 2 && need_dictionary)) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "control");
        if (control == 1) {
          core.reset_dictionary();
          need_dictionary = false;
          need_props = need_state = true;
        }
        // Sizes are 16-bit big-endian plus one, so 0000 means 1 byte and FFFF means 65536.
        unpacked = size16() + 1;
      } else {
        // Reset levels: 0 resets nothing, 1 the state, 2 also new properties, 3 also the
        // dictionary; each pending need sets the lowest level allowed.
        const unsigned reset = (control >> 5) & 3;
        if ((need_dictionary && reset < 3) || (need_props && reset < 2) || (need_state && reset < 1))
          throw archiver::ArchiveError(archiver::ErrorKind::data_error, "reset");
        // The low five control bits are the size's high bits: control 0xE1 with size bytes 00 FF
        // gives (1<<16)+255+1 = 65792, with reset 3.
        unpacked = ((std::uint32_t{control} & 0x1F) << 16) + size16() + 1;
        packed_left = size16() + 1;
        if (reset >= 2) {
          const auto props = archiver::lzma_properties_of(input.read_byte());
          if (props.lc + props.lp > 4) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "props");
          core.set_properties(props);
        }
        if (reset == 3) core.reset_dictionary();
        if (reset >= 1) core.reset_state();
        // Each LZMA chunk restarts the range coder, whatever its reset level.
        core.restart_coder();
        need_dictionary = need_props = need_state = false;
      }
      while (unpacked != 0 && result.output.size() < unpack_size) {
        const std::uint64_t want = std::min<std::uint64_t>({unpacked, feed.out_read, unpack_size - result.output.size()});
        if (!lzma) {
          // Stored bytes come only from the current block, and append_stored may take fewer than
          // offered, so the loop repeats until the chunk's count is used up.
          const std::size_t n = std::min<std::size_t>(input.available(), want);
          if (n == 0) {
            result.ending = Ending::input_ended;
            return result;
          }
          const std::size_t stored = core.append_stored(input.at(), n);
          input.consume(stored);
          unpacked -= static_cast<std::uint32_t>(stored);
        } else {
          // The core is never offered bytes past the chunk's packed size, so it cannot read into
          // the next header.
          const std::size_t n = std::min<std::size_t>(input.available(), packed_left);
          const auto step = core.decode(n == 0 ? nullptr : input.at(), n, want);
          input.consume(step.consumed);
          packed_left -= static_cast<std::uint32_t>(step.consumed);
          unpacked -= static_cast<std::uint32_t>(step.produced);
          if (step.produced == 0 && step.consumed == 0) {
            result.ending = step.status == archiver::LzmaStatus::finished_with_mark ? Ending::data_ended_early
                                                                                    : Ending::input_ended;
            return result;
          }
        }
        detail::take_lent(core, result.output, feed.out_read);
      }
      // A chunk that gave all its output but left packed bytes unread is damage; the check is
      // skipped when the overall unpack size stopped the loop first.
      if (lzma && unpacked == 0 && packed_left != 0) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "chunk longer");
    }
  } catch (const archiver::ArchiveError&) {
    result.ending = Ending::damaged;
  }
  return result;
}

}  // namespace lzma_reference
