// The second character's disguise: an NPC with the disguise's look stands in for the
// player's sprite and is kept on the player every frame. The kind is kept in the game
// status too, so that a room entry can rebuild the disguise after a short countdown.

#include "data/game_data.h"
#include "player_movement/disguise.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "data/player_movement.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_frame.h"

namespace game {

namespace {

// Creates, steers and removes the NPC that stands in for the player, and probes for room beside
// the player. Creation stores the NPC's list index in disguise_npc_index, through which the later
// steps find it again; a negative index means there is none. The update counts down to a rebuild
// from the kind in the game status, or starts the parasol action on a button press. The dispatch
// loop calls the sync after the update while kDisguised is set, so a rebuilt NPC is synced in the
// same frame. Ending the disguise either hands over to the parasol action or undoes the state
// directly.
constexpr uint8_t kDisguiseOn = 0x2, kDisguiseByButton = 0x4;
// The value includes kNpcFollowsRotation, so a new NPC takes the player's sprite rotation until
// that bit is cleared.
constexpr uint32_t kDisguiseNpcFlags = 0x40148;
constexpr uint32_t kNpcFollowsRotation = 0x40000;
// Only the height differs between the two shapes: 37 disguised and 55 otherwise, with a width of
// 38 in both.
constexpr int16_t kDisguisedHeight = 37, kAltHeight = 55, kAltWidth = 38;

bool ground_state(PlayerRecord player) { return player.action_state() >= 0 && player.action_state() <= 2; }

void place_on_player(NpcRecord npc, PlayerRecord player) {
  npc.pos().x() = player.pos_x();
  npc.pos().y() = player.pos_y();
  npc.pos().z() = player.pos_z();
}

// The range is half open: a rotation of 90 counts as facing back, 270 does not.
bool faces_back(PlayerRecord player) { return player.sprite_rotation() >= 90.0f && player.sprite_rotation() < 270.0f; }

}  // namespace

uint32_t player_create_disguise_npc(guest::Rdram rdram, int32_t kind) {
  // Kind 0 means no disguise, and it returns before the player or the game status is touched.
  if (kind == 0)
    return 0;
  const PlayerRecord player = player_record(rdram);
  player.collision_height() = kDisguisedHeight;
  player.collision_width() = kAltWidth;
  player.disguise() = static_cast<int8_t>(kind);
  // This copy of the kind is the one player_update_disguise reads when it rebuilds the NPC.
  game_status(rdram).disguise_kind() = static_cast<int8_t>(kind);
  guest::Frame frame(rdram);
  const NpcCreateInfo blueprint(rdram, frame.bytes(NpcCreateInfo::kSize));
  blueprint.flags() = kDisguiseNpcFlags;
  // Rows are 24 bytes apart and the first word is the starting animation: kind 2 reads 48 bytes
  // past the table's start. The kind must therefore name an existing row.
  blueprint.animation() = guest::load<uint32_t>(rdram, data::kDisguiseAnimTable + 24u * static_cast<uint32_t>(kind));
  blueprint.update_callback() = 0;
  blueprint.draw_callback() = 0;
  data::disguise_npc_index(rdram) =
      call::create_npc_with_anims(rdram, blueprint, data::disguise_anim_lists(rdram, kind));
  const NpcRecord npc = call::npc_by_list_index(rdram, data::disguise_npc_index(rdram));
  call::npc_disable_shadow(rdram, npc);
  call::npc_set_angle_and_facing(rdram, npc, faces_back(player) ? 0.0f : 180.0f);
  place_on_player(npc, player);
  return npc.address();
}
GUEST_FUNCTION(guest::kSection1, 0x800E657C, player_create_disguise_npc)

void player_update_disguise(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const GameStatusRecord status = game_status(rdram);
  // Outside states 0 to 2 the countdown stands still as well, so a rebuild waits until the player
  // is back in one of them.
  if (!ground_state(player))
    return;
  // Zero means no rebuild is pending, and only then is the button looked at. Returning here also
  // keeps the countdown from going below zero.
  if (data::disguise_countdown(rdram) == 0) {
    if ((status.character_flags() & kDisguiseByButton) != 0 && (player.buttons_pressed() & kButtonB) != 0)
      call::player_change_action(rdram, kActionParasol);
    return;
  }
  // The rebuild falls on the step that reaches zero: a countdown of 3 goes to 2, then 1, and the
  // third call creates the NPC if kDisguiseOn is set.
  data::disguise_countdown(rdram) -= 1;
  if (data::disguise_countdown(rdram) != 0 || (status.character_flags() & kDisguiseOn) == 0)
    return;
  player.flags2() |= PlayerRecord::kDisguised;
  const uint32_t npc = call::player_create_disguise_npc(rdram, status.disguise_kind());
  // With the bit cleared, the sync drives this NPC's yaw from the player's facing heading instead
  // of its drawn yaw from the sprite rotation.
  if (npc != 0)
    NpcRecord(rdram, npc).flags() &= ~kNpcFollowsRotation;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6428, player_update_disguise)

void player_sync_disguise_npc(guest::Rdram rdram) {
  if (data::disguise_npc_index(rdram) < 0)
    return;
  const PlayerRecord player = player_record(rdram);
  const NpcRecord npc = call::npc_by_list_index(rdram, data::disguise_npc_index(rdram));
  // The two cases write different fields, so the flag decides which of the NPC's angles follows
  // the player.
  if ((npc.flags() & kNpcFollowsRotation) != 0)
    npc.drawn_yaw() = player.sprite_rotation();
  else
    npc.yaw() = player.facing_heading();
  place_on_player(npc, player);
}
GUEST_FUNCTION(guest::kSection1, 0x800E6500, player_sync_disguise_npc)

void player_set_disguise_anim(guest::Rdram rdram, uint32_t anim) {
  // Without an NPC the request is dropped silently.
  if (data::disguise_npc_index(rdram) >= 0)
    call::npc_by_list_index(rdram, data::disguise_npc_index(rdram)).animation() = anim;
}
GUEST_FUNCTION(guest::kSection1, 0x800E636C, player_set_disguise_anim)

void player_end_proxy_npc(guest::Rdram rdram, int32_t via_action) {
  // On this path nothing is torn down here; the parasol action is started and the flags, the NPC
  // and the size stay as they are.
  if (via_action != 0) {
    call::player_change_action(rdram, kActionParasol);
    return;
  }
  const PlayerRecord player = player_record(rdram);
  player.flags2() &= ~PlayerRecord::kDisguised;
  // Clearing the status bit keeps a later countdown from rebuilding the disguise, since the kind
  // in the game status is left in place.
  game_status(rdram).character_flags() &= static_cast<uint8_t>(~kDisguiseOn);
  player.disguise() = 0;
  call::delete_npc_by_index(rdram, data::disguise_npc_index(rdram));
  call::player_change_action(rdram, kActionStanding);
  player.collision_height() = kAltHeight;
  player.collision_width() = kAltWidth;
}
GUEST_FUNCTION(guest::kSection1, 0x800E63A4, player_end_proxy_npc)

int32_t player_test_side_clearance(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const float camera_yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  // The yaw lies 90 degrees to one side of the camera's, or to the other when the sprite faces
  // back. A camera yaw of 180 gives 90 facing front, and -90, wrapped to 270, facing back.
  const float yaw = call::wrap_angle_360(rdram, camera_yaw - (faces_back(player) ? 270.0f : 90.0f));
  guest::Frame frame(rdram);
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4), pz = frame.bytes(4);
  call::sincos_radians(rdram, degrees_to_radians(yaw), sine, cosine);
  const float s = guest::load<float>(rdram, sine), c = guest::load<float>(rdram, cosine);
  int32_t r = -1;
  // Two passes, at 2 and at 20 units; the next value, 38, ends the loop. The near probe comes
  // first, so an obstacle close by ends the test early.
  for (float d = 2.0f; d <= 20.0f; d += 18.0f) {
    // The point is passed by address, so it is computed from the player's position again on each
    // pass. At yaw 90 the probes lie at x + 2 and x + 20 with z unchanged.
    guest::store<float>(rdram, px, player.pos_x() + d * s);
    guest::store<float>(rdram, py, player.pos_y() + 4.0f);
    guest::store<float>(rdram, pz, player.pos_z() - d * c);
    r = call::player_test_lateral(rdram, 3, player, px, py, pz, 4.0f, yaw);
    if (r >= 0)
      break;
  }
  // -1 means that both probes were clear; otherwise this is the result of the first one that met
  // something.
  return r;
}
GUEST_FUNCTION(guest::kSection1, 0x800E66C4, player_test_side_clearance)

}  // namespace game
