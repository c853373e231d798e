#include "codecs/decoder_factory.h"

#include <algorithm>
#include <span>

#include "codecs/aes_decoder.h"
#include "codecs/bcj2_decoder.h"
#include "codecs/branch_filters.h"
#include "codecs/codec_error.h"
#include "codecs/copy_decoder.h"
#include "codecs/deflate_decoder.h"
#include "codecs/lzma2_decoder.h"
#include "codecs/lzma_decoder.h"
#include "codecs/method_ids.h"

namespace archiver {
namespace {

enum class Method { copy, lzma, lzma2, bcj_x86, bcj2, arm64, delta, aes, deflate };

struct MethodEntry {
  std::span<const std::uint8_t> id;
  Method method;
  std::uint32_t in_streams;
};

constexpr MethodEntry method_table[] = {
    {method_id::copy, Method::copy, 1},
    {method_id::lzma, Method::lzma, 1},
    {method_id::lzma2, Method::lzma2, 1},
    {method_id::bcj_x86, Method::bcj_x86, 1},
    {method_id::bcj_x86_short, Method::bcj_x86, 1},
    {method_id::bcj2, Method::bcj2, 4},
    {method_id::arm64, Method::arm64, 1},
    {method_id::delta, Method::delta, 1},
    {method_id::aes, Method::aes, 1},
    {method_id::deflate, Method::deflate, 1},
};

constexpr std::size_t arm64_offset_size = 4;
constexpr std::uint32_t arm64_alignment = 4;

const MethodEntry* find_method(const std::vector<std::uint8_t>& id) {
  for (const MethodEntry& entry : method_table)
    if (std::ranges::equal(entry.id, id)) return &entry;
  return nullptr;
}

// Properties this reader does not understand would change the output: refuse them
// rather than decode something else.
void expect_no_properties(const CoderSpec& coder) {
  if (!coder.properties.empty()) throw_unsupported("unsupported filter properties");
}

std::uint32_t arm64_start_offset(const std::vector<std::uint8_t>& p) {
  if (p.empty()) return 0;
  if (p.size() != arm64_offset_size) throw_unsupported("unsupported ARM64 properties");
  const std::uint32_t offset =
      p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  if (offset % arm64_alignment != 0) throw_unsupported("unaligned ARM64 start offset");
  return offset;
}

unsigned delta_distance(const std::vector<std::uint8_t>& p) {
  if (p.size() != 1) throw_data_error("bad Delta properties");
  return p[0] + 1u;
}

}  // namespace

bool is_supported_method(const std::vector<std::uint8_t>& method_id) {
  return find_method(method_id) != nullptr;
}

InStreamPtr make_decoder(const CoderSpec& coder, std::vector<InStreamPtr> inputs,
                         std::uint64_t unpack_size, const DecoderContext& context) {
  const MethodEntry* entry = find_method(coder.method_id);
  if (entry == nullptr) throw_unsupported("unsupported compression method");
  if (coder.in_streams != entry->in_streams || coder.out_streams != 1 ||
      inputs.size() != entry->in_streams)
    throw_data_error("wrong number of coder streams");
  for (const InStreamPtr& input : inputs)
    if (!input) throw_data_error("missing coder input");

  InStreamPtr& input = inputs[0];
  switch (entry->method) {
    case Method::copy:
      return make_copy_decoder(std::move(input), unpack_size);
    case Method::lzma:
      return make_lzma_decoder(coder.properties, std::move(input), unpack_size);
    case Method::lzma2:
      return make_lzma2_decoder(coder.properties, std::move(input), unpack_size);
    case Method::bcj_x86:
      expect_no_properties(coder);
      return make_filter_decoder(make_x86_filter(), std::move(input), unpack_size);
    case Method::bcj2:
      expect_no_properties(coder);
      return make_bcj2_decoder(std::move(inputs), unpack_size);
    case Method::arm64:
      return make_filter_decoder(make_arm64_filter(arm64_start_offset(coder.properties)),
                                 std::move(input), unpack_size);
    case Method::delta:
      return make_filter_decoder(make_delta_filter(delta_distance(coder.properties)),
                                 std::move(input), unpack_size);
    case Method::aes:
      return make_aes_decoder(coder.properties, std::move(input), unpack_size, context.password);
    case Method::deflate:
      return make_deflate_decoder(std::move(input), unpack_size);
  }
  throw_unsupported("unsupported compression method");
}

}  // namespace archiver
