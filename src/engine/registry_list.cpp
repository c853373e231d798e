#include "engine/registry_list.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/registry_list_entries.h"
#include "engine/registry_writer.h"
#include "engine/uninstall_record_file.h"
#include "package/data_ini_texts.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "package/package_texts.h"
#include "package/uninstall_key_texts.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/message_wait.h"
#include "platform/registry.h"
#include "platform/runtime_texts.h"
#include "platform/shell_folders.h"

namespace {

constexpr std::uint32_t import_poll_ms = 100;
constexpr int reg_file_name_attempts = 10'000;

// VUQ1.reg, VUQ2.reg, ...: the first name in the temp folder that no file has yet.
Text fresh_reg_file_path() {
  const Text temp = special_folder_path(special_folder_temp);
  if (temp.empty()) return {};
  for (int n = 1; n <= reg_file_name_attempts; ++n) {
    const Text path = temp + reg_file_base_name + std::to_string(n) + reg_file_extension;
    if (!path_exists(path)) return path;
  }
  return {};
}

void import_reg_data(RegistryWriter& writer, const Bytes& data, RegistryImports& imports) {
  const Text path = fresh_reg_file_path();
  // Only as a new file: a link planted under a free-looking name is never written through.
  if (path.empty() || !write_new_file(path, data)) return;
  StartedProcess editor = writer.import_reg_file(path);
  if (editor.id() == 0) {
    // A file that stays is a leftover in the temporary folder, nothing more.
    ignore_failure(remove_plain_file(path));
    return;
  }
  imports.pending.push_back({std::move(editor), path});
}

// Deletes the files of the imports that have ended; the others stay listed.
void sweep_finished_imports(RegistryImports& imports) {
  std::erase_if(imports.pending, [](const RegistryImports::Pending& import) {
    if (!import.editor.has_ended()) return false;
    ignore_failure(remove_plain_file(import.file));  // a leftover at worst, as above
    return true;
  });
}

}  // namespace

void apply_registry_entries(const InstallRun& run) {
  RegistryWriter writer;
  InstallSettings& settings = run.settings;
  settings.registry_file =
      replace_bytes(settings.registry_file, to_bytes(placeholder_install_path), to_bytes(settings.install_path));
  const Bytes& list = settings.registry_file;

  if (!list.empty()) {
    const std::int32_t count = registry_entry_count(list);
    Text lines;
    std::uint32_t type_number = registry_type_none;
    for (std::int32_t n = 1; n <= count; ++n) {
      const RegistryEntry entry = read_registry_entry(list, n);
      if (is_reg_file_entry(entry)) {
        import_reg_data(writer, entry.data, run.registry_imports);
      } else {
        const RegistryValueData value = registry_value_data(entry, type_number);
        writer.write_registry_value(entry.path, entry.value_name, value.data, value.type);
      }
      if (entry.remove_at_uninstall == true_text) lines += uninstall_registry_line(entry);
    }
    // A failed write leaves the uninstaller without these lines; the values are written.
    ignore_failure(UninstallRecord(settings.install_path).write_registry_lines(lines));
  }

  // The skin only dresses the uninstaller's window: without it the default one shows.
  ignore_failure(write_registry_item(registry_local_machine,
                                     uninstall_key_path + settings.product_name + "\\" + value_skin,
                                     run.pictures.skin_file));
  sweep_finished_imports(run.registry_imports);
}

void finish_registry_imports(RegistryImports& imports, std::uint32_t max_wait_ms) {
  for (std::uint32_t waited = 0; waited < max_wait_ms; waited += import_poll_ms) {
    sweep_finished_imports(imports);
    if (imports.pending.empty()) return;
    wait_pumping_messages(import_poll_ms);
  }
  sweep_finished_imports(imports);
}
