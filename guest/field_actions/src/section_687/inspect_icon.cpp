// Field-icon overlay 687: the inspect icon. It follows the player's head, appears, holds
// twelve frames, spins while the player still faces or stands on something to inspect,
// and spins out to a last frame that gives the player and the partner back.

#include "field_actions/inspect_icon.h"

#include "../field_icon_common.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/field_actions.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/data.h"
#include "player_movement/field_icons.h"

namespace game {

namespace {

// The word inspect_icon_fn holds the icon's current step as one of these guest addresses, so both
// must match the addresses registered for inspect_icon_update and inspect_icon_finish below. Init
// installs the update, the update swaps in the finish once a spin-out turns edge-on, and the
// finish stores 0.
constexpr uint32_t kUpdate = 0x802B7728, kFinish = 0x802B79C8;
// The icon's display list and 32 x 32 image in the overlay's data.
constexpr icons::Look kInspectIconLook{0x802B7C40, 0x802B7A20, 32, -16, 26, 0};
GUEST_DATA(kInspectIconSection, 0x802B7C20, kInspectIconPalette, guest::addr_t)

float head_offset(PlayerRecord player) { return (player.flags2() & PlayerRecord::kAltCharacter) != 0 ? 2.0f : 8.0f; }

using icons::edge_on;
using icons::spin;

// Keeps the target c current: 1 to go on, 0 when it was acted on already.
int32_t keep_candidate(PlayerRecord player, int32_t c) {
  // For an unchanged target the used bit is left alone, so an object already acted on keeps
  // answering 0 until the target changes.
  if (player.interact_target() == c)
    return (player.flags() & PlayerRecord::kInteractionUsed) != 0 ? 0 : 1;
  player.flags() &= ~PlayerRecord::kInteractionUsed;
  // The id passes through 16 bits here but is compared at full width next time. One that did not
  // survive the narrowing would look new every frame and keep clearing the used bit.
  player.interact_target() = static_cast<int16_t>(c);
  return 1;
}

// Dropping the used bit along with the target makes the same object count as fresh when the player
// comes back to it.
int32_t lose_target(PlayerRecord player) {
  player.interact_target() = -1;
  player.flags() &= ~PlayerRecord::kInteractionUsed;
  return 0;
}

}  // namespace

// The angle must lie within 0 to 360, as negative angles are not folded. For example, 120 folds to
// 60 and gives 255 - 120 = 135.
int32_t inspect_icon_shade_for_angle(guest::Rdram, float angle) { return icons::shade_for_angle(angle); }
GUEST_FUNCTION(kInspectIconSection, 0x802B7000, inspect_icon_shade_for_angle)

void inspect_icon_init(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags2() & PlayerRecord::kInspectIconOn) == 0)
    return;
  const InspectIconRecord icon = inspect_icon_record(rdram);
  call::fill_zero(rdram, icon.address(), InspectIconRecord::kSize);
  icon.x() = player.pos_x();
  // The same height the follow step aims at, so the icon starts in place instead of gliding in.
  icon.y() = player.pos_y() + static_cast<float>(player.collision_height().get()) + head_offset(player);
  icon.z() = player.pos_z();
  icon.scale() = 0.4f;
  icon.phase() = kIconAppear;
  icon.yaw() = -current_camera_yaw(rdram);
  icon.shade() = 255;
  data::inspect_trigger_flag(rdram) = -1;
  data::inspect_icon_fn(rdram) = kUpdate;
}
GUEST_FUNCTION(kInspectIconSection, 0x802B70B4, inspect_icon_init)

void appendGfx_inspect_icon(guest::Rdram rdram) {
  if ((player_record(rdram).flags2() & PlayerRecord::kInspectIconOn) == 0)
    return;
  const InspectIconRecord icon = inspect_icon_record(rdram);
  // The stored yaw is relative to the camera, 0 facing it. That is why the update can shade by yaw
  // alone while the draw subtracts the camera's turn.
  const icons::Place place{icon.x(), icon.y(), icon.z(), icon.yaw() - current_camera_yaw(rdram), icon.scale()};
  icons::append_icon(rdram, place, kInspectIconLook, [&] {
    icons::shade_effect(rdram, icon.shade(), 0x448);
    return data::kInspectIconPalette;
  });
}
GUEST_FUNCTION(kInspectIconSection, 0x802B71E8, appendGfx_inspect_icon)

int32_t should_continue_inspect(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  const int32_t t = contact.facing_wall();
  // A faced collider settles the answer: if it fails its test the target is lost, and neither the
  // floor nor a touched NPC is tried.
  if (t != -1) {
    bool ok;
    if (is_entity_collider(t))
      ok = call::player_interaction_allowed(rdram) != 0;
    else
      ok = (t & kNpcTargetBit) != 0 || call::collider_has_interact_trigger(rdram, t) != 0;
    return ok ? keep_candidate(player, t) : lose_target(player);
  }
  const int32_t f = contact.floor_collider();
  if (is_entity_collider(f)) {
    const int32_t kind = call::entity_type_of(rdram, f);
    // An ignored kind clears the target yet still answers 1 while the used bit is clear, unlike
    // lose_target, which ends the icon.
    for (const int32_t ignored : kUninspectableFloorKinds)
      if (kind == ignored)
        return keep_candidate(player, -1);
    return keep_candidate(player, f);
  }
  const uint32_t npc = player.encounter_npc();
  // One masked compare demands contact set and input lock clear.
  if ((player.flags() & (PlayerRecord::kNpcContact | PlayerRecord::kInputLocked)) == PlayerRecord::kNpcContact &&
      npc != 0 && (NpcRecord(rdram, npc).flags() & kNpcTalksThroughInspect) != 0) {
    const int32_t c = NpcRecord(rdram, npc).npc_id() | kNpcTargetBit;
    // Unlike keep_candidate, this path answers 1 even when the used bit is set for the same NPC.
    if (player.interact_target() != c) {
      player.flags() &= ~PlayerRecord::kInteractionUsed;
      player.interact_target() = static_cast<int16_t>(c);
    }
    return 1;
  }
  return lose_target(player);
}
GUEST_FUNCTION(kInspectIconSection, 0x802B7450, should_continue_inspect)

void inspect_icon_follow_player(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const InspectIconRecord icon = inspect_icon_record(rdram);
  icon.bob() = static_cast<int8_t>(icon.bob() + icon.bob_step());
  if (icon.bob() > 4) {
    icon.bob_step() = -1;
    icon.bob() = 4;
  }
  if (icon.bob() < -4) {
    icon.bob_step() = 1;
    icon.bob() = -4;
  }
  // Two thirds of the remaining gap closes each frame, so 9 units become about 3, then 1. Height
  // closes only a quarter, so it trails more softly.
  icon.x() = icon.x() + (player.pos_x() - icon.x()) * 0.666f;
  icon.z() = icon.z() + (player.pos_z() - icon.z()) * 0.666f;
  const float target = player.pos_y() + static_cast<float>(player.collision_height().get()) + head_offset(player);
  icon.y() = icon.y() + (target + static_cast<float>(icon.bob().get()) - icon.y()) * 0.25f;
}
GUEST_FUNCTION(kInspectIconSection, 0x802B75E8, inspect_icon_follow_player)

void inspect_icon_update(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const InspectIconRecord icon = inspect_icon_record(rdram);
  call::inspect_icon_follow_player(rdram);
  int32_t shade = 255;
  switch (icon.phase()) {
    case kIconAppear:
      icon.yaw() = 0.0f;
      icon.scale() = static_cast<float>(static_cast<double>(icon.scale()) + data::inspect_icon_growth(rdram));
      // Growth may overshoot the threshold, so the scale is then set to a fixed 0.55.
      if (static_cast<double>(icon.scale()) >= data::inspect_icon_full_scale(rdram)) {
        icon.scale() = 0.55f;
        icon.phase() = kIconHold;
        icon.hold_frames() = 12;
      }
      break;
    case kIconHold:
      icon.yaw() = 0.0f;
      icon.hold_frames() -= 1;
      if (icon.hold_frames() <= 0)
        icon.phase() = kIconSpin;
      break;
    case kIconSpin:
      icon.yaw() = spin(icon.yaw(), 10.0f);
      shade = call::inspect_icon_shade_for_angle(rdram, icon.yaw());
      break;
    case kIconSpinOut:
      icon.yaw() = spin(icon.yaw(), 25.0f);
      // Ending edge-on hides the removal. The window is 40 degrees wide, so a 25 degree step
      // cannot jump over it; from yaw 0 it is met at 75, on the third frame.
      if (edge_on(icon.yaw()))
        data::inspect_icon_fn(rdram) = kFinish;
      shade = call::inspect_icon_shade_for_angle(rdram, icon.yaw());
      break;
    default:
      break;
  }
  icon.shade() = static_cast<uint8_t>(shade);
  // This runs in every phase, after the switch, so a spin-out starts moving on the next frame and
  // nothing here reverts it. should_continue_inspect must stay first: it refreshes
  // interact_target, which is read below. The unsigned cast makes negative action states count as
  // 3 or more.
  if (call::should_continue_inspect(rdram) == 0 || player.input_lock_count() != 0 ||
      (player.flags() & PlayerRecord::kMenuOpen) != 0 || static_cast<uint8_t>(player.action_state()) >= 3)
    icon.phase() = kIconSpinOut;
  const int32_t target = player.interact_target();
  // Applies to faced entities as well as those underfoot.
  if (is_entity_collider(target) && (call::entity_lookup(rdram, target).flags() & kEntityInspectFromAbove) == 0)
    icon.phase() = kIconSpinOut;
}
GUEST_FUNCTION(kInspectIconSection, 0x802B7728, inspect_icon_update)

void inspect_icon_finish(guest::Rdram rdram) {
  call::inspect_icon_follow_player(rdram);
  const PlayerRecord player = player_record_ptr(rdram);
  player.interact_target() = -1;
  // Clearing this bit stops the draw and makes init return early until it is set again.
  player.flags2() &= ~PlayerRecord::kInspectIconOn;
  player.encounter_npc() = 0;
  data::inspect_icon_fn(rdram) = 0;
  call::partner_set_follow_substate(rdram, 0);
  call::partner_reset_follow_param(rdram);
}
GUEST_FUNCTION(kInspectIconSection, 0x802B79C8, inspect_icon_finish)

}  // namespace game
