#include "script_api/room_overlay_natives.h"

#include <initializer_list>

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_api/partner_natives.h"
#include "script_api/player_moves.h"
#include "script_interpreter/script_tables.h"

namespace game {

namespace {

// How far below the entrance the player starts to rise.
constexpr int32_t kRiseDepth = 40;
// The follow distance the room scripts set for a partner kept close.
constexpr float kNearFollowDistance = 20.0f;

bool partner_present(guest::Rdram rdram) { return player_stats(rdram).current_partner() != 0; }
NpcRecord partner_npc(guest::Rdram rdram) { return call::find_npc_by_id(rdram, kPartnerNpcId); }

void fill_list(guest::GlobalArray<int32_t, 3> list, guest::Rdram rdram, std::initializer_list<int32_t> values) {
  int32_t i = 0;
  for (const int32_t v : values)
    list(rdram, i++) = v;
  list(rdram, i) = -1;
}
// Local words 2 and 3 become the lists' addresses.
void hand_over_lists(ScriptInstance script) {
  script.localWords(2) = static_cast<int32_t>(data::wordListOne.address);
  script.localWords(3) = static_cast<int32_t>(data::wordListTwo.address);
}

}  // namespace

// (x, z): the partner walks or flies to the point and stays there.
int32_t SendPartnerToPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int();
  const int32_t z = args.next_int();
  call::partner_start_move_to(rdram, x, z);
  call::partner_set_follow_param(rdram, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80281C20, SendPartnerToPoint)

int32_t SetPartnerFollowState15(guest::Rdram rdram, ScriptInstance, bool) {
  call::partner_set_follow_mode_15(rdram);
  call::partner_reset_follow_param(rdram);  // the default parameter, 40
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80281C84, SetPartnerFollowState15)

int32_t SetPartnerFollowParam20(guest::Rdram rdram, ScriptInstance, bool) {
  call::partner_set_follow_param(rdram, kNearFollowDistance);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283B88, SetPartnerFollowParam20)

int32_t ResetPartnerFollowParam(guest::Rdram rdram, ScriptInstance, bool) {
  call::partner_reset_follow_param(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283BB0, ResetPartnerFollowParam)

// The partner takes the player's ground position (and height, for a walking partner)
// and heading, and starts its trail there.
int32_t PlacePartnerOnPlayer(guest::Rdram rdram, ScriptInstance, bool) {
  if (!partner_present(rdram))
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record(rdram);
  const NpcRecord npc = partner_npc(rdram);
  npc.pos().x() = player.pos_x();
  npc.pos().z() = player.pos_z();
  if (call::partner_is_walker(rdram) == 1)
    npc.pos().y() = player.pos_y();
  call::npc_set_angle_and_facing(rdram, npc, player.facing_heading());
  call::partner_reset_follow_trail(rdram, npc.address());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x8028387C, PlacePartnerOnPlayer)

// Local word 10 := 1 while the partner's field ability with an ability script runs; then
// local word 11 := that script and local word 13 := the player's heading.
int32_t ReadPartnerAbilityState(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(10) = 0;
  const uint32_t ability_script = call::partner_descriptor_word_3c(rdram);
  if (ability_script != 0 && partner_action(rdram).partner_ability_active() != 0) {
    script.localWords(10) = 1;
    script.localWords(11) = static_cast<int32_t>(ability_script);
    script.localWords(13) = guest::trunc_w(player_record(rdram).facing_heading());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283810, ReadPartnerAbilityState)

// The player goes back to the position the game status keeps; the partner stands beside
// it, on the side the player's sprite faces away from.
int32_t ReturnPlayerToSavedSpot(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerRecord player = player_record(rdram);
  const GameStatusRecord status = game_status(rdram);
  player.pos_x() = static_cast<float>(static_cast<int16_t>(status.saved_halfword(0)));
  player.pos_y() = static_cast<float>(static_cast<int16_t>(status.saved_halfword(1)));
  player.pos_z() = static_cast<float>(static_cast<int16_t>(status.saved_halfword(2)));
  if (partner_present(rdram)) {
    const NpcRecord npc = partner_npc(rdram);
    npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
    const float side = call::wrap_angle_360(rdram, player.sprite_rotation() < 180.0f ? 90.0f : -90.0f);
    call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(),
                                static_cast<float>(player.collision_width() + 5), side);
    call::partner_resume_following(rdram);
  }
  cameras(rdram, data::current_camera_id(rdram)).second_reset_request() = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283908, ReturnPlayerToSavedSpot)

// The player rises one unit a call from 40 below the arrival entrance to its height
// (truncated, in local word 2); camera 0's second point follows.
int32_t RaisePlayerAtEntry(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const PlayerRecord player = player_record(rdram);
  int32_t status = kScriptBlocked;
  if (isInitialCall) {
    const MapEntry entry = MapEntry(rdram, call::get_loaded_map_config(rdram).entries()).at(game_status(rdram).entry());
    player.pos_x() = entry.x();
    player.pos_z() = entry.z();
    script.localWords(2) = guest::trunc_w(entry.y());
    player.pos_y() = static_cast<float>(script.localWords(2) - kRiseDepth);
    player.flags() |= kPlayerRisingAtEntry;
  } else {
    player.pos_y() = player.pos_y() + 1.0f;
    if (player.pos_y() >= static_cast<float>(script.localWords(2))) {
      player.pos_y() = static_cast<float>(script.localWords(2));
      player.flags() &= ~kPlayerRisingAtEntry;
      status = kScriptDoneGoOn;
    }
  }
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
  return status;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283A50, RaisePlayerAtEntry)

// (frames): a forced walk along the player's heading; done on call frames + 1.
int32_t WalkPlayerForFrames(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const PlayerRecord player = player_record(rdram);
  if (isInitialCall) {
    const int32_t frames = ScriptArgs(script).next_int();
    script.scratch(0) = static_cast<uint32_t>(frames);
    call::player_force_move(rdram, frames, player.facing_heading(), player.run_speed());
  }
  const auto left = static_cast<int32_t>(script.scratch(0)) - 1;
  script.scratch(0) = static_cast<uint32_t>(left);
  return left < 0 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283BD0, WalkPlayerForFrames)

// (entrance, x, y, z, yaw): the entrance's floats truncated.
int32_t ReadMapEntry(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const MapEntry entry = MapEntry(rdram, call::get_loaded_map_config(rdram).entries()).at(args.next_int());
  for (const float value : {entry.x().get(), entry.y().get(), entry.z().get(), entry.yaw().get()})
    args.next_var().set_int(guest::trunc_w(value));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283C34, ReadMapEntry)

// (result, state): the state is read as a float and truncated.
int32_t IsPlayerInActionState(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar result = args.next_var();
  const int32_t state = guest::trunc_w(args.next_float());
  result.set_int(state == player_record(rdram).action_state() ? 1 : 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802831DC, IsPlayerInActionState)

// (result, bytecode): 1 when a script of the current table started at that command.
int32_t IsScriptSourceRunning(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar result = args.next_var();
  const guest::addr_t source = args.next_address();
  int32_t found = 0;
  for (int32_t slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance other = call::script_in_slot(rdram, slot);
    if (other && other.firstCommand() == source)
      found = 1;
  }
  result.set_int(found);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283240, IsScriptSourceRunning)

// Local word 2 into list one when local word 3 is 0 or more, else into list two.
int32_t PackOneIdInList(guest::Rdram rdram, ScriptInstance script, bool) {
  const bool first = script.localWords(3) >= 0;
  fill_list(data::wordListOne, rdram,
            first ? std::initializer_list<int32_t>{script.localWords(2)} : std::initializer_list<int32_t>{});
  fill_list(data::wordListTwo, rdram,
            first ? std::initializer_list<int32_t>{} : std::initializer_list<int32_t>{script.localWords(2)});
  hand_over_lists(script);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283D00, PackOneIdInList)

int32_t PackTwoIdsInList(guest::Rdram rdram, ScriptInstance script, bool) {
  const bool first = script.localWords(3) >= 0;
  const std::initializer_list<int32_t> both{script.localWords(2), script.localWords(4)};
  fill_list(data::wordListOne, rdram, first ? both : std::initializer_list<int32_t>{});
  fill_list(data::wordListTwo, rdram, first ? std::initializer_list<int32_t>{} : both);
  hand_over_lists(script);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283D6C, PackTwoIdsInList)

int32_t PackOneIdPerList(guest::Rdram rdram, ScriptInstance script, bool) {
  fill_list(data::wordListOne, rdram, {script.localWords(2)});
  fill_list(data::wordListTwo, rdram, {script.localWords(3)});
  hand_over_lists(script);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283DF0, PackOneIdPerList)

int32_t PackTwoIdsPerList(guest::Rdram rdram, ScriptInstance script, bool) {
  fill_list(data::wordListOne, rdram, {script.localWords(2), script.localWords(4)});
  fill_list(data::wordListTwo, rdram, {script.localWords(3), script.localWords(5)});
  hand_over_lists(script);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283E2C, PackTwoIdsPerList)

}  // namespace game
