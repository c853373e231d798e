#pragma once
// Marker fields of a file on disk, such as the mode field behind the program's own image.
#include "platform/bytes.h"

// The bytes between start_marker + 01 and end_marker + 01; empty when either is
// missing or the file cannot be opened.
Bytes read_file_section_between_markers(const Text& path, const Bytes& start_marker,
                                        const Bytes& end_marker);

// The mode word of the file's mode field, up to its first zero byte; empty without one.
Text read_package_mode(const Text& path);
