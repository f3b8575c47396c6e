// Room room_s306's player set-ups, screen fades, owner NPC trail and palette swap, and
// NPC 55's flight.

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "effects_maps/trail_following.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "room_unique_1/room_s306.h"
#include "script_interpreter/native.h"

namespace game {

namespace room_s306_room {

// Gives the room's scripts natives that overwrite the player's stats with a preset, fade a front
// overlay, start a trail on the owner's NPC and fly NPC 55. The fades and the flight are spread
// over many calls: they reset their scratch words on the initial call and return kScriptBlocked
// until finished. Both fades set the same game flag, which the fade-in leaves set and the fade-out
// clears at its end.
constexpr int32_t kPartnerEntries = 12;
// The step does not divide 255 evenly, so both fades clamp their last step. Either one takes 27
// calls, counting the call that reports it done.
constexpr int32_t kFadeStep = 10, kOpaque = 255;
constexpr int32_t kFlightNpc = 55;
constexpr float kFlightRise = 120.0f, kFlightReach = 500.0f;
constexpr int16_t kAimFrames = 20, kFlightFrames = 100;
constexpr int32_t kRankLimit = 2;

// A starting state: HP and max HP, boots, hammer and spend counter, the partners present
// afterwards (one bit per id; every other entry cleared) and whether the partner goes.
struct PlayerStart {
  int8_t hp, boots, hammer, spend;
  uint32_t partners;
  bool dismiss;
};
constexpr PlayerStart kStartHp5{5, 0, -1, 0, 0x000, true};
constexpr PlayerStart kStartHp8{8, 0, 0, 0, 0x001, false};
constexpr PlayerStart kStartHp11{11, 0, 0, 0, 0x00B, false};

// Replaces the stats instead of adding to them: partner entries 0 to 11 are written as 0 or 1, so
// 0x00B leaves just entries 0, 1 and 3 set.
void set_player_start(guest::Rdram rdram, const PlayerStart& start) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.hp() = start.hp;
  stats.max_hp() = start.hp;
  stats.boots_level() = start.boots;
  stats.hammer_level() = start.hammer;
  stats.spend_counter() = start.spend;
  for (int32_t id = 0; id < kPartnerEntries; ++id)
    stats.partner_in_party(id) = (start.partners >> id & 1) != 0 ? 1 : 0;
  if (start.dismiss)
    call::partner_request_change(rdram, 0);
}

// The script's owner word is used as the guest address of an enemy record, whose NPC id finds the
// NPC, so the calling script must be owned by an enemy.
NpcRecord owner_npc(guest::Rdram rdram, ScriptInstance script) {
  const EnemyRecord owner(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  return call::find_npc_by_id(rdram, owner.npc_id());
}

void front_overlay(guest::Rdram rdram, ScriptInstance script) {
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(static_cast<int32_t>(script.scratch(1))));
}

}  // namespace room_s306_room

int32_t room_s306_DoNothingA(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240000, room_s306_DoNothingA)
int32_t room_s306_DoNothingB(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240030, room_s306_DoNothingB)
int32_t room_s306_DoNothingC(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240038, room_s306_DoNothingC)
int32_t room_s306_ReturnZero(guest::Rdram, ScriptInstance, bool) { return kScriptBlocked; }
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240040, room_s306_ReturnZero)

int32_t room_s306_FadeInFrontOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace room_s306_room;
  if (isInitialCall) {
    script.scratch(0) = 0;
    script.scratch(1) = 0;
    data::game_flags(rdram) |= kFlagMessagesAfterFront;
  }
  // Drawn before the test, so the overlay is also set at the full 255 on the call that finishes.
  front_overlay(rdram, script);
  const auto amount = static_cast<int32_t>(script.scratch(1));
  if (amount == kOpaque)
    return kScriptDoneGoOn;
  // The clamp is what lets the equality test above succeed: 240, 250, then 260 cut to 255. Without
  // it the amount would step past 255.
  const int32_t next = amount + kFadeStep;
  script.scratch(1) = static_cast<uint32_t>(next > kOpaque ? kOpaque : next);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240048, room_s306_FadeInFrontOverlay)

int32_t room_s306_FadeOutFrontOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace room_s306_room;
  if (isInitialCall) {
    script.scratch(0) = 0;
    script.scratch(1) = kOpaque;
    data::game_flags(rdram) |= kFlagMessagesAfterFront;
  }
  front_overlay(rdram, script);
  const auto amount = static_cast<int32_t>(script.scratch(1));
  if (amount != 0) {
    const int32_t next = amount - kFadeStep;
    script.scratch(1) = static_cast<uint32_t>(next < 0 ? 0 : next);
    return kScriptBlocked;
  }
  // Cleared only after the overlay has been set to 0, so the flag covers the whole fade.
  data::game_flags(rdram) &= ~kFlagMessagesAfterFront;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240114, room_s306_FadeOutFrontOverlay)

int32_t room_s306_RaisePartnerRank(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace room_s306_room;
  const PlayerStatsRecord stats = player_stats(rdram);
  // Local word 0 is both input and output, so k must be read before the word is cleared for the
  // result. A k of 0 raises entry 1.
  const int32_t k = script.localWords(0);
  // The byte is widened without its sign and the sum cut back to eight bits: 1 becomes 2, and -1
  // (255) becomes 256, stored as 0.
  stats.partner_level(k + 1) = static_cast<int8_t>(static_cast<uint8_t>(stats.partner_level(k + 1).get()) + 1);
  script.localWords(0) = 0;
  if (stats.partner_level(1) > kRankLimit) {
    stats.partner_level(1) = kRankLimit;
    script.localWords(0) = 1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x802400C8, room_s306_RaisePartnerRank)

int32_t room_s306_StartOwnerTrail(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace room_s306_room;
  const NpcRecord npc = owner_npc(rdram, script);
  int32_t mode, a, b, c, d;
  // The first draw chooses between two sets of ranges. The draws go into variables one at a time
  // because C++ leaves the order of evaluating call arguments open, and another order would hand
  // out the random sequence differently.
  if (call::random_number(rdram, 1000) < 500) {
    a = call::random_number(rdram, 4) + 1;
    b = call::random_number(rdram, 3) + 5;
    c = call::random_number(rdram, 50) + 50;
    d = call::random_number(rdram, 100) + 100;
    mode = -1;
  } else {
    mode = call::random_number(rdram, 3) + 10;
    a = call::random_number(rdram, 4) + 1;
    b = call::random_number(rdram, 3) + 5;
    c = call::random_number(rdram, 50) + 50;
    d = call::random_number(rdram, 100) + 10;
  }
  call::trail_follower_init(rdram, npc, mode, TrailAnimations(rdram, data::room_s306_trail_record),
                            static_cast<float>(a), static_cast<float>(b), c, d);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x802401B0, room_s306_StartOwnerTrail)

int32_t room_s306_SetPlayerStateHp5(guest::Rdram rdram, ScriptInstance, bool) {
  room_s306_room::set_player_start(rdram, room_s306_room::kStartHp5);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240344, room_s306_SetPlayerStateHp5)

int32_t room_s306_SetOwnerPaletteSwap(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = room_s306_room::owner_npc(rdram, script);
  call::npc_set_palswap_mode(rdram, npc, 3);
  call::npc_set_palswap_timing(rdram, npc, 0, 1, 30, 10);
  call::npc_set_palswap_timing_2(rdram, npc, 60, 20, 0, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x802403A0, room_s306_SetOwnerPaletteSwap)

int32_t room_s306_SetPlayerStateHp8(guest::Rdram rdram, ScriptInstance, bool) {
  room_s306_room::set_player_start(rdram, room_s306_room::kStartHp8);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x80240410, room_s306_SetPlayerStateHp8)

int32_t room_s306_SetPlayerStateHp11(guest::Rdram rdram, ScriptInstance, bool) {
  room_s306_room::set_player_start(rdram, room_s306_room::kStartHp11);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x8024045C, room_s306_SetPlayerStateHp11)

int32_t room_s306_LaunchNpc55(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace room_s306_room;
  // A two-state machine on scratch word 0: the first call works out a velocity and moves nothing,
  // then 100 calls move the NPC, the last of them returning kScriptDone.
  const NpcRecord npc = call::find_npc_by_id(rdram, kFlightNpc);
  if (isInitialCall)
    script.scratch(0) = 0;
  // Both are views of the NPC's record, so set() writes guest memory. The target field holds the
  // velocity from one call to the next.
  const Vec3f pos = npc.pos(), velocity = npc.target();
  switch (script.scratch(0)) {
    case 0: {
      const float x = pos.x(), y = pos.y(), z = pos.z();
      const float tx = x + kFlightReach, ty = y + kFlightRise, tz = z - kFlightReach;
      // The timer briefly holds 20 to serve as the divisor below. It must not get its flight count
      // of 100 until frames has been read.
      npc.state_timer() = kAimFrames;
      const auto frames = static_cast<float>(npc.state_timer().get());
      // A tenth of the speed that would cover the distance in 20 calls: 500 / 20 / 10 = 2.5 on x,
      // 0.6 on y and -2.5 on z, up to float rounding.
      velocity.set((tx - x) / 20.0f / 10.0f, (ty - y) / frames / 10.0f, (tz - z) / frames / 10.0f);
      npc.state_timer() = kFlightFrames;
      call::npc_enable_motion_trail(rdram, npc);
      script.scratch(0) = 1;
      return kScriptBlocked;
    }
    case 1: {
      // The move comes before the scaling, so the first step uses the full launch velocity.
      pos.set(pos.x() + velocity.x(), pos.y() + velocity.y(), pos.z() + velocity.z());
      const double k = data::room_s306_flight_factor(rdram);
      velocity.set(static_cast<float>(velocity.x() * k), static_cast<float>(velocity.y() * k),
                   static_cast<float>(velocity.z() * k));
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
      return npc.state_timer() == 0 ? kScriptDone : kScriptBlocked;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kRoomS306Section, 0x802404B0, room_s306_LaunchNpc55)

}  // namespace game
