#pragma once

// The full-screen stage overlay: a shape drawn in perspective over the frame whose
// size (a) and darkness (b) ease toward targets game code sets, an optional extra
// draw routine, and a blinking marker in two game modes and during the demo.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8009BA90, stage_fx_a, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8009BA94, stage_fx_target_a, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8009BA98, stage_fx_b, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8009BA9C, stage_fx_target_b, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8009BAA0, stage_fx_draw_routine, guest::Global<uint32_t>)  // guest function, 0 = none
GUEST_DATA(guest::kNoSection, 0x8009BAA8, kStageFxProjection, guest::addr_t)  // FixedMatrix
GUEST_DATA(guest::kNoSection, 0x8009BAE8, kStageFxModel, guest::addr_t)       // FixedMatrix
// Constants of the game's read-only data.
GUEST_DATA(guest::kMainSection, 0x80097E00, stage_fx_ease_a, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097E08, stage_fx_ease_b, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097E10, stage_fx_visible_below, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097E18, stage_fx_scale_offset, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80097E20, stage_fx_scale_factor, guest::Global<double>)

void stage_fx_set_target_a(guest::Rdram rdram, float value);
void stage_fx_set_a_now(guest::Rdram rdram, float value);
void stage_fx_set_draw_routine(guest::Rdram rdram, guest::addr_t routine);
void stage_fx_set_target_b(guest::Rdram rdram, float value);
void stage_fx_set_b_now(guest::Rdram rdram, float value);
void stage_fx_draw(guest::Rdram rdram);
void stage_fx_reset(guest::Rdram rdram);

}  // namespace game
