/*
 * Implements SizedDecoder's two read paths. Each one limits a request to the bytes still owed and
 * subtracts what produce or produce_view hands back, so reads stop exactly at the unpack size.
 */
#include "codecs/sized_decoder.h"

#include <algorithm>

#include "codecs/codec_error.h"

namespace archiver {

std::size_t SizedDecoder::read(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size && remaining_ > 0) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(size - done, remaining_));
    const std::size_t got = produce(out + done, want);
    // Zero bytes or more than asked becomes data_error. This also keeps the loop from spinning on
    // a stalled producer.
    if (got == 0 || got > want) throw_data_error("decoder made no progress");
    done += got;
    remaining_ -= got;
  }
  return done;
}

std::span<const std::uint8_t> SizedDecoder::read_view(std::uint8_t* scratch, std::size_t size) {
  // Zero size, or a decoder already at its end, gives an empty span.
  if (size == 0 || remaining_ == 0) return {};
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining_));
  const auto got = produce_view(scratch, want);
  if (got.empty() || got.size() > want) throw_data_error("decoder made no progress");
  remaining_ -= got.size();
  return got;
}

}  // namespace archiver
