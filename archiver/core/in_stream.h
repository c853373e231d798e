#pragma once
// Pull-model byte stream: decoders read their inputs and are read by the next coder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace archiver {

class InStream {
 public:
  virtual ~InStream() = default;
  // Fills up to size bytes; returns fewer only at the end of the stream (0 after it).
  // Throws ArchiveError on damaged data.
  virtual std::size_t read(std::uint8_t* out, std::size_t size) = 0;

  // The next bytes, at most size, as read() would hand them out: a stream that holds
  // them already may lend its own memory instead of copying, valid until the next call
  // on the stream; any other reads them into scratch (size bytes). Fewer only at the
  // end (empty after it); throws like read().
  virtual std::span<const std::uint8_t> read_view(std::uint8_t* scratch, std::size_t size) {
    return {scratch, read(scratch, size)};
  }
};

using InStreamPtr = std::unique_ptr<InStream>;

}  // namespace archiver
