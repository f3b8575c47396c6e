#pragma once

// NPC decorations: up to two visual attachments that follow an NPC (an effect kept on
// its body or above its head, one-shot effects spawned above it at intervals, or a
// rainbow colour cycle over its sprite), each run by its kind's update handler once a
// frame and ended by its remove handler.

#include "data/game_states.h"
#include "game_data/npc_record.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

enum NpcDecorationKind : int8_t {
  kDecorationNone = 0,
  kDecorationBodyEffect = 1,   // effect 0x3b on the body, sized by the NPC
  kDecorationHeadBursts = 2,   // effect 0x28 above the head every 12 updates
  kDecorationHeadEffect = 3,   // effect 0x2f kept above the head
  kDecorationOrbWave = 4,      // effect 0x52 at mid-height, sized by the x scale
  kDecorationOrbWaveBack = 5,  // effect 0x52 at mid-height, 5 units toward -z
  kDecorationRainbow = 6,      // a colour cycle over the sprite
};
inline constexpr int32_t kDecorationKinds = 7;

// Constants of the game's data that size the effects.
GUEST_DATA(guest::kMainSection, 0x80098520, decoration_body_size_factor, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098528, decoration_orb_wave_factor, guest::GlobalArray<double, 4>)  // K1..K4

void npc_attach_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot, int32_t kind);
void npc_detach_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_update_decorations(guest::Rdram rdram, NpcRecord npc);
void npc_remove_decoration_impl(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_rearm_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_rearm_rainbow_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot);

void npc_decoration_kind0_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind0_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind1_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind1_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind2_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind2_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind3_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind3_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind4_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind4_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind5_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind5_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind6_update(guest::Rdram rdram, NpcRecord npc, int32_t slot);
void npc_decoration_kind6_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot);

}  // namespace game
