#pragma once
// The install routine and the uninstall run take the product's lock before they change
// anything, so two runs of one product never write its files and record at once.
#include "engine/install_view.h"
#include "platform/bytes.h"
#include "platform/product_lock.h"

class ProductRun {
 public:
  // A background run waits for the other one to end. A run with a window, finding the
  // lock taken, tells the user so (titled with the main window's caption) and is refused.
  ProductRun(InstallView& view, const Text& product_name, bool background);

  // Nothing may be changed: another install or uninstall of the product runs.
  bool refused() const { return !lock_.held(); }

 private:
  ProductLock lock_;
};
