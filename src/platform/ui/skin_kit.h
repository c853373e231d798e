#pragma once
// The skin kit's two commands: a material wraps one picture, a skin bundles five
// materials into the value that the skin property of a button or a progress bar takes.
//
// What the slots draw:
//   button:        1 normal, 2 pointer over it, 3 pressed; 4 and 5 unused. A missing
//                  hover look falls back to normal, a missing pressed look to hover.
//   progress bar:  1 the track, 3 the filled part (clipped at the position), 5 a head
//                  picture at the fill's leading edge; 2 and 4 unused.
// Pictures are stretched over the control. A skin without pictures, or bytes that are
// no skin, draw the unskinned look.
#include <array>
#include <optional>
#include <vector>

#include "platform/bytes.h"

constexpr std::size_t skin_slot_count = 5;
using SkinPictures = std::array<Bytes, skin_slot_count>;

// The kit's eight optional arguments: a source rectangle within the picture and the
// margins kept unstretched. Unset parts mean the whole picture, stretched whole.
struct MaterialOptions {
  std::optional<int> source_left, source_top, source_width, source_height;
  std::optional<int> margin_left, margin_top, margin_right, margin_bottom;
};

Bytes make_skin_material(const Bytes& picture, const MaterialOptions& options = {});

// materials: in slot order (missing ones count as empty). draw_modes: its first element's
// first byte 1 stretches the pictures (the only mode drawn). slot_switches: "1" takes
// the slot's material, any other text leaves the slot empty.
Bytes make_skin(const std::vector<Bytes>& materials, const std::vector<Bytes>& draw_modes,
                const std::array<Text, skin_slot_count>& slot_switches);

// The pictures of a skin value, by slot; all empty for bytes that are no skin.
SkinPictures skin_pictures(const Bytes& skin);

// The picture inside a material; empty for bytes that are no material.
Bytes material_picture(const Bytes& material);
