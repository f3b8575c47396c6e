// The flying pause step against a small model of its rules written here, through every
// room's copy with its section resident; the services are stand-ins at their addresses.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"

namespace game {
namespace flying_pause_step_test {
namespace {

using guest::addr_t;

// The records of one case sit in one block of guest memory, and lay_out clears it word by word
// from kScript up to 0x20 past kView. A record added for a new case has to fall inside that range,
// or values from the previous case stay in it.
constexpr addr_t kScript = 0x80320000;
constexpr addr_t kEnemy = 0x80320400;
constexpr addr_t kEnemySettings = 0x80320500;
constexpr addr_t kNpc = 0x80320800;
constexpr addr_t kSettings = 0x80320C00;
constexpr addr_t kView = 0x80320C80;

struct Hover {
  bool floor_hit = true, sees = false;
  float floor = 0.0f;
  int32_t draw = 0;
  int probes = 0, tests = 0, emotes = 0, sounds = 0, draws = 0;
};
Hover hover;

NpcRecord find_hoverer(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 2);
  return NpcRecord(rdram, kNpc);
}
// Takes degrees. The model repeats this float expression exactly, because heights are compared
// with EXPECT_EQ and a differently rounded sine would fail.
float sine(guest::Rdram, float angle) { return std::sin(angle * 0.017453292f); }
// std::fmod keeps the sign of the angle, so a negative remainder needs 360 added: -10 gives 350.
float wrap_360(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// The y address is an output here: on a hit the floor's height replaces what was there, and on a
// miss nothing is written. The length must hold 1000 at the moment of the call.
int32_t floor_below(guest::Rdram rdram, uint32_t, addr_t, addr_t y, addr_t, addr_t length) {
  ++hover.probes;
  EXPECT_EQ(guest::load<float>(rdram, length), 1000.0f);
  if (!hover.floor_hit)
    return 0;
  guest::store<float>(rdram, y, hover.floor);
  return 1;
}
// The 70 and 9 are the chase radius and look-ahead that lay_out stores, so a step that passed
// other settings fails here even when its final state is right.
int32_t sees_ahead(guest::Rdram, AiTerritoryView view, EnemyRecord, float radius, float ahead, uint8_t along_yaw) {
  ++hover.tests;
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(radius, 70.0f);
  EXPECT_EQ(ahead, 9.0f);
  EXPECT_EQ(along_yaw, 1);
  return hover.sees ? 1 : 0;
}
// The height of 16 equals the collision height lay_out gives the NPC.
void emote_at(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float, float, float, int32_t frames,
              addr_t) {
  ++hover.emotes;
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(npc, kNpc);
  EXPECT_EQ(height, 16.0f);
  EXPECT_EQ(frames, 12);
}
void alert_sound(guest::Rdram, NpcRecord, int32_t id, uint32_t flags) {
  ++hover.sounds;
  EXPECT_EQ(id, 0x2F4);
  EXPECT_EQ(flags, 0x200000u);
}
// Returns the raw draw; the step itself brings it into range, which the model writes as 5 + draw %
// 11.
int32_t look_draw(guest::Rdram, int32_t bound) {
  ++hover.draws;
  EXPECT_EQ(bound, 1000);
  return hover.draw;
}

// Holds the inputs of a step and, after model or read_back, its results. Amplitude, cruise and
// base are in hundredths of the units y uses. The worked test fills it by position, so the order
// of the fields matters.
struct Pause {
  int32_t amplitude, phase, cruise, base, hold_off;
  uint32_t npc_flags;
  float y, yaw, reference, player_y;
  int16_t timer, turn;
  int32_t state, count;
  uint16_t behaviour;
};

// The word is rounded to float first, divided as a double and rounded to float again. The exact
// comparisons depend on that order of roundings. 2500 gives 25.
float hundredths(int32_t word) { return static_cast<float>(static_cast<double>(static_cast<float>(word)) / 100.0); }

// The order is part of the rules: the timer and the bob come first, so the sight test and the
// stored reference use the new height, and noticing the player returns before the count, yaw or a
// new timer is touched.
void model(Pause& p, const Hover& h) {
  const float hv = hundredths(p.cruise), base = hundredths(p.base) + hv;
  // Stops at zero and leaves a negative timer as it is, so -1 stays -1 and counts as run out
  // below.
  if (p.timer > 0)
    --p.timer;
  // With an amplitude of zero or less, height and phase stay as they are and the floor isn't
  // probed.
  if (p.amplitude > 0) {
    const float a = hundredths(p.amplitude);
    const float s = std::sin(static_cast<float>(p.phase) * 0.017453292f);
    // Flag 0x8 rules out the floor, and so does a miss; both fall back to the base level. With
    // cruise 2500, amplitude 1000, phase 90 and a floor at 4, y is 25 + 4 + 10 = 39.
    const bool found = (p.npc_flags & 0x8) == 0 && h.floor_hit;
    p.y = found ? (hv + h.floor) + a * s : a * s + base;
    // The phase moves on only after its sine was used, so the first frame bobs from the stored
    // phase. 355 becomes 365 and wraps to 5.
    const float w = std::fmod(static_cast<float>(p.phase + 10), 360.0f);
    p.phase = static_cast<int32_t>(w < 0.0f ? w + 360.0f : w);
  }
  bool noticed = false;
  // A running hold-off replaces the sight test for the whole step, including the one that brings
  // it to 0: from 1, the player can be noticed on the next step at the earliest.
  if (p.hold_off > 0)
    --p.hold_off;
  else
    noticed = static_cast<double>(p.y + 16.0f) + 10.0 > static_cast<double>(p.player_y) && h.sees;
  // Bit 0x1 of the behaviour chooses state 10, which leads through facing the player; otherwise
  // the state goes straight to 12.
  if (noticed) {
    p.reference = p.y;
    p.state = (p.behaviour & 1) != 0 ? 10 : 12;
    return;
  }
  // A look-around ends only when the turn is finished and the timer has run out.
  if (p.turn != 0 || p.timer > 0)
    return;
  // The last look-around leaves yaw and timer alone and draws nothing. A count that starts at 0 or
  // below ends the pause here at once.
  if (--p.count <= 0) {
    p.state = 0;
    return;
  }
  // Bit 0x10 keeps the NPC facing the same way between look-arounds. Without it, a yaw of 100
  // becomes 280 and then 100 again.
  if ((p.behaviour & 0x10) == 0) {
    const float w = std::fmod(p.yaw + 180.0f, 360.0f);
    p.yaw = w < 0.0f ? w + 360.0f : w;
  }
  // Gives 5 to 15 frames for the draws used here: 11 gives 5, and 1000 leaves a remainder of 10
  // and gives 15.
  p.timer = static_cast<int16_t>(5 + h.draw % 11);
}

class FlyingPauseStep : public guest::testing::GuestTest {
 protected:
  // Has to run before the first step, since the copies reach these services through the replaced
  // addresses.
  void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_hoverer>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap_360>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_below>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees_ahead>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote_at>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&alert_sound>);
    replace_function(call::random_number.address, &guest::entry<&look_draw>);
  }
  void lay_out(const Pause& p) {
    for (addr_t a = kScript; a < kView + 0x20; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const ScriptInstance script(rdram, kScript);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    ai_state(script) = p.state;
    ai_counter(script) = p.count;
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.npc_id() = 2;
    enemy.settings() = kEnemySettings;
    enemy.vars(kFlyingBobAmplitude) = p.amplitude;
    enemy.vars(kFlyingBobPhase) = p.phase;
    enemy.vars(kFlyingCruiseHeight) = p.cruise;
    enemy.vars(kFlyingBaseLevel) = p.base;
    enemy.vars(kFlyingDetectHoldOff) = p.hold_off;
    // The behaviour bits come from the enemy's settings record, not from the flags in the enemy's
    // own record.
    EnemySettingsRecord(rdram, kEnemySettings).ai_flags() = p.behaviour;
    const NpcRecord npc(rdram, kNpc);
    // Bit 0x1 is set in every case, so the drawn flags vary only 0x8.
    npc.flags() = 0x1 | p.npc_flags;
    npc.pos().y() = p.y;
    npc.yaw() = p.yaw;
    npc.target().y() = p.reference;
    npc.state_timer() = p.timer;
    npc.turn_angle() = p.turn;
    npc.collision_height() = 16;
    const NpcAiSettings settings(rdram, kSettings);
    settings.chase_radius() = 70.0f;
    settings.chase_look_ahead() = 9.0f;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_y() = p.player_y;
  }
  // Takes the inputs by value and overwrites the fields that expect_same compares; the others keep
  // their input values.
  Pause read_back(Pause p) const {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    p.phase = enemy.vars(kFlyingBobPhase), p.hold_off = enemy.vars(kFlyingDetectHoldOff);
    p.y = npc.pos().y(), p.yaw = npc.yaw(), p.reference = npc.target().y(), p.timer = npc.state_timer();
    p.state = ai_state(ScriptInstance(rdram, kScript)), p.count = ai_counter(ScriptInstance(rdram, kScript));
    return p;
  }
  void step(addr_t address) {
    guest::call_copy<&flying_ai_pause_step>(rdram, address, ScriptInstance(rdram, kScript),
                                            NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }
};

void expect_same(const Pause& got, const Pause& want, const std::string& where) {
  EXPECT_EQ(got.phase, want.phase) << where;
  EXPECT_EQ(got.hold_off, want.hold_off) << where;
  EXPECT_EQ(got.y, want.y) << where;
  EXPECT_EQ(got.yaw, want.yaw) << where;
  EXPECT_EQ(got.reference, want.reference) << where;
  EXPECT_EQ(got.timer, want.timer) << where;
  EXPECT_EQ(got.state, want.state) << where;
  EXPECT_EQ(got.count, want.count) << where;
}

// Drawn states against the model, through every room's copy.
TEST_F(FlyingPauseStep, EveryCopyFollowsTheModel) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiPauseStepCopies));
    // The expected number of copies is fixed here, so a row lost from or added to the table is
    // noticed.
    ASSERT_EQ(std::size(kFlyingAiPauseStepCopies), 33u);
    // The fixed seed repeats the same draws on each run with the same library. Adding, removing or
    // reordering a pick changes every case after it.
    std::mt19937 random(41105);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (const auto& row : kFlyingAiPauseStepCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&flying_ai_pause_step>(row, sections, kFlyingAiPauseStepSize));
      for (int n = 0; n < 100; ++n) {
        Pause p{};
        // The ranges cross the limits in the rules: amplitudes of zero and below, and further down
        // hold-offs, timers and counts that start negative.
        p.amplitude = pick(-200, 1500), p.phase = pick(0, 359), p.cruise = pick(0, 5000), p.base = pick(-2000, 3000);
        p.hold_off = pick(-1, 2), p.npc_flags = pick(0, 1) != 0 ? 0x8u : 0x0u;
        // The half keeps an unbobbed y + 26 from ever equalling the whole-numbered player height,
        // so those cases don't rest on the strict comparison.
        p.y = static_cast<float>(pick(-40, 120)) + 0.5f, p.yaw = static_cast<float>(pick(0, 359));
        p.reference = -3.0f, p.player_y = static_cast<float>(pick(-20, 150));
        p.timer = static_cast<int16_t>(pick(-1, 3)), p.turn = static_cast<int16_t>(pick(0, 3) == 0 ? 40 : 0);
        p.state = 3, p.count = pick(-1, 4), p.behaviour = static_cast<uint16_t>(pick(0, 0x1F));
        Hover h{};
        h.floor_hit = pick(0, 3) != 0, h.sees = pick(0, 1) != 0, h.floor = static_cast<float>(pick(-30, 40));
        h.draw = pick(0, 1000);
        hover = h;
        lay_out(p);
        step(row.address);
        Pause want = p;
        model(want, h);
        const std::string where = "section " + std::to_string(row.section) + " case " + std::to_string(n);
        expect_same(read_back(p), want, where);
        // A case starts in state 3 and can otherwise only stay there or go to 0, so 10 or 12 means
        // that the player was noticed.
        const bool noticed = want.state == 10 || want.state == 12;
        EXPECT_EQ(hover.emotes, noticed ? 1 : 0) << where;
        EXPECT_EQ(hover.sounds, noticed ? 1 : 0) << where;
        // A probe that misses still counts, so the expected number depends on the amplitude and
        // flag 0x8 and not on floor_hit.
        EXPECT_EQ(hover.probes, p.amplitude > 0 && (p.npc_flags & 0x8) == 0 ? 1 : 0) << where;
        // Stops at the first failing case, so that one fault doesn't report up to 3300 of them.
        if (::testing::Test::HasFailure())
          return;
      }
    }
  });
}

// The game's bob worked out by hand, and a pause of three look-arounds played out frame by frame.
TEST_F(FlyingPauseStep, TheWorkedBobAndThreeLookArounds) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlyingAiPauseStepCopies));
    const auto& row = kFlyingAiPauseStepCopies[5];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    Pause p{1000, 0, 2500, 0, 0, 0, 40.0f, 100.0f, 0.0f, 0.0f, 2, 0, 3, 3, 0};
    hover = Hover{true, false, 0.0f, 11, 0, 0, 0, 0, 0};
    lay_out(p);
    step(row.address);
    // At phase 0 the sine is 0, so y is the cruise height of 25 over a floor at 0, whatever the
    // amplitude.
    EXPECT_EQ(read_back(p).y, 25.0f);
    EXPECT_EQ(read_back(p).timer, 1);
    EXPECT_EQ(read_back(p).phase, 10);
    // The first look-around ends on the next call; two more of 5 frames (the draw 11), each
    // after a half turn; then state 0 with the count at 0.
    int frames = 1;
    // The limit of 100 ends the loop if the state never leaves 3.
    while (ai_state(ScriptInstance(rdram, kScript)) == 3 && frames < 100) {
      step(row.address);
      ++frames;
    }
    // Call 1 takes the timer from 2 to 1 and call 2 to 0, where the count drops to 2 and a timer
    // of 5 starts. Calls 3 to 7 use that up, and calls 8 to 12 the next, after which the count is
    // 0.
    EXPECT_EQ(frames, 2 + 5 + 5);
    EXPECT_EQ(hover.draws, 2);
    EXPECT_EQ(read_back(p).yaw, 100.0f);  // two half turns
    EXPECT_EQ(read_back(p).count, 0);
    // With no hold-off and the player below the NPC, the sight test runs on every frame, including
    // those that only count down.
    EXPECT_EQ(hover.tests, frames);
  });
}

}  // namespace
}  // namespace flying_pause_step_test
}  // namespace game
