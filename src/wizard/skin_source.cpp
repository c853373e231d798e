// Where the skin bytes come from: the work directory at install time, the uninstall
// key of the product named in uninst.ini at uninstall time.
#include "engine/uninstall_record_file.h"
#include "package/setup_state.h"
#include "package/uninstall_key_texts.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "wizard/skins.h"
#include "wizard/wizard_texts.h"

void load_skin(const Text& install_directory) {
  Bytes skin_bytes;
  if (install_directory.empty()) {
    skin_bytes = read_whole_file(setup_state().work_dir + skin_file_name);
  } else {
    const Text product_name = UninstallRecord(install_directory).read().product_name;
    skin_bytes = read_registry_item_bytes(registry_local_machine, uninstall_key_path + product_name + "\\" + value_skin);
  }
  apply_skin_bytes(skin_bytes);
}
