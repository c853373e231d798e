#pragma once
// What the removal may touch. The uninstaller runs elevated and takes its lists from
// uninst.ini, a file in the install folder that anyone who can write there can change,
// so every path from it is checked before it is deleted.
#include "platform/bytes.h"

// A name that stays one file name inside a folder: not empty, no separator, colon,
// wildcard, quote, angle bracket, bar or control character, no "..", no trailing dot or
// blank (Windows drops them, so "a." would name "a"), and no device name such as CON
// or COM1 (with or without an extension). Double-byte GBK characters are stepped over
// whole, so a trail byte 0x5C is no backslash.
bool is_plain_file_name(const Text& name);

// True when path names something strictly below directory. Both must be full paths (a
// drive letter, colon and backslash, or a "\\server\share" path); both are normalised as
// Windows does ("/" as "\", repeated separators and "." components dropped, trailing
// dots and blanks of a component dropped) and compared component by component with
// ASCII letters folded. A ".." component, a colon behind the drive (a stream), a
// component of dots and blanks only, and the "\\?\" and "\\.\" forms are refused.
// A directory "D:" (a drive root without its backslash) stands for "D:\".
bool lies_inside_directory(const Text& path, const Text& directory);

// True when both full paths name the same place by the rules of lies_inside_directory.
bool same_full_path(const Text& a, const Text& b);

// A shortcut file: the path ends in ".lnk" (in any letter case).
bool is_shortcut_file_path(const Text& path);

// A name that names exactly one registry key below its parent: not empty, no backslash
// (the trail byte of a double-byte character is none). An empty product name would
// otherwise make the product's key the whole Uninstall key.
bool is_single_key_name(const Text& name);
