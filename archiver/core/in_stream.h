#pragma once
// Pull-model byte stream: decoders read their inputs and are read by the next coder.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace archiver {

class InStream {
 public:
  virtual ~InStream() = default;
  // Fills up to size bytes; returns fewer only at the end of the stream (0 after it).
  // Throws ArchiveError on damaged data.
  virtual std::size_t read(std::uint8_t* out, std::size_t size) = 0;
};

using InStreamPtr = std::unique_ptr<InStream>;

}  // namespace archiver
