#include "command/command_execution.h"

#include <new>

#include "command/extract_command.h"
#include "command/sevenzip_runner.h"
#include "core/archive_error.h"

namespace archiver {
namespace {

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

}  // namespace

CommandOutcome execute_command(const char* command, ProgressSink* progress) noexcept {
  CommandOutcome outcome;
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
    const ExtractOutcome extracted = extract_archive(archive, options, progress);
    outcome.total_bytes = extracted.total_bytes;
    outcome.written_bytes = extracted.written_bytes;
    if (extracted.first_error) {
      outcome.result = result_for(*extracted.first_error);
      outcome.message = extracted.message;
    }
  } catch (const ArchiveError& e) {
    outcome.result = result_for(e.kind());
    outcome.message = e.what();
  } catch (const std::bad_alloc&) {
    outcome.result = kResultOutOfMemory;
    outcome.message = "out of memory";
  } catch (...) {
    outcome.result = kResultInternal;
    outcome.message = "internal error";
  }
  return outcome;
}

}  // namespace archiver
