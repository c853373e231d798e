#include "engine/uninstaller_image.h"

#include "engine/icon_resource.h"
#include "engine/marker_prefix.h"
#include "package/file_chunks.h"
#include "package/package_texts.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"

namespace {

constexpr std::uint8_t marker_terminator = 0x01;
constexpr int origin_end = 2;

Bytes terminated(const Bytes& marker) {
  Bytes pattern = marker;
  pattern.push_back(marker_terminator);
  return pattern;
}

}  // namespace

Bytes read_file_prefix_before_marker(const Text& path, const Bytes& marker) {
  FileChunks file(path);
  if (!file.is_open()) return {};
  const std::int64_t length = prefix_length_before_marker(file, marker);
  if (length <= 0) return {};
  return file.read_at(0, length);
}

void patch_uninstaller_icon(const Bytes& icon_file, const Text& executable_path) {
  const auto image = uninstaller_icon_image(icon_file);
  Bytes executable = read_whole_file(executable_path);
  // A failed rewrite leaves the program's icon on the uninstaller.
  if (image && replace_program_icon(executable, *image)) ignore_failure(write_whole_file(executable_path, executable));
}

bool append_config_package_field(const Text& path, const Bytes& mode_word) {
  // Read and write access, not shared: the access code left out.
  FileHandle file = open_file_wide(path);
  if (!file.is_valid()) return false;
  const Bytes separator{0x00};
  const Bytes start = terminated(to_bytes(config_field_start_marker));
  const Bytes end = terminated(to_bytes(config_field_end_marker));
  const Bytes field = concat_bytes({&separator, &start, &mode_word, &end});
  move_file_pointer(file, origin_end, 0);
  if (!write_file_bytes(file, field)) return false;
  return close_file_handle(file) != 0;
}

bool write_uninstaller_image(const Text& own_file, const Text& target, const Bytes& icon_file) {
  // Nothing is patched or appended onto a file this run could not write: an older
  // uninstaller that cannot be replaced keeps its one field.
  if (!write_whole_file(target, read_file_prefix_before_marker(own_file, to_bytes(config_field_start_marker))))
    return false;
  patch_uninstaller_icon(icon_file, target);
  return append_config_package_field(target, to_bytes(package_mode_uninstall));
}
