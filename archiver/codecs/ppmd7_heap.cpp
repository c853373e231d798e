/*
 * Hands out 12-byte units for the PPMd model from one block: symbol lists from lo_unit up,
 * contexts from hi_unit down, and, once that gap is spent, from the free lists or the top of the
 * text area. Freed blocks sit on LIFO lists, one per listed unit count, linked through their first
 * four bytes. When neither serves, the free blocks are glued: strung into a ring, merged with free
 * neighbours and cut back into listed sizes.
 */
#include "codecs/ppmd7_heap.h"

#include <cstring>

namespace archiver::ppmd7 {

// A free block: the first 16 bits of a used unit (a context's symbol count, or a
// symbol list's first symbol and non-zero frequency) are never 0, so stamp 0 marks a
// free one while the blocks are glued.
struct Heap::Node {
  // stamp and units overlay the free-list link, so they hold meaning only after glue_free_blocks
  // writes them.
  std::uint16_t stamp;
  std::uint16_t units;
  std::uint32_t next;
  std::uint32_t prev;
};

// align_offset_ is 1 to 4 (size 2048 gives 4, 2049 gives 3), so no block lies at offset 0, the
// empty-list mark.
Heap::Heap(std::uint32_t size) : size_(size), align_offset_(4 - (size & 3)) {
  // A unit more at the end: the glue's list head lives there.
  base_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t{align_offset_} + size + unit_size);
  unsigned k = 0;
  // Indexes 0-3 hold 1-4 units, then steps of 2, 3 and 4 up to 128; units_to_index_ rounds up, so
  // 5 units map to index 4, which holds 6.
  for (unsigned i = 0; i < index_count; ++i) {
    const unsigned step = i >= 12 ? 4 : (i >> 2) + 1;
    for (unsigned s = 0; s < step; ++s) units_to_index_[k++] = static_cast<std::uint8_t>(i);
    index_to_units_[i] = static_cast<std::uint8_t>(k);
  }
}

Heap::Node* Heap::node(std::uint32_t at) {
  static_assert(sizeof(Node) == unit_size);
  return reinterpret_cast<Node*>(base_.get() + at);
}

void Heap::reset() {
  std::memset(free_list_, 0, sizeof free_list_);
  text = align_offset_;
  hi_unit = text + size_;
  // Seven eighths of the block, cut to whole units, goes to units: size 2048 gives 2048/8/12*7 =
  // 147 units, 1764 bytes.
  lo_unit = units_start = hi_unit - size_ / 8 / unit_size * 7 * unit_size;
  glue_count_ = 0;
}

void Heap::insert_node(std::uint32_t at, unsigned index) {
  std::memcpy(base_.get() + at, &free_list_[index], sizeof(std::uint32_t));
  free_list_[index] = at;
}

std::uint32_t Heap::remove_node(unsigned index) {
  const std::uint32_t at = free_list_[index];
  std::memcpy(&free_list_[index], base_.get() + at, sizeof(std::uint32_t));
  return at;
}

void Heap::split_block(std::uint32_t at, unsigned old_index, unsigned new_index) {
  const unsigned rest = units_of(old_index) - units_of(new_index);
  at += bytes(units_of(new_index));
  // A rest between listed sizes is cut in two: with 5 units left index_of gives index 4 (6 units),
  // so 4 go back at index 3 and 1 at index 0, since index u-1 holds u units for u up to 4.
  unsigned i = index_of(rest);
  if (units_of(i) != rest) {
    const unsigned k = units_of(--i);
    insert_node(at + bytes(k), rest - k - 1);
  }
  insert_node(at, i);
}

void Heap::glue_free_blocks() {
  const std::uint32_t head = align_offset_ + size_;
  std::uint32_t n = head;
  // Each later fallback to the text top counts this down; the next glue waits until it is 0 again.
  glue_count_ = 255;

  // All free blocks in one ring through the head, the last listed first.
  for (unsigned i = 0; i < index_count; ++i) {
    const auto units = static_cast<std::uint16_t>(units_of(i));
    std::uint32_t at = free_list_[i];
    free_list_[i] = 0;
    while (at != 0) {
      Node* block = node(at);
      std::uint32_t following;
      std::memcpy(&following, block, sizeof following);
      block->next = n;
      node(n)->prev = at;
      n = at;
      block->stamp = 0;
      block->units = units;
      at = following;
    }
  }
  // Nonzero stamps on the head, which sits in the spare unit past size_, and on the start of the
  // lo_unit gap stop a free block from swallowing them.
  node(head)->stamp = 1;
  node(head)->next = n;
  node(n)->prev = head;
  if (lo_unit != hi_unit) node(lo_unit)->stamp = 1;

  // Each block swallows the free blocks right after it.
  while (n != head) {
    Node* block = node(n);
    std::uint32_t units = block->units;
    for (;;) {
      Node* after = node(n + bytes(units));
      units += after->units;
      // The 16-bit units field keeps a merged block below 65536 units.
      if (after->stamp != 0 || units >= 0x10000) break;
      node(after->prev)->next = after->next;
      node(after->next)->prev = after->prev;
      block->units = static_cast<std::uint16_t>(units);
    }
    n = block->next;
  }

  // Back into the lists, cut into the listed sizes.
  for (n = node(head)->next; n != head;) {
    Node* block = node(n);
    const std::uint32_t next = block->next;
    unsigned units = block->units;
    std::uint32_t at = n;
    for (; units > 128; units -= 128, at += bytes(128)) insert_node(at, index_count - 1);
    unsigned i = index_of(units);
    if (units_of(i) != units) {
      const unsigned k = units_of(--i);
      insert_node(at + bytes(k), units - k - 1);
    }
    insert_node(at, i);
    n = next;
  }
}

std::uint32_t Heap::alloc_units_rare(unsigned index) {
  if (glue_count_ == 0) {
    glue_free_blocks();
    if (free_list_[index] != 0) return remove_node(index);
  }
  unsigned i = index;
  do {
    if (++i == index_count) {
      // No larger free block: take the units from the text area's top.
      const std::uint32_t wanted = bytes(units_of(index));
      --glue_count_;
      // Strictly greater keeps units_start above text; 0 tells the caller memory has run out.
      if (units_start - text > wanted) return units_start -= wanted;
      return 0;
    }
  } while (free_list_[i] == 0);
  const std::uint32_t at = remove_node(i);
  split_block(at, i, index);
  return at;
}

std::uint32_t Heap::alloc_units(unsigned index) {
  if (free_list_[index] != 0) return remove_node(index);
  const std::uint32_t wanted = bytes(units_of(index));
  if (wanted <= hi_unit - lo_unit) {
    const std::uint32_t at = lo_unit;
    lo_unit += wanted;
    return at;
  }
  return alloc_units_rare(index);
}

std::uint32_t Heap::alloc_context() {
  if (hi_unit != lo_unit) return hi_unit -= unit_size;
  if (free_list_[0] != 0) return remove_node(0);
  return alloc_units_rare(0);
}

std::uint32_t Heap::shrink_units(std::uint32_t at, unsigned old_units, unsigned new_units) {
  const unsigned old_index = index_of(old_units);
  const unsigned new_index = index_of(new_units);
  if (old_index == new_index) return at;
  // A free block of the smaller size takes the data, so the old block goes back whole to its list
  // instead of being split.
  if (free_list_[new_index] != 0) {
    const std::uint32_t moved = remove_node(new_index);
    copy_units(moved, at, new_units);
    insert_node(at, old_index);
    return moved;
  }
  split_block(at, old_index, new_index);
  return at;
}

void Heap::copy_units(std::uint32_t to, std::uint32_t from, unsigned units) {
  std::memmove(base_.get() + to, base_.get() + from, bytes(units));
}

}  // namespace archiver::ppmd7
