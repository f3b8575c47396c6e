// Section 232's item: the entity it brings out, touched by the player and sized to him.

#include "../overlay_actors.h"
#include "battle_unique/item_effects.h"
#include "calls/entities_models.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kTouchedEntityLocal = 10;
constexpr int16_t kNoCollider = -1;
constexpr float kNormalSize = 1.0f;
constexpr float kResizedDrop = 10.0f;

}  // namespace

// The entity's collider as the one over the player's head, for one pass of the entities'
// update, with the player taken as jumping.
int32_t battle_move_s232_TouchEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  if (overlay_player(rdram).size_factor() != kNormalSize)
    return kScriptDoneGoOn;
  const PlayerContactRecord contact = player_contact(rdram);
  contact.ceiling_collider() = static_cast<int16_t>(script.localWords(kTouchedEntityLocal) | kEntityColliderBit);
  player_record(rdram).flags() |= PlayerRecord::kJumping;
  call::entities_step_all(rdram);
  contact.ceiling_collider() = kNoCollider;
  player_record(rdram).flags() &= ~PlayerRecord::kJumping;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay232, 0x802A123C, battle_move_s232_TouchEntity)

int32_t battle_move_s232_ScaleEntityToPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  const Entity entity = call::entity_lookup(rdram, script.localWords(kTouchedEntityLocal));
  const float size = overlay_player(rdram).size_factor();
  entity.scale().set(size, size, size);
  if (size != kNormalSize)
    entity.pos().y() -= kResizedDrop;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay232, 0x802A1318, battle_move_s232_ScaleEntityToPlayer)

}  // namespace game
