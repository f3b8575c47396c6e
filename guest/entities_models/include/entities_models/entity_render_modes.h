#pragma once

// The render state the entity models share between the queued and the immediate
// drawing: the lists they call for their render modes (the game's data) and the
// combiners of shaded models.

#include <cstdint>

#include "data/game_data.h"
#include "recomp/guest_memory.h"

namespace game::entity_render_modes {

// A mode's list without fog and with it; 0 where a mode has none.
struct ModeLists {
  uint8_t mode;
  guest::addr_t plain, fog;
};
inline constexpr ModeLists kModeLists[] = {
    {1, 0x8014B7F8, 0x8014BE78}, {4, 0x8014BA48, 0},           {42, 0x8014BA48, 0}, {5, 0x8014B820, 0x8014BEA0},
    {9, 0x8014B848, 0x8014BEC8}, {13, data::kRenderStateList, 0x8014BEF0}, {15, 0x8014B988, 0}, {16, 0x8014BA70, 0},
    {43, 0x8014BA70, 0},         {17, 0x8014B898, 0x8014BF18}, {22, 0x8014B898, 0}, {34, 0x8014B898, 0},
    {19, 0x8014B9B0, 0},         {20, 0x8014BA98, 0},          {44, 0x8014BA98, 0}, {26, 0x8014B8C0, 0x8014BF40},
    {30, 0x8014B8C0, 0},         {28, 0x8014B9D8, 0},          {32, 0x8014B9D8, 0}, {38, 0x8014B8E8, 0x8014BF68},
    {40, 0x8014BA00, 0},         {45, 0x8014BAE8, 0},
};

// The combiners of a shaded model without fog and with it.
inline constexpr uint64_t kShadeCombine = 0x00121824FF33FFFFull;
inline constexpr uint64_t kFogCombine = 0x00121E04FFFFF3F8ull;

// The list of a mode, or 0.
inline guest::addr_t mode_list(uint8_t mode, bool fog) {
  for (const ModeLists& row : kModeLists) {
    if (row.mode == mode)
      return fog ? row.fog : row.plain;
  }
  return 0;
}

}  // namespace game::entity_render_modes
