// Where the skin bytes come from: the work directory at install time.
#include "package/setup_state.h"
#include "platform/files.h"
#include "wizard/skins.h"
#include "wizard/wizard_texts.h"

void load_skin(const Text& install_directory) {
  Bytes skin_bytes;
  if (install_directory.empty()) skin_bytes = read_whole_file(setup_state().work_dir + skin_file_name);
  // The uninstaller's road reads the uninstall key's copy; it waits for the uninstall
  // start, which is not part of the program yet, and skins from nothing meanwhile.
  apply_skin_bytes(skin_bytes);
}
