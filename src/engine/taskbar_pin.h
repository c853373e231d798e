#pragma once
// Pinning to and unpinning from the taskbar through the shell's verbs.
#include "platform/bytes.h"

// Invokes every verb of folder\file_name whose caption is the shell's pin caption (or
// the unpin caption when pin is false). Silent: a missing folder or file, or a shell
// without that verb, leaves the taskbar unchanged.
void invoke_taskbar_pin_verb(const Text& folder, const Text& file_name, bool pin);

// The user's quick-launch folder, without a trailing "\".
Text get_quick_launch_dir();
