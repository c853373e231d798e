#include "codecs/decoder_factory.h"

#include <algorithm>
#include <span>

#include "codecs/codec_error.h"
#include "codecs/copy_decoder.h"
#include "codecs/lzma2_decoder.h"
#include "codecs/lzma_decoder.h"
#include "codecs/method_ids.h"

namespace archiver {
namespace {

enum class Method { unknown, copy, lzma, lzma2 };

struct MethodEntry {
  std::span<const std::uint8_t> id;
  Method method;
  std::uint32_t in_streams;
};

constexpr MethodEntry method_table[] = {
    {method_id::copy, Method::copy, 1},
    {method_id::lzma, Method::lzma, 1},
    {method_id::lzma2, Method::lzma2, 1},
};

const MethodEntry* find_method(const std::vector<std::uint8_t>& id) {
  for (const MethodEntry& entry : method_table)
    if (std::ranges::equal(entry.id, id)) return &entry;
  return nullptr;
}

}  // namespace

bool is_supported_method(const std::vector<std::uint8_t>& method_id) {
  return find_method(method_id) != nullptr;
}

InStreamPtr make_decoder(const CoderSpec& coder, std::vector<InStreamPtr> inputs,
                         std::uint64_t unpack_size, const DecoderContext& context) {
  (void)context;
  const MethodEntry* entry = find_method(coder.method_id);
  if (entry == nullptr) throw_unsupported("unsupported compression method");
  if (coder.in_streams != entry->in_streams || coder.out_streams != 1 ||
      inputs.size() != entry->in_streams)
    throw_data_error("wrong number of coder streams");
  for (const InStreamPtr& input : inputs)
    if (!input) throw_data_error("missing coder input");

  switch (entry->method) {
    case Method::copy:
      return make_copy_decoder(std::move(inputs[0]), unpack_size);
    case Method::lzma:
      return make_lzma_decoder(coder.properties, std::move(inputs[0]), unpack_size);
    case Method::lzma2:
      return make_lzma2_decoder(coder.properties, std::move(inputs[0]), unpack_size);
    case Method::unknown:
      break;
  }
  throw_unsupported("unsupported compression method");
}

}  // namespace archiver
