#pragma once
// PPMd var.H's memory: one block of the size the archive names, text growing up from
// its start and 12-byte units handed out from above, with free lists per unit count.
// When allocation fails the model starts over, so an encoder and a decoder agree only
// if both hand out and glue units exactly alike: this follows the published algorithm
// step for step. Positions are 32-bit offsets into the block; 0 is none.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace archiver::ppmd7 {

inline constexpr std::uint32_t unit_size = 12;
inline constexpr unsigned index_count = 38;  // unit counts 1-4, 6-12 by 2, 15-24 by 3, 28-128 by 4

class Heap {
 public:
  // size: the model's memory, at least 2 KiB. Throws std::bad_alloc.
  explicit Heap(std::uint32_t size);

  std::uint8_t* base() { return base_.get(); }
  // Empties the units and the text; the caller lays the model's root again.
  void reset();

  static std::uint32_t bytes(unsigned units) { return units * unit_size; }
  unsigned units_of(unsigned index) const { return index_to_units_[index]; }
  unsigned index_of(unsigned units) const { return units_to_index_[units - 1]; }

  // 0 when memory has run out.
  std::uint32_t alloc_units(unsigned index);
  std::uint32_t alloc_context();
  void free_units(std::uint32_t at, unsigned index) { insert_node(at, index); }
  std::uint32_t shrink_units(std::uint32_t at, unsigned old_units, unsigned new_units);
  void copy_units(std::uint32_t to, std::uint32_t from, unsigned units);

  // The text area below the units: the symbols of the order-n contexts not yet made.
  std::uint32_t text = 0;
  std::uint32_t units_start = 0;
  std::uint32_t lo_unit = 0;  // units for symbol lists grow up from here...
  std::uint32_t hi_unit = 0;  // ...and contexts down from here

 private:
  struct Node;
  Node* node(std::uint32_t at);
  void insert_node(std::uint32_t at, unsigned index);
  std::uint32_t remove_node(unsigned index);
  void split_block(std::uint32_t at, unsigned old_index, unsigned new_index);
  std::uint32_t alloc_units_rare(unsigned index);
  void glue_free_blocks();

  std::uint32_t size_;
  std::uint32_t align_offset_;
  std::unique_ptr<std::uint8_t[]> base_;
  std::uint32_t free_list_[index_count] = {};
  unsigned glue_count_ = 0;
  std::uint8_t index_to_units_[index_count];
  std::uint8_t units_to_index_[128];
};

}  // namespace archiver::ppmd7
