#pragma once
// Placeholders of variable.ini: each section names one, its key 数据 gives the value,
// and twelve built-in names take their value from the program instead, but only when
// variable.ini lists them.
#include <optional>
#include <vector>

#include "platform/bytes.h"

struct Placeholder {
  Text name;   // the whole section name, byte for byte
  Text value;
};

// The values the program supplies for the built-ins, folders without their final "\".
struct BuiltinPlaceholderValues {
  Text product_name, version, company, main_exe;  // from data.ini as unpacked
  Text program_files, user_profile;               // environment
  Text temp_dir, system_dir, menu_dir, desktop;   // special folders 11, 10, 6, 3
};

// The built-in's value when name is exactly one of the twelve (case included); nothing
// otherwise. %InstallPath% stands for itself: it is replaced when the registry list is
// applied.
std::optional<Text> builtin_placeholder_value(const Text& name, const BuiltinPlaceholderValues& values);

// Replaces the placeholders in order, each in every buffer, before the next one: values
// that bring in a later placeholder's name are replaced in their turn, earlier names
// brought in by later values stay.
void substitute_placeholders(const std::vector<Placeholder>& placeholders, std::vector<Bytes*> buffers);
