#pragma once

// Effect 0x7c, the lil piglets: eleven small animals in one instance, each with its own
// place, heading, type (0 to 9, which chooses its lists), pose and behaviour: idle,
// standing, a small, medium or big hop, or a turn. The effect moves no piglet over the
// ground and never ends by itself: its owner places the piglets, shows them, chooses
// their types, asks for behaviours through the record and removes the instance. Types 8
// and 9 pulse a grey primitive colour.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kHoppingPigletsSection, 143);

inline constexpr int32_t kHoppingPigletsEffectId = 0x7C;
inline constexpr int32_t kPiglets = 11;

// Piglet flags.
inline constexpr int32_t kPigletVisible = 0x1;
inline constexpr int32_t kPigletRequest = 0x2;  // a new behaviour is asked for

// The behaviours.
enum PigletBehaviour : uint8_t {
  kPigletIdle = 0,
  kPigletStand = 1,
  kPigletSmallHop = 2,
  kPigletTurn = 3,
  kPigletMediumHop = 4,
  kPigletBigHop = 5,  // and any above
};

// The one part: parallel arrays of the eleven piglets.
struct LilPigletPart : guest::Record<LilPigletPart, 328> {
  using Record::Record;
  GUEST_FIELD(int32_t, unused, 0x00);
  GUEST_FIELD(int32_t, frames, 0x04);  // counts every update
  GUEST_ARRAY(int32_t, flags, 0x08, kPiglets);
  GUEST_ARRAY(float, x, 0x34, kPiglets);
  GUEST_ARRAY(float, y, 0x60, kPiglets);  // the ground
  GUEST_ARRAY(float, z, 0x8C, kPiglets);
  GUEST_ARRAY(float, heading, 0xB8, kPiglets);  // degrees
  GUEST_ARRAY(uint8_t, type, 0xE4, kPiglets);
  GUEST_ARRAY(uint8_t, requested, 0xEF, kPiglets);  // taken when the request flag is set
  GUEST_ARRAY(uint8_t, behaviour, 0xFA, kPiglets);
  GUEST_ARRAY(uint8_t, pose, 0x105, kPiglets);  // 0 to 2
  GUEST_ARRAY(float, hop, 0x110, kPiglets);     // height above y
  GUEST_ARRAY(int8_t, timer, 0x13C, kPiglets);
};

// The overlay's read-only data, as its image brings it: the body list by type x 3 + pose,
// the list drawn before the body by type, and the pose by timer % 4 in hops and turns.
GUEST_DATA(kHoppingPigletsSection, 0xE01146A0, lil_piglet_body_lists, guest::GlobalArray<uint32_t, 30>)
GUEST_DATA(kHoppingPigletsSection, 0xE0114718, lil_piglet_type_lists, guest::GlobalArray<uint32_t, 10>)
GUEST_DATA(kHoppingPigletsSection, 0xE0114740, lil_piglet_poses, guest::GlobalArray<uint8_t, 4>)

// The set-up list of the piglets' graphics.
inline constexpr uint32_t kLilPigletSetupList = 0x09002D70;

// (): the instance
EffectObject lil_piglet_main(guest::Rdram rdram);
void lil_piglet_init(guest::Rdram rdram, EffectObject effect);
void lil_piglet_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry lil_piglet_render(guest::Rdram rdram, EffectObject effect);
void lil_piglet_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
