#pragma once

// Effect 0x3d, the streak spray: camera-facing streaks thrown out of a point against a
// given direction, each ring of five fanned 72 degrees apart about that direction and
// pushed sideways on three steps of its ten-update cycle; the streaks ease from tall and
// thin to wide and flat, spin, and once they fall slow down and fade. Every streak starts
// again from the point after ten updates while the header's mode word is 0; any other mode
// parks the streaks that finish, and mode 2 also ends the instance when the header's
// countdown runs out. The entry hands the instance to its owner through a word.

#include "data/effect_overlays.h"
#include "entities_models/render_queue.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kStreakSpraySection, 82);

inline constexpr int32_t kStreakSprayEffectId = 0x3d;
inline constexpr int32_t kStreakSprayRestart = 0, kStreakSprayEnding = 2;  // header modes

// One 104-byte part: part 0 the spray's header, parts 1 to n its streaks.
struct Effect3DData : guest::Record<Effect3DData, 104> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);     // header: stored, read by nobody
  GUEST_FIELD(int32_t, mode, 0x04);     // header: its owner writes it
  GUEST_ARRAY(float, offset, 0x08, 3);  // header: the origin; a streak: its offset from it
  GUEST_ARRAY(float, velocity, 0x14, 3);
  GUEST_ARRAY(float, start_velocity, 0x20, 3);
  GUEST_ARRAY(float, side_push, 0x2C, 3);  // added on steps 6, 5 and 4
  GUEST_ARRAY(float, acceleration, 0x38, 3);
  GUEST_FIELD(float, scale_x, 0x44);  // also the depth's
  GUEST_FIELD(float, scale_y, 0x48);
  GUEST_FIELD(float, spin, 0x4C);  // degrees about the view axis
  GUEST_FIELD(float, spin_speed, 0x50);
  GUEST_FIELD(float, start_spin, 0x54);
  GUEST_FIELD(int32_t, alpha, 0x58);  // its low byte is drawn
  GUEST_FIELD(int32_t, timer, 0x5C);  // header: the burst countdown; a streak: its cycle step
  GUEST_FIELD(int32_t, age, 0x60);    // header
  GUEST_FIELD(int32_t, delay, 0x64);  // a streak: updates before it starts
};

// The overlay's data, as its image brings it: the factors of the acceleration and the side
// push, the reshaping rate, the horizontal, spin and vertical damping and the fade.
GUEST_DATA(kStreakSpraySection, 0xE007AC00, streak_spray_acceleration, guest::Global<double>)
GUEST_DATA(kStreakSpraySection, 0xE007AC08, streak_spray_side_push, guest::Global<double>)
GUEST_DATA(kStreakSpraySection, 0xE007AC10, streak_spray_reshaping, guest::Global<double>)
GUEST_DATA(kStreakSpraySection, 0xE007AC18, streak_spray_drag, guest::Global<double>)
GUEST_DATA(kStreakSpraySection, 0xE007AC20, streak_spray_spin_drag, guest::Global<double>)
GUEST_DATA(kStreakSpraySection, 0xE007AC28, streak_spray_fall_drag, guest::Global<double>)
GUEST_DATA(kStreakSpraySection, 0xE007AC30, streak_spray_fade, guest::Global<double>)

// (kind, origin x, y, z, direction x, y, z, streak count, the word that receives the
// instance): nothing at all for no streaks or a direction of length 0
void effect_3d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float dx, float dy, float dz,
                    int32_t count, guest::addr_t instance_word);
void effect_3d_init(guest::Rdram rdram, EffectObject effect);
void effect_3d_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_3d_render(guest::Rdram rdram, EffectObject effect);
// An empty function of the overlay that nothing names.
void effect_3d_empty(guest::Rdram rdram);
void effect_3d_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
