#pragma once

// The full-screen stage overlay: a shape drawn in perspective over the frame whose
// size (a) and darkness (b) ease toward targets game code sets, an optional extra
// draw routine, and a blinking marker in two game modes and during the demo.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<float> stage_fx_a{0x8009BA90};
inline constexpr guest::Global<float> stage_fx_target_a{0x8009BA94};
inline constexpr guest::Global<float> stage_fx_b{0x8009BA98};
inline constexpr guest::Global<float> stage_fx_target_b{0x8009BA9C};
inline constexpr guest::Global<uint32_t> stage_fx_draw_routine{0x8009BAA0};  // guest function, 0 = none
inline constexpr guest::addr_t kStageFxProjection = 0x8009BAA8;              // FixedMatrix
inline constexpr guest::addr_t kStageFxModel = 0x8009BAE8;                   // FixedMatrix
// Constants of the game's read-only data.
inline constexpr guest::Global<double> stage_fx_ease_a{0x80097E00};
inline constexpr guest::Global<double> stage_fx_ease_b{0x80097E08};
inline constexpr guest::Global<double> stage_fx_visible_below{0x80097E10};
inline constexpr guest::Global<double> stage_fx_scale_offset{0x80097E18};
inline constexpr guest::Global<double> stage_fx_scale_factor{0x80097E20};

void stage_fx_set_target_a(guest::Rdram rdram, float value);
void stage_fx_set_a_now(guest::Rdram rdram, float value);
void stage_fx_set_draw_routine(guest::Rdram rdram, guest::addr_t routine);
void stage_fx_set_target_b(guest::Rdram rdram, float value);
void stage_fx_set_b_now(guest::Rdram rdram, float value);
void stage_fx_draw(guest::Rdram rdram);
void stage_fx_reset(guest::Rdram rdram);

}  // namespace game
