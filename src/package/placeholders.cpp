/*
 * Maps the twelve built-in placeholder names to program-supplied values and rewrites byte buffers
 * one placeholder at a time.
 */
#include "package/placeholders.h"

#include "package/package_texts.h"

std::optional<Text> builtin_placeholder_value(const Text& name, const BuiltinPlaceholderValues& v) {
  // %QuickLaunch% is derived as the user profile followed by the quick-launch suffix;
  // %InstallPath% maps to its own text, so it survives substitution unchanged.
  const std::pair<const Text*, Text> builtins[] = {
      {&placeholder_product_name, v.product_name},
      {&placeholder_version, v.version},
      {&placeholder_company, v.company},
      {&placeholder_main_exe, v.main_exe},
      {&placeholder_program_files, v.program_files},
      {&placeholder_temp_dir, v.temp_dir},
      {&placeholder_windows_dir, v.system_dir},
      {&placeholder_menu_dir, v.menu_dir},
      {&placeholder_install_path, placeholder_install_path},
      {&placeholder_desktop, v.desktop},
      {&placeholder_quick_launch, v.user_profile + quick_launch_suffix},
      {&placeholder_user_profile, v.user_profile},
  };
  // Matching is exact, case included, and the first equal name wins.
  for (const auto& [builtin, value] : builtins)
    if (name == *builtin) return value;
  return std::nullopt;
}

void substitute_placeholders(const std::vector<Placeholder>& placeholders, std::vector<Bytes*> buffers) {
  for (const Placeholder& placeholder : placeholders) {
    const Bytes name = to_bytes(placeholder.name);
    const Bytes value = to_bytes(placeholder.value);
    // Names and values are converted with to_bytes and matched in each buffer byte for byte; every
    // buffer is rebuilt once for each placeholder.
    for (Bytes* buffer : buffers) *buffer = replace_bytes(*buffer, name, value);
  }
}
