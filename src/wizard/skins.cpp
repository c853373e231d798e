/*
 * Builds skin values from the skin bytes. Each unit's pictures come from up to three named
 * sections; they are turned into skin-kit materials, combined into one skin and written into the
 * unit's skin property. The bytes themselves are kept in interface_pictures().skin_file.
 */
#include "wizard/skins.h"

#include <array>
#include <string>

#include "package/install_settings.h"
#include "package/named_section.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/skin_kit.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr int pictures_per_part = 3;
using ThreeSlots = std::array<Bytes, pictures_per_part>;

// Slot n of a picture list is section base + n; an absent or empty section leaves it empty.
ThreeSlots read_three_sections(const Bytes& skin_bytes, const Text& base) {
  ThreeSlots slots;
  for (int n = 1; n <= pictures_per_part; ++n) {
    Bytes content;
    // A section that read_named_section does not find leaves its slot as an empty Bytes. For
    // example, base "x" with only "x1" and "x3" present fills slots 0 and 2.
    if (read_named_section(skin_bytes, to_bytes(base + std::to_string(n)), content)) {
      slots[static_cast<std::size_t>(n - 1)] = std::move(content);
    }
  }
  return slots;
}

}  // namespace

Bytes make_skin_from_pictures(const Bytes& picture1, const Bytes& picture2, const Bytes& picture3,
                              const Bytes& picture4, const Bytes& picture5) {
  const std::vector<Bytes> materials = {make_skin_material(picture1), make_skin_material(picture2),
                                        make_skin_material(picture3), make_skin_material(picture4),
                                        make_skin_material(picture5)};
  // Every picture is made into a material, empty ones included, and all five slots take
  // skin_slot_switch with this single draw mode.
  const std::vector<Bytes> draw_modes = {Bytes{0x01}};
  return make_skin(materials, draw_modes,
                   {skin_slot_switch, skin_slot_switch, skin_slot_switch, skin_slot_switch, skin_slot_switch});
}

void apply_skin_bytes(const Bytes& skin_bytes) {
  interface_pictures().skin_file = skin_bytes;
  const ThreeSlots button = read_three_sections(skin_bytes, install_button_skin_section);
  const ThreeSlots progress = read_three_sections(skin_bytes, progress_skin_section);
  const ThreeSlots custom = read_three_sections(skin_bytes, custom_install_skin_section);

  // The custom-install button takes its first section's picture as it is, not wrapped in a skin.
  write_unit_property(unit_named(custom_install_button_name), super_button_picture_property, custom[0]);
  // The progress bar's slots 1, 3 and 5 take sections 1, 3 and 2 of its part, and slots 2 and 4
  // stay empty.
  write_unit_property(unit_named(progress_bar_name), progress_skin_property,
                      make_skin_from_pictures(progress[0], {}, progress[2], {}, progress[1]));
  const UnitId install_button = unit_named(install_button_name);
  write_unit_property(install_button, button_skin_property,
                      make_skin_from_pictures(button[0], button[1], button[2], {}, {}));
  // The finish button wears whatever the install button now holds.
  write_unit_property(unit_named(finish_button_name), button_skin_property,
                      read_unit_property(install_button, button_skin_property));
}
