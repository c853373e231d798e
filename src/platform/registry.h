#pragma once
// Reading registry values as the window runtime does: a root number and a path whose
// part behind its last backslash is the value name (a trailing backslash reads the
// key's default value). Each build reads its own registry view.
#include "platform/bytes.h"

enum RegistryRoot : int {
  registry_classes_root = 1,
  registry_current_config = 2,
  registry_current_user = 3,
  registry_local_machine = 4,
  registry_users = 5,
};

// A REG_SZ value, or a REG_EXPAND_SZ value with its variables expanded; empty when the
// root, key or value is missing or the value is of another type.
Text read_registry_item_text(int root, const Text& path);

// The value's bytes as the ANSI functions give them: binary and number types raw,
// text types as GBK with their terminating zero. Empty when missing.
Bytes read_registry_item_bytes(int root, const Text& path);
