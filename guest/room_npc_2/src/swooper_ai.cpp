// The swooper's routine, one body for its four rooms' copies: the root, the hanging and
// watching states, the dive, the swoop and climb, and the re-hanging; a state either
// ends the call or runs on into the state it has set.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/swooper.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The root gathers the records into a Swooper and runs state handlers in a loop, going on for as
// long as a handler returns true and stopping the call when one returns false. The swooper hangs
// until it sees the player, falls toward them to a computed lowest height, swoops and climbs back
// to its perch height, and waits there before it hangs again. The floor height is measured once,
// on the first call, and both the dive and the swoop work from it. The speeds, the timer and the
// lowest and perch heights live in the NPC record between calls, so each begin state must run
// before the state that uses them.
constexpr float kSwooperHeightBand = 500.0f;
constexpr float kSwooperProbeLength = 1000.0f;
constexpr float kDiveGravity = 1.3f;
constexpr float kShortestSwoop = 60.0f;
constexpr double kSwoopAboveFloor = 10.0;
constexpr float kReaimFallSpeed = -2.5f;
constexpr int32_t kSwoopCycleFrames = 5;
constexpr int16_t kRehangFrames = 15;
constexpr int32_t kHangAnimation = 0;
constexpr int32_t kDiveAnimation = 3;
constexpr int32_t kRehangAnimation = 8;
constexpr int32_t kSwooperNoticedSound = 0x2F4;
constexpr uint32_t kSwooperNoticedSoundFlags = 0x200000;
constexpr uint32_t kSwooperSetUpFlag = 0x10;  // of the enemy's AI flags

// What the states work on, read once by the root.
struct Swooper {
  guest::Rdram rdram;
  const SwooperCopy& copy;
  ScriptInstance script;
  EnemyRecord enemy;
  NpcRecord npc;
  NpcAiSettings settings;
  // This lies in the root's guest frame, so a Swooper must not outlive the root's call.
  AiTerritoryView view;

  PlayerRecord player() const { return player_record_ptr(rdram); }
  float toward_player() const {
    return call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player().pos_x(), player().pos_z());
  }
  // NPC +0x64 and +0x68: the dive's lowest height and the perch it dropped from.
  guest::Field<float> lowest() const { return npc.target().y(); }
  guest::Field<float> perch() const { return npc.target().z(); }
};

// The drawing is shifted by the body's height while the flag turns it over, and the low eight bits
// of that height are what is kept. swoop_begin undoes both, so the dive is still drawn upside
// down.
void hang_upside_down(NpcRecord npc) {
  npc.draw_offset_y() = static_cast<int8_t>(npc.collision_height() & 0xFF);
  npc.flags() |= kNpcUpsideDown;
}

// The wall test along the yaw at the NPC's speed; true (and the speed 0) on a wall.
bool wall_ahead(const Swooper& s) {
  const NpcRecord npc = s.npc;
  guest::Frame frame(s.rdram);
  // The wall test takes addresses, so it gets a scratch copy of the position, and whatever it
  // writes there does not reach the NPC.
  const guest::addr_t probe = frame.bytes(12);
  guest::store<float>(s.rdram, probe, npc.pos().x());
  guest::store<float>(s.rdram, probe + 4, npc.pos().y());
  guest::store<float>(s.rdram, probe + 8, npc.pos().z());
  const bool wall = call::npc_test_move_wall(s.rdram, npc.collision_mask(), probe, probe + 4, probe + 8,
                                             npc.move_speed(), npc.yaw(), static_cast<float>(npc.collision_height()),
                                             static_cast<float>(npc.collision_diameter())) != 0;
  if (wall)
    npc.move_speed() = 0.0f;
  return wall;
}

bool hang_begin(const Swooper& s) {
  hang_upside_down(s.npc);
  s.npc.animation() = static_cast<uint32_t>(s.enemy.animation(kHangAnimation).get());
  // A counter of 0 makes hang look for the player the first time it runs, which is in this same
  // call.
  ai_counter(s.script) = 0;
  ai_state(s.script) = kSwooperHang;
  return true;
}

// Looks for the player once in each detection interval. With an interval of 3 the counter is set
// to 3 and drops to 2 in the call that looks, then to 1 and 0, and the fourth call looks again. An
// interval of 0 looks in each call, and a negative one does not look at all.
bool hang(const Swooper& s) {
  const int32_t interval = s.settings.detect_interval();
  if (interval >= 0) {
    if (ai_counter(s.script) > 0) {
      ai_counter(s.script) -= 1;
    } else {
      ai_counter(s.script) = interval;
      if (call::enemy_ai_sees_player(s.rdram, s.view, s.enemy, s.settings.roam_radius(), s.settings.roam_look_ahead(),
                                     0) != 0) {
        call::enemy_ai_play_sound(s.rdram, s.npc, kSwooperNoticedSound, kSwooperNoticedSoundFlags);
        ai_state(s.script) = kSwooperDiveBegin;
      }
      ai_counter(s.script) -= 1;
    }
  }
  // True just when the player was seen, so dive_begin and the first step of the dive follow in the
  // same call.
  return ai_state(s.script) == kSwooperDiveBegin;
}

bool dive_begin(const Swooper& s) {
  const NpcRecord npc = s.npc;
  npc.animation() = static_cast<uint32_t>(s.enemy.animation(kDiveAnimation).get());
  // The field holds an angle here, until swoop_begin stores a distance in it.
  npc.jump_distance() = s.toward_player();
  npc.vertical_speed() = 0.0f;
  npc.jump_scale() = kDiveGravity;
  npc.move_speed() = s.settings.roam_speed();
  const bool floor =
      flying_probe_floor(s.rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kSwooperProbeLength).hit;
  // With a floor in reach its height from the first call is used, otherwise the player's height;
  // each case has its own blend.
  const float below = floor ? static_cast<float>(s.enemy.vars(kSwooperFloor).get()) : s.player().pos_y();
  const double blend = guest::load<double>(s.rdram, floor ? s.copy.floor_blend : s.copy.player_blend);
  // The blend is the share of the drop that remains below the swooper: from 200 over a level of 0,
  // a blend of 0.25 makes 50 the lowest height.
  s.lowest() = static_cast<float>(static_cast<double>(below) + static_cast<double>(npc.pos().y() - below) * blend);
  s.perch() = npc.pos().y();
  ai_state(s.script) = kSwooperDive;
  return true;
}

bool dive(const Swooper& s) {
  const NpcRecord npc = s.npc;
  if (npc.move_speed() > 0.0f) {
    // Called for its effect on the speed: on a wall the speed becomes 0, so later calls skip this
    // block and the swooper drops without turning or advancing.
    wall_ahead(s);
    const float heading = s.toward_player();
    npc.yaw() = heading;
    call::npc_move_along_heading(s.rdram, npc, npc.move_speed(), heading);
  }
  // The speed changes before the height, so the falls are 1.3, then 2.6, and 3.9 in all after two
  // calls.
  npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
  const float y = npc.pos().y() + npc.vertical_speed();
  // The height is clamped to the lowest one, and the fall speed is kept because swoop_begin
  // computes its curve from it.
  if (s.lowest() > y) {
    npc.pos().y() = s.lowest();
    ai_state(s.script) = kSwooperSwoopBegin;
    return true;
  }
  npc.pos().y() = y;
  return false;
}

bool swoop_begin(const Swooper& s) {
  const NpcRecord npc = s.npc;
  const float distance =
      call::planar_distance(s.rdram, npc.pos().x(), npc.pos().z(), s.player().pos_x(), s.player().pos_z());
  npc.jump_distance() = distance < kShortestSwoop ? kShortestSwoop : distance;
  const float speed = s.settings.pursue_speed();
  npc.move_speed() = speed;
  // The time is the distance over the speed: 120 at a speed of 8 gives 15 calls.
  npc.state_timer() = static_cast<int16_t>(guest::trunc_w(npc.jump_distance() / speed));
  // A speed greater than the distance truncates to 0, which would make the division by the square
  // of the frames below a division by zero.
  if (npc.state_timer() == 0)
    npc.state_timer() = 1;
  const int32_t frames = npc.state_timer();
  const float rise = static_cast<float>(
      (static_cast<double>(static_cast<float>(s.enemy.vars(kSwooperFloor).get())) + kSwoopAboveFloor) -
      static_cast<double>(npc.pos().y()));
  const float v = npc.vertical_speed();
  // This solves rise = v * t + a * t * t / 2 for a. With a speed of -10, 10 frames and a rise of
  // -40, q is 120 and a is 1.2.
  const float q = ((-v) * static_cast<float>(frames) + rise) * 2.0f;
  // The sign is forced negative whatever q is; swoop subtracts this value, so the vertical speed
  // grows and the fall bends into a climb.
  npc.jump_scale() = -std::fabs(q / static_cast<float>(frames * frames));
  npc.draw_offset_y() = 0;
  npc.flags() &= ~kNpcUpsideDown;
  s.enemy.vars(kSwooperCycle) = kSwoopCycleFrames;
  // The frame count has served its purpose, and swoop now uses the timer to count toward the next
  // re-aim.
  npc.state_timer() = 0;
  ai_state(s.script) = kSwooperSwoop;
  return true;
}

bool swoop(const Swooper& s) {
  const NpcRecord npc = s.npc;
  npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
  // The probe is as long as this call's drop, so a floor within that distance stops the fall
  // before the height is changed.
  if (npc.vertical_speed() < 0.0f &&
      flying_probe_floor(s.rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), -npc.vertical_speed()).hit)
    npc.vertical_speed() = 0.0f;
  npc.pos().y() = npc.pos().y() + npc.vertical_speed();
  if (npc.move_speed() > 0.0f) {
    // The wall test comes first so that it can clear the speed in each call; the re-aim count
    // advances just while the fall is faster than 2.5.
    if (!wall_ahead(s) && npc.vertical_speed() < kReaimFallSpeed) {
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() + 1);
      if (npc.state_timer() >= s.settings.pursue_frames()) {
        const float target = s.toward_player();
        const float turn = call::signed_angle_difference(s.rdram, npc.yaw(), target);
        const float limit = static_cast<float>(s.settings.pursue_turn().get());
        float heading = target;
        // The turn is limited: with a yaw of 90, a difference of 60 and a limit of 20 the new yaw
        // is 110. A difference within the limit takes the target itself.
        if (std::fabs(turn) > limit)
          heading = turn < 0.0f ? npc.yaw() - limit : npc.yaw() + limit;
        npc.yaw() = call::wrap_angle_360(s.rdram, heading);
        npc.state_timer() = 0;
      }
    }
    call::npc_move_along_heading(s.rdram, npc, npc.move_speed(), npc.yaw());
  }
  s.enemy.vars(kSwooperCycle) -= 1;
  if (s.enemy.vars(kSwooperCycle) <= 0)
    s.enemy.vars(kSwooperCycle) = kSwoopCycleFrames;
  // The climb overshoots the perch before it ends, so the height is put back to exactly the one
  // the dive left from.
  if (npc.pos().y() > s.perch()) {
    npc.pos().y() = s.perch();
    ai_state(s.script) = kSwooperRehangBegin;
    return true;
  }
  return false;
}

bool rehang_begin(const Swooper& s) {
  hang_upside_down(s.npc);
  // rehang runs in this same call and takes the first of the 15 away at once.
  s.npc.state_timer() = kRehangFrames;
  s.npc.animation() = static_cast<uint32_t>(s.enemy.animation(kRehangAnimation).get());
  ai_state(s.script) = kSwooperRehang;
  return true;
}

bool rehang(const Swooper& s) {
  s.npc.state_timer() = static_cast<int16_t>(s.npc.state_timer() - 1);
  if (s.npc.state_timer() <= 0)
    ai_state(s.script) = kSwooperHangBegin;
  // Returning false even when the wait is over leaves hang_begin to the next call.
  return false;
}

// The states 0 to 15; each answers whether the call runs on into the state it has set.
using SwooperState = bool (*)(const Swooper&);
// The index is the state's number, so the order must match the kSwooper constants. An empty entry
// ends the root's loop.
constexpr SwooperState kSwooperStates[] = {
    &hang_begin, &hang,   nullptr,     nullptr, nullptr,      nullptr, nullptr,       nullptr,
    nullptr,     nullptr, &dive_begin, &dive,   &swoop_begin, &swoop,  &rehang_begin, &rehang,
};

}  // namespace

// Sets the swooper up on the first call, honours the hold and then runs the states. The set-up
// comes before the hold, so a swooper suspended on its first call still has its state and floor
// height when it is released.
int32_t SwooperAI_Main(guest::Rdram rdram, const SwooperCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kSwooperHeightBand);
  if (isInitialCall) {
    ai_state(script) = kSwooperHangBegin;
    npc.state_timer() = 0;
    enemy.ai_flags() |= kSwooperSetUpFlag;
    const FloorProbe floor =
        flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kSwooperProbeLength);
    // Stored as a whole number cut toward zero; dive_begin and swoop_begin read it back.
    enemy.vars(kSwooperFloor) = guest::trunc_w(floor.height);
  }
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }
  const Swooper swooper{rdram, copy, script, enemy, npc, settings, view};
  // The state is read again after each handler, since handlers change it. The range and null tests
  // stand before the call through the table, so an unknown or empty state simply ends the call.
  for (int32_t state = ai_state(script);
       state >= 0 && state < static_cast<int32_t>(std::size(kSwooperStates)) && kSwooperStates[state] != nullptr;
       state = ai_state(script)) {
    if (!kSwooperStates[state](swooper))
      break;
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kSwooperAIMainCopies, kSwooperAIMainCounts);
GUEST_COPY_FAMILY(kSwooperAIMainCopies, SwooperAI_Main, kSwooperAIMainSize)

}  // namespace game
