// Inflate, written from RFC 1951, with Deflate64's extensions.
#include "codecs/deflate_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "codecs/codec_error.h"
#include "codecs/deflate_huffman.h"
#include "codecs/input_buffer.h"
#include "codecs/lsb_bit_reader.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr std::size_t history_size = 1 << 16;  // the larger window, Deflate64's
// The window holds history_size + chunk_size = 327680 bytes; each slide keeps the last 65536 as
// history, enough for Deflate64's longest distance.
constexpr std::size_t chunk_size = 1 << 18;    // decoded between two slides of the window
// Symbols 0-255 are literals, 256 ends a block and 257 + k is length code k.
constexpr unsigned end_of_block = 256;
constexpr unsigned first_length_symbol = 257;
constexpr unsigned length_codes = 29;
constexpr unsigned literal_length_codes = 286;
constexpr unsigned code_length_codes = 19;

// Worked: symbol 265 is code 8, base 11 with 1 extra bit, so length 11 or 12.
constexpr std::uint16_t length_base[length_codes] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                      15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t length_extra[length_codes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Codes 30 and 31 are Deflate64's only.
constexpr std::uint32_t distance_base[32] = {1,    2,    3,    4,     5,     7,     9,     13,
                                             17,   25,   33,   49,    65,    97,    129,   193,
                                             257,  385,  513,  769,   1025,  1537,  2049,  3073,
                                             4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
// Worked: distance code 4 is base 5 with 1 extra bit, giving 5 or 6; Deflate64's code 31 reaches
// 49153 + 16383 = 65536.
constexpr std::uint8_t distance_extra[32] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,
                                             7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// The order the code length code's lengths are sent in.
constexpr std::uint8_t code_length_order[code_length_codes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                11, 4,  12, 3, 13, 2, 14, 1, 15};

enum class Stage { block_header, stored, huffman, finished };

// Decodes into window_ and lends spans of it instead of copying; the window slides only after
// every decoded byte has been lent, so lent bytes are overwritten only by a later slide.
class DeflateDecoder final : public SizedDecoder {
 public:
  DeflateDecoder(DeflateVariant variant, InStreamPtr input, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size),
        deflate64_(variant == DeflateVariant::deflate64),
        input_(std::move(input)),
        bits_(input_),
        window_(std::make_unique_for_overwrite<std::uint8_t[]>(history_size + chunk_size)) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override { return copy_lent_bytes(out, size); }

  // Decodes only once everything decoded has been lent, then returns at most size bytes in place.
  // Worked: on the first call end_ is 0 and room 327680; with remaining() at 1000 it decodes up to
  // offset 1000.
  std::span<const std::uint8_t> produce_view(std::uint8_t*, std::size_t size) override {
    if (lent_ == end_) {
      if (end_ == history_size + chunk_size) {
        // Keep the last window's worth as history and decode after it.
        std::memmove(window_.get(), window_.get() + end_ - history_size, history_size);
        lent_ = end_ = history_size;
      }
      const std::size_t room = history_size + chunk_size - end_;
      decode_until(end_ + static_cast<std::size_t>(std::min<std::uint64_t>(room, remaining())));
    }
    const std::size_t n = std::min(size, end_ - lent_);
    const std::span<const std::uint8_t> out(window_.get() + lent_, n);
    lent_ += n;
    return out;
  }

 private:
  // Each stage may stop at limit and resumes on the next call; an unfinished match always goes
  // first.
  void decode_until(std::size_t limit) {
    while (end_ < limit) {
      if (match_left_ != 0) {
        copy_match(limit);
        continue;
      }
      switch (stage_) {
        case Stage::block_header:
          read_block_header();
          break;
        case Stage::stored:
          copy_stored(limit);
          break;
        case Stage::huffman:
          decode_symbols(limit);
          break;
        // Output is still owed but the final block has already ended.
        case Stage::finished:
          throw_data_error("Deflate data ended early");
      }
    }
  }

  void read_block_header() {
    final_block_ = bits_.take(1) != 0;
    switch (bits_.take(2)) {
      case 0: {
        // LEN and NLEN start on a byte boundary and NLEN must be LEN's complement: LEN 5 pairs
        // with 0xFFFA.
        bits_.align_to_byte();
        const std::uint32_t length = bits_.take(16);
        if ((bits_.take(16) ^ 0xFFFF) != length) throw_data_error("damaged stored Deflate block");
        stored_left_ = length;
        stage_ = Stage::stored;
        return;
      }
      case 1:
        use_fixed_codes();
        break;
      case 2:
        read_dynamic_codes();
        break;
      default:
        throw_data_error("reserved Deflate block type");
    }
    stage_ = Stage::huffman;
  }

  void end_block() { stage_ = final_block_ ? Stage::finished : Stage::block_header; }

  // Block type 1's code: literal/length lengths 8, 9, 7 and 8 over symbols 0-143, 144-255, 256-279
  // and 280-287, and 32 distance codes of 5 bits; symbols 286 and 287 are refused when decoded, as
  // are distance codes 30 and 31 outside Deflate64.
  void use_fixed_codes() {
    std::array<std::uint8_t, 288 + 32> lengths;
    std::fill(lengths.begin(), lengths.begin() + 144, std::uint8_t{8});
    std::fill(lengths.begin() + 144, lengths.begin() + 256, std::uint8_t{9});
    std::fill(lengths.begin() + 256, lengths.begin() + 280, std::uint8_t{7});
    std::fill(lengths.begin() + 280, lengths.begin() + 288, std::uint8_t{8});
    std::fill(lengths.begin() + 288, lengths.end(), std::uint8_t{5});
    literals_.build(lengths.data(), 288);
    distances_.build(lengths.data() + 288, 32);
  }

  // The header gives 257-288 literal/length codes, 1-32 distance codes and 4-19 code-length
  // lengths; code-length lengths not sent stay 0.
  void read_dynamic_codes() {
    const unsigned literal_count = bits_.take(5) + first_length_symbol;
    const unsigned distance_count = bits_.take(5) + 1;
    const unsigned length_count = bits_.take(4) + 4;
    if (literal_count > literal_length_codes || distance_count > (deflate64_ ? 32u : 30u))
      throw_data_error("too many Deflate codes");
    std::uint8_t code_lengths[code_length_codes] = {};
    for (unsigned i = 0; i < length_count; ++i) code_lengths[code_length_order[i]] = static_cast<std::uint8_t>(bits_.take(3));
    DeflateHuffman code_length_code;
    code_length_code.build(code_lengths, code_length_codes);

    // Literal/length and distance lengths run on as one sequence; repeats may cross.
    std::uint8_t lengths[288 + 32];
    const unsigned total = literal_count + distance_count;
    unsigned i = 0;
    while (i < total) {
      const unsigned symbol = code_length_code.decode(bits_);
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t value = 0;
      unsigned repeat;
      // 16 repeats the previous length 3-6 times; 17 and 18 write zeros 3-10 and 11-138 times, so
      // 18 with extra bits 127 writes 138 zeros.
      if (symbol == 16) {
        if (i == 0) throw_data_error("Deflate length repeat with nothing before");
        value = lengths[i - 1];
        repeat = 3 + bits_.take(2);
      } else if (symbol == 17) {
        repeat = 3 + bits_.take(3);
      } else {
        repeat = 11 + bits_.take(7);
      }
      if (repeat > total - i) throw_data_error("Deflate length repeat past the end");
      std::fill(lengths + i, lengths + i + repeat, value);
      i += repeat;
    }
    // Without a code for symbol 256 the block could never end.
    if (lengths[end_of_block] == 0) throw_data_error("Deflate block without an end code");
    literals_.build(lengths, literal_count);
    distances_.build(lengths + literal_count, distance_count);
  }

  // A stored block of zero bytes ends on the next call, once stored_left_ is found at 0.
  void copy_stored(std::size_t limit) {
    if (stored_left_ == 0) {
      end_block();
      return;
    }
    const std::size_t n = std::min<std::size_t>(stored_left_, limit - end_);
    bits_.read_bytes(window_.get() + end_, n);
    end_ += n;
    stored_left_ -= static_cast<std::uint32_t>(n);
  }

  void decode_symbols(std::size_t limit) {
    std::uint8_t* const window = window_.get();
    while (end_ < limit) {
      const unsigned symbol = literals_.decode(bits_);
      if (symbol < end_of_block) {
        window[end_++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == end_of_block) {
        end_block();
        return;
      }
      const unsigned code = symbol - first_length_symbol;
      if (code >= length_codes) throw_data_error("invalid Deflate length code");
      std::uint32_t length;
      // Deflate64 reads code 28 as 3 plus 16 extra bits, lengths 3 to 65538, in place of the fixed
      // 258.
      if (deflate64_ && code == length_codes - 1) length = 3 + bits_.take(16);
      else length = length_base[code] + bits_.take(length_extra[code]);
      const unsigned distance_code = distances_.decode(bits_);
      if (distance_code >= (deflate64_ ? 32u : 30u)) throw_data_error("invalid Deflate distance code");
      const std::uint32_t distance = distance_base[distance_code] + bits_.take(distance_extra[distance_code]);
      // end_ counts every byte in the window, kept history included, so a distance may reach back
      // only to the window's start.
      if (distance > end_) throw_data_error("Deflate distance before the start of the data");
      match_left_ = length;
      match_distance_ = distance;
      copy_match(limit);
    }
  }

  // When the distance is shorter than the count, source and destination overlap, so bytes go one
  // at a time forward: distance 1 and length 5 repeat the last byte five times.
  void copy_match(std::size_t limit) {
    const std::size_t n = std::min<std::size_t>(match_left_, limit - end_);
    std::uint8_t* to = window_.get() + end_;
    const std::uint8_t* from = to - match_distance_;
    if (match_distance_ >= n) {
      std::memcpy(to, from, n);
    } else {
      for (std::size_t k = 0; k < n; ++k) to[k] = from[k];
    }
    end_ += n;
    match_left_ -= static_cast<std::uint32_t>(n);
  }

  const bool deflate64_;
  InputBuffer input_;
  LsbBitReader bits_;
  std::unique_ptr<std::uint8_t[]> window_;
  std::size_t end_ = 0;   // decoded bytes in the window
  std::size_t lent_ = 0;  // of those, handed out
  Stage stage_ = Stage::block_header;
  bool final_block_ = false;
  std::uint32_t stored_left_ = 0;
  // A match cut short at limit; decode_until finishes it before anything else.
  std::uint32_t match_left_ = 0;
  std::uint32_t match_distance_ = 0;
  DeflateHuffman literals_;
  DeflateHuffman distances_;
};

}  // namespace

InStreamPtr make_deflate_decoder(DeflateVariant variant, InStreamPtr input, std::uint64_t unpack_size) {
  return std::make_unique<DeflateDecoder>(variant, std::move(input), unpack_size);
}

}  // namespace archiver
