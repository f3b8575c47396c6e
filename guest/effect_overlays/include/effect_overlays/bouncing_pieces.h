#pragma once

// Effect 0x7e, the bouncing pieces: six small pieces thrown up from one point, each with a
// random sideways and upward speed, a random bright colour and a random start angle. They
// fall, bounce on the plane y = 0 losing speed by the overlay's factor, face the camera and
// spin in their own plane, the even ones one way and the odd ones the other, in four
// shapes in turn; all of them fade out together over the last 8 frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBouncingPiecesSection, 145);

inline constexpr int32_t kBouncingPiecesEffectId = 0x7E;
inline constexpr int32_t kBouncingPieces = 6;

// One piece; part 0 also holds the effect's kind, life, age and the alpha all pieces share.
struct Effect7ePart : guest::Record<Effect7ePart, 60> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // part 0
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, vx, 0x10);
  GUEST_FIELD(float, vy, 0x14);
  GUEST_FIELD(float, vz, 0x18);
  GUEST_FIELD(int32_t, life, 0x1C);  // part 0: frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x20);   // part 0
  GUEST_FIELD(float, scale, 0x24);
  GUEST_FIELD(float, spin, 0x28);            // degrees in the piece's plane
  GUEST_ARRAY(int16_t, prim_rgb, 0x2C, 3);   // low bytes drawn
  GUEST_FIELD(int16_t, alpha, 0x32);         // part 0: shared by all pieces
  GUEST_ARRAY(int16_t, env_rgba, 0x34, 4);   // low bytes drawn
};

// The overlay's read-only data, as its image brings it: the shape lists by piece & 3, the
// set-up list, the environment colour's factor, the unit of the upward speed and the
// bounce's factor.
GUEST_DATA(kBouncingPiecesSection, 0xE01187B0, effect_7e_piece_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kBouncingPiecesSection, 0xE01187C0, effect_7e_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kBouncingPiecesSection, 0xE01187D0, effect_7e_env_factor, guest::Global<double>)
GUEST_DATA(kBouncingPiecesSection, 0xE01187D8, effect_7e_rise_unit, guest::Global<double>)
GUEST_DATA(kBouncingPiecesSection, 0xE01187E0, effect_7e_bounce, guest::Global<double>)

// (kind, x, y, z, scale, life in frames): the instance
EffectObject effect_7e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_7e_init(guest::Rdram rdram, EffectObject effect);
void effect_7e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_7e_render(guest::Rdram rdram, EffectObject effect);
void effect_7e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
