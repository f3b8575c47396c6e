#pragma once

// The hanging chain of battle areas 189 and 190 (sections 189 and 190): an enemy whose
// parts 3 to 10 hang as a chain of eight segments from a point beside it. Each segment
// falls under gravity, rests on a floor and is held at a fixed length from the one before
// it (the first from the anchor). The set-up fills the segments into a work block of the
// actor's (battle_shared_2/chain_segments.h, whose copies of the set-up and of the two
// polar helpers each area carries); the update moves them once a frame with its own
// area's helpers and places the parts on them. Area 190's update also sets every
// segment's depth from its argument.

#include "battle_shared_2/chain_segments.h"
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

// The scale of the pull decay (the overlays' doubles).
GUEST_DATA(kChainArea189Section, 0x80224920, chain_pull_decay_scale_189, guest::Global<double>)
GUEST_DATA(kChainArea190Section, 0x802204E0, chain_pull_decay_scale_190, guest::Global<double>)

// Script functions: one step of the chain (area 190's with the depth argument). Return 0
// while the script's actor is not there, else 2.
int32_t UpdateHangingChain(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UpdateHangingChainAtDepth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function of area 190 (x, w, z): the tumbling drop of kind 2 from (x, 150, z) to
// the floor w, its three turn speeds zeroed. Returns 2.
int32_t SpawnEffect4C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
