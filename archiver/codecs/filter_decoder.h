#pragma once
// Size-preserving filters (branch converters, delta) run in place over a buffer of
// their input; bytes a filter cannot decide yet wait for the next fill.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/in_stream.h"

namespace archiver {

class InPlaceFilter {
 public:
  virtual ~InPlaceFilter() = default;
  // Decodes a prefix of data, whose first byte sits at `position` in the stream, and
  // returns its length; the rest is passed again with more bytes after it. Bytes
  // still undecided at the end of the stream are left as they are.
  virtual std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) = 0;
};

InStreamPtr make_filter_decoder(std::unique_ptr<InPlaceFilter> filter, InStreamPtr input,
                                std::uint64_t unpack_size);

}  // namespace archiver
