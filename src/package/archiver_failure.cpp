/*
 * Turns the archiver's result code and text into the user's words. archiver_failure_text switches
 * on the code and sends I/O errors to io_failure_text. That function splits the library text at
 * the first ": " into reason and path, looks the reason up in io_reasons and puts the path into
 * the words' "%s". Other failures get the library text behind them in brackets through
 * with_detail.
 */
#include "package/archiver_failure.h"

#include <initializer_list>
#include <string_view>

#include "package/package_texts.h"

namespace {

constexpr std::string_view path_separator = ": ";
constexpr std::string_view slot = "%s";

// The library's reasons for failed writes and reads, as it spells them.
struct IoReason {
  std::string_view reason;
  const Text* words;  // with a slot for the path, or none
};

const IoReason io_reasons[] = {
    {"the disk is full", &failure_disk_full},
    {"cannot write the file", &failure_write_file},
    {"cannot create the file", &failure_create_file},
    {"cannot create a temporary file", &failure_write_file},
    {"cannot replace the file", &failure_replace_file},
    {"a folder stands where a file goes", &failure_folder_in_the_way},
    {"cannot create a folder", &failure_create_folder},
    {"a file stands where a folder goes", &failure_file_in_the_way},
    {"a link stands where a folder or file goes", &failure_link_in_the_way},
    {"cannot create the target directory", &failure_create_target},
    {"cannot open the archive", &failure_read_package},
    {"cannot read the archive", &failure_read_package},
    {"cannot read the archive's size", &failure_read_package},
    {"archive is not a readable file", &failure_read_package},
};

Text with_detail(const Text& words, const Text& detail) {
  // An empty detail gives the words alone, without empty brackets.
  if (detail.empty()) return words;
  return words + failure_detail_open + detail + failure_detail_close;
}

Text io_failure_text(const Text& library_text) {
  // For example, "cannot write the file: C:\a.txt" gives reason "cannot write the file" and path
  // "C:\a.txt". Without ": ", substr up to npos takes the whole text as the reason and the path
  // stays empty.
  const std::size_t separator = library_text.find(path_separator);
  const std::string_view reason = std::string_view(library_text).substr(0, separator);
  const Text path = separator == Text::npos ? Text() : library_text.substr(separator + path_separator.size());
  for (const IoReason& known : io_reasons) {
    if (reason != known.reason) continue;
    const bool has_slot = known.words->find(slot) != Text::npos;
    if (has_slot && !path.empty()) return fill_in(*known.words, {path});
    if (!has_slot) return *known.words;
    break;  // a path was expected and is missing: the words alone would show an empty name
  }
  // An unknown reason, or words with a slot but no path, gives the general I/O words with the
  // whole library text behind them.
  return with_detail(failure_other_io, library_text);
}

}  // namespace

Text fill_in(const Text& pattern, std::initializer_list<Text> values) {
  Text out;
  std::size_t from = 0;
  for (const Text& value : values) {
    const std::size_t at = pattern.find(slot, from);
    // Values beyond the slots are dropped, and slots beyond the values stay as "%s": fill_in("%s
    // in %s", {"a"}) gives "a in %s".
    if (at == Text::npos) break;
    out += pattern.substr(from, at - from) + value;
    from = at + slot.size();
  }
  return out + pattern.substr(from);
}

Text archiver_failure_text(std::int32_t result, const Text& library_text) {
  switch (result) {
    case archiver_ok: return {};
    case archiver_io_error: return io_failure_text(library_text);
    case archiver_not_an_archive:
    case archiver_data_error:
    case archiver_crc_mismatch: return with_detail(failure_damaged, library_text);
    case archiver_unsupported_method: return with_detail(failure_unsupported, library_text);
    case archiver_wrong_password: return failure_wrong_password;
    case archiver_unsafe_name: return failure_unsafe_names;
    case archiver_cancelled: return failure_cancelled;
    case archiver_out_of_memory: return failure_out_of_memory;
    default: return with_detail(failure_internal, library_text);
  }
}
