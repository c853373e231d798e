#pragma once
// Whether a path or name from the package or the user names what it seems to, before
// anything is written there. Texts are GBK.
#include "platform/bytes.h"

// Every double-byte character is whole: a lead byte (0x81..0xFE) is followed by a
// trail byte (0x40..0xFE, not 0x7F). A text cut inside a character is not.
bool is_whole_gbk(const Text& text);

// A directory an install may go to: whole GBK, a drive letter and a colon, then either
// nothing (the drive's root) or a backslash and the folders, none of them dots only
// ("." and "..", or "...", which Windows reads as no folder).
// A relative path would land beside the program (its current directory); a share
// (\\server\share) or a device path (\\?\, \\.\) is refused too.
bool is_install_directory(const Text& path);

// A shortcut record's name, which becomes name + ".lnk" in each of its locations: it can
// only name a file inside the location. Whole GBK; no "\", "/" or ":"; not "." or "..";
// no control character or one of *?"<>|; no device name (CON, NUL, COM1, ...), which
// Windows opens as the device whatever extension follows.
bool is_shortcut_name(const Text& name);
