// The folder browser behind the browse button of page 2.
#include "package/install_settings.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"
#include "wizard/window_handlers.h"
#include "wizard/wizard_texts.h"

void handle_browse_click() {
  Text path = user_dialogs().browse_for_folder(browse_title);
  if (path.empty()) return;
  // A drive root comes back as "D:\"; the field holds folders without the backslash.
  if (path.back() == '\\') path.pop_back();
  const UnitId field = unit_named(directory_field_name);
  write_unit_property(field, edit_text_property, path);
  const InstallSettings& settings = install_settings();
  if (settings.auto_append_name) {
    const Text shown = property_as_text(read_unit_property(field, edit_text_property));
    write_unit_property(field, edit_text_property, shown + "\\" + settings.product_name);
  }
}
