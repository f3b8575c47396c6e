#pragma once

// Effect 0x63, the puff stream, in three kinds that start one another. Kind 0 is an
// emitter that draws nothing: every fourth frame it starts a kind-1 puff at its start
// point, aimed at its end point. A puff is a camera-facing picture that turns in its own
// plane and scrolls its texture as it turns and moves; its horizontal speed falls by a
// fixed factor a frame while its vertical speed and its two stretches ease towards 1.
// One frame before it ends it starts a kind-2 burst where it stands: eight pieces of the
// same picture thrown out in a fan 45 degrees apart from a random angle, falling to
// height 0 and shrinking away.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPuffStreamSection, 120);

inline constexpr int32_t kPuffStreamEffectId = 0x63;
inline constexpr int32_t kPuffStreamHeldLife = 1000;  // at or above it the life does not count down
enum PuffStreamKind : int32_t { kPuffStreamEmitter = 0, kPuffStreamPuff = 1, kPuffStreamBurst = 2 };
inline constexpr int32_t kPuffStreamPieces = 8;

// Record 0 carries the instance's own fields; each record of a burst is one piece, and
// records 1 to 7 hold only the piece's fields (position, texture scroll, velocity x and
// y, stretches and turn).
struct Effect63Part : guest::Record<Effect63Part, 124> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);  // piece
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, end_x, 0x10);
  GUEST_FIELD(float, end_y, 0x14);
  GUEST_FIELD(float, end_z, 0x18);
  GUEST_FIELD(int32_t, travel_time, 0x1C);  // frames, the emitter's puffs' life
  GUEST_FIELD(int32_t, life, 0x20);         // frames left
  GUEST_FIELD(int32_t, age, 0x24);
  GUEST_ARRAY(int32_t, prim, 0x28, 4);  // red, green, blue, alpha; their low bytes are drawn
  GUEST_ARRAY(int32_t, env, 0x38, 4);
  GUEST_FIELD(float, scale, 0x48);
  GUEST_FIELD(float, u, 0x4C);  // piece: the texture's offset in texels
  GUEST_FIELD(float, v, 0x50);
  GUEST_FIELD(float, du, 0x54);  // piece: a drawn frame
  GUEST_FIELD(float, dv, 0x58);
  GUEST_FIELD(float, vx, 0x60);  // piece: a frame
  GUEST_FIELD(float, vy, 0x64);
  GUEST_FIELD(float, vz, 0x68);
  GUEST_FIELD(float, stretch_y, 0x6C);  // piece
  GUEST_FIELD(float, stretch_x, 0x70);
  GUEST_FIELD(float, turn, 0x74);       // piece: degrees in its own plane
  GUEST_FIELD(float, turn_step, 0x78);  // piece: a frame
};

// The overlay's read-only data, as its image brings it: display lists by kind (0 to 2) and
// the factors of the puff's and the burst's motion.
GUEST_DATA(kPuffStreamSection, 0xE00C6C90, puff_stream_shapes, guest::GlobalArray<uint32_t, 3>)  // once a piece
GUEST_DATA(kPuffStreamSection, 0xE00C6C9C, puff_stream_setups, guest::GlobalArray<uint32_t, 3>)  // once a draw
GUEST_DATA(kPuffStreamSection, 0xE00C6CB0, puff_stream_drag, guest::Global<double>)       // horizontal speed's factor
GUEST_DATA(kPuffStreamSection, 0xE00C6CB8, puff_stream_rise_ease, guest::Global<double>)  // vertical speed towards 1
GUEST_DATA(kPuffStreamSection, 0xE00C6CC0, puff_stream_widen_ease,
           guest::Global<double>)  // horizontal stretch towards 1
GUEST_DATA(kPuffStreamSection, 0xE00C6CC8, puff_stream_lengthen_ease,
           guest::Global<double>)  // vertical stretch towards 1
GUEST_DATA(kPuffStreamSection, 0xE00C6CD0, puff_stream_burst_drag, guest::Global<double>)
GUEST_DATA(kPuffStreamSection, 0xE00C6CD8, puff_stream_burst_gravity, guest::Global<double>)
GUEST_DATA(kPuffStreamSection, 0xE00C6CE0, puff_stream_burst_bounce,
           guest::Global<double>)  // a falling piece's speed at the floor
GUEST_DATA(kPuffStreamSection, 0xE00C6CE8, puff_stream_burst_narrow_ease,
           guest::Global<double>)  // horizontal stretch towards 0
GUEST_DATA(kPuffStreamSection, 0xE00C6CF0, puff_stream_burst_shorten_ease,
           guest::Global<double>)  // vertical stretch towards 0

// (kind, start x, y, z, end x, y, z, scale, travel time in frames, duration: 0 or less
// lasts until the end request): the instance
EffectObject effect_63_main(guest::Rdram rdram, int32_t kind, float sx, float sy, float sz, float ex, float ey,
                            float ez, float scale, int32_t travel_time, int32_t duration);
void effect_63_init(guest::Rdram rdram, EffectObject effect);
void effect_63_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_63_render(guest::Rdram rdram, EffectObject effect);
void effect_63_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
