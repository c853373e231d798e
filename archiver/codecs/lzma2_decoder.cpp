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
#include "codecs/lzma2_chunks.h"
#include "codecs/lzma_core.h"
#include "codecs/sized_decoder.h"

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

// Decoded on the caller's thread, straight into its window, up to a given size: the
// rest of a stream, or the first block while the threads start on the next ones.
class SerialPart {
 public:
  SerialPart(InStreamPtr input, std::uint32_t dictionary_size, std::uint64_t unpack_size)
      : input_(std::move(input)),
        core_(lzma2::widest_props, dictionary_size, unpack_size),
        chunks_(input_, core_),
        left_(unpack_size) {}
  SerialPart(std::vector<std::uint8_t> packed, std::uint32_t dictionary_size, std::uint64_t unpack_size)
      : input_(std::move(packed)),
        core_(lzma2::widest_props, dictionary_size, unpack_size),
        chunks_(input_, core_),
        left_(unpack_size) {}

  bool finished() const { return left_ == 0; }

  std::span<const std::uint8_t> produce_view(std::size_t size) {
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, left_));
    for (;;) {
      if (const auto lent = core_.lend(size); !lent.empty()) {
        left_ -= lent.size();
        return lent;
      }
      chunks_.decode_some(size);
    }
  }

 private:
  InputBuffer input_;
  LzmaCore core_;
  Lzma2Chunks chunks_;
  std::uint64_t left_;
};

// A block on its way through a decoding thread; done and result are guarded by the
// decoder's mutex.
struct BlockJob {
  std::vector<std::uint8_t> packed;  // moved into the decoding thread
  std::uint64_t cost = 0;            // memory it holds, against the budget
  std::unique_ptr<SerialPart> here;  // decoded by the reader instead, as it reads
  bool done = false;
  DecodedBlock result;
  std::size_t taken = 0;
};

// Blocks that start with a dictionary reset decode on several threads and are handed
// out in order; a stream of one block, or one with a block too large to hold, decodes
// from there on the caller's thread.
class Lzma2Decoder final : public SizedDecoder {
 public:
  Lzma2Decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input, std::uint64_t unpack_size,
               std::size_t threads)
      : SizedDecoder(unpack_size),
        dictionary_size_(lzma2::dictionary_size_of(properties)),
        input_(std::move(input)),
        unread_(unpack_size),
        max_in_flight_(std::max<std::size_t>(threads, 1)),
        budget_(std::min<std::uint64_t>(dictionary_size_, unpack_size) + per_thread_budget * max_in_flight_) {}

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
  // A block read and waiting for room in the budget.
  struct PendingBlock {
    std::vector<std::uint8_t> packed;
    std::uint64_t unpack = 0;
    std::uint64_t expected = 0;
    std::uint64_t cost = 0;
    bool first = false;
  };

  std::uint64_t free_budget() {
    const std::lock_guard lock(mutex_);
    return budget_ - std::min(budget_, in_flight_cost_);
  }

  // Reads blocks and hands them to threads while the count and the memory allow.
  void read_ahead() {
    for (;;) {
      if (!pending_) {
        if (serial_ || input_done_ || jobs_.size() >= max_in_flight_) return;
        // A block costs up to twice its size, packed and output.
        read_block(free_budget() / 2);
        if (!pending_) return;
      }
      {
        const std::lock_guard lock(mutex_);
        if (!jobs_.empty() && in_flight_cost_ + pending_->cost > budget_) return;
        in_flight_cost_ += pending_->cost;
      }
      start(std::move(*pending_));
      pending_.reset();
      // While the reader writes out its own block, one more per call, so that its output
      // starts at once; but the threads get the next block before it begins.
      if (jobs_.size() >= 2 && jobs_.front()->here && !jobs_.front()->here->finished()) return;
    }
  }

  void read_block(std::uint64_t limit) {
    read_lzma2_block(input_, partial_, unread_, limit);
    // Too large for the room left: it goes on once blocks before have gone out.
    if (partial_.end == Lzma2Block::End::oversized && !jobs_.empty()) return;
    Lzma2Block block = std::move(partial_);
    partial_ = {};
    const bool first = !started_;
    started_ = true;
    if (block.end == Lzma2Block::End::oversized || (first && block.end == Lzma2Block::End::last)) {
      // The blocks before still go out first; this one and the rest follow in turn.
      serial_ = std::make_unique<SerialPart>(std::make_unique<PrefixedInput>(std::move(block.packed), input_),
                                             dictionary_size_, unread_);
      return;
    }
    PendingBlock p;
    p.unpack = block.end == Lzma2Block::End::last ? unread_ : block.chunk_total;
    p.expected = block.chunk_total;
    unread_ -= std::min(unread_, block.chunk_total);
    input_done_ = block.end == Lzma2Block::End::last || unread_ == 0;
    // Its packed bytes, its window, and its output beside a window that wraps; the
    // reader's own block needs no copy.
    p.cost = block.packed.size() + std::min<std::uint64_t>(dictionary_size_, p.unpack);
    if (!first && p.unpack > dictionary_size_) p.cost += block.chunk_total;
    p.packed = std::move(block.packed);
    p.first = first;
    pending_ = std::move(p);
  }

  void start(PendingBlock block) {
    auto job = std::make_shared<BlockJob>();
    job->cost = block.cost;
    jobs_.push_back(job);
    if (block.first) {
      // The reader's own share: the threads fill while it writes this block out.
      job->here = std::make_unique<SerialPart>(std::move(block.packed), dictionary_size_, block.unpack);
      job->done = true;
      return;
    }
    job->packed = std::move(block.packed);
    const std::uint64_t unpack = block.unpack;
    const std::uint64_t expected = block.expected;
    auto work = [this, job, unpack, expected] {
      DecodedBlock result = decode_lzma2_block(std::move(job->packed), dictionary_size_, unpack, expected, stop_);
      const std::lock_guard lock(mutex_);
      job->result = std::move(result);
      job->done = true;
      block_done_.notify_all();
    };
    if (!threads_) threads_ = std::make_unique<DecodeThreads>(max_in_flight_);
    if (!threads_->post(work)) work();
  }

  const std::uint32_t dictionary_size_;
  InputBuffer input_;
  std::uint64_t unread_;  // output not yet claimed by a block read ahead
  const std::size_t max_in_flight_;
  // Blocks under way hold at most the dictionary and this much per thread.
  static constexpr std::uint64_t per_thread_budget = 48u << 20;
  const std::uint64_t budget_;
  std::uint64_t in_flight_cost_ = 0;  // guarded by mutex_
  Lzma2Block partial_;  // being read
  std::optional<PendingBlock> pending_;
  bool started_ = false;
  bool input_done_ = false;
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
