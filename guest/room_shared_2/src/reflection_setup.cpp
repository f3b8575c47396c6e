// The reflection set-up, one shared unit of the mirror rooms.

#include "room_shared_2/reflection_setup.h"

#include <cstdio>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "game_data/display_list.h"
#include "game_data/npc_record.h"
#include "game_data/render_queue.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kFloorAndWall = 0, kFloorOnly = 1, kWallOnly = 2;
constexpr int32_t kPartnerNpcId = -4;
constexpr int kPlayerHookWord = 0, kPartnerHookWord = 1;

// The id goes into the given word of the script's array; a script without one keeps none.
void keep_hook_id(guest::Rdram rdram, ScriptInstance script, int word, int32_t id) {
  if (script.arrayAddress() == 0) {
    std::fprintf(stderr, "[WARN] A reflection script has no array for its hook's id: the id is not kept\n");
    return;
  }
  // Words are 4 bytes each, so the player's id sits at byte 0 of the array and the partner's at
  // byte 4, and neither overwrites the other.
  guest::store<int32_t>(rdram, script.arrayAddress() + 4 * static_cast<uint32_t>(word), id);
}

// The partner hook's update function and the NPC flags it keeps, by locals 0 and 1.
struct PartnerReflection {
  guest::addr_t update;
  uint32_t flags;
};
// The order of the tests matters. With no_wall set, kind 0 fails the first test and falls through
// to the floor alone, while kind 2 matches nothing and yields zeros, which the caller takes as no
// hook and no flags.
PartnerReflection partner_reflection(const PartnerReflectionCopy& copy, int32_t kind, bool no_wall) {
  if (kind == kFloorAndWall && !no_wall)
    return {copy.keep_partner_floor_wall_reflection, kNpcReflectedY | kNpcMirroredZ};
  if (kind == kFloorAndWall || kind == kFloorOnly)
    return {copy.keep_partner_floor_reflection, kNpcReflectedY};
  if (kind == kWallOnly && !no_wall)
    return {copy.keep_partner_wall_reflection, kNpcMirroredZ};
  return {0, 0};
}

}  // namespace

int32_t EnablePlayerFloorReflection(guest::Rdram rdram, const PlayerFloorReflectionCopy& copy, ScriptInstance script,
                                    bool) {
  const int32_t kind = script.localWords(0);
  // Kind 2 leaves here with no hook added and the mirror scene flag as it was.
  if (kind != kFloorAndWall && kind != kFloorOnly)
    return kScriptDoneGoOn;
  keep_hook_id(rdram, script, kPlayerHookWord,
               call::render_hook_add_world(rdram, 0, copy.queue_player_floor_reflection));
  data::game_flags(rdram) = data::game_flags(rdram) | kFlagMirrorScene;
  return kScriptDoneGoOn;
}

int32_t EnablePartnerReflection(guest::Rdram rdram, const PartnerReflectionCopy& copy, ScriptInstance script, bool) {
  const bool no_wall = script.localWords(1) != 0;
  const PartnerReflection reflection = partner_reflection(copy, script.localWords(0), no_wall);
  // The hook is added before the partner is looked up, so it is registered and its id kept even
  // when no partner is found.
  if (reflection.update != 0)
    keep_hook_id(rdram, script, kPartnerHookWord, call::render_hook_add_world(rdram, reflection.update, 0));
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
  // The null test must come before the flags are touched, since there is no record to write to
  // without a partner.
  if (partner.is_null() || reflection.flags == 0)
    return kScriptDoneGoOn;
  // The flags are merged in, so the NPC's other flags stay set.
  partner.flags() = partner.flags() | reflection.flags;
  return kScriptDoneGoOn;
}

}  // namespace game
