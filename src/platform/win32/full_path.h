#pragma once
#include <string>

// GetFullPathNameW of any length; empty when it fails.
std::wstring full_path_of(const std::wstring& path);

// The system's own name of what the path opens, every link on the way followed (an
// object name such as \Device\HarddiskVolume2\..., not a drive path); empty when
// nothing can be opened there.
std::wstring final_path_of(const std::wstring& path);

// True when the name is the directory entry itself in its folder: no link (symbolic
// link, junction, mount point, also one the system does not mark as a link, as Wine
// shows Unix file links) stands under it. A missing name is no entry.
bool is_entry_itself(const std::wstring& path);
