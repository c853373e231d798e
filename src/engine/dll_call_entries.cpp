/*
 * Splits the images file and the settings file at the same piece marker and pairs their pieces by
 * position into calls. Each call takes its DLL image from the images piece and its function name
 * and parameter text from the settings piece of the same number.
 */
#include "engine/dll_call_entries.h"

#include "engine/engine_texts.h"
#include <utility>

#include "package/byte_slicing.h"

namespace {

Bytes dll_image_of(const Bytes& piece) {
  SliceBounds to_the_end;
  to_the_end.end_position = static_cast<std::int64_t>(piece.size());
  return extract_bytes_between_markers(piece, to_bytes(dll_parameters_end_marker), {}, to_the_end);
}

Text text_between(const Bytes& piece, const Text& start_marker, const Text& end_marker) {
  return to_text(extract_bytes_between_markers(piece, to_bytes(start_marker), to_bytes(end_marker)));
}

}  // namespace

std::vector<PackagedDllCall> packaged_dll_calls(const Bytes& images_file, const Bytes& settings_file) {
  const Bytes marker = to_bytes(dll_piece_marker);
  const std::vector<Bytes> image_pieces = split_bytes(images_file, marker);
  const std::vector<Bytes> settings_pieces = split_bytes(settings_file, marker);
  std::vector<PackagedDllCall> calls;
  calls.reserve(image_pieces.size());
  for (std::size_t i = 0; i < image_pieces.size(); ++i) {
    PackagedDllCall call;
    call.dll_image = dll_image_of(image_pieces[i]);
    // Settings pieces beyond the number of image pieces belong to no call and are never read.
    if (i < settings_pieces.size()) {
      call.function_name = text_between(settings_pieces[i], dll_name_start_marker, dll_name_end_marker);
      call.parameter_text = text_between(settings_pieces[i], dll_parameters_start_marker, dll_parameters_end_marker);
    }
    calls.push_back(std::move(call));
  }
  return calls;
}
