#include "engine/cancelled_install.h"

#include "engine/install_outcome.h"
#include "engine/installed_file_list.h"
#include "platform/exit_codes.h"
#include "package/work_directory.h"
#include "platform/program.h"
#include "platform/ui/user_dialogs.h"

void end_cancelled_install(const InstallRun& run) {
  // Every file the archiver reported is listed, the one it was writing too, which it
  // removed: the uninstaller passes over a missing file.
  write_installed_file_list(run);
  delete_work_dir(run.state);
  set_exit_code(exit_install_cancelled);
  end_program();
}
