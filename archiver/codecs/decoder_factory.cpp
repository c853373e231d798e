/*
 * Turns one 7z coder into a decoder stream by its method id. find_method scans method_table for an
 * exact match of the id bytes; make_decoder then checks the coder's declared stream counts against
 * the table entry and that every input is present, and switches on the Method to call that codec's
 * factory. Filters are wrapped by make_filter_decoder, their properties either refused, read as a
 * Delta distance or read as an aligned start offset. is_supported_method uses the same table, so
 * it accepts the same ids that make_decoder recognises.
 */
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
#include "codecs/bzip2_decoder.h"
#include "codecs/lzma_decoder.h"
#include "codecs/method_ids.h"
#include "codecs/ppmd_decoder.h"

namespace archiver {
namespace {

// Several ids may map to one Method; make_decoder dispatches on this value, not on the id bytes.
enum class Method {
  copy, lzma, lzma2, ppmd, deflate, deflate64, bzip2, aes,
  delta, bcj_x86, bcj2, ppc, ia64, arm, armt, sparc, arm64, riscv, swap2, swap4,
};

// in_streams is the packed-side stream count a coder of this method must declare and be given.
struct MethodEntry {
  std::span<const std::uint8_t> id;
  Method method;
  std::uint32_t in_streams;
};

// bcj_x86, ppc, ia64, arm, armt and sparc each appear under two ids that map to one Method; only
// BCJ2 takes four inputs.
constexpr MethodEntry method_table[] = {
    {method_id::copy, Method::copy, 1},
    {method_id::lzma, Method::lzma, 1},
    {method_id::lzma2, Method::lzma2, 1},
    {method_id::ppmd, Method::ppmd, 1},
    {method_id::deflate, Method::deflate, 1},
    {method_id::deflate64, Method::deflate64, 1},
    {method_id::bzip2, Method::bzip2, 1},
    {method_id::aes, Method::aes, 1},
    {method_id::delta, Method::delta, 1},
    {method_id::bcj_x86, Method::bcj_x86, 1},
    {method_id::bcj_x86_short, Method::bcj_x86, 1},
    {method_id::bcj2, Method::bcj2, 4},
    {method_id::ppc, Method::ppc, 1},
    {method_id::ppc_short, Method::ppc, 1},
    {method_id::ia64, Method::ia64, 1},
    {method_id::ia64_short, Method::ia64, 1},
    {method_id::arm, Method::arm, 1},
    {method_id::arm_short, Method::arm, 1},
    {method_id::armt, Method::armt, 1},
    {method_id::armt_short, Method::armt, 1},
    {method_id::sparc, Method::sparc, 1},
    {method_id::sparc_short, Method::sparc, 1},
    {method_id::arm64, Method::arm64, 1},
    {method_id::riscv, Method::riscv, 1},
    {method_id::swap2, Method::swap2, 1},
    {method_id::swap4, Method::swap4, 1},
};

// ARM64 and RISC-V properties are either empty or exactly this many bytes.
constexpr std::size_t start_offset_size = 4;

// Compares whole byte sequences, so an id that is a prefix or an extension of a listed id matches
// nothing.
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

// The optional start offset of the ARM64 and RISC-V filters, aligned to their
// instruction size.
std::uint32_t start_offset(const std::vector<std::uint8_t>& p, std::uint32_t alignment) {
  if (p.empty()) return 0;
  if (p.size() != start_offset_size) throw_unsupported("unsupported filter properties");
  // Little-endian: bytes 00 10 00 00 give 0x1000 = 4096, which passes ARM64's alignment of 4; an
  // offset of 4098 passes RISC-V's 2 but not ARM64's 4.
  const std::uint32_t offset =
      p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  if (offset % alignment != 0) throw_unsupported("unaligned filter start offset");
  return offset;
}

// Shared path for the filters that take no properties: any properties are refused before the
// filter stream is built.
InStreamPtr plain_filter(const CoderSpec& coder, std::unique_ptr<InPlaceFilter> filter, InStreamPtr input,
                         std::uint64_t unpack_size) {
  expect_no_properties(coder);
  return make_filter_decoder(std::move(filter), std::move(input), unpack_size);
}

// One byte holds the distance minus one, so 0 gives distance 1 and 255 gives 256; any other size
// is a data error.
unsigned delta_distance(const std::vector<std::uint8_t>& p) {
  if (p.size() != 1) throw_data_error("bad Delta properties");
  return p[0] + 1u;
}

}  // namespace

bool is_supported_method(const std::vector<std::uint8_t>& method_id) {
  return find_method(method_id) != nullptr;
}

// A method missing from the table is unsupported, while stream counts that disagree with the
// table, or a null input, count as damaged data; both are found before any decoder is built.
InStreamPtr make_decoder(const CoderSpec& coder, std::vector<InStreamPtr> inputs,
                         std::uint64_t unpack_size, const DecoderContext& context) {
  const MethodEntry* entry = find_method(coder.method_id);
  if (entry == nullptr) throw_unsupported("unsupported compression method");
  if (coder.in_streams != entry->in_streams || coder.out_streams != 1 ||
      inputs.size() != entry->in_streams)
    throw_data_error("wrong number of coder streams");
  for (const InStreamPtr& input : inputs)
    if (!input) throw_data_error("missing coder input");

  // The checks above leave at least one input; every method but BCJ2 reads only this one, and BCJ2
  // takes the whole vector.
  InStreamPtr& input = inputs[0];
  switch (entry->method) {
    case Method::copy:
      return make_copy_decoder(std::move(input), unpack_size);
    case Method::lzma:
      return make_lzma_decoder(coder.properties, std::move(input), unpack_size);
    case Method::lzma2:
      return make_lzma2_decoder(coder.properties, std::move(input), unpack_size);
    case Method::ppmd:
      return make_ppmd_decoder(coder.properties, std::move(input), unpack_size);
    case Method::deflate:
      expect_no_properties(coder);
      return make_deflate_decoder(DeflateVariant::deflate, std::move(input), unpack_size);
    case Method::deflate64:
      expect_no_properties(coder);
      return make_deflate_decoder(DeflateVariant::deflate64, std::move(input), unpack_size);
    case Method::bzip2:
      expect_no_properties(coder);
      return make_bzip2_decoder(std::move(input), unpack_size);
    case Method::aes:
      return make_aes_decoder(coder.properties, std::move(input), unpack_size, context.password);
    // A wrong property size fails in delta_distance before the filter is made.
    case Method::delta:
      return make_filter_decoder(make_delta_filter(delta_distance(coder.properties)),
                                 std::move(input), unpack_size);
    case Method::bcj_x86:
      return plain_filter(coder, make_x86_filter(), std::move(input), unpack_size);
    case Method::bcj2:
      expect_no_properties(coder);
      return make_bcj2_decoder(std::move(inputs), unpack_size);
    case Method::ppc:
      return plain_filter(coder, make_ppc_filter(), std::move(input), unpack_size);
    case Method::ia64:
      return plain_filter(coder, make_ia64_filter(), std::move(input), unpack_size);
    case Method::arm:
      return plain_filter(coder, make_arm_filter(), std::move(input), unpack_size);
    case Method::armt:
      return plain_filter(coder, make_armt_filter(), std::move(input), unpack_size);
    case Method::sparc:
      return plain_filter(coder, make_sparc_filter(), std::move(input), unpack_size);
    // The alignment argument is the instruction size: 4 for ARM64 here, 2 for RISC-V below.
    case Method::arm64:
      return make_filter_decoder(make_arm64_filter(start_offset(coder.properties, 4)), std::move(input),
                                 unpack_size);
    case Method::riscv:
      return make_filter_decoder(make_riscv_filter(start_offset(coder.properties, 2)), std::move(input),
                                 unpack_size);
    case Method::swap2:
      return plain_filter(coder, make_swap_filter(2), std::move(input), unpack_size);
    case Method::swap4:
      return plain_filter(coder, make_swap_filter(4), std::move(input), unpack_size);
  }
  // Every enumerator returns inside the switch; this throw keeps the function from ending without
  // a value should entry->method hold anything else.
  throw_unsupported("unsupported compression method");
}

}  // namespace archiver
