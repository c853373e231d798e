#pragma once
#include <windows.h>

#include "platform/registry.h"

// The predefined key of a root number; nullptr for numbers outside the table.
inline HKEY registry_root_key(int root) {
  switch (root) {
    case registry_classes_root: return HKEY_CLASSES_ROOT;
    case registry_current_config: return HKEY_CURRENT_CONFIG;
    case registry_current_user: return HKEY_CURRENT_USER;
    case registry_local_machine: return HKEY_LOCAL_MACHINE;
    case registry_users: return HKEY_USERS;
    default: return nullptr;
  }
}
