#pragma once

// What the HUD's 2D and 3D drawing share: the HUD scissor, the render modes of tinted
// images, the intensity-alpha combiner and the selection of elements in draw order.

#include <array>
#include <utility>

#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "hud_sprites/hud_elements.h"

namespace game {

// The scissor inset of the HUD: (12, 20)-(308, 220).
inline constexpr gbi::Command kHudScissor = gbi::set_scissor({0, 12 * 4, 20 * 4, 308 * 4, 220 * 4});
// Render modes of tinted images: opaque, with anti-aliased edges, translucent, both.
inline constexpr uint32_t kRenderModeTranslucentSurface = 0x00504240;
inline constexpr uint32_t kRenderModeCiOpaque = 0x0F0A7008, kRenderModeCiAntialias = 0x00553048,
                          kRenderModeCiTranslucent = 0x00504340, kRenderModeCiTranslucentAntialias = 0x00504348;
inline uint32_t hud_tinted_render_mode(uint32_t flags) {
  const bool translucent = (flags & HudElement::kTranslucent) != 0;
  const bool antialias = (flags & HudElement::kEdgeAntialias) != 0;
  return translucent ? (antialias ? kRenderModeCiTranslucentAntialias : kRenderModeCiTranslucent)
                     : (antialias ? kRenderModeCiAntialias : kRenderModeCiOpaque);
}
// Colour TEXEL0 x PRIMITIVE, alpha PRIMITIVE x TEXEL0.
inline constexpr uint64_t kCombineIntensityAlpha = 0x0011B223FF67FFFFull;

// The listed slots of the current table whose elements pass `selected`, by draw order
// (larger keys first) with the game's exchange sort.
template <class Selected>
inline int32_t collect_sorted(guest::Rdram rdram, std::array<int32_t, kHudElementSlots>& list, Selected selected) {
  int32_t n = 0;
  if (data::hud_element_table(rdram) == 0)
    return 0;
  for (int32_t i = 0; i < kHudElementSlots; ++i) {
    const guest::addr_t record = guest::load<uint32_t>(rdram, hud_element_slot(rdram, i));
    if (record == 0)
      continue;
    const HudElement e(rdram, record);
    if (e.flags() != 0 && e.drawPreset() >= 0 && selected(e.flags()))
      list[static_cast<size_t>(n++)] = i;
  }
  const auto key = [&](int32_t slot) { return hud_element_of(rdram, slot).drawOrder(); };
  for (int32_t i = 0; i < n - 1; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (key(list[static_cast<size_t>(i)]) < key(list[static_cast<size_t>(j)]))
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }
  return n;
}

}  // namespace game
