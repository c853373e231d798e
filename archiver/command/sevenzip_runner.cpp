#include "command/sevenzip_runner.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "command/extract_command.h"
#include "command/extracting_info.h"
#include "core/archive_error.h"
#include "core/text_codec.h"
#include "extract/extractor.h"

namespace archiver {
namespace {

// One run at a time by the caller's contract; the callback lives until replaced.
ProgressCallback g_callback = nullptr;
void* g_context = nullptr;

int result_for(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::bad_command: return kResultBadCommand;
    case ErrorKind::io_error: return kResultIoError;
    case ErrorKind::not_an_archive: return kResultNotAnArchive;
    case ErrorKind::data_error: return kResultDataError;
    case ErrorKind::crc_mismatch: return kResultCrcMismatch;
    case ErrorKind::unsupported_method: return kResultUnsupportedMethod;
    case ErrorKind::wrong_password: return kResultWrongPassword;
    case ErrorKind::unsafe_name: return kResultUnsafeName;
    case ErrorKind::cancelled: return kResultCancelled;
  }
  return kResultInternal;
}

void copy_name(char (&field)[kInfoNameSize], const std::u16string& name) {
  std::string gbk = utf16_to_gbk(name);
  // Cut on a character boundary: half a character would make the whole name invalid GBK.
  gbk.resize(gbk_prefix_length(gbk, kInfoNameSize - 1));
  std::memset(field, 0, sizeof(field));
  std::memcpy(field, gbk.data(), gbk.size());
}

// Both counts shift by the same amount so their ratio survives payloads over 4 GiB.
std::uint32_t shift_for(std::uint64_t total) {
  std::uint32_t shift = 0;
  while ((total >> shift) > 0xFFFFFFFFull) ++shift;
  return shift;
}

class CallbackProgress : public ProgressSink {
 public:
  bool on_progress(const ProgressReport& r) override {
    last_total_ = r.total_bytes;
    last_written_ = r.written_bytes;
    fill(r.total_bytes, r.written_bytes);
    copy_name(info_.source_name, r.source_name);
    copy_name(info_.dest_name, r.dest_path);
    return send(kStateProgress);
  }
  // A run that ended early reports the counts of its last progress report.
  void finish(std::optional<std::uint64_t> total, std::optional<std::uint64_t> written) {
    fill(total.value_or(last_total_), written.value_or(last_written_));
    send(kStateEnd);
  }

 private:
  void fill(std::uint64_t total, std::uint64_t written) {
    info_.size_shift = shift_for(total);
    info_.total_bytes = total;
    info_.written_bytes = written;
    info_.file_size = std::uint32_t(total >> info_.size_shift);
    info_.written_size = std::uint32_t(written >> info_.size_shift);
  }
  bool send(unsigned state) {
    if (!g_callback) return true;
    return g_callback(g_context, nullptr, kExtractMessage, state, &info_) != 0;
  }

  ExtractingInfo info_{};
  std::uint64_t last_total_ = 0;
  std::uint64_t last_written_ = 0;
};

void write_message(char* output, std::size_t size, const std::string& text) {
  if (!output || size == 0) return;
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(output, text.data(), n);
  output[n] = '\0';
}

}  // namespace

void set_progress_callback(ProgressCallback callback, void* context) {
  g_callback = callback;
  g_context = context;
}

int run_sevenzip_command(const char* command, char* output, std::size_t output_size) {
  CallbackProgress progress;
  std::optional<std::uint64_t> total, written;
  int result = kResultOk;
  std::string message = "OK";
  try {
    if (!command) throw ArchiveError(ErrorKind::bad_command, "no command text");
    const ExtractCommand cmd = parse_extract_command(command);
    DecoderContext context;
    context.password = cmd.password;
    const ArchiveReader archive(open_random_access_file(cmd.archive_path), context);
    ExtractOptions options;
    options.target_dir = cmd.target_dir;
    options.keep_paths = cmd.keep_paths;
    options.overwrite = cmd.overwrite;
    options.patterns = cmd.patterns;
    const ExtractOutcome outcome = extract_archive(archive, options, &progress);
    total = outcome.total_bytes;
    written = outcome.written_bytes;
    if (outcome.first_error) {
      result = result_for(*outcome.first_error);
      message = outcome.message;
    }
  } catch (const ArchiveError& e) {
    result = result_for(e.kind());
    message = e.what();
  } catch (const std::bad_alloc&) {
    result = kResultOutOfMemory;
    message = "out of memory";
  } catch (...) {
    result = kResultInternal;
    message = "internal error";
  }
  try {
    progress.finish(total, written);
  } catch (...) {
    // A callback that throws must not take the caller down with it.
  }
  write_message(output, output_size, message);
  return result;
}

}  // namespace archiver
