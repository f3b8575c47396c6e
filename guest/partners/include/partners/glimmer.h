#pragma once

// The glimmer overlay: a flying partner that carries a glow wherever it flies and whose
// ability keeps it at the player's side, in its own palette, while the player walks
// with the ability's animations, until the player cancels it, uses it again or is hurt.

#include "data/partners.h"
#include "game_data/matrix.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

GUEST_SECTION(kGlimmerSection, 18);

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BE300, glimmer_cleared_word, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BE304, glimmer_ability_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BE308, glimmer_walk_word, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BE30C, glimmer_beside,
           guest::Global<int32_t>)  // the ability holds it beside the player
GUEST_DATA(guest::kNoSection, 0x802BE310, glimmer_glow, guest::Global<uint32_t>)  // the glow's EffectObject, 0 none

// Data of the overlay (cartridge data): the glow's amplitude by mode, the whirl record's
// pointer, the glow-moving flag and the whirl's step increment.
GUEST_DATA(kGlimmerSection, 0x802BE250, glimmer_glow_amplitudes, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kGlimmerSection, 0x802BE274, glimmer_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kGlimmerSection, 0x802BE278, glimmer_glow_moving, guest::Global<int32_t>)
GUEST_DATA(kGlimmerSection, 0x802BE2F0, glimmer_whirl_step_increment, guest::Global<double>)

// The glow effect's data record; its segments are 56-byte records from its start.
struct GlimmerGlowData : guest::Record<GlimmerGlowData, 0x38> {
  using Record::Record;
  static constexpr uint32_t kSegmentSize = 0x38;
  GUEST_FIELD(int32_t, mode, 0x00);
  GUEST_SUBRECORD(Vec3f, pos, 0x04);
  GUEST_FIELD(int32_t, end_request, 0x28);  // 1 ends the effect
  guest::Field<int32_t> segment_offset(int32_t i) const {
    return guest::Field<int32_t>(rdram(), address() + kSegmentSize * static_cast<guest::addr_t>(i) + 0x20);
  }
};

// Ability states.
inline constexpr int32_t kGlimmerBeside = 1, kGlimmerEnd = 2, kGlimmerTakePosition = 20, kGlimmerApproach = 21,
                         kGlimmerWaitFree = 40, kGlimmerSettle = 41;

void world_glimmer_spawn_glow(guest::Rdram rdram, NpcRecord npc);
void world_glimmer_end_glow(guest::Rdram rdram);
void world_glimmer_set_glow_mode(guest::Rdram rdram, int32_t mode);
void world_glimmer_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_glimmer_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_glimmer_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_glimmer_end_whirl(guest::Rdram rdram, NpcRecord npc);
// 2 when refused, 1 when the ability ended, 0 while it runs.
int32_t world_glimmer_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_glimmer_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_glimmer_pre_battle(guest::Rdram rdram, NpcRecord npc);
void world_glimmer_post_battle(guest::Rdram rdram, NpcRecord npc);
// (script locals: 1 and 3 the point to walk toward, 4 the frames, 5 the speed, 12 keep
// the ability on) walks the player toward the point with the partner beside it.
int32_t world_glimmer_ForceWalkBeside(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_glimmer_set_player_anim(guest::Rdram rdram);
// Puts the partner beside the player; the player's update calls it every frame while
// the ability holds the partner there.
void world_glimmer_place_beside_player(guest::Rdram rdram);

}  // namespace game
