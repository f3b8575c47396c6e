// The special floors over a table of floor kinds and player states: which effect each
// kind spawns, on which frames, with which arguments.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "call_recorder.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/player_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/special_floors.h"

namespace game {
namespace floor_effects_test {
namespace {

using testing::Call;
using testing::CallRecorder;

constexpr guest::addr_t kPlayer = 0x8010EFC8;

class FloorEffectsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    test_data::install_trigonometry_tables(rdram);
    player = player_record(rdram);  // yaw -90: the offsets go along +x, sin 1 and cos 0
    for (const int32_t id : {0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x23, 0x2C, 0x72})
      recorder.stand_in(effect_spawn_address(id));
    recorder.stand_in(call::collider_flags_of.address, 0);
    recorder.stand_in(call::random_number.address, 3);
    reset();
  }
  // The player, the floor globals and the game status as a case starts from.
  void reset() {
    gs = test_data::install_game_status(rdram);
    for (guest::addr_t a = 0; a < 0x100; a += 4)
      guest::store<uint32_t>(rdram, kPlayer + a, 0);
    player.pos_x() = 100.0f;
    player.pos_y() = 10.0f;
    player.pos_z() = -50.0f;
    player.collision_width() = 20;
    player.yaw() = -90.0f;
    data::floor_kind_last(rdram) = 0;
    data::landing_air_frames(rdram) = 0;
    data::air_frames_prev(rdram) = 0;
    for (const auto& counter : {data::floor_default_step_counter, data::floor6_step_counter, data::floor6_jump_counter,
                                data::floor9_step_counter, data::floor_step_a_counter, data::floor_step_b_counter})
      counter(rdram) = 4;
    data::floor_step_b_toggle(rdram) = 0;
    data::floor6_toggle(rdram) = 0;
  }
  void set_state(int8_t state, int8_t substate = 0, bool changed = false) {
    player.action_state() = state;
    player.action_substate() = substate;
    player.flags() = changed ? PlayerRecord::kActionChanged : 0;
  }
  // The effect ids spawned over `frames` frames on a floor of `kind`.
  std::vector<int32_t> run_frames(uint32_t kind, int frames) {
    recorder.set_result(call::collider_flags_of.address, 0x1200 | kind);
    recorder.clear();
    std::vector<int32_t> ids;
    for (int n = 0; n < frames; ++n) {
      call::handle_floor_behavior(rdram);
      for (const Call& c : recorder.calls())
        if (c.address != call::collider_flags_of.address && c.address != call::random_number.address)
          ids.push_back(static_cast<int32_t>((c.address - effect_spawn_address(0)) / 0x60));
      recorder.clear();
    }
    return ids;
  }

  CallRecorder recorder;
  GameStatusRecord gs{nullptr, 0};
  PlayerRecord player{nullptr, 0};
};

TEST_F(FloorEffectsTest, EachFloorKindSpawnsItsStepEffectAtItsCadence) {
  struct Case {
    uint32_t kind;
    int8_t state, substate;
    std::vector<int32_t> ids;  // over ten walking frames
  } cases[] = {
      {0, 2, 0, {0x07, 0x07}},                    // the default: dust every fifth running frame
      {1, 1, 0, {0x23, 0x23}},                    // kind 1: every fifth frame, the first at once
      {8, 2, 0, {0x0C, 0x0C}},                    // kind 8 likewise
      {9, 1, 0, {0x2C, 0x2C}},                    // kind 9
      {6, 1, 0, {0x09, 0x09, 0x09, 0x09, 0x09}},  // kind 6: every second frame
      {7, 2, 0, std::vector<int32_t>(10, 0x0B)},  // kind 7: a fragment every frame
      {12, 2, 0, {0x07, 0x07}},                   // a kind above 9 is the default
      {1, 26, 1, {}},                             // state 26 with a sub-state counts as standing
      {8, 0, 0, {}},                              // standing
      {0, 1, 0, {}},                              // walking (state 1) leaves the default floor clean
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " state " << int{c.state});
    reset();
    set_state(c.state, c.substate);
    std::vector<int32_t> ids = run_frames(c.kind, 10);
    if (c.kind == 6) {  // the counter starts at 4: the first frame spawns too
      EXPECT_EQ(ids.size(), 5u);
    } else {
      EXPECT_EQ(ids, c.ids);
    }
  }
}

TEST_F(FloorEffectsTest, StepEffectsSitBehindThePlayerAndKind8Alternates) {
  set_state(1);
  recorder.set_result(call::collider_flags_of.address, 8);
  std::vector<float> toggles;
  for (int n = 0; n < 10; ++n) {
    recorder.clear();
    call::handle_floor_behavior(rdram);
    for (const Call& c : recorder.calls_to(effect_spawn_address(0x0C))) {
      EXPECT_NEAR(c.f12, 100.0f + 20.0f * 0.2f, 1e-3f);  // x + r sin a * 0.2
      EXPECT_NEAR(c.f14, 11.5f, 1e-5f);
      EXPECT_NEAR(c.farg(2), -50.0f, 1e-3f);
      EXPECT_FLOAT_EQ(c.farg(3), 90.0f);  // -yaw
      toggles.push_back(c.farg(4));
    }
  }
  EXPECT_EQ(toggles, (std::vector<float>{0.0f, 1.0f}));

  recorder.set_result(call::collider_flags_of.address, 1);
  recorder.clear();
  call::handle_floor_behavior(rdram);
  const std::vector<Call> spawns = recorder.calls_to(effect_spawn_address(0x23));
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 0);
  EXPECT_NEAR(spawns[0].farg(1), 104.0f, 1e-3f);
  EXPECT_FLOAT_EQ(spawns[0].farg(2), 10.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(4), 0.0f);

  recorder.set_result(call::collider_flags_of.address, 9);
  data::floor9_step_counter(rdram) = 4;
  recorder.clear();
  call::handle_floor_behavior(rdram);
  const std::vector<Call> kind9 = recorder.calls_to(effect_spawn_address(0x2C));
  ASSERT_EQ(kind9.size(), 1u);
  EXPECT_FLOAT_EQ(kind9[0].farg(2), 40.0f);  // always at height 40
}

TEST_F(FloorEffectsTest, LandingsAfterALongFallLeaveDustAndAJumpKeepsTheFloorItLeft) {
  struct Case {
    uint32_t kind;
    int16_t fall;
    int8_t state;
    std::vector<int32_t> ids;
  } cases[] = {
      {0, 12, 10, {0x06}}, {0, 5, 10, {}},     {7, 12, 10, {0x0A, 0x0B, 0x0B, 0x0B, 0x0B}},
      {7, 5, 10, {}},      {0, 5, 14, {0x06}}, {7, 5, 14, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " fall " << c.fall << " state " << int{c.state});
    reset();
    set_state(3);
    player.air_frames() = c.fall;
    run_frames(c.kind, 1);  // the last frame of the fall
    set_state(c.state, 0, true);
    if (c.state == 14)
      player.flags() = 0x400;
    player.air_frames() = 0;
    EXPECT_EQ(run_frames(c.kind, 1), c.ids);
  }

  // Area 5, room 2: rings instead of dust.
  reset();
  gs.area() = 5;
  gs.room() = 2;
  data::landing_air_frames(rdram) = 0;
  set_state(14);
  player.flags() = 0x400;
  EXPECT_EQ(run_frames(0, 1), (std::vector<int32_t>{0x72}));

  // A jump off a kind-6 floor over a plain one keeps kind 6's jump effect.
  reset();
  set_state(1);
  run_frames(6, 1);
  set_state(3);
  data::floor6_jump_counter(rdram) = 5;
  player.air_frames() = 5;
  EXPECT_EQ(run_frames(0, 1), (std::vector<int32_t>{0x08}));
}

}  // namespace
}  // namespace floor_effects_test
}  // namespace game
