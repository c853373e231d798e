#pragma once
// Whole-file operations. Paths are GBK texts; the Win32 layer converts them with code
// page 936 and calls the W functions.
#include <functional>

#include "platform/bytes.h"

// The whole file, or empty when it cannot be read.
Bytes read_whole_file(const Text& path);

// Creates or replaces the file with exactly these bytes; false on failure.
[[nodiscard]] bool write_whole_file(const Text& path, const Bytes& data);

// Creates the file with exactly these bytes only when no file, directory or link of that
// name exists: nothing planted under the name is ever written through. False otherwise.
[[nodiscard]] bool write_new_file(const Text& path, const Bytes& data);

// Deletes the file under path only when the name is that file itself; a link of any
// kind (also one the system does not mark as a link) or a folder there is left alone,
// neither opened through nor removed. True when nothing stands under the name
// afterwards.
[[nodiscard]] bool remove_plain_file(const Text& path);

// Places the bytes as a new file named name in folder (which ends in "\" or not), in a
// place this run made or checked: first under folder + name, where an old plain file is
// removed first (remove_plain_file) and the file is created only as new; when that name
// stays taken (a link, a folder, a file in use), under name in a directory made fresh
// in folder. accept, when given, is asked about each written file (it may hold, check or
// start it); a refusal moves on to the next place. The path that was written and
// accepted, or empty.
[[nodiscard]] Text write_file_in_own_place(const Text& folder, const Text& name, const Bytes& data,
                             const std::function<bool(const Text& path)>& accept = {});

// Deletes the file; true when no file of that name is left (also when there was none).
[[nodiscard]] bool delete_file(const Text& path);

// Has the system delete the file (or empty directory) when it next starts, for one that
// is in use now. Needs the right to write the system's list of such deletions, which an
// administrator has; false without it.
[[nodiscard]] bool schedule_removal_at_restart(const Text& path);

// True when path names an existing file or directory.
bool path_exists(const Text& path);
