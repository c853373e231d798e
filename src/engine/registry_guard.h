#pragma once
// Which keys a 卸载注册表 line may delete as a whole once its value is not found. A line
// names a value the install wrote; a key goes whole only when it is the product's own,
// deep enough and outside every subtree that the system and other programs share.
#include "platform/bytes.h"

// True when the key lies in a subtree of the system's own: all of HKEY_CLASSES_ROOT and
// HKEY_CURRENT_CONFIG; under HKEY_LOCAL_MACHINE everything but SOFTWARE, and there
// SOFTWARE\Microsoft, \Classes, \Policies and \WOW6432Node; in a user's hive (HKEY_CURRENT_USER,
// HKEY_USERS\<user>) everything but Software, and there the same four; in HKEY_USERS
// .DEFAULT, the system accounts' hives and every <user>_Classes hive. Letter case is folded
// and empty components are no level. An unknown root counts as the system's.
bool is_system_registry_key(int root, const Text& key_path);

// True when a listed line may delete the key as a whole: at least three levels below its
// hive (HKEY_USERS counts the user's level as the hive) and not the system's.
bool is_removable_listed_key(int root, const Text& key_path);
