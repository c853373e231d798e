#pragma once
// The wizard's pages: every unit whose name begins with a page character belongs to
// that page, and a page is shown by showing its units and hiding those it replaces.
#include <cstdint>

#include "platform/bytes.h"

constexpr int first_page = 1;
constexpr int directory_page = 2;
constexpr int progress_page = 3;
constexpr int finish_page = 4;

// Shows or hides every unit of the eight page kinds whose name begins with the prefix.
void set_prefix_controls_visible(const Text& prefix, bool visible);

// Pages 1 to 4; any other number changes nothing.
void show_wizard_page(int page);

// A Windows colour 0x00BBGGRR to the skin kit's ARGB; alpha 255 unless given.
std::int32_t make_argb_colour(std::int64_t colour, std::int64_t alpha, bool alpha_given);

// The layout of page 1 before any setting is read.
void init_wizard_ui();
