/*
 * Runs one extraction command end to end and reports it as a SevenZip result code. It parses the
 * command text, opens the archive with the command's password, copies the switches into
 * ExtractOptions and extracts. Any exception is caught in execute_command and mapped through
 * result_for, including one thrown by the progress sink. A failure the extractor only records
 * comes back through first_error, and then the byte counts are kept as well.
 */
#include "command/command_execution.h"

#include <new>

#include "command/extract_command.h"
#include "command/sevenzip_runner.h"
#include "core/archive_error.h"

namespace archiver {
namespace {

int result_for(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::bad_command: return result_bad_command;
    case ErrorKind::io_error: return result_io_error;
    case ErrorKind::not_an_archive: return result_not_an_archive;
    case ErrorKind::data_error: return result_data_error;
    case ErrorKind::crc_mismatch: return result_crc_mismatch;
    case ErrorKind::unsupported_method: return result_unsupported_method;
    case ErrorKind::wrong_password: return result_wrong_password;
    case ErrorKind::unsafe_name: return result_unsafe_name;
    case ErrorKind::cancelled: return result_cancelled;
  }
  // An ErrorKind value outside the listed cases falls out of the switch and ends up here.
  return result_internal;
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
    // With no recorded error, result stays 0 and message stays "OK" from CommandOutcome's
    // defaults.
    if (extracted.first_error) {
      outcome.result = result_for(*extracted.first_error);
      outcome.message = extracted.message;
    }
  } catch (const ArchiveError& e) {
    outcome.result = result_for(e.kind());
    outcome.message = e.what();
  } catch (const std::bad_alloc&) {
    outcome.result = result_out_of_memory;
    outcome.message = "out of memory";
  } catch (...) {
    outcome.result = result_internal;
    outcome.message = "internal error";
  }
  return outcome;
}

}  // namespace archiver
