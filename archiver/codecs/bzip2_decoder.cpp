#include "codecs/bzip2_decoder.h"

#include <memory>

#include "codecs/bzip2_block.h"
#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"
#include "codecs/msb_bit_reader.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr std::uint64_t block_magic = 0x314159265359;  // digits of pi
constexpr std::uint64_t end_magic = 0x177245385090;    // digits of the square root of pi
constexpr std::uint32_t block_size_unit = 100000;
constexpr unsigned run_before_count = 4;  // equal bytes after which a repeat count follows

// CRC-32 with the polynomial taken highest bit first, as BZip2 computes it.
struct Bzip2Crc {
  std::uint32_t table[256];
  constexpr Bzip2Crc() : table() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
      table[i] = c;
    }
  }
};
constexpr Bzip2Crc crc_table;

class Bzip2Decoder final : public SizedDecoder {
 public:
  Bzip2Decoder(InStreamPtr input, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size), input_(std::move(input)), bits_(input_) {}

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    std::size_t n = 0;
    while (n < size) {
      if (repeat_left_ != 0) {
        emit(out[n++] = static_cast<std::uint8_t>(last_));
        --repeat_left_;
        continue;
      }
      if (block_left_ == 0) {
        if (block_open_) finish_block();
        // What is out is handed over before a new block can fail.
        if (n != 0) break;
        next_block();
        continue;
      }
      const std::uint8_t b = block_->next_byte();
      --block_left_;
      if (run_ == run_before_count) {
        repeat_left_ = b;
        run_ = 0;
        continue;
      }
      if (b == last_) {
        ++run_;
      } else {
        last_ = b;
        run_ = 1;
      }
      emit(out[n++] = b);
    }
    // The last block of the data is checked as soon as it is out, not at a next read.
    if (block_open_ && block_left_ == 0 && repeat_left_ == 0) finish_block();
    return n;
  }

 private:
  void emit(std::uint8_t b) { crc_ = (crc_ << 8) ^ crc_table.table[(crc_ >> 24) ^ b]; }

  void finish_block() {
    block_open_ = false;
    if (~crc_ != block_crc_) throw ArchiveError(ErrorKind::crc_mismatch, "BZip2 block CRC mismatch");
    combined_crc_ = ((combined_crc_ << 1) | (combined_crc_ >> 31)) ^ block_crc_;
  }

  void next_block() {
    if (!in_stream_) start_stream();
    const std::uint64_t magic = (std::uint64_t{bits_.take(24)} << 24) | bits_.take(24);
    if (magic == end_magic) {
      if (bits_.take(32) != combined_crc_) throw ArchiveError(ErrorKind::crc_mismatch, "BZip2 stream CRC mismatch");
      bits_.align_to_byte();
      in_stream_ = false;
      return;
    }
    if (magic != block_magic) throw_data_error("bad BZip2 block signature");
    block_crc_ = bits_.take(32);
    if (!block_ || block_max_ != stream_block_max_) {
      block_ = std::make_unique<Bzip2Block>(stream_block_max_);
      block_max_ = stream_block_max_;
    }
    block_->read(bits_);
    block_left_ = block_->size();
    block_open_ = true;
    crc_ = 0xFFFFFFFFu;
    last_ = -1;
    run_ = 0;
  }

  void start_stream() {
    if (bits_.at_end()) throw_data_error("BZip2 data ended early");
    if (bits_.take(8) != 'B' || bits_.take(8) != 'Z' || bits_.take(8) != 'h')
      throw_data_error("bad BZip2 stream signature");
    const std::uint32_t level = bits_.take(8);
    if (level < '1' || level > '9') throw_data_error("bad BZip2 block size");
    stream_block_max_ = (level - '0') * block_size_unit;
    combined_crc_ = 0;
    in_stream_ = true;
  }

  InputBuffer input_;
  MsbBitReader bits_;
  std::unique_ptr<Bzip2Block> block_;
  std::uint32_t block_max_ = 0;
  std::uint32_t stream_block_max_ = 0;
  bool in_stream_ = false;
  bool block_open_ = false;  // read, its CRC not yet checked
  std::uint32_t block_left_ = 0;
  std::uint32_t block_crc_ = 0;
  std::uint32_t crc_ = 0;
  std::uint32_t combined_crc_ = 0;
  int last_ = -1;  // the byte of the current run; none at a block's start
  unsigned run_ = 0;
  unsigned repeat_left_ = 0;
};

}  // namespace

InStreamPtr make_bzip2_decoder(InStreamPtr input, std::uint64_t unpack_size) {
  return std::make_unique<Bzip2Decoder>(std::move(input), unpack_size);
}

}  // namespace archiver
