#include "codecs/lzma2_decoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "codecs/codec_error.h"
#include "codecs/decode_threads.h"
#include "codecs/input_buffer.h"
#include "codecs/lzma2_block.h"
#include "codecs/lzma2_block_feed.h"
#include "codecs/lzma2_block_walk.h"
#include "codecs/lzma2_chunks.h"
#include "codecs/lzma_core.h"
#include "codecs/sized_decoder.h"
#include "core/random_access_file.h"

namespace archiver {
namespace {

// The bytes of a block read ahead, then the rest of the stream.
class PrefixedInput final : public InStream {
 public:
  PrefixedInput(std::vector<std::uint8_t> prefix, InputBuffer& rest) : prefix_(std::move(prefix)), rest_(rest) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    std::size_t done = 0;
    if (pos_ < prefix_.size()) {
      done = std::min(size, prefix_.size() - pos_);
      std::memcpy(out, prefix_.data() + pos_, done);
      pos_ += done;
      if (pos_ == prefix_.size()) std::vector<std::uint8_t>().swap(prefix_), pos_ = 0;
    }
    return done + rest_.read(out + done, size - done);
  }

 private:
  std::vector<std::uint8_t> prefix_;
  std::size_t pos_ = 0;
  InputBuffer& rest_;
};

// Lends a stream that its owner keeps.
class BorrowedInput final : public InStream {
 public:
  explicit BorrowedInput(InStream& source) : source_(source) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override { return source_.read(out, size); }

 private:
  InStream& source_;
};

// Decoded on the caller's thread, straight into its window, up to a given size: the
// rest of a stream, or the first block while the threads start on the next ones.
class SerialPart {
 public:
  SerialPart(std::unique_ptr<InputBuffer> input, std::uint32_t dictionary_size, std::uint64_t unpack_size)
      : input_(std::move(input)),
        core_(lzma2::widest_props, dictionary_size, unpack_size),
        chunks_(*input_, core_),
        left_(unpack_size) {}

  bool finished() const { return left_ == 0; }
  // The part ends after total bytes in all, once its end is known.
  void end_after(std::uint64_t total) { left_ = std::min(left_, total - std::min(total, produced_)); }

  std::span<const std::uint8_t> produce_view(std::size_t size) {
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, left_));
    for (;;) {
      if (const auto lent = core_.lend(size); !lent.empty()) {
        left_ -= lent.size();
        produced_ += lent.size();
        return lent;
      }
      chunks_.decode_some(size);
    }
  }

 private:
  std::unique_ptr<InputBuffer> input_;
  LzmaCore core_;
  Lzma2Chunks chunks_;
  std::uint64_t left_;
  std::uint64_t produced_ = 0;
};

// A block on its way through a decoding thread; done and result are guarded by the
// decoder's mutex.
struct BlockJob {
  std::unique_ptr<InputBuffer> input;  // moved into the decoding thread
  std::uint64_t cost = 0;              // memory it holds, against the budget
  std::unique_ptr<SerialPart> here;    // decoded by the reader instead, as it reads
  bool done = false;
  DecodedBlock result;
  std::size_t taken = 0;
};

// Blocks that start with a dictionary reset decode on several threads and are handed
// out in order; a stream of one block, or one with a block too large to hold, decodes
// from there on the caller's thread. The reader decodes the first block itself from
// the start, as it reads it; further blocks go to threads once they are seen. In a
// file they are found from the chunk headers alone and each thread reads its own.
class Lzma2Decoder final : public SizedDecoder {
 public:
  Lzma2Decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input, std::uint64_t unpack_size,
               std::size_t threads)
      : SizedDecoder(unpack_size),
        dictionary_size_(lzma2::dictionary_size_of(properties)),
        range_(unread_file_range(*input)),
        unread_(unpack_size),
        max_in_flight_(std::max<std::size_t>(threads, 1)),
        budget_(std::min<std::uint64_t>(dictionary_size_, unpack_size) + per_thread_budget * max_in_flight_) {
    if (range_) cursor_ = range_->offset;
    input_ = std::make_unique<InputBuffer>(std::move(input), input_capacity(range_ ? range_->size : unpack_size));
  }

  ~Lzma2Decoder() override {
    stop_ = true;
    threads_.reset();  // joins; no job touches this object afterwards
  }

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override { return copy_lent_bytes(out, size); }

  std::span<const std::uint8_t> produce_view(std::uint8_t*, std::size_t size) override {
    for (;;) {
      if (serial_ && jobs_.empty()) return serial_->produce_view(size);
      read_ahead();
      if (jobs_.empty()) {
        if (!serial_) throw_data_error("LZMA2 data ended early");
        continue;
      }
      BlockJob& front = *jobs_.front();
      if (front.here && !front.here->finished()) return front.here->produce_view(size);
      {
        std::unique_lock lock(mutex_);
        block_done_.wait(lock, [&] { return front.done; });
      }
      const std::span<const std::uint8_t> bytes = front.result.bytes;
      if (front.taken < bytes.size()) {
        const std::size_t n = std::min(size, bytes.size() - front.taken);
        const std::span<const std::uint8_t> lent(bytes.data() + front.taken, n);
        front.taken += n;
        return lent;
      }
      if (front.result.error) std::rethrow_exception(front.result.error);
      {
        const std::lock_guard lock(mutex_);
        in_flight_cost_ -= front.cost;
      }
      jobs_.pop_front();
    }
  }

 private:
  // A block found and waiting for room in the budget.
  struct PendingBlock {
    std::unique_ptr<InputBuffer> input;
    std::uint64_t unpack = 0;
    std::uint64_t expected = 0;
    std::uint64_t cost = 0;
  };

  // Small streams take small buffers: a non-solid archive sets up a decoder per file.
  static std::size_t input_capacity(std::uint64_t size) {
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, InputBuffer::default_capacity));
  }

  std::uint64_t free_budget() {
    const std::lock_guard lock(mutex_);
    return budget_ - std::min(budget_, in_flight_cost_);
  }

  std::uint64_t window_cost(std::uint64_t unpack) const { return std::min<std::uint64_t>(dictionary_size_, unpack); }

  // Finds blocks and hands them to threads while the count and the memory allow.
  void read_ahead() {
    for (;;) {
      if (!pending_) {
        if (serial_ || input_done_ || jobs_.size() >= max_in_flight_) return;
        if (!started_) {
          start_first();
          continue;
        }
        if (feed_ && !feed_->complete()) {
          feed_->look_ahead(first_block_look_ahead);
          if (!feed_->complete()) return;
          end_first(feed_->end(), feed_->chunk_total());
          continue;
        }
        if (range_) find_block();
        else read_block(free_budget() / 2);
        if (!pending_) return;
      }
      {
        const std::lock_guard lock(mutex_);
        if (!jobs_.empty() && in_flight_cost_ + pending_->cost > budget_) return;
        in_flight_cost_ += pending_->cost;
      }
      start(std::move(*pending_));
      pending_.reset();
      // Blocks read whole cost the reader time: while it writes out its own block, one
      // more per call, so that its output starts at once.
      if (!range_ && jobs_.size() >= 2 && jobs_.front()->here && !jobs_.front()->here->finished()) return;
    }
  }

  // The reader's own block decodes from the first call, before its end is known.
  void start_first() {
    started_ = true;
    if (max_in_flight_ == 1 || unread_ < smallest_for_threads) {
      serial_ = std::make_unique<SerialPart>(std::move(input_), dictionary_size_, unread_);
      input_done_ = true;
      return;
    }
    auto job = std::make_shared<BlockJob>();
    job->done = true;
    if (range_) {
      const Lzma2Extent first = walk_lzma2_block(*range_->file, cursor_, range_end(), unread_);
      if (first.end != Lzma2Block::End::next_block) {
        serial_ = std::make_unique<SerialPart>(std::move(input_), dictionary_size_, unread_);
        input_done_ = true;
        return;
      }
      job->here = std::make_unique<SerialPart>(std::move(input_), dictionary_size_, first.chunk_total);
      job->cost = window_cost(first.chunk_total) + InputBuffer::default_capacity;
      cursor_ += first.packed_size;
      claim(first.chunk_total, false);
    } else {
      feed_ = std::make_unique<Lzma2BlockFeed>(*input_, unread_);
      job->here = std::make_unique<SerialPart>(std::make_unique<InputBuffer>(std::make_unique<BorrowedInput>(*feed_)),
                                               dictionary_size_, unread_);
      job->cost = window_cost(unread_) + first_block_look_ahead;
    }
    {
      const std::lock_guard lock(mutex_);
      in_flight_cost_ += job->cost;
    }
    jobs_.push_back(std::move(job));
  }

  // The first block of a stream read in order has been seen whole.
  void end_first(Lzma2Block::End end, std::uint64_t chunk_total) {
    if (end != Lzma2Block::End::next_block) {
      input_done_ = true;
      return;
    }
    jobs_.front()->here->end_after(chunk_total);
    claim(chunk_total, false);
  }

  // A block's output is now accounted for.
  void claim(std::uint64_t chunk_total, bool last) {
    unread_ -= std::min(unread_, chunk_total);
    input_done_ = last || unread_ == 0;
  }

  std::uint64_t range_end() const { return range_->offset + range_->size; }

  InStreamPtr file_stream(std::uint64_t offset, std::uint64_t size) const {
    return make_range_stream(range_->file, offset, size);
  }

  // A block of a file, found from its headers; one that can never fit the budget, and
  // all after it, decode on the reader's thread once the blocks before have gone out.
  void find_block() {
    if (!tail_) tail_ = walk_lzma2_block(*range_->file, cursor_, range_end(), unread_);
    const bool last = tail_->end != Lzma2Block::End::next_block;
    PendingBlock p;
    p.expected = tail_->chunk_total;
    p.unpack = last ? unread_ : p.expected;
    p.cost = window_cost(p.unpack) + InputBuffer::default_capacity;
    if (p.unpack > dictionary_size_) p.cost += p.expected;
    if (p.cost > budget_) {
      if (!jobs_.empty()) return;
      serial_ = std::make_unique<SerialPart>(
          std::make_unique<InputBuffer>(file_stream(cursor_, range_end() - cursor_)), dictionary_size_, unread_);
      input_done_ = true;
      tail_.reset();
      return;
    }
    // The last block reads to the stream's end, so that damage there shows as it would
    // in one stream.
    const std::uint64_t size = last ? range_end() - cursor_ : tail_->packed_size;
    p.input = std::make_unique<InputBuffer>(file_stream(cursor_, size), input_capacity(size));
    cursor_ += tail_->packed_size;
    claim(tail_->chunk_total, last);
    tail_.reset();
    pending_ = std::move(p);
  }

  // A block of a stream read in order, read whole into memory.
  void read_block(std::uint64_t limit) {
    read_lzma2_block(*input_, partial_, unread_, limit);
    // Too large for the room left: it goes on once blocks before have gone out.
    if (partial_.end == Lzma2Block::End::oversized && !jobs_.empty()) return;
    Lzma2Block block = std::move(partial_);
    partial_ = {};
    if (block.end == Lzma2Block::End::oversized) {
      // The blocks before have gone out; this one and the rest follow in turn.
      serial_ = std::make_unique<SerialPart>(
          std::make_unique<InputBuffer>(std::make_unique<PrefixedInput>(std::move(block.packed), *input_)),
          dictionary_size_, unread_);
      return;
    }
    PendingBlock p;
    p.unpack = block.end == Lzma2Block::End::last ? unread_ : block.chunk_total;
    p.expected = block.chunk_total;
    claim(block.chunk_total, block.end == Lzma2Block::End::last);
    // Its packed bytes, its window, and its output beside a window that wraps.
    p.cost = block.packed.size() + window_cost(p.unpack);
    if (p.unpack > dictionary_size_) p.cost += block.chunk_total;
    p.input = std::make_unique<InputBuffer>(std::move(block.packed));
    pending_ = std::move(p);
  }

  void start(PendingBlock block) {
    auto job = std::make_shared<BlockJob>();
    job->cost = block.cost;
    job->input = std::move(block.input);
    jobs_.push_back(job);
    const std::uint64_t unpack = block.unpack;
    const std::uint64_t expected = block.expected;
    auto work = [this, job, unpack, expected] {
      DecodedBlock result = decode_lzma2_block(std::move(job->input), dictionary_size_, unpack, expected, stop_);
      const std::lock_guard lock(mutex_);
      job->result = std::move(result);
      job->done = true;
      block_done_.notify_all();
    };
    if (!threads_) threads_ = std::make_unique<DecodeThreads>(max_in_flight_);
    if (!threads_->post(work)) work();
  }

  // Output below which blocks are not worth looking for: a non-solid archive decodes a
  // stream per small file, and each look would cost a read.
  static constexpr std::uint64_t smallest_for_threads = 1u << 20;
  // Look-ahead of the first block of a stream read in order: enough to see the second
  // block of most streams made with threads at once, little beside the window.
  static constexpr std::size_t first_block_look_ahead = 16u << 20;
  // Blocks under way hold at most the dictionary and this much per thread.
  static constexpr std::uint64_t per_thread_budget = 48u << 20;

  const std::uint32_t dictionary_size_;
  const std::optional<FileRange> range_;  // where the stream lies, when it is in a file
  std::uint64_t cursor_ = 0;              // in the file: the next block's first header
  std::unique_ptr<InputBuffer> input_;    // the stream read in order, until a part takes it
  std::uint64_t unread_;                  // output not yet claimed by a block found
  const std::size_t max_in_flight_;
  const std::uint64_t budget_;
  std::uint64_t in_flight_cost_ = 0;  // guarded by mutex_
  Lzma2Block partial_;                // being read
  std::optional<Lzma2Extent> tail_;   // found, waiting for the blocks before
  std::optional<PendingBlock> pending_;
  bool started_ = false;
  bool input_done_ = false;
  std::unique_ptr<Lzma2BlockFeed> feed_;  // before the jobs that read it
  std::deque<std::shared_ptr<BlockJob>> jobs_;
  std::unique_ptr<SerialPart> serial_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::condition_variable block_done_;
  std::unique_ptr<DecodeThreads> threads_;  // last: goes first, before what jobs use
};

}  // namespace

InStreamPtr make_lzma2_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                               std::uint64_t unpack_size, std::size_t threads) {
  return std::make_unique<Lzma2Decoder>(properties, std::move(input), unpack_size, threads);
}

}  // namespace archiver
