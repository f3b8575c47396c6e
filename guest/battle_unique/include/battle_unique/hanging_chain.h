#pragma once

// The hanging chain of battle areas 189 and 190 (sections 189 and 190): an enemy whose
// parts 3 to 10 hang as a chain of eight segments from a point beside it. Each segment
// falls under gravity, rests on a floor and is held at a fixed length from the one before
// it (the first from the anchor). The set-up fills the segments into a work block of the
// actor's; the update moves them once a frame and places the parts on them. Both areas
// carry their own copies of the set-up and of the two polar helpers the update calls;
// area 190's update also sets every segment's depth from its argument.

#include "data/battle_unique.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kChainArea189Section, 189);
GUEST_SECTION(kChainArea190Section, 190);

// One segment of the chain; eight back to back in the actor's work block.
struct ChainSegment : guest::Record<ChainSegment, 0x30> {
  using Record::Record;
  static constexpr int32_t kCount = 8;
  static constexpr int32_t kFirstPart = 3;  // segment i carries part i + 3
  GUEST_SUBRECORD(Vec3f, position, 0x00);
  GUEST_FIELD(float, gravity, 0x14);  // fall speed gained a frame
  GUEST_FIELD(float, vertical_speed, 0x18);
  GUEST_FIELD(float, pull_speed, 0x1C);
  GUEST_FIELD(float, pull_decay, 0x20);
  GUEST_FIELD(float, pull_length, 0x24);     // pulled by the distance beyond it
  GUEST_FIELD(float, slack_length, 0x28);    // closer than it: pulled by the pull speed
  GUEST_FIELD(float, tension_length, 0x2C);  // beyond it: the fall speed takes up the cosine
};

// The scale of the pull decay (the overlays' doubles).
GUEST_DATA(kChainArea189Section, 0x80224920, chain_pull_decay_scale_189, guest::Global<double>)
GUEST_DATA(kChainArea190Section, 0x802204E0, chain_pull_decay_scale_190, guest::Global<double>)

// Script functions: a 384-byte work block for the script's actor (in its work-block
// word), eight segments at the anchor (12 right of and 5 above the actor) with gravity
// 3.0, no speed, pull decay 0.6 and lengths 7.0, and parts 3 to 10 placed on them.
// Returns 2.
int32_t InitHangingChain_80218270(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t InitHangingChain_80218000(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// (two floats p0, p1; radius; angle in degrees): p0 -= radius sin a, p1 += radius cos a.
void add_polar_offset_802183C0(guest::Rdram rdram, guest::addr_t point, float radius, float angle);
void add_polar_offset_80218150(guest::Rdram rdram, guest::addr_t point, float radius, float angle);
// (a float; radius; angle in degrees): the float := radius cos a.
void polar_cosine_term_80218458(guest::Rdram rdram, guest::addr_t out, float radius, float angle);
void polar_cosine_term_802181E8(guest::Rdram rdram, guest::addr_t out, float radius, float angle);

// Script functions: one step of the chain (area 190's with the depth argument). Return 0
// while the script's actor is not there, else 2.
int32_t UpdateHangingChain(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UpdateHangingChainAtDepth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function of area 190 (x, w, z): the tumbling drop of kind 2 from (x, 150, z) to
// the floor w, its three turn speeds zeroed. Returns 2.
int32_t SpawnEffect4C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
