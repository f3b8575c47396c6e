#pragma once

// The map background: a 256-colour image behind the world that scrolls sideways with
// the camera, drawn in copy mode as strips of two texture rectangles each (so that it
// wraps around), recoloured for fog, blend and tint, optionally with a horizontal wave.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/resident_sections.h"

namespace game {

inline constexpr guest::GlobalArray<uint16_t, 256> background_tinted_palette{0x801593A0};
inline constexpr guest::Global<uint16_t> background_row_offset{0x8014F130};
inline constexpr guest::Global<float> background_wave_phase{0x8014F134};
// Background flag: the palette is drawn from the recoloured copy.
inline constexpr uint16_t kBackgroundTinted = 0x2;

void appendGfx_background_texture(guest::Rdram rdram);
void background_wave_on(guest::Rdram rdram);
void background_wave_disable(guest::Rdram rdram);

}  // namespace game
