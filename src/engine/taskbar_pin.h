#pragma once
// Pinning to and unpinning from the taskbar through the shell's verbs.
#include "platform/bytes.h"

// Invokes every verb of folder\file_name whose caption is the shell's pin caption (or
// the unpin caption when pin is false). Silent: a missing folder or file, or a shell
// without that verb, leaves the taskbar unchanged. Does nothing under Wine.
void invoke_taskbar_pin_verb(const Text& folder, const Text& file_name, bool pin);

// Invokes every verb of folder\file_name named caption, byte for byte (the "&" of the
// accelerator included); an empty caption names none. Gives how many verbs matched and
// were invoked, whether or not the shell carried them out. The pin walks with the
// shell's own captions; silent in the same way.
int invoke_shell_verbs(const Text& folder, const Text& file_name, const Text& caption);

// The user's quick-launch folder, without a trailing "\".
Text get_quick_launch_dir();
