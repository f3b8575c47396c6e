// Battle area s218's sway, growing entity, screen flashes and entity trigger.

#include "battle_unique/s218_area.h"

#include "../own_actor_sway.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "player_movement/player_actions.h"
#include "script_interpreter/native.h"

namespace game {

namespace s218_area {

// Steps screen and entity effects for battle scripts, one call at a time. The growth and the
// flashes keep a countdown in the script's scratch words, set on the initial call, and return
// blocked until it runs out. The sway keeps its phase in guest data instead and finishes on every
// call, so the script has to call it again for each step. The growth and the entity trigger take
// their entity from the same script local, which must hold a valid id before either runs.
constexpr int32_t kSwayStep = 9;

constexpr int32_t kGrowCalls = 60;  // the count runs from 60 down to 0
constexpr float kGrowCallsF = 60.0f, kPi = 3.141592f, kSpinDegrees = 1080.0f, kHalf = 0.5f;

// The flash: overlay 1's rectangle over the whole screen, the back overlay's kind and amount.
constexpr int32_t kOverlay = 1, kScreenWidth = 320, kScreenHeight = 240;
constexpr int32_t kFlashKind = 12, kOffKind = 255;
constexpr float kFlashAmount = 150.0f, kOffAmount = -1.0f;

void cover_screen(guest::Rdram rdram) {
  call::screen_overlay_set_point(rdram, kOverlay, 0, 0, 0);
  call::screen_overlay_set_point(rdram, kOverlay, 1, kScreenWidth, kScreenHeight);
}

// With 20 frames, calls 1 to 20 block and call 21 takes the overlay off. The initial call already
// counts one down, so the number given is the number of blocked calls.
int32_t flash_back_overlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, uint32_t frames) {
  if (isInitialCall) {
    script.scratch(0) = frames;
    cover_screen(rdram);
    call::screen_overlay_set_back(rdram, kFlashKind, kFlashAmount);
  }
  if (script.scratch(0) != 0) {
    script.scratch(0) = script.scratch(0) - 1;
    return kScriptBlocked;
  }
  cover_screen(rdram);
  call::screen_overlay_set_back(rdram, kOffKind, kOffAmount);
  return kScriptDoneGoOn;
}

constexpr int32_t kTriggeredEntityLocal = 9;
constexpr uint8_t kHitCooldown = 10;
constexpr int16_t kNoContact = -1;

}  // namespace s218_area

int32_t b_area_s218_SwayOwnActor(guest::Rdram rdram, ScriptInstance script, bool) {
  own_actor_sway::step(rdram, script, data::b_area_s218_sway_phase, s218_area::kSwayStep);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS218AreaSection, 0x80218000, b_area_s218_SwayOwnActor)

int32_t b_area_s218_GrowSpinEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace s218_area;
  const Entity entity = call::entity_lookup(rdram, script.localWords(kTriggeredEntityLocal));
  if (isInitialCall) {
    script.scratch(0) = 0;
    script.scratch(1) = kGrowCalls;
  }
  const auto count = static_cast<int32_t>(script.scratch(1).get());
  // t rises from 0 to 1 over 61 calls, since the count passes through both 60 and 0.
  const float t = static_cast<float>(kGrowCalls - count) / kGrowCallsF;
  entity.scale().x() = t;
  entity.scale().y() = t;
  entity.scale().z() = t;
  // The cosine eases the spin in and out: count 30 gives t = 0.5 and 540 degrees, and the last
  // call gives 1080, three full turns.
  entity.rotation().y() = (1.0f - call::cosine_radians(rdram, t * kPi)) * kSpinDegrees * kHalf;
  script.scratch(1) = static_cast<uint32_t>(count - 1);
  return count == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_FUNCTION(kS218AreaSection, 0x80218220, b_area_s218_GrowSpinEntity)

int32_t ShowBackOverlayFlash(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s218_area::flash_back_overlay(rdram, script, isInitialCall, 20);
}
GUEST_FUNCTION(kS218AreaSection, 0x8021833C, ShowBackOverlayFlash)

int32_t b_area_s218_FlashScreen(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s218_area::flash_back_overlay(rdram, script, isInitialCall, 30);
}
GUEST_FUNCTION(kS218AreaSection, 0x802183EC, b_area_s218_FlashScreen)

int32_t TriggerEntityHandler(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s218_area;
  const int32_t id = script.localWords(kTriggeredEntityLocal);
  const Entity entity = call::entity_lookup(rdram, id);
  const PlayerContactRecord contact = player_contact(rdram);
  const PlayerRecord player = player_record(rdram);
  entity.contact_timer() = 0;
  // The handler is given only the entity, so the hammer hit is staged in the contact and player
  // records before it is called.
  contact.hammer_collider() = static_cast<int16_t>(id | kEntityColliderBit);
  player.flags() |= PlayerRecord::kHammerImpact;
  entity.contact_set() = kEntityContactHammer;
  player.action_state() = kActionHammer;
  guest::call_pointer<void(Entity)>(rdram, entity.blueprint().contact_handler(), entity);
  // Set after the handler has returned, so the handler starts with a timer of 0.
  entity.contact_timer() = kHitCooldown;
  entity.flags() |= kEntityCollisionAccepted;
  // The collider is taken back here, but the player's impact flag and action state are not
  // restored.
  contact.hammer_collider() = kNoContact;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS218AreaSection, 0x8021849C, TriggerEntityHandler)

}  // namespace game
