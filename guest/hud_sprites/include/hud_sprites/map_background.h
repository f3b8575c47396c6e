#pragma once

// The map background: a 256-colour image behind the world that scrolls sideways with
// the camera, drawn in copy mode as strips of two texture rectangles each (so that it
// wraps around), recoloured for fog, blend and tint, optionally with a horizontal wave.

#include "data/hud_sprites.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x801593A0, background_tinted_palette, guest::GlobalArray<uint16_t, 256>)
GUEST_DATA(guest::kSection2, 0x8014F130, background_row_offset, guest::Global<uint16_t>)
GUEST_DATA(guest::kSection2, 0x8014F134, background_wave_phase, guest::Global<float>)
// Background flag: the palette is drawn from the recoloured copy.
inline constexpr uint16_t kBackgroundTinted = 0x2;

void appendGfx_background_texture(guest::Rdram rdram);
void background_wave_on(guest::Rdram rdram);
void background_wave_disable(guest::Rdram rdram);

}  // namespace game
