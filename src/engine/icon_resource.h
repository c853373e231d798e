#pragma once
// The program's one icon image inside its executable: the RT_ICON resource with id 1,
// a 64 x 64 32-bit image of exactly this many bytes.
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

constexpr std::size_t program_icon_image_size = 16'936;

// The image of a one-image .ico file (everything behind its 22-byte header and
// directory entry), padded with zero bytes to the program's icon size. Nothing when the
// image is longer than that: it does not fit, and the program's own icon stays.
std::optional<Bytes> uninstaller_icon_image(const Bytes& icon_file);

// File offset of the data of RT_ICON id 1 (first language), found through the PE
// resource directory of a PE32 or PE32+ image; nothing when the file has no such
// resource of exactly program_icon_image_size bytes inside the file.
std::optional<std::size_t> find_program_icon_offset(const Bytes& executable);

// Overwrites that resource's bytes in place; false, with the file unchanged, when the
// resource is missing or the image is not of the program's icon size.
bool replace_program_icon(Bytes& executable, const Bytes& image);
