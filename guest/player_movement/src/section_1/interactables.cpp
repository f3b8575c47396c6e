// What the player could interact with: the wall or entity ahead, the entity underfoot or
// the NPC touched. The check remembers the target, keeps a used target from prompting
// again until it changes, starts the inspect icon and holds the partner meanwhile.

#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "player_movement/field_icons.h"

namespace game {

namespace {

// Picks one interaction target per frame, stores it in interact_target, and uses kInteractionUsed
// to keep a used target quiet until the target changes. A usable target sets kInspectIconOn, after
// which run_inspect_icon loads the icon's overlay and calls it. While its function pointer is set,
// later frames skip the choice and just call the icon. player_check_interactable_ahead is a
// separate yes-or-no query that works on the same target and flag.
constexpr int32_t kNoTarget = -1;
constexpr int32_t kSignEntityKind = 12;

// The touched NPC is one talked to through the inspect icon.
bool inspect_npc_touched(guest::Rdram rdram, PlayerRecord player) {
  // One comparison demands that contact is set and input lock is clear. The NPC address is tested
  // before its flags are read.
  return (player.flags() & (PlayerRecord::kNpcContact | PlayerRecord::kInputLocked)) == PlayerRecord::kNpcContact &&
         player.encounter_npc() != 0 &&
         (NpcRecord(rdram, player.encounter_npc()).flags() & kNpcTalksThroughInspect) != 0;
}

void clear_target(PlayerRecord player) {
  player.flags() &= ~PlayerRecord::kInteractionUsed;
  player.interact_target() = kNoTarget;
}

// The running or just started inspect icon is called; otherwise the partner walks on.
void run_inspect_icon(guest::Rdram rdram, PlayerRecord player) {
  // Undoes the follow substate 2 that check_for_interactables gives the partner when the icon
  // starts.
  if ((player.flags2() & PlayerRecord::kInspectIconOn) == 0) {
    call::partner_set_follow_substate(rdram, 0);
    call::partner_reset_follow_param(rdram);
    return;
  }
  // A zero pointer means the overlay is not loaded. The code must be in place before the pointer
  // is stored and called.
  if (data::inspect_icon_fn(rdram) == 0) {
    call::load_rom_range(rdram, kInspectIconOverlay.rom_start, kInspectIconOverlay.rom_end, kFieldIconRegion);
    data::inspect_icon_fn(rdram) = kInspectIconOverlay.first_function;
  }
  guest::call_pointer<void()>(rdram, data::inspect_icon_fn(rdram));
}

// The target the player has now, or nothing (the clearing case).
struct Choice {
  bool found;
  bool done;  // nothing more this frame
  int32_t target;
  // When true, the caller also requires the entity's inspect-from-above flag.
  bool entity;
};

// The first source present decides: entity wall, other wall, entity floor, then touched NPC. A
// wall without an interact trigger therefore clears the target even if the player stands on an
// entity.
Choice choose_target(guest::Rdram rdram, PlayerRecord player) {
  const PlayerContactRecord contact = player_contact(rdram);
  const int32_t wall = contact.facing_wall();
  const int32_t floor = contact.floor_collider();
  if (is_entity_collider(wall)) {
    if (call::player_interaction_allowed(rdram) == 0)
      return {false, false, kNoTarget, true};
    return {true, false, wall, true};
  }
  if (wall != kNoTarget) {
    if ((wall & kNpcTargetBit) == 0 && call::collider_has_interact_trigger(rdram, wall) == 0)
      return {false, false, kNoTarget, false};
    return {true, false, wall, false};
  }
  if (is_entity_collider(floor)) {
    const int32_t kind = call::entity_type_of(rdram, floor);
    // An ignored kind still counts as found, with target -1: the caller stores -1 and shows no
    // icon.
    for (const int32_t ignored : kUninspectableFloorKinds)
      if (kind == ignored)
        return {true, false, kNoTarget, true};
    return {true, false, floor, true};
  }
  if (!inspect_npc_touched(rdram, player))
    return {false, false, kNoTarget, false};
  const int32_t target = NpcRecord(rdram, player.encounter_npc()).npc_id() | kNpcTargetBit;
  // Touching the NPC that is already the target ends the frame's check.
  return {true, player.interact_target() == target, target, false};
}

}  // namespace

void check_for_interactables(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags2() & PlayerRecord::kSpyIconOn) != 0 || data::npc_icon_fn(rdram) != 0 ||
      data::pulse_icon_fn(rdram) != 0)
    return;
  if (data::inspect_icon_fn(rdram) == 0) {
    const PlayerContactRecord contact = player_contact(rdram);
    // While input is locked the target follows the faced wall without a prompt. If the used flag
    // is still set when the lock ends, the same wall stays quiet.
    if (player.input_lock_count() != 0) {
      if (player.interact_target() != contact.facing_wall())
        player.interact_target() = contact.facing_wall().get();
      return;
    }
    if (player.air_frames() != 0)
      return;
    const Choice choice = choose_target(rdram, player);
    if (!choice.found) {
      clear_target(player);
      return;
    }
    if (choice.done)
      return;
    const int32_t t = choice.target;
    if (player.interact_target() == t && (player.flags() & PlayerRecord::kInteractionUsed) != 0)
      return;
    if (player.interact_target() != t)
      player.flags() &= ~PlayerRecord::kInteractionUsed;
    player.interact_target() = static_cast<int16_t>(t);
    // Testing t first keeps -1 out of the entity lookup.
    const bool inspectable =
        !choice.entity || (t >= 0 && (call::entity_lookup(rdram, t).flags() & kEntityInspectFromAbove) != 0);
    // The target is stored even in other action states, so a wall not yet used can still start the
    // icon on a later frame.
    if (inspectable && static_cast<uint8_t>(player.action_state()) < 3) {
      player.flags2() |= PlayerRecord::kInspectIconOn;
      call::partner_set_follow_substate(rdram, 2);
    }
  }
  run_inspect_icon(rdram, player);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0818, check_for_interactables)

int32_t player_check_interactable_ahead(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const int32_t wall = player_contact(rdram).facing_wall();
  if (player.air_frames() != 0 || player.input_lock_count() != 0 || wall == kNoTarget)
    return 0;
  if (inspect_npc_touched(rdram, player)) {
    player.interact_target() = kNoTarget;
    return 1;
  }
  if (is_entity_collider(wall)) {
    // A refused entity also loses its place as target, while the sign kind below leaves the target
    // as it was.
    if (call::player_interaction_allowed(rdram) == 0) {
      player.interact_target() = kNoTarget;
      return 0;
    }
    if (call::entity_type_of(rdram, wall) == kSignEntityKind)
      return 0;
  } else if (call::collider_has_interact_trigger(rdram, wall) == 0) {
    return 0;
  }
  // A new wall drops the used mark; the same wall with the mark set answers 0.
  if (player.interact_target() != wall)
    player.flags() &= ~PlayerRecord::kInteractionUsed;
  else if ((player.flags() & PlayerRecord::kInteractionUsed) != 0)
    return 0;
  // With the target emptied, check_for_interactables will see this wall as a new one.
  player.interact_target() = kNoTarget;
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E06D8, player_check_interactable_ahead)

}  // namespace game
