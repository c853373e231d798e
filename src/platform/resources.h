#pragma once
#include "platform/bytes.h"

// A custom resource of the running executable, found by its GBK type name (converted
// with code page 936) and numeric id. False, and out untouched, when it is missing,
// empty or cannot be loaded.
[[nodiscard]] bool load_resource_bytes(const Text& type_name, int id, Bytes& out);
