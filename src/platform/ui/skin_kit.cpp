/*
 * Packs pictures into material and skin byte values and unpacks them again. A material is its tag
 * followed by one length-prefixed picture; a skin is its tag followed by exactly five
 * length-prefixed blocks, one per slot, each empty or holding the picture taken out of a material.
 * make_skin unwraps each chosen material with material_picture, and skin_pictures reads the five
 * blocks back in slot order.
 */
#include "platform/ui/skin_kit.h"

#include <algorithm>
#include <cstdint>

namespace {

// Our own formats: a tag, then little-endian lengths and bytes. They never leave the process.
const Text material_tag = "LZMAT1";
const Text skin_tag = "LZSKN1";

void put_u32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool get_u32(const Bytes& in, std::size_t& at, std::uint32_t& value) {
  // Checking the size first keeps in.size() - 4 from wrapping around below zero.
  if (in.size() < 4 || at > in.size() - 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  at += 4;
  return true;
}

bool has_tag(const Bytes& data, const Text& tag) {
  return data.size() >= tag.size() && std::equal(tag.begin(), tag.end(), data.begin());
}

void put_block(Bytes& out, const Bytes& block) {
  put_u32(out, static_cast<std::uint32_t>(block.size()));
  out.insert(out.end(), block.begin(), block.end());
}

bool get_block(const Bytes& in, std::size_t& at, Bytes& block) {
  std::uint32_t size = 0;
  // get_u32 has left at within the buffer, so in.size() - at cannot wrap.
  if (!get_u32(in, at, size) || size > in.size() - at) return false;
  block.assign(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + size));
  at += size;
  return true;
}

const Text slot_on = "1";

}  // namespace

Bytes make_skin_material(const Bytes& picture, const MaterialOptions&) {
  // The options only narrow how a picture is cut and stretched; every picture the
  // system hands in is drawn whole, so they are not stored.
  Bytes material(material_tag.begin(), material_tag.end());
  put_block(material, picture);
  return material;
}

Bytes material_picture(const Bytes& material) {
  if (!has_tag(material, material_tag)) return {};
  std::size_t at = material_tag.size();
  Bytes picture;
  if (!get_block(material, at, picture)) return {};
  return picture;
}

Bytes make_skin(const std::vector<Bytes>& materials, const std::vector<Bytes>&,
                const std::array<Text, skin_slot_count>& slot_switches) {
  Bytes skin(skin_tag.begin(), skin_tag.end());
  for (std::size_t slot = 0; slot < skin_slot_count; ++slot) {
    const bool taken = slot < materials.size() && slot_switches[slot] == slot_on;
    // A material that does not unwrap stores an empty block; a skin with every slot empty is 6 + 5
    // × 4 = 26 bytes.
    put_block(skin, taken ? material_picture(materials[slot]) : Bytes{});
  }
  return skin;
}

SkinPictures skin_pictures(const Bytes& skin) {
  SkinPictures pictures;
  if (!has_tag(skin, skin_tag)) return pictures;
  std::size_t at = skin_tag.size();
  // Read into a separate array so a truncated skin yields all slots empty rather than a partial
  // set.
  SkinPictures read;
  for (Bytes& slot : read) {
    if (!get_block(skin, at, slot)) return pictures;
  }
  return read;
}
