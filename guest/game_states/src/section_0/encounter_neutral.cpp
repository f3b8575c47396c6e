// The neutral phase: enemies roam; each frame every enemy is kept active or dormant, a
// passive character turns toward the player about to talk to it, and the enemies are
// tested one after another for a contact (partner, hammer, stomp, touch). The first
// contact starts the contact scripts of its encounter and hands over to the pre-battle
// phase; a talk request hands over to the talk phase.

#include <cmath>
#include <optional>

#include "boot_core/camera.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "encounter_loops.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "player_data/abilities.h"
#include "player_movement/collision_probes.h"
#include "recomp/main_section.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

// Added to the body's radius in the contact tests: a body of radius 15 is reached within 29 units
// on the ground plane.
constexpr float kContactMargin = 14.0f;
// How far the body's base may lie above the player's base for a touch or a stomp.
constexpr float kVerticalReach = 37.0f;
// A stomp needs the body's top to be less than this above the player's base; a higher top means
// that the player came in from the side.
constexpr float kStompHeight = 18.5f;
// The hammer is tested as a point this far in front of the player, not from the player's own
// position.
constexpr float kHammerReach = 24.0f;
// The hammer's counterpart of kVerticalReach, and tighter: the body's base may lie at most 18
// above the player's.
constexpr float kHammerTolerance = 18.0f;
constexpr uint32_t kWallMask = 0x10000;
constexpr int32_t kStrikeSound = 225;

// These bits belong to different words. The two ability-touch bits are in flags2, the tilted pose
// is in the sprite animation and the others are in flags; the tilted pose and the hammer strike
// have the same value for that reason only.
constexpr uint32_t kPlayerInputLocked = 0x2000;
constexpr uint32_t kPlayerNoContact = 0x80000;
constexpr uint32_t kPlayerHammerStrike = 0x1000000;
constexpr uint32_t kPlayerContactBattle = 0x40000;
constexpr uint32_t kPlayerAbilityTouchOn = 0x10000;
constexpr uint32_t kPlayerAbilityTouched = 0x20000;
constexpr uint32_t kPlayerTiltedPose = 0x1000000;

float wrap(guest::Rdram rdram, float angle) { return call::wrap_angle_360(rdram, angle); }
float camera_yaw(guest::Rdram rdram) { return cameras(rdram, data::current_camera_id(rdram)).yaw(); }

// Holding a script sets the scheduler's skip bit on its whole tree; releasing clears it.
void hold_script(guest::Rdram rdram, int32_t id, bool hold) {
  // A slot's stored id can outlive its script. The lookup then gives a null record and the hold
  // does nothing, which lets callers pass ids without checking the running word.
  const ScriptInstance script = call::find_script_by_id(rdram, id);
  if (!script)
    return;
  if (hold)
    call::set_script_tree_bits(rdram, script, ScriptInstance::kHeld);
  else
    call::clear_script_tree_bits(rdram, script, ScriptInstance::kHeld);
}
void hold_main_and_second(guest::Rdram rdram, EnemyRecord enemy, bool hold) {
  hold_script(rdram, enemy.id(EnemySlot::Second), hold);
  hold_script(rdram, enemy.id(EnemySlot::Main), hold);
}
// The two flags change together: one disables the NPC, the other makes the neutral update skip the
// enemy's facing and contact tests.
void set_inactive(EnemyRecord enemy, NpcRecord npc, bool inactive) {
  if (inactive) {
    npc.flags() |= kNpcDisabled;
    enemy.flags() |= kEnemyInactive;
  } else {
    npc.flags() &= ~kNpcDisabled;
    enemy.flags() &= ~kEnemyInactive;
  }
}

bool on_screen(guest::Rdram rdram, NpcRecord npc) {
  guest::Frame frame(rdram);
  const guest::addr_t sx = frame.bytes(4), sy = frame.bytes(4), depth = frame.bytes(4);
  call::project_to_screen(rdram, data::current_camera_id(rdram), npc.pos().x(), npc.pos().y(), npc.pos().z(), sx, sy,
                          depth);
  const int32_t x = guest::load<int32_t>(rdram, sx), y = guest::load<int32_t>(rdram, sy);
  // Allows half a 320 by 240 screen beyond each edge, so an enemy wakes before it comes into view:
  // x 470 still counts and x 490 does not. A negative depth fails.
  return x >= -160 && x <= 480 && y >= -120 && y <= 360 && guest::load<int32_t>(rdram, depth) >= 0;
}

// Step 1 of the pass: the enemy's activity and its scripts' hold.
void update_activity(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  const bool frozen = (data::game_flags(rdram) & kFlagContactFreeze) != 0;
  // An enemy with a countdown blinks by the parity of the count: after the decrement 3 is
  // inactive, 2 active, 1 inactive and 0 active, so it always ends active. A freeze stops the
  // count and keeps the enemy active. Culling is not considered until the countdown is over.
  if (enemy.suspend_countdown() != 0) {
    if (!frozen) {
      enemy.suspend_countdown() -= 1;
      set_inactive(enemy, npc, (enemy.suspend_countdown() & 1) != 0);
    } else {
      set_inactive(enemy, npc, false);
    }
    // Held first and then released for enemies whose scripts run while suspended, so the bit also
    // comes off if an earlier frame had set it.
    hold_main_and_second(rdram, enemy, true);
    if ((enemy.flags() & kEnemyScriptsRunSuspended) != 0)
      hold_main_and_second(rdram, enemy, false);
    return;
  }
  const bool visible = (enemy.flags() & kEnemyNeverCulled) != 0 || on_screen(rdram, npc);
  // A passive character off the screen stays active and its scripts go on; only the others are put
  // to sleep by culling.
  if (!visible && (enemy.flags() & kEnemyPassive) == 0) {
    set_inactive(enemy, npc, true);
    hold_main_and_second(rdram, enemy, true);
  } else {
    set_inactive(enemy, npc, false);
    hold_main_and_second(rdram, enemy, false);
  }
}

// Step 3: a passive character faces the player who is about to talk to it.
void passive_facing(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  if ((enemy.flags() & kEnemyKeepsYaw) == 0) {
    if (player.encounter_npc() == npc.address()) {
      // Saved as whole degrees, so a yaw of 123.7 comes back as 123.
      enemy.saved_yaw() = static_cast<int16_t>(guest::trunc_w(npc.yaw().get()));
      npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
      hold_script(rdram, enemy.id(EnemySlot::Main), true);
      return;
    }
    // The marker is written back after the restore, so the yaw is put back once and the
    // character's script may then turn it freely.
    if (enemy.saved_yaw() != kNoSavedYaw) {
      npc.yaw() = static_cast<float>(enemy.saved_yaw());
      enemy.saved_yaw() = kNoSavedYaw;
    }
  }
  // Reached whenever the player is not about to talk to this character, and also for one that
  // keeps its yaw, so the main script is held only while the character is turned toward the
  // player.
  hold_script(rdram, enemy.id(EnemySlot::Main), false);
}

bool contact_gate_open(guest::Rdram rdram, EnemyRecord enemy) {
  // Each condition closes contacts by itself. Passive characters are shut out here, so the contact
  // tests never apply to them. The saved byte closes contacts at 1, while at 2 it lets them
  // through to be settled by the battle entry phase.
  return encounter_status(rdram).grace_countdown() == 0 && game_status(rdram).saved_flag_74() != 1 &&
         (player_record(rdram).flags() & kPlayerNoContact) == 0 &&
         (data::game_flags(rdram) & (kFlagContactFreeze | kFlagsTimeFreeze)) == 0 &&
         partner_action(rdram).partner_ability_id() != 9 && (enemy.flags() & kEnemyPassive) == 0 &&
         call::item_pickup_busy(rdram) == 0;
}

// The body tested: its centre, radius, height and top.
struct Body {
  float x, y, z;
  float r, h, top;
};

// Distance on the ground plane; heights are compared separately by each contact test.
float planar(float ax, float az, float bx, float bz) {
  const float dx = bx - ax, dz = bz - az;
  return std::sqrt(dx * dx + dz * dz);
}

// The path from the body to the player is clear when a probe either way finds no wall.
bool path_clear(guest::Rdram rdram, const Body& b, float length) {
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4);
  // Returns true when a wall is in the way. The three guest words are refilled on each call, so
  // the second probe does not start from whatever the first one left there.
  const auto probe = [&](float sx, float sy, float sz, float angle) {
    guest::store<float>(rdram, x, sx);
    guest::store<float>(rdram, y, sy);
    guest::store<float>(rdram, z, sz);
    return call::npc_test_move_wall_twice(rdram, kWallMask, x, y, z, length, angle, b.h, 2.0f * b.r) != 0;
  };
  // One clear direction is enough. The second probe runs only when the first hits a wall, and the
  // contact is refused only when both do.
  if (!probe(b.x, b.y, b.z, call::angle_to_point(rdram, b.x, b.z, player.pos_x(), player.pos_z())))
    return true;
  return !probe(player.pos_x(), player.pos_y(), player.pos_z(),
                call::angle_to_point(rdram, player.pos_x(), player.pos_z(), b.x, b.z));
}

void spawn_stars_between(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const float h = static_cast<float>(npc.collision_height());
  const float x = player.pos_x() + (npc.pos().x() - player.pos_x()) * 0.5f;
  const float y =
      player.pos_y() + ((npc.pos().y() + h) - (player.pos_y() + static_cast<float>(player.collision_height()))) * 0.5f;
  const float z = player.pos_z() + (npc.pos().z() - player.pos_z()) * 0.5f;
  effects::spawn_damage_stars(rdram, 3, x, y, z, 0.0f, -1.0f, 0.0f, 3);
}
void spawn_stars_on_top(guest::Rdram rdram, NpcRecord npc) {
  effects::spawn_damage_stars(rdram, 3, npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height()),
                              npc.pos().z(), 0.0f, -1.0f, 0.0f, 3);
}
void play_strike_sound(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  call::sound_play_positional(rdram, kStrikeSound, 0, player.pos_x(), player.pos_y(), player.pos_z());
}

// Compares levels only. Callers add the fights-alone and no_skip conditions where they need them.
bool weaker_than_player(guest::Rdram rdram, EnemyRecord enemy) {
  return player_stats(rdram).level() >= EnemySettingsRecord(rdram, enemy.settings()).level();
}

// What the tests of one enemy found.
enum class Found { Nothing, Registered, Touch, EndPass };

// The kind is stored in the enemy only; the status word's own contact_kind is written by the tests
// and by touch().
void set_current(guest::Rdram rdram, EncounterRecord encounter, EnemyRecord enemy, uint8_t kind) {
  const EncounterStatusRecord status = encounter_status(rdram);
  enemy.contact_kind() = kind;
  status.current_encounter() = encounter.address();
  status.current_enemy() = enemy.address();
}

// Steps 4.5 to 4.8: the contact tests of one enemy.
// The enemy's body for the contact tests, its centre moved by the enemy's hit-centre
// offset across the camera's view.
Body contact_body(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  Body b{npc.pos().x(),
         npc.pos().y(),
         npc.pos().z(),
         static_cast<float>(npc.collision_diameter() / 2),
         static_cast<float>(npc.collision_height()),
         0.0f};
  b.top = b.y + b.h;
  // Moves the centre sideways as seen by the camera. With a camera yaw of 0 an enemy facing below
  // 180 is shifted along heading 270, the others along 90. Only x and z change, so the top
  // computed above stays right.
  if (enemy.hit_centre_offset() != 0) {
    const float heading =
        npc.facing_target() < 180 ? wrap(rdram, camera_yaw(rdram) - 90.0f) : wrap(rdram, camera_yaw(rdram) + 90.0f);
    guest::Frame frame(rdram);
    const guest::addr_t x = frame.bytes(4), z = frame.bytes(4);
    guest::store<float>(rdram, x, b.x);
    guest::store<float>(rdram, z, b.z);
    call::move_point_by_heading(rdram, x, z, static_cast<float>(enemy.hit_centre_offset()), heading);
    b.x = guest::load<float>(rdram, x);
    b.z = guest::load<float>(rdram, z);
  }
  return b;
}

// A hammer swing (action 18) reaching the body in front of the player; nothing found
// leaves the touch test to decide. A fixed centre replaces the body's for the aim and
// for that test.
std::optional<Found> hammer_contact(guest::Rdram rdram, EnemyRecord enemy, Body& b, float facing) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  const float py = player.pos_y();
  // The player's side of the screen becomes a world heading, the same way as the caller's facing.
  // The tilted pose then turns it by 30 degrees: with a camera yaw of 0, 270 becomes 300 and 90
  // becomes 60.
  float heading = wrap(rdram, player.sprite_rotation()) < 180.0f ? wrap(rdram, camera_yaw(rdram) - 90.0f)
                                                                 : wrap(rdram, camera_yaw(rdram) + 90.0f);
  if ((player.sprite_anim() & kPlayerTiltedPose) != 0)
    heading = wrap(rdram, wrap(rdram, player.sprite_rotation()) < 180.0f ? heading + 30.0f : heading - 30.0f);
  guest::Frame frame(rdram);
  const guest::addr_t hx = frame.bytes(4), hz = frame.bytes(4);
  guest::store<float>(rdram, hx, player.pos_x());
  guest::store<float>(rdram, hz, player.pos_z());
  call::move_point_by_heading(rdram, hx, hz, kHammerReach, heading);
  const float d_hammer = planar(b.x, b.z, guest::load<float>(rdram, hx), guest::load<float>(rdram, hz));
  // path_clear comes last, so its wall probes run only for a body already in reach. The negated
  // comparison also turns a distance that is not a number into a miss.
  if ((enemy.flags() & kEnemyNoHammer) != 0 || (player.flags() & kPlayerHammerStrike) == 0 ||
      !(d_hammer < b.r + kContactMargin) || py > b.top || b.y > py + kHammerTolerance ||
      !path_clear(rdram, b, d_hammer))
    return std::nullopt;
  if (enemy.fixed_centre_on() != 0) {
    b.x = static_cast<float>(enemy.fixed_centre(0));
    b.y = static_cast<float>(enemy.fixed_centre(1));
    b.z = static_cast<float>(enemy.fixed_centre(2));
  }
  const float aim = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), b.x, b.z);
  // The body must lie in the half circle in front of the player. This uses the untilted facing
  // from the caller, not the heading that placed the hammer point.
  if (!(std::fabs(call::signed_angle_difference(rdram, aim, facing)) < 90.0f))
    return std::nullopt;
  play_strike_sound(rdram);
  status.contact_kind() = kContactHammer;
  status.strike_kind() = player_stats(rdram).hammer_level();
  return Found::Registered;
}

// A jump or a fall onto the body from above: a stomp, or a touch without boots.
std::optional<Found> stomp_contact(guest::Rdram rdram, EncounterRecord encounter, EnemyRecord enemy, const Body& b,
                                   int8_t action) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  const float py = player.pos_y();
  const float d = planar(b.x, b.z, player.pos_x(), player.pos_z());
  // The return value decides whether a touch is still possible: an empty result lets test_contact
  // go on to the touch test, while Found::Nothing ends the tests for this enemy.
  if ((enemy.flags() & kEnemyNoStomp) != 0)
    return std::nullopt;
  if (!(d < b.r + kContactMargin) || py > b.top || b.y > py + kVerticalReach)
    return Found::Nothing;
  // Actions 3 and 4 are let in by stomping_action but stop here, so they can only end as a touch.
  const bool can_stomp = action >= 8;
  // The top and the middle of the body are both checked. For a body with base 0 and height 40, a
  // player at y 30 stomps it since 40 < 48.5; at y 20 the limit is 38.5 and the touch test decides
  // instead.
  if (!path_clear(rdram, b, d) || !(b.top < py + kStompHeight) || !can_stomp || b.y + b.h * 0.5f > py + kVerticalReach)
    return std::nullopt;
  // Without boots this is recorded as a plain touch with no first strike, and EndPass keeps
  // touch() from running, so its abilities, stars and enemy first strike do not apply.
  if (player_stats(rdram).boots_level() < 0) {
    status.contact_kind() = kContactTouch;
    set_current(rdram, encounter, enemy, kContactTouch);
    status.first_strike() = 0;
    status.strike_kind() = 0;
    return Found::EndPass;
  }
  status.contact_kind() = kContactStomp;
  // Actions 8 to 11 give strike kind 0, 13 and 14 give 1, 15 and 16 give 2.
  status.strike_kind() = static_cast<int8_t>(action == 13 || action == 14 ? 1 : action >= 15 ? 2 : 0);
  play_strike_sound(rdram);
  return Found::Registered;
}

bool stomping_action(int8_t action) {
  return action == 3 || action == 4 || (action >= 8 && action <= 11) || (action >= 13 && action <= 16);
}

Found test_contact(guest::Rdram rdram, EncounterRecord encounter, EnemyRecord enemy, NpcRecord npc, float facing) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  // The partner is asked first, so its hit on an enemy wins over a hammer, stomp or touch by the
  // player in the same frame.
  if ((enemy.flags() & kEnemyNoPartnerContact) == 0 && call::partner_test_enemy_collision(rdram, npc.address()) != 0) {
    status.contact_kind() = kContactPartner;
    return Found::Registered;
  }
  Body b = contact_body(rdram, enemy, npc);
  const int8_t action = player.action_state();
  std::optional<Found> found;
  if (action == 18)
    found = hammer_contact(rdram, enemy, b, facing);
  else if (stomping_action(action))
    found = stomp_contact(rdram, encounter, enemy, b, action);
  // An engaged result ends the tests even when it holds Found::Nothing; only an empty one reaches
  // the touch test.
  if (found)
    return *found;
  const float py = player.pos_y();
  const float d = planar(b.x, b.z, player.pos_x(), player.pos_z());
  // The factor scales the whole reach: with radius 15 a factor of 0.5 would bring 29 down to 14.5.
  // The comparison is made in double because the factor is one.
  if ((enemy.flags() & kEnemyNoTouch) == 0 &&
      static_cast<double>(d) < static_cast<double>(b.r + kContactMargin) * data::touch_distance_factor(rdram) &&
      !(py > b.top) && !(b.y > py + kVerticalReach) && path_clear(rdram, b, d))
    return Found::Touch;
  return Found::Nothing;
}

void touch(guest::Rdram rdram, EncounterRecord encounter, EnemyRecord enemy, NpcRecord npc) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  bool skip = false;
  // kAbilityBeatWeak needs a weaker enemy and no_skip at 0; kAbilityBeatAll then overrides both
  // conditions.
  if (call::is_ability_active(rdram, kAbilityBeatWeak) != 0 && weaker_than_player(rdram, enemy))
    skip = status.no_skip() == 0;
  if (call::is_ability_active(rdram, kAbilityBeatAll) != 0)
    skip = true;
  // The ability alone is not enough: the player's ability-touch bit must be on and the enemy must
  // not be exempt. Otherwise the contact goes on below as an ordinary touch.
  if ((player.flags2() & kPlayerAbilityTouchOn) != 0 && (enemy.flags() & kEnemyNoAbilityTouch) == 0 && skip) {
    play_strike_sound(rdram);
    spawn_stars_between(rdram, npc);
    status.contact_kind() = kContactAbilityTouch;
    player.flags2() |= kPlayerAbilityTouched;
    set_current(rdram, encounter, enemy, kContactAbilityTouch);
    status.first_strike() = 0;
    return;
  }
  status.contact_kind() = kContactTouch;
  // Removes the mark of an earlier ability touch, so that it does not stay on for this plain one.
  player.flags2() &= ~kPlayerAbilityTouched;
  set_current(rdram, encounter, enemy, kContactTouch);
  spawn_stars_between(rdram, npc);
  // An enemy whose fixed centre is on strikes first (side 2) unless kAbilityNoFirstStrike is
  // active. kAbilityWeakNoStrike takes the strike back from a weaker enemy under the same
  // conditions that enemy_is_weaker uses.
  uint8_t side = enemy.fixed_centre_on() != 0 && call::is_ability_active(rdram, kAbilityNoFirstStrike) == 0 ? 2 : 0;
  if (call::is_ability_active(rdram, kAbilityWeakNoStrike) != 0 && weaker_than_player(rdram, enemy) &&
      (enemy.flags() & kEnemyFightsAlone) == 0 && status.no_skip() == 0)
    side = 0;
  status.first_strike() = side;
}

// Step 7 for the contact kinds that lead to the pre-battle phase.
void hand_over_contact(guest::Rdram rdram, uint8_t kind) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  // Stops the touched enemy's own scripts before its contact script starts; the rest of the room
  // is suspended when the battle entry phase begins.
  if (current.running(EnemySlot::Main) != 0)
    call::suspend_scripts_with_id(rdram, current.id(EnemySlot::Main));
  if (current.running(EnemySlot::Second) != 0)
    call::suspend_scripts_with_id(rdram, current.id(EnemySlot::Second));
  bool stars = false;
  for_each_current_member(rdram, [&](int32_t, EnemyRecord enemy) {
    // When the current enemy fights alone, the others of its encounter start no contact script and
    // show no stars.
    if ((current.flags() & kEnemyFightsAlone) != 0 && enemy.address() != current.address())
      return;
    const bool has_contact = enemy.source(EnemySlot::Contact) != 0;
    if (has_contact) {
      enemy.contact_kind() = kind;
      start_enemy_script(rdram, enemy, EnemySlot::Contact, enemy.source(EnemySlot::Contact));
    }
    if (kind != kContactStomp && kind != kContactHammer && kind != kContactPartner)
      return;
    // A passive member is hit only if it has a contact script of its own.
    if (!has_contact && (enemy.flags() & kEnemyPassive) != 0)
      return;
    const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
    // A stomp puts the stars between player and enemy, as does a hammer hit on a member with a
    // contact script. The remaining strikes put them on top of the enemy.
    if (kind == kContactStomp || (kind == kContactHammer && has_contact))
      spawn_stars_between(rdram, npc);
    else
      spawn_stars_on_top(rdram, npc);
    stars = true;
  });
  call::player_begin_input_lock(rdram);
  call::partner_action_lock(rdram);
  const PlayerRecord player = player_record(rdram);
  switch (kind) {
    case kContactTouch:
      // A touch during actions 13 to 16 leaves the battle flag off; the other contact kinds set it
      // whatever the action is.
      if (player.action_state() < 13 || player.action_state() > 16)
        player.flags() |= kPlayerContactBattle;
      // The enemy's first strike puts the player in action 27 and sounds at the enemy, whereas
      // play_strike_sound sounds at the player.
      if (call::is_ability_active(rdram, kAbilityNoFirstStrike) == 0 && status.first_strike() == 2) {
        call::player_change_action(rdram, 27);
        const NpcRecord npc = call::find_npc_by_id(rdram, current.npc_id());
        call::sound_play_positional(rdram, kStrikeSound, 0, npc.pos().x(), npc.pos().y(), npc.pos().z());
      }
      break;
    case kContactStomp:
      player.flags() |= kPlayerContactBattle;
      // No bounce when no member was shown as hit in the walk above.
      if (stars)
        call::player_start_bounce(rdram);
      call::sound_start(rdram, 0);
      break;
    case kContactAbilityTouch:
      player.flags() |= kPlayerContactBattle;
      break;
    default:
      player.flags() |= kPlayerContactBattle;
      call::sound_start(rdram, 0);
      break;
  }
  // Cleared after touch() has read it and before the battle entry phase does, so a value that
  // phase finds was written after the hand-over.
  status.no_skip() = 0;
  status.fade_amount() = 0;
  status.fade_visible() = 0;
  set_encounter_phase(rdram, kPhaseBattleEntry);
}

// Works like hand_over_contact but for the current enemy alone. The phase changes even when the
// enemy has no talk script.
void hand_over_talk(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  call::suspend_scripts_in_group(rdram, 0x1);
  if (current.running(EnemySlot::Main) != 0)
    call::suspend_scripts_with_id(rdram, current.id(EnemySlot::Main));
  if (current.source(EnemySlot::Talk) != 0) {
    current.contact_kind() = kContactTalk;
    start_enemy_script(rdram, current, EnemySlot::Talk, current.source(EnemySlot::Talk));
  }
  call::player_begin_input_lock(rdram);
  call::partner_action_lock(rdram);
  call::player_change_action(rdram, 12);
  status.fade_amount() = 0;
  status.fade_visible() = 0;
  call::partner_set_follow_substate(rdram, 1);
  set_encounter_phase(rdram, kPhaseTalk);
}

}  // namespace

void update_encounters_neutral(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  // The pass below never writes kContactTalk to the status, so finding it here means a request was
  // waiting. The resets and the whole enemy walk are then skipped, which keeps the current enemy
  // that the request refers to.
  if (status.contact_kind() != kContactTalk) {
    status.battle_song() = -1;
    status.battle_song_pair() = -1;
    status.contact_kind() = kContactNone;
    status.battle_mark() = 0;
    status.bonus_item() = 0;
    status.flags() &= ~0x7u;
    // Worked out once before the walk, so every enemy is tested against the same facing.
    const float facing = wrap(rdram, player.sprite_rotation()) < 180.0f ? wrap(rdram, camera_yaw(rdram) - 90.0f)
                                                                        : wrap(rdram, camera_yaw(rdram) + 90.0f);
    // No contact is possible while the grace count runs, and a contact freeze stops the count. A
    // running blink timer follows it down to 0, or is held at 1 while the player's input is
    // locked.
    if (status.grace_countdown() != 0) {
      if ((data::game_flags(rdram) & kFlagContactFreeze) == 0)
        status.grace_countdown() -= 1;
      if (player.blink_timer() != 0)
        player.blink_timer() = (player.flags() & kPlayerInputLocked) != 0 ? 1 : status.grace_countdown().get();
    }
    // The first enemy in order that registers a contact wins. Returning true stops the walk, so
    // the enemies after it get neither contact tests nor an activity update in this frame.
    for_each_enemy(rdram, [&](EncounterRecord encounter, int32_t, EnemyRecord enemy) {
      if ((enemy.flags() & kEnemyDisabled) != 0)
        return false;
      const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
      update_activity(rdram, enemy, npc);
      if ((enemy.flags() & kEnemyInactive) != 0)
        return false;
      if ((enemy.flags() & kEnemyPassive) != 0)
        passive_facing(rdram, enemy, npc);
      // Tested after the activity and facing steps, so enemies go on waking, sleeping and turning
      // while contacts are closed.
      if (!contact_gate_open(rdram, enemy))
        return false;
      switch (test_contact(rdram, encounter, enemy, npc, facing)) {
        case Found::Nothing:
          return false;
        case Found::Registered:
          // Copies into the enemy the kind that the test has just put in the status, and gives the
          // first strike to the player's side.
          set_current(rdram, encounter, enemy, status.contact_kind());
          status.first_strike() = 1;
          return true;
        case Found::Touch:
          touch(rdram, encounter, enemy, npc);
          return true;
        case Found::EndPass:
          return true;
      }
      return false;
    });
  }
  // Read after the walk, so a contact found in this frame is handed over in the same frame.
  const uint8_t kind = status.contact_kind();
  if (kind == kContactTalk)
    hand_over_talk(rdram);
  else if (kind != kContactNone && kind <= kContactPartner)
    hand_over_contact(rdram, kind);
  // Any other value is none of the contact kinds the tests write (the game's jump table
  // has seven entries): nothing happens and the phase stays neutral.
}
GUEST_FUNCTION(guest::kMainSection, 0x8003F7CC, update_encounters_neutral)

}  // namespace game
