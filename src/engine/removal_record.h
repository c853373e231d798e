#pragma once
// The removal's lists as an install directory's uninst.ini gives them, and their digest
// in the product's uninstall key: written by the install once the record is complete,
// read back by the removal to tell whether the record is still the one the install wrote.
#include "engine/removal_lists.h"
#include "platform/bytes.h"

// The lists exactly as the removal reads them: the named sections 卸载路径 and 卸载注册表
// split at CRLF, the 快捷方式n values split at "，", the uninstall-time commands (at
// most 999 of each kind of list).
RemovalLists read_removal_lists(const Text& install_directory);

// SHA-256 of removal_digest_input, as 64 lower-case hexadecimal digits; empty when the
// system gives no digest.
Text removal_lists_digest(const RemovalLists& lists);

// Stores the digest of the record now in install_directory under the product's
// uninstall key. Nothing is written for a product name that names no single key.
void write_removal_digest(const Text& install_directory, const Text& product_name);
