#include "command/info_record.h"

#include <cstring>
#include <string>

#include "core/text_codec.h"

namespace archiver {
namespace {

void copy_name(char (&field)[info_name_size], const std::u16string& name) {
  std::string gbk = utf16_to_gbk(name);
  // Cut on a character boundary: half a character would make the whole name invalid GBK.
  gbk.resize(gbk_prefix_length(gbk, info_name_size - 1));
  std::memset(field, 0, sizeof(field));
  std::memcpy(field, gbk.data(), gbk.size());
}

// Both counts shift by the same amount so their ratio survives payloads over 4 GiB.
std::uint32_t shift_for(std::uint64_t total) {
  std::uint32_t shift = 0;
  while ((total >> shift) > 0xFFFFFFFFull) ++shift;
  return shift;
}

void fill_counts(ExtractingInfo& info, std::uint64_t total, std::uint64_t written) {
  info.size_shift = shift_for(total);
  info.total_bytes = total;
  info.written_bytes = written;
  info.file_size = std::uint32_t(total >> info.size_shift);
  info.written_size = std::uint32_t(written >> info.size_shift);
}

}  // namespace

ExtractingInfo InfoRecordMaker::progress(const ProgressReport& report) {
  fill_counts(last_, report.total_bytes, report.written_bytes);
  copy_name(last_.source_name, report.source_name);
  copy_name(last_.dest_name, report.dest_path);
  return last_;
}

ExtractingInfo InfoRecordMaker::end(std::optional<std::uint64_t> total, std::optional<std::uint64_t> written) const {
  ExtractingInfo info = last_;
  fill_counts(info, total.value_or(last_.total_bytes), written.value_or(last_.written_bytes));
  return info;
}

}  // namespace archiver
