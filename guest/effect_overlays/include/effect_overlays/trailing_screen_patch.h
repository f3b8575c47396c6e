#pragma once

// Effect 0x51, the trailing screen patch: a point (a base point plus an offset its owner
// may move) projected to the screen, where a square of the frame's own picture is drawn
// again in horizontal strips through a second texture, chosen by the kind, whose window
// scrolls from strip to strip, tinted by a colour that follows the alpha. The screen
// places of the three frames before are kept and drawn as further, weaker patches, so
// the patch leaves a short trail. It fades in over its first 16 frames and out over its
// last 16; a negative life gives 1000, which does not count down, and the instance then
// lives until the end request, which leaves it 30 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTrailingScreenPatchSection, 102);

inline constexpr int32_t kTrailingScreenPatchEffectId = 0x51;
inline constexpr int32_t kTrailingScreenPatchSlots = 4;  // the point now and three frames before
inline constexpr int32_t kTrailingScreenPatchKinds = 3;
inline constexpr int32_t kTrailingScreenPatchHeldLife = 1000;

// The one part. The trail is three arrays of four: slot 0 holds the point in the world
// (written by the update), slots 1 to 3 the screen places the draw kept.
struct Effect51Data : guest::Record<Effect51Data, 104> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 to 2
  GUEST_FIELD(float, x, 0x04);       // the base point
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, offset_x, 0x10);
  GUEST_FIELD(float, offset_y, 0x14);
  GUEST_FIELD(float, offset_z, 0x18);
  GUEST_ARRAY(float, trail_x, 0x1C, kTrailingScreenPatchSlots);      // slot 0: the point's world x; then screen x
  GUEST_ARRAY(float, trail_y, 0x2C, kTrailingScreenPatchSlots);      // slot 0: its world y; then screen y
  GUEST_ARRAY(float, trail_shown, 0x3C, kTrailingScreenPatchSlots);  // slot 0: its world z; then the probe's
                                                                     // answer as a float, 0 = not drawn
  GUEST_FIELD(int32_t, alpha, 0x4C);                                 // 0 to 127
  GUEST_FIELD(int32_t, life, 0x50);                                  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x54);
  GUEST_ARRAY(int32_t, tint, 0x5C, 3);  // red, green, blue
};

// What a kind draws with: its texture's window and how it moves along the patch, the
// patch's half size and the strips' height, in screen pixels.
struct Effect51Look : guest::Record<Effect51Look, 24> {
  using Record::Record;
  GUEST_FIELD(int32_t, window_width, 0x00);
  GUEST_FIELD(int32_t, window_height, 0x04);
  GUEST_FIELD(float, s_factor, 0x08);
  GUEST_FIELD(float, t_factor, 0x0C);
  GUEST_FIELD(int32_t, half_size, 0x10);
  GUEST_FIELD(int32_t, strip_height, 0x14);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kTrailingScreenPatchSection, 0xE00A29D0, effect_51_kind_lists, guest::GlobalArray<uint32_t, 3>)
inline constexpr guest::GlobalRecordArray<Effect51Look, kTrailingScreenPatchKinds> effect_51_looks{0xE00A29DC};
// The strength of each trail slot's patch, in percent.
GUEST_DATA(kTrailingScreenPatchSection, 0xE00A2A24, effect_51_trail_strengths, guest::GlobalArray<int32_t, 4>)

// (kind, x, y, z, a word it does not read, life in frames): the instance
EffectObject effect_51_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t unread, int32_t life);
void effect_51_init(guest::Rdram rdram, EffectObject effect);
void effect_51_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_51_render(guest::Rdram rdram, EffectObject effect);
void effect_51_empty(guest::Rdram rdram, EffectObject effect);
void effect_51_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
