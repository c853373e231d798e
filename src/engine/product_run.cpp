/*
 * Takes the product lock on construction; only a refused run with a window shows a message.
 */
#include "engine/product_run.h"

#include "engine/engine_texts.h"

ProductRun::ProductRun(InstallView& view, const Text& product_name, bool background) : lock_(product_name, background) {
  if (!refused() || background) return;
  view.tell(product_busy_message, MessageIcon::exclamation);
}
