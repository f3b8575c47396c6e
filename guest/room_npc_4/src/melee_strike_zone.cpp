// The melee strike zone, one body for every room's copy.

#include "room_npc_4/melee_strike_zone.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_4/melee_attack.h"
#include "script_interpreter/native.h"

namespace game {

namespace melee_strike_zone {

// The zone's NPC is a carrier for position and contact only: it is not drawn and does not push.
constexpr uint32_t kZoneNpcFlags = kNpcNotDrawn | kNpcNoPush;
constexpr uint32_t kZoneClosed = 0x1F100000;      // leaves the zone out of the encounter's tests
constexpr uint32_t kZoneEnemyFlags = 0x1F300000;  // set at the start: closed, and 0x00200000
constexpr float kParkedHeight = -1000.0f;
constexpr int32_t kParked = 0;
constexpr int32_t kPlaced = 1;

// Out of use, the zone sits at the origin, 1000 units down.
void park(NpcRecord zone) { zone.pos().set(0.0f, kParkedHeight, 0.0f); }

// Truncation goes toward zero, so 12.7 gives 12 and -12.7 gives -12; the contact centre is
// therefore kept in whole units.
int16_t low_half_of_truncated(float value) { return static_cast<int16_t>(guest::trunc_w(value)); }

// State 0: waiting for the strike; at it, the sound, the zone beside the melee NPC, turned
// to the player, its contact origin, open, state 1.
void place_at_strike(guest::Rdram rdram, EnemyRecord zone_enemy, NpcRecord zone, ScriptInstance script,
                     EnemyRecord melee_enemy, NpcRecord melee) {
  // Set on every waiting frame, before the phase is looked at, so the fixed centre is already on
  // when the strike comes.
  zone_enemy.fixed_centre_on() = 1;
  if (melee_enemy.vars(kMeleePhaseWord) != kMeleeStriking)
    return;
  const int32_t sound = zone_enemy.vars(kStrikeZoneSoundWord);
  if (sound != 0)
    call::enemy_ai_play_sound(rdram, melee, sound, 0);
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  point.x() = melee.pos().x();
  point.z() = melee.pos().z();
  // The call moves x and z in place through their guest addresses. The height is not part of the
  // point and is set separately below from the melee NPC's y.
  call::move_point_by_heading(rdram, point.x().address(), point.z().address(),
                              static_cast<float>(zone_enemy.vars(kStrikeZoneDistanceWord).get()),
                              270.0f - melee.drawn_yaw());
  zone.pos().x() = point.x();
  zone_enemy.fixed_centre(0) = low_half_of_truncated(zone.pos().x());
  zone.pos().y() = melee.pos().y() + static_cast<float>(zone_enemy.vars(kStrikeZoneHeightWord).get());
  zone_enemy.fixed_centre(1) = low_half_of_truncated(zone.pos().y());
  zone.pos().z() = point.z();
  zone_enemy.fixed_centre(2) = low_half_of_truncated(zone.pos().z());
  const PlayerRecord player = player_record_ptr(rdram);
  // The heading is taken from the zone's new position, so it has to follow the writes to x and z.
  zone.yaw() = call::angle_to_point(rdram, zone.pos().x(), zone.pos().z(), player.pos_x(), player.pos_z());
  // Clears just the closing bits; 0x00200000, set at the start, stays on.
  zone_enemy.flags() &= ~kZoneClosed;
  zone.state_timer() = 0;
  ai_state(script) = kPlaced;
}

// State 1: the frames since the placement, the contact origin cleared once they reach the
// zone's count; parked again at the recovery.
void hold_until_recovery(EnemyRecord zone_enemy, NpcRecord zone, ScriptInstance script, EnemyRecord melee_enemy) {
  // The timer counts up from the 0 stored at placement. With a contact count of 3, the third call
  // here turns the centre off; a count of 0 or less turns it off on the first.
  zone.state_timer() = static_cast<int16_t>(zone.state_timer() + 1);
  if (zone.state_timer() >= zone_enemy.vars(kStrikeZoneContactFramesWord))
    zone_enemy.fixed_centre_on() = 0;
  // The zone stays placed until the melee NPC reaches its recovery, even when the contact frames
  // have long run out.
  if (melee_enemy.vars(kMeleePhaseWord) != kMeleeRecovering)
    return;
  zone_enemy.flags() |= kZoneClosed;
  park(zone);
  // Turned on again after the contact count cleared it, which leaves the zone as it was before the
  // strike.
  zone_enemy.fixed_centre_on() = 1;
  ai_state(script) = kParked;
}

}  // namespace melee_strike_zone

// Pairs with the melee NPC whose id is one lower and follows its phase word; nothing is written
// back to that enemy. Each path returns kScriptBlocked, so the script stays on this function and
// it is called again.
int32_t MeleeStrikeZoneAI_Main(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                               bool isInitialCall) {
  using namespace melee_strike_zone;
  const EnemyRecord zone_enemy = ai_enemy(script);
  const NpcRecord zone = call::find_npc_by_id(rdram, zone_enemy.npc_id());
  if (isInitialCall || (zone_enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kParked;
    zone.state_timer() = 0;
    zone.flags() |= kZoneNpcFlags;
    zone_enemy.flags() |= kZoneEnemyFlags;
    park(zone);
    // The request is cleared once served; left set, it would park the zone again on every call.
    zone_enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }
  // The state is read once, before the dispatch, so the frame that places the zone does not also
  // count as a frame of holding it.
  const int32_t state = ai_state(script);
  if (state != kParked && state != kPlaced)
    return kScriptBlocked;
  const EnemyRecord melee_enemy = call::find_enemy_by_npc_id(rdram, zone_enemy.npc_id() - 1);
  const NpcRecord melee = call::find_npc_by_id(rdram, melee_enemy.npc_id());
  if (state == kParked)
    place_at_strike(rdram, zone_enemy, zone, script, melee_enemy, melee);
  else
    hold_until_recovery(zone_enemy, zone, script, melee_enemy);
  return kScriptBlocked;
}

}  // namespace game
