// Field-icon overlay 688: the NPC icon. It sits on the faced NPC's head, appears, holds
// twelve frames and spins while the player keeps touching an NPC without a lock, a menu,
// a held pose or a spin; then it spins out and ends edge-on.

#include "field_actions/npc_icon.h"

#include "../field_icon_common.h"
#include "calls/boot_core.h"
#include "calls/field_actions.h"
#include "data/field_actions.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"

namespace game {

namespace {

// Runs the NPC icon as a small state machine over one record in guest memory. The init fills that
// record, sets kNpcIconOn and stores this update address in npc_icon_fn. The update then steps the
// phase from appear to hold to spin, or forces the spin-out, while the draw function reads place,
// yaw, scale and shade from the same record. The draw function tests only the flag, so the record
// must be filled by then; the end of the spin-out clears flag, function address and the player's
// encounter NPC together.
constexpr uint32_t kNpcIconUpdate = 0x802B742C;
constexpr icons::Look kNpcIconLook{data::kNpcIconList, data::kNpcIconImage, kNpcIconSize, -16, 26, 0x40};
// The encounter phase in which the NPC icon gives way.
constexpr uint32_t kEncounterPhaseEnds = 4;

void sit_on_npc(guest::Rdram rdram, NpcIconRecord icon) {
  const NpcRecord npc(rdram, icon.npc());
  icon.y() = npc.pos().y() + static_cast<float>(npc.collision_height().get()) + 8.0f;
  icon.x() = npc.pos().x();
  icon.z() = npc.pos().z();
}

bool icon_must_end(guest::Rdram rdram, PlayerRecord player) {
  constexpr uint32_t kContactMask = PlayerRecord::kNpcContact | PlayerRecord::kMenuOpen;
  // Comparing both masked bits with contact alone covers two rules in one test: the icon ends when
  // contact is lost, and also when the menu opens while contact lasts.
  return (player.flags() & kContactMask) != PlayerRecord::kNpcContact ||
         data::encounter_phase(rdram) == kEncounterPhaseEnds ||
         (player.flags2() & (PlayerRecord::kCarryPoseA | PlayerRecord::kSpinActive)) != 0 ||
         player.input_lock_count() != 0;
}

}  // namespace

int32_t npc_icon_shade_for_angle(guest::Rdram, float angle) { return icons::shade_for_angle(angle); }
GUEST_FUNCTION(kNpcIconSection, 0x802B7000, npc_icon_shade_for_angle)

void npc_icon_init(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const NpcIconRecord icon = npc_icon_record(rdram);
  call::fill_zero(rdram, icon.address(), NpcIconRecord::kSize);
  // Must be set before sit_on_npc, which looks the NPC up through this field.
  icon.npc() = player.encounter_npc();
  sit_on_npc(rdram, icon);
  icon.phase() = kIconAppear;
  icon.scale() = 0.4f;
  icon.shade() = 255;
  icon.yaw() = -current_camera_yaw(rdram);
  player.flags2() |= PlayerRecord::kNpcIconOn;
  data::npc_icon_fn(rdram) = kNpcIconUpdate;
}
GUEST_FUNCTION(kNpcIconSection, 0x802B70B4, npc_icon_init)

void appendGfx_npc_icon(guest::Rdram rdram) {
  if ((player_record(rdram).flags2() & PlayerRecord::kNpcIconOn) == 0)
    return;
  const NpcIconRecord icon = npc_icon_record(rdram);
  // The stored yaw is relative to the camera, so a yaw of 0 is drawn at minus the camera yaw
  // whichever way the camera points.
  const icons::Place place{icon.x(), icon.y(), icon.z(), icon.yaw() - current_camera_yaw(rdram), icon.scale()};
  icons::append_icon(rdram, place, kNpcIconLook, [&] {
    icons::shade_effect(rdram, icon.shade(), 0x440);
    return data::kNpcIconPalette;
  });
}
GUEST_FUNCTION(kNpcIconSection, 0x802B71C8, appendGfx_npc_icon)

void npc_icon_update(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const NpcIconRecord icon = npc_icon_record(rdram);
  // Tested before the switch, so the spin-out starts in this same update. No case leaves
  // kIconSpinOut for another phase, so contact regained midway does not revive the icon.
  if (icon_must_end(rdram, player))
    icon.phase() = kIconSpinOut;
  int32_t shade = 255;
  switch (icon.phase()) {
    case kIconAppear:
      icon.yaw() = 0.0f;
      icon.scale() = static_cast<float>(static_cast<double>(icon.scale()) + data::npc_icon_growth(rdram));
      if (static_cast<double>(icon.scale()) >= data::npc_icon_full_scale(rdram)) {
        icon.scale() = 0.55f;
        icon.phase() = kIconHold;
        // The count starts with the next update: the twelfth hold update brings it to 0 and
        // selects the spin.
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
      icon.yaw() = icons::spin(icon.yaw(), 10.0f);
      shade = call::npc_icon_shade_for_angle(rdram, icon.yaw());
      break;
    case kIconSpinOut:
      icon.yaw() = icons::spin(icon.yaw(), 25.0f);
      if (icons::edge_on(icon.yaw())) {
        player.flags2() &= ~PlayerRecord::kNpcIconOn;
        data::npc_icon_fn(rdram) = 0;
        player.encounter_npc() = 0;
        return;
      }
      shade = call::npc_icon_shade_for_angle(rdram, icon.yaw());
      break;
    default:
      break;
  }
  icon.shade() = static_cast<uint8_t>(shade);
  // Facing another NPC moves the running icon over without restarting its phase. A zero is
  // ignored, so a spin-out stays over the last NPC.
  if (player.encounter_npc() != 0 && player.encounter_npc() != icon.npc())
    icon.npc() = player.encounter_npc();
  sit_on_npc(rdram, icon);
}
GUEST_FUNCTION(kNpcIconSection, 0x802B742C, npc_icon_update)

}  // namespace game
