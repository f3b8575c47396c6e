#pragma once

// Battle area s182's own display-list builders (section 182): each recolours the current
// buffer of one model vertex copy with two sine waves that travel along its vertices,
// appends a call of the copy's display list, flips the copy and advances the copy's phase
// by 595. The area's scripts register them in custom display-list slots 1 and up; slot n
// works on vertex copy n - 1 and its phase.

#include "data/battle_unique.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS182AreaSection, 182);

// One 16-bit phase per vertex copy, shared by the four builders.
GUEST_DATA(kS182AreaSection, 0x80224BB0, s182_vertex_wave_phases, guest::GlobalArray<uint16_t, 16>)
// The base colours the three tinted builders add (red, green, blue; the missing ones are
// 100.0).
GUEST_DATA(kS182AreaSection, 0x80225FB0, s182_wave_a_red, guest::Global<double>)
GUEST_DATA(kS182AreaSection, 0x80225FB8, s182_wave_a_green, guest::Global<double>)
GUEST_DATA(kS182AreaSection, 0x80225FC0, s182_wave_a_blue, guest::Global<double>)
GUEST_DATA(kS182AreaSection, 0x80225FC8, s182_wave_b_red, guest::Global<double>)
GUEST_DATA(kS182AreaSection, 0x80225FD0, s182_wave_b_blue, guest::Global<double>)
GUEST_DATA(kS182AreaSection, 0x80225FD8, s182_wave_c_green, guest::Global<double>)
GUEST_DATA(kS182AreaSection, 0x80225FE0, s182_wave_c_blue, guest::Global<double>)

inline constexpr uint16_t kS182WavePhaseStep = 595;

// Red and green 100 + a wave of 0 to 154, blue the red scaled by the second wave.
void b_area_s182_animate_vertex_colors(guest::Rdram rdram, int32_t slot);
// The same waves over the base colours of each builder's own (red, green, blue), blue the
// red scaled by the second wave plus its base.
void vertex_colour_wave_a(guest::Rdram rdram, int32_t slot);
void vertex_colour_wave_b(guest::Rdram rdram, int32_t slot);
void vertex_colour_wave_c(guest::Rdram rdram, int32_t slot);

}  // namespace game
