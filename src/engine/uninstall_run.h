#pragma once
// The uninstall run behind the 立即卸载 button: the record's lists read and judged by the
// uninstall key's digest, the uninstall-time commands of a vouched record, then the removal.
#include <vector>

#include "engine/install_view.h"
#include "engine/removal_lists.h"

// Page 3, the record's lists read, the commands run, then remove_installed_product.
void run_uninstall(InstallView& view);

// The uninstall-time command list of uninst.ini, read whole and then run in order. At
// most 999 entries, as many as the record holds; a larger count runs the first 999.
void run_uninstall_commands();
void run_uninstall_commands(const std::vector<UninstallCommand>& commands);
