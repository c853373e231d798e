#include "engine/product_run.h"

#include "engine/engine_texts.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"

ProductRun::ProductRun(const Text& product_name, bool background) : lock_(product_name, background) {
  if (!refused() || background) return;
  const Text caption = property_as_text(read_unit_property(window_unit, window_caption_property));
  user_dialogs().message_box(product_busy_message, caption, MessageButtons::ok, MessageIcon::exclamation);
}
