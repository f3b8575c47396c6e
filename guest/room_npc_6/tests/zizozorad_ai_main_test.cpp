// The ground spell caster's root, every room's copy called through the lookup with its
// section resident. With recording stand-ins at the room's handler copies, the calls of
// each frame are compared with the state table and its pairs as the game has
// them, and the set-up is checked field by field. Then the rooms' caster runs through the
// root with every handler its room's own, frame after frame: the states it passes through
// and how long each lasts are compared with the game's frame counts (the vanish by
// the room's table, the slide, the appear, the watch that gives up when its time is up,
// and a begun cast whose release gives up after its eight frames), with the give-up's
// emote and the stand-in of the room's cast test, which answers that it cannot cast.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "caster_services.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "game_states_testing/behaviour_root.h"
#include "guest/testing/copy_sections.h"
#include "recomp/overlays.h"
#include "room_npc_6/zizozorad_casting.h"
#include "room_npc_6/zizozorad_cycle.h"
#include "room_npc_6/zizozorad_root.h"
#include "script_interpreter/native.h"

namespace game {
namespace zizozorad_ai_main_test {
namespace {

using guest::addr_t;

using namespace room_npc_6_testing::root_layout;
using room_npc_6_testing::caster_services;

enum Callee {
  kVanishWait,
  kVanishStep,
  kRelocateStart,
  kRelocateStep,
  kAppearStart,
  kAppearStep,
  kWatch,
  kRelease,
  kRecover,
  kCallees
};
using C = ZizozoradRootCopy;
constexpr addr_t C::*kCallee[] = {&C::vanish_wait,   &C::vanish_step,  &C::relocate_start,
                                  &C::relocate_step, &C::appear_start, &C::appear_step,
                                  &C::cast_watch,    &C::cast_release, &C::cast_recover};

struct Zizozorad {
  using Copy = ZizozoradRootCopy;
  static constexpr auto kRoot = &ZizozoradAI_Main;
  static std::span<const guest::CopyRow<Copy>> copies() { return kZizozoradAIMainCopies; }
  static constexpr int kCallees = zizozorad_ai_main_test::kCallees;
  static constexpr size_t kCopyCount = 2;
  static constexpr testing::RootFrame kFrame{kScript, kSettings, kTerritory, 100.0f, kEnemy, kArgs};
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    testing::check_handler_arguments(handler, rdram, ctx, kFrame, faults);
  }
  static void stand_in_at(const Copy& copy);
};
using Calls = testing::HandlerCalls;
Calls& calls = testing::handler_calls<Zizozorad>;
constexpr auto kStandIns = testing::recording_stand_ins<Zizozorad>();

void Zizozorad::stand_in_at(const Copy& copy) {
  for (int i = 0; i < kCallees; ++i)
    recomp::overlays::replace_function(copy.*kCallee[i], kStandIns[static_cast<size_t>(i)]);
  recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
}

class ZizozoradRoot : public testing::BehaviourRootTest<Zizozorad> {
 protected:
  void lay_out(int32_t state) {
    lay_out_frame(state, 6, {-60, 25, 70, 45, 0});
    const EnemyRecord enemy(rdram, kEnemy);
    enemy.animations() = kAnimations;
    for (int i = 0; i < room_npc_6_testing::kEnemyAnimations; ++i)
      enemy.animation(i) = 0x00C30000 + i;
    enemy.ai_flags() = 0x2001;
    enemy.flags() = 0x00000100;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = 0x00000A03;
    npc.state_timer() = 12;
    npc.animation() = 0x00C40009;
    npc.base_alpha() = 60;
    npc.scale().set(0.5f, 0.25f, 2.0f);
  }
};

// Through the lookup, every handler address a room's root names is that room's copy of
// the family the state table names, registered in the root's own section.
TEST_F(ZizozoradRoot, EveryOwnCalleeIsItsFamilysCopyInTheRootsSection) {
  const FamilyEntry families[] = {{&C::vanish_wait, &guest::copy_entry<&zizozorad_ai_vanish_wait>},
                                  {&C::vanish_step, &guest::copy_entry<&zizozorad_ai_vanish_step>},
                                  {&C::relocate_start, &guest::copy_entry<&zizozorad_ai_relocate_start>},
                                  {&C::relocate_step, &guest::copy_entry<&zizozorad_ai_relocate_step>},
                                  {&C::appear_start, &guest::copy_entry<&zizozorad_ai_appear_start>},
                                  {&C::appear_step, &guest::copy_entry<&zizozorad_ai_appear_step>},
                                  {&C::cast_watch, &guest::copy_entry<&zizozorad_ai_cast_watch>},
                                  {&C::cast_release, &guest::copy_entry<&zizozorad_ai_cast_release>},
                                  {&C::cast_recover, &guest::copy_entry<&zizozorad_ai_cast_recover>}};
  ASSERT_EQ(std::size(kZizozoradAIMainCopies), 2u);
  EXPECT_EQ(kZizozoradAIMainCopies[0].section, 455u);  // kpa_03
  EXPECT_EQ(kZizozoradAIMainCopies[0].address, 0x80241AB4u);
  EXPECT_EQ(kZizozoradAIMainCopies[1].section, 469u);  // kpa_51
  EXPECT_EQ(kZizozoradAIMainCopies[1].address, 0x802410BCu);
  expect_callees_in_root_section(families);
}

// A later frame runs the state's handler, then the vanish when the wait has just set it,
// the slide after its start and the appear after its start whatever they set, and
// nothing for the states the table leaves empty or past its end.
TEST_F(ZizozoradRoot, EveryCopyRunsTheStateAndThePairsItSets) {
  const std::vector<StateDispatch> cases = {
      {0, {}, {kVanishWait}},
      {0, {{kVanishWait, 1}}, {kVanishWait, kVanishStep}},
      {0, {{kVanishWait, 5}}, {kVanishWait}},
      {1, {{kVanishStep, 5}}, {kVanishStep}},
      {5, {}, {kRelocateStart, kRelocateStep}},
      {5, {{kRelocateStart, 3}}, {kRelocateStart, kRelocateStep}},
      {6, {{kRelocateStep, 10}}, {kRelocateStep}},
      {10, {}, {kAppearStart, kAppearStep}},
      {10, {{kAppearStart, 2}}, {kAppearStart, kAppearStep}},
      {11, {{kAppearStep, 20}}, {kAppearStep}},
      {21, {{kWatch, 22}}, {kWatch}},
      {23, {{kRelease, 24}}, {kRelease}},
      {24, {{kRecover, 0}}, {kRecover}},
      {2, {}, {}},
      {4, {}, {}},
      {7, {}, {}},
      {9, {}, {}},
      {12, {}, {}},
      {19, {}, {}},
      {25, {}, {}},
      {99, {}, {}},
      {-1, {}, {}},
      {INT32_MIN, {}, {}},
  };
  expect_dispatch(
      cases, [&](int32_t state) { lay_out(state); },
      [&](const std::string& where) {
        EXPECT_EQ(NpcRecord(rdram, kNpc).base_alpha(), 60) << where << ": no set-up on a later frame";
      });
}

// States 20 and 22 run in the root itself, the room's cast begin and countdown lying
// at addresses not known: the begin gives 40 frames and state 21; the countdown counts down and
// at its end shows animation entry 9 for 9 frames in state 23.
TEST_F(ZizozoradRoot, TheCastBeginAndCountdownRunInTheRoot) {
  struct Case {
    int32_t state;
    int16_t timer, timer_after;
    int32_t state_after;
    uint32_t animation_after;
  };
  const Case cases[] = {{20, 12, 40, 21, 0x00C40009},
                        {22, 5, 4, 22, 0x00C40009},
                        {22, 1, 9, 23, 0x00C30009},
                        {22, -3, 9, 23, 0x00C30009}};
  for_every_copy([&](const guest::CopyRow<ZizozoradRootCopy>& row) {
    for (const Case& c : cases) {
      const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                " timer " + std::to_string(c.timer);
      lay_out(c.state);
      const NpcRecord npc(rdram, kNpc);
      npc.state_timer() = c.timer;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
      EXPECT_TRUE(calls.order.empty()) << where;
      EXPECT_EQ(npc.state_timer(), c.timer_after) << where;
      EXPECT_EQ(ai_state(ScriptInstance(rdram, kScript)), c.state_after) << where;
      EXPECT_EQ(npc.animation(), c.animation_after) << where;
    }
  });
}

// The set-up on the first call and on a request, in the same call as the dispatch of
// state 0: the caster's flags, the idle animation, state 0 and timer 0; a request also
// makes it opaque at normal scale with a 20-frame wait and is cleared. NPC flag 0x2 and the
// enemy's other flags stay.
TEST_F(ZizozoradRoot, TheSetUpRunsOnTheFirstCallAndOnARequest) {
  struct SetUp {
    bool initial;
    uint32_t request;
    int16_t timer_after;
    bool opaque;
  };
  const SetUp setups[] = {
      {true, 0, 0, false}, {true, kEnemyAiRestartWaiting, 20, true}, {false, kEnemyAiRestartWaiting, 20, true}};
  for_every_copy([&](const guest::CopyRow<ZizozoradRootCopy>& row) {
    const EnemyRecord enemy(rdram, kEnemy);
    const NpcRecord npc(rdram, kNpc);
    for (const SetUp& s : setups) {
      const std::string where = "section " + std::to_string(row.section) + " initial " + std::to_string(s.initial) +
                                " request " + std::to_string(s.request);
      lay_out(21);
      enemy.ai_flags() = 0x2001 | s.request;
      calls = Calls{};
      EXPECT_EQ(call_root(row.address, s.initial), kScriptBlocked) << where;
      // The wait the set-up leaves is counted down by state 0's handler in the same call.
      expect_calls({kVanishWait}, where);
      EXPECT_EQ(ai_state(ScriptInstance(rdram, kScript)), 0) << where;
      EXPECT_EQ(npc.state_timer(), s.timer_after) << where;
      EXPECT_EQ(npc.flags(), 0x00200203u) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(enemy.flags(), 0x00200100u) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x2001u) << where;
      EXPECT_EQ(npc.base_alpha(), s.opaque ? 255 : 60) << where;
      EXPECT_EQ(npc.scale().x(), s.opaque ? 1.0f : 0.5f) << where;
      EXPECT_EQ(npc.scale().y(), s.opaque ? 1.0f : 0.25f) << where;
      EXPECT_EQ(npc.scale().z(), s.opaque ? 1.0f : 2.0f) << where;
    }
  });
}

// The rooms' caster with its room's own handlers: what the services were asked.
struct Scene {
  std::vector<std::array<float, 2>> moves;  // distance, heading
  int shadows_off = 0, shadows_on = 0;
};
Scene scene;

void scene_move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  scene.moves.push_back({distance, heading});
}
int32_t scene_draw(guest::Rdram, int32_t) { return 4; }  // even: the slide goes toward +x
float scene_bearing(guest::Rdram, float, float, float, float) { return 135.0f; }
int32_t scene_no_floor(guest::Rdram, uint32_t, addr_t, addr_t, addr_t, addr_t) { return 0; }
void scene_shadow_off(guest::Rdram, NpcRecord) { ++scene.shadows_off; }
void scene_shadow_on(guest::Rdram, NpcRecord) { ++scene.shadows_on; }
void scene_image_effect(guest::Rdram, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

// How many frames in a row the root left the caster in each state, as (state, frames).
using Runs = std::vector<std::pair<int32_t, int>>;
void count_frame(Runs& runs, int32_t state) {
  if (runs.empty() || runs.back().first != state)
    runs.push_back({state, 0});
  ++runs.back().second;
}

template <class Values, size_t N>
const Values& in_section(const guest::CopyRow<Values> (&rows)[N], size_t section) {
  for (const auto& row : rows)
    if (row.section == section)
      return row.values;
  ADD_FAILURE() << "no copy in section " << section;
  return rows[0].values;
}

class ZizozoradScene : public ZizozoradRoot {
 protected:
  // The caster's room brought in, its vanish table (five rows seen, the end row at index
  // 6) and appear scales planted where the room's copies read them, the services that are
  // not the room's stood in; the caster laid out in its room.
  void set_up_room(const guest::CopyRow<ZizozoradRootCopy>& row) {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<ZizozoradRootCopy>>(kZizozoradAIMainCopies));
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    const addr_t table = in_section(kZizozoradAiVanishStepCopies, row.section).vanish_table;
    const float rows[][3] = {{0.9f, 0.9f, 220}, {0.8f, 0.8f, 180}, {0.7f, 0.7f, 140}, {0.6f, 0.6f, 100},
                             {0.5f, 0.5f, 60},  {0.4f, 0.4f, 20},  {0.0f, 0.0f, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
      const ZizozoradVanishRow r(rdram, table + static_cast<addr_t>(i) * ZizozoradVanishRow::kSize);
      r.scale_x() = rows[i][0];
      r.scale_y() = rows[i][1];
      r.opacity() = static_cast<uint8_t>(rows[i][2]);
    }
    const ZizozoradAppearCopy appear = in_section(kZizozoradAiAppearStepCopies, row.section);
    guest::store<double>(rdram, appear.scale_step, 0.1);
    guest::store<double>(rdram, appear.first_scale, 0.1);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<6, kNpc>>);
    replace_function(call::random_number.address, &guest::entry<&scene_draw>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&scene_move>);
    replace_function(call::angle_to_point.address, &guest::entry<&scene_bearing>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&scene_no_floor>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&scene_shadow_off>);
    replace_function(call::npc_enable_shadow.address, &guest::entry<&scene_shadow_on>);
    replace_function(call::npc_sprite_apply_imgfx_simple.address, &guest::entry<&scene_image_effect>);
    player_record_ptr.pointer(rdram) = player_record.address;
    lay_out(0);
    const NpcRecord npc(rdram, kNpc);
    npc.collision_height() = 30;
    npc.pos().set(40.0f, 0.0f, -10.0f);
    scene = Scene{};
    room_npc_6_testing::stand_in_caster_services<kNpc>();
  }
  // `frames` calls of the root, the first one initial when `initial`, and the runs of the
  // state each call left.
  Runs run(addr_t root, int frames, bool initial) {
    Runs runs;
    for (int frame = 0; frame < frames; ++frame) {
      call_root(root, initial && frame == 0);
      count_frame(runs, ai_state(ScriptInstance(rdram, kScript)));
    }
    return runs;
  }
};

// From the first call: the vanish plays rows 0 to 5 of the room's table on six frames (the
// sixth hidden at once), the slide 15 frames, the appear 10, the cast begin one, the watch
// 40 (39 tests, each answered no by the stand-in, then the give-up with its emote of kind
// 2), and the wait of 15 frames before the next vanish, whose first row comes in the
// frame that ends the wait.
TEST_F(ZizozoradScene, TheCasterVanishesSlidesReappearsAndGivesTheCastUp) {
  for (const auto& row : kZizozoradAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const std::string where = "section " + std::to_string(row.section);
      set_up_room(row);
      const NpcRecord npc(rdram, kNpc);
      const EnemyRecord enemy(rdram, kEnemy);
      ::testing::internal::CaptureStderr();
      const Runs runs = run(row.address, 87, true);
      const std::string said = ::testing::internal::GetCapturedStderr();
      const Runs expected = {{1, 5}, {5, 1}, {6, 14}, {10, 1}, {11, 9}, {20, 1}, {21, 40}, {0, 15}, {1, 1}};
      EXPECT_EQ(runs, expected) << where;
      EXPECT_EQ(scene.shadows_off, 1) << where;
      EXPECT_EQ(scene.shadows_on, 1) << where;
      EXPECT_EQ(scene.moves, (std::vector<std::array<float, 2>>(15, {0.8f, 90.0f}))) << where;
      EXPECT_EQ(npc.yaw(), 135.0f) << where << ": it faces the player";
      EXPECT_EQ(caster_services.emotes, (std::vector<std::array<float, 3>>{{2.0f, 30.0f, 12.0f}})) << where;
      EXPECT_TRUE(caster_services.glows.empty()) << where;
      EXPECT_TRUE(caster_services.sounds.empty()) << where;
      EXPECT_EQ(npc.scale().x(), 0.9f) << where << ": the next vanish's first row";
      EXPECT_EQ(npc.base_alpha(), 220) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(npc.flags() & kNpcNotDrawn, 0u) << where;
      EXPECT_EQ(enemy.flags() & 0x1F100000u, 0u) << where;
      const std::string warning =
          "zizozorad_ai_can_cast of the room in section " + std::to_string(row.section) + " stands in";
      EXPECT_NE(said.find(warning), std::string::npos) << where << ": " << said;
      EXPECT_EQ(said.find(warning), said.rfind(warning)) << where << ": said once";
    });
  }
}

// A cast begun (the watch's aim leaves 15 frames in state 22): the countdown's 15 frames,
// then animation entry 9 for the release's nine, whose last asks the cast test once more
// and, refused, gives the cast up with the emote: the spell is never launched.
TEST_F(ZizozoradScene, ABegunCastIsGivenUpAtTheEndOfTheRelease) {
  for (const auto& row : kZizozoradAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      const std::string where = "section " + std::to_string(row.section);
      set_up_room(row);
      const NpcRecord npc(rdram, kNpc);
      run(row.address, 1, true);
      ai_state(ScriptInstance(rdram, kScript)) = 22;
      npc.state_timer() = 15;
      room_npc_6_testing::stand_in_caster_services<kNpc>();
      EXPECT_EQ(run(row.address, 15, false), (Runs{{22, 14}, {23, 1}})) << where;
      EXPECT_EQ(npc.animation(), 0x00C30009u) << where;
      EXPECT_EQ(npc.state_timer(), 9) << where;
      EXPECT_EQ(run(row.address, 8, false), (Runs{{23, 8}})) << where;
      EXPECT_TRUE(caster_services.emotes.empty()) << where << ": eight frames of the cast pose";
      EXPECT_EQ(npc.animation(), 0x00C30009u) << where;
      EXPECT_EQ(run(row.address, 1, false), (Runs{{0, 1}})) << where;
      EXPECT_EQ(caster_services.emotes, (std::vector<std::array<float, 3>>{{2.0f, 30.0f, 12.0f}})) << where;
      EXPECT_EQ(npc.animation(), 0x00C30000u) << where;
      EXPECT_EQ(npc.state_timer(), 15) << where;
      EXPECT_TRUE(caster_services.sounds.empty()) << where;
    });
  }
}

}  // namespace
}  // namespace zizozorad_ai_main_test
}  // namespace game
