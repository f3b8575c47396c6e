// The effect, assisting NPC and marker icon script functions run from scripts: the
// effects at the script's point (as the spawners' argument words), the NPC's fades step
// by step, the orb show frame by frame (the float around the base height, the wait for
// the release, the growth of both orbs and the end), and the marker icons the locals ask
// for, with their removal.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "battle_actors/assist_npc_natives.h"
#include "battle_native_fixture.h"
#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "data/battle_actors.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"

namespace game::battle_testing {
namespace assist_npc_natives_test {
namespace {

using testing::LW;

constexpr addr_t kNpc = 0x80640000;

NpcRecord stand_in_find_npc(guest::Rdram rdram, int32_t id) {
  // The id is logged because the same record is returned for any id; a wrong one would show only
  // in the log.
  recorded().push_back({call::find_npc_by_id.address, {static_cast<uint32_t>(id)}});
  return NpcRecord(rdram, kNpc);
}
// An orb effect whose data starts with the size it was spawned with.
void stand_in_orb_wave(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_energy_orb_wave.address);
  const addr_t effect = make_effect(rdram);
  // The size is the fifth argument and so comes as a raw word from the stack. It is kept in the
  // effect's data because the orb show later grows the size it finds there.
  OrbEffectData(rdram, EffectObject(rdram, effect).data()).size() =
      std::bit_cast<float>(guest::abi::read_word(rdram, ctx, 4));
  // The result register is 64 bits wide and holds a 32-bit address in sign-extended form.
  ctx->r2 = recomp::sign_extend32(effect);
}

class AssistNpcNativesTest : public BattleNativeTest {
 protected:
  void SetUp() override {
    BattleNativeTest::SetUp();
    // The NPC record lies outside the fixture's own records, so it is cleared here before a test
    // reads or sets a field.
    clear(kNpc, NpcRecord::kSize);
    stand_in(call::find_npc_by_id.address, guest::entry<&stand_in_find_npc>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    stand_in(effects::spawn_energy_in_out.address, record_only<effects::spawn_energy_in_out.address>);
    stand_in(effects::spawn_energy_orb_wave.address, stand_in_orb_wave);
    stand_in(effects::spawn_effect_40.address, record_only<effects::spawn_effect_40.address>);
  }
  NpcRecord npc() { return NpcRecord(rdram, kNpc); }
};

TEST_F(AssistNpcNativesTest, EffectsStartAtTheScriptsPoint) {
  const struct {
    const char* name;
    addr_t native;
    addr_t spawner;
    std::vector<int32_t> args;
    int32_t kind;
    float x, y, z;
    std::vector<uint32_t> stack;  // the words after a3
  } cases[] = {
      {"energy in and out",
       call::SpawnEnergyInOutAt.address,
       effects::spawn_energy_in_out.address,
       {10, -20, 30},
       6,
       10.0f,
       -5.0f,
       30.0f,
       {std::bit_cast<uint32_t>(1.2f), 30}},
      {"orb wave",
       call::SpawnEnergyOrbWaveAt.address,
       effects::spawn_energy_orb_wave.address,
       {-7, 0, 12},
       9,
       -7.0f,
       15.0f,
       12.0f,
       {std::bit_cast<uint32_t>(5.0f), 15}},
      {"effect 0x40, kind 0",
       call::SpawnEffect40KindZero.address,
       effects::spawn_effect_40.address,
       {1, 2, -3, 5},
       0,
       1.0f,
       2.0f,
       -3.0f,
       {5}},
      {"effect 0x40, kind 1",
       call::SpawnEffect40KindOne.address,
       effects::spawn_effect_40.address,
       {LW(4), 9, 8, LW(5)},
       1,
       -1000.0f,
       9.0f,
       8.0f,
       {12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    const ScriptInstance script = c.args.size() == 3
                                      ? call_script(c.native, c.args[0], c.args[1], c.args[2])
                                      : call_script(c.native, c.args[0], c.args[1], c.args[2], c.args[3]);
    // Arguments given as LW(n) are read when the step runs, so setting the locals after the script
    // is created but before the frame is early enough. Only the last case reads them.
    script.localWords(4) = -1000;
    script.localWords(5) = 12;
    frames(1);
    EXPECT_TRUE(passed(script));
    const auto spawns = calls_to(c.spawner);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].arg(0), c.kind);
    EXPECT_EQ(spawns[0].farg(1), c.x);
    EXPECT_EQ(spawns[0].farg(2), c.y);
    EXPECT_EQ(spawns[0].farg(3), c.z);
    // Words 0 to 3 are the register arguments, so the stack arguments begin at word 4.
    for (size_t i = 0; i < c.stack.size(); ++i)
      EXPECT_EQ(spawns[0].word[4 + i], c.stack[i]) << i;
  }
}

TEST_F(AssistNpcNativesTest, FadesStepSeventeenACallAndEndTheStepAtTheirLimit) {
  npc().base_alpha() = 99;  // the fade in starts from 0 whatever it held
  ScriptInstance script = call_script(call::FadeInAssistNpc.address);
  // Fifteen steps of 17 make exactly 255. The fifteenth call reaches the limit, yet the script
  // moves on only in the next frame.
  for (int32_t call = 1; call <= 15; ++call) {
    frames(1);
    EXPECT_EQ(npc().base_alpha(), 17 * call) << call;
    EXPECT_FALSE(passed(script)) << call;  // the last call ends the step
  }
  frames(1);
  EXPECT_TRUE(passed(script));
  EXPECT_EQ(npc().base_alpha(), 255);
  // One sound for the whole fade, not one for each step; the fade out below makes none.
  ASSERT_EQ(calls_to(call::sound_start.address).size(), 1u);
  EXPECT_EQ(calls_to(call::sound_start.address)[0].arg(0), 0x24B);
  // Every step looks the NPC up by this id again.
  for (const Recorded& r : calls_to(call::find_npc_by_id.address))
    EXPECT_EQ(r.arg(0), -10);

  recorded().clear();
  script = call_script(call::FadeOutAssistNpc.address);
  // Counts down from the 255 that the fade in left, so the two fades have to run in this order.
  for (int32_t call = 1; call <= 15; ++call) {
    frames(1);
    EXPECT_EQ(npc().base_alpha(), 255 - 17 * call) << call;
    EXPECT_FALSE(passed(script)) << call;
  }
  frames(1);
  EXPECT_TRUE(passed(script));
  EXPECT_TRUE(calls_to(call::sound_start.address).empty());
}

// Adds an NPC at a known place and a known growth for the first orb, so that the show's positions
// and sizes can be worked out in the test.
class AssistNpcOrbsTest : public AssistNpcNativesTest {
 protected:
  static constexpr float kBase = 40.0f, kX = -20.0f, kZ = 6.0f;
  // A quarter is exact in binary, and the test writes it over the loaded constant, so the expected
  // sizes rest on this value alone.
  static constexpr double kGrowth = 0.25;

  void SetUp() override {
    AssistNpcNativesTest::SetUp();
    npc().pos().x() = kX;
    npc().pos().y() = kBase;
    npc().pos().z() = kZ;
    data::btl_orbs_first_growth(rdram) = kGrowth;
  }
  OrbEffectData data(addr_t effect) { return OrbEffectData(rdram, EffectObject(rdram, effect).data()); }
  // The NPC floats and both orbs follow it, 16 units up, the second 5 units back.
  void expect_orbs_follow(addr_t first, addr_t second) {
    // Read from the NPC's present height and not from kBase, so the check holds at each point of
    // the float.
    const float y = npc().pos().y() + 16.0f;
    EXPECT_EQ(data(first).position().x(), kX);
    EXPECT_EQ(data(first).position().y(), y);
    EXPECT_EQ(data(first).position().z(), kZ);
    EXPECT_EQ(data(second).position().x(), kX);
    EXPECT_EQ(data(second).position().y(), y);
    EXPECT_EQ(data(second).position().z(), kZ + 5.0f);
  }
};

TEST_F(AssistNpcOrbsTest, TheShowFloatsWaitsForItsReleaseGrowsBothOrbsAndEnds) {
  const ScriptInstance script = call_script(call::RunAssistNpcOrbs.address);
  frames(1);
  const auto spawns = calls_to(effects::spawn_energy_orb_wave.address);
  ASSERT_EQ(spawns.size(), 2u);
  const struct {
    // The second orb starts with almost no size and stays that way until the growing phase has run
    // for a while.
    int32_t kind;
    float size;
  } expected_spawns[] = {{0, 0.4f}, {3, 0.00001f}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(spawns[i].arg(0), expected_spawns[i].kind);
    EXPECT_EQ(spawns[i].farg(1), kX);
    EXPECT_EQ(spawns[i].farg(2), kBase);
    EXPECT_EQ(spawns[i].farg(3), kZ);
    EXPECT_EQ(spawns[i].farg(4), expected_spawns[i].size);
    EXPECT_EQ(spawns[i].arg(5), 0);
  }
  ASSERT_EQ(calls_to(call::sound_start.address).size(), 1u);
  EXPECT_EQ(calls_to(call::sound_start.address)[0].arg(0), 0x2074);
  // The show keeps both effects in globals from its first call on, and its later calls find the
  // orbs through them.
  const addr_t first = data::btl_orbs_first(rdram), second = data::btl_orbs_second(rdram);
  EXPECT_EQ(first, kEffects);  // the instances in the order they were spawned
  EXPECT_EQ(second, kEffects + kEffectStride);
  EXPECT_EQ(npc().pos().y(), kBase);  // sin 0
  expect_orbs_follow(first, second);

  // Waiting: 3 units up and down around the base, one period every 36 calls.
  for (int32_t call = 2; call <= 60; ++call) {
    frames(1);
    // The first call stands at 0 degrees and each later one adds 10: call 10 is at 90 degrees, 3
    // units up, and call 28 at 270, 3 units down.
    const double degrees = 10.0 * ((call - 1) % 36);
    EXPECT_NEAR(npc().pos().y().get(), kBase + 3.0 * std::sin(degrees * std::numbers::pi / 180.0), 0.01) << call;
    // Call 37 must give the base height exactly, because the angle wraps back to 0; the sine of a
    // full 360 would leave a small remainder.
    if ((call - 1) % 36 == 0) {
      EXPECT_EQ(npc().pos().y(), kBase) << call;
    }
    expect_orbs_follow(first, second);
    EXPECT_EQ(data(first).size(), 0.4f);
    EXPECT_FALSE(passed(script));
  }
  // Waiting must not spawn the orbs again.
  EXPECT_EQ(calls_to(effects::spawn_energy_orb_wave.address).size(), 2u);

  // Another script releases the show; the show's own script ran first in that frame.
  run_once(call::ReleaseAssistNpcOrbs.address);
  // The release only changes the phase. The show had already made its waiting call in that frame,
  // so growth starts with the next one and the sizes below begin at their spawn values.
  EXPECT_EQ(data::btl_orbs_phase(rdram), kOrbsGrowing);
  float first_size = 0.4f, second_size = 0.00001f;
  int32_t growing_calls = 0;
  while (data::btl_orbs_phase(rdram) == kOrbsGrowing) {
    // Stops the test if the growing phase never ends.
    ASSERT_LT(growing_calls, 100);
    frames(1);
    ++growing_calls;
    // The sum is made in double and then narrowed to float, as the exact comparison below
    // requires. From 0.4 in steps of 0.25 the limit of 3.5 cuts in at the thirteenth call, since
    // twelve steps reach only 3.4.
    first_size = std::min(static_cast<float>(static_cast<double>(first_size) + kGrowth), 3.5f);
    // The second orb waits for twelve calls and takes its first step at the thirteenth, so its
    // tenth step falls on call 22 and gives about 5.00001.
    if (growing_calls > 12)
      second_size += 0.5f;
    EXPECT_EQ(data(first).size(), first_size) << growing_calls;
    EXPECT_EQ(data(second).size(), second_size) << growing_calls;
    expect_orbs_follow(first, second);
    EXPECT_FALSE(passed(script));
  }
  // Twelve calls of delay, then ten steps of 0.5 take the second orb past 5.
  EXPECT_EQ(growing_calls, 22);
  EXPECT_EQ(data(first).size(), 3.5f);
  EXPECT_EQ(data::btl_orbs_phase(rdram), kOrbsEnding);

  frames(1);
  for (const addr_t effect : {first, second}) {
    // Both orbs go back to the tiny size of 0.00001, compared by its bits, and are asked to end.
    EXPECT_EQ(std::bit_cast<uint32_t>(data(effect).size().get()), 0x3727C5ACu);
    EXPECT_NE(EffectObject(rdram, effect).flags() & kEffectEndRequest, 0u);
  }
  EXPECT_FALSE(passed(script));  // done, the step ends
  frames(1);
  EXPECT_TRUE(passed(script));
}

TEST_F(AssistNpcNativesTest, MarkerIconsGoUpForTheLocalsThatAskAndComeDownTheSameWay) {
  // A local asks for its icon only when it is above zero: local 10 for the first icon, local 11 or
  // 12 for the second. A single icon goes to y 61 whichever it is; with both, the second moves to
  // y 70 to leave that place to the first.
  const struct {
    const char* name;
    int32_t l10, l11, l12;
    std::vector<std::array<int32_t, 3>> icons;  // script, x, y in turn
  } cases[] = {
      {"second alone", 0, 2, 0, {{static_cast<int32_t>(data::kMarkerIconSecondScript), 130, 61}}},
      {"both",
       1,
       2,
       0,
       {{static_cast<int32_t>(data::kMarkerIconFirstScript), 130, 61},
        {static_cast<int32_t>(data::kMarkerIconSecondScript), 130, 70}}},
      {"first alone", 3, 0, -1, {{static_cast<int32_t>(data::kMarkerIconFirstScript), 130, 61}}},
      {"second by local 12", 0, -4, 1, {{static_cast<int32_t>(data::kMarkerIconSecondScript), 130, 61}}},
      {"none", 0, 0, 0, {}},
      {"negative", -1, -1, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    // The projection must use the current camera, so the id is set to a value that can be
    // recognised in the log.
    data::current_camera_id(rdram) = 3;
    ScriptInstance script = call_script(call::ShowMarkerIconsAt.address, -15, 25, 35);
    script.localWords(10) = c.l10;
    script.localWords(11) = c.l11;
    script.localWords(12) = c.l12;
    frames(1);
    EXPECT_TRUE(passed(script));
    const auto projections = calls_to(call::project_to_screen.address);
    // The point is projected once in each case, even when no icon is asked for.
    ASSERT_EQ(projections.size(), 1u);
    EXPECT_EQ(projections[0].arg(0), 3);
    EXPECT_EQ(projections[0].farg(1), -15.0f);
    EXPECT_EQ(projections[0].farg(2), 25.0f);
    EXPECT_EQ(projections[0].farg(3), 35.0f);
    const auto allocs = calls_to(call::hud_element_alloc.address);
    const auto placed = calls_to(call::hud_element_set_screen_pos.address);
    ASSERT_EQ(allocs.size(), c.icons.size());
    ASSERT_EQ(placed.size(), c.icons.size());
    std::vector<int32_t> ids;
    for (size_t i = 0; i < c.icons.size(); ++i) {
      EXPECT_EQ(allocs[i].arg(0), c.icons[i][0]);
      EXPECT_EQ(placed[i].arg(1), c.icons[i][1]);
      EXPECT_EQ(placed[i].arg(2), c.icons[i][2]);
      ids.push_back(placed[i].arg(0));
      const bool first_icon = c.icons[i][0] == static_cast<int32_t>(data::kMarkerIconFirstScript);
      // The id placed on screen must also be the one kept in that icon's global, since the removal
      // has only the globals to find it by.
      EXPECT_EQ(placed[i].arg(0),
                first_icon ? data::btl_marker_icon_first(rdram).get() : data::btl_marker_icon_second(rdram).get());
    }

    // The removal reads the same locals.
    recorded().clear();
    script = call_script(call::HideMarkerIcons.address);
    // The removal runs as a script of its own, so it is given the same three locals as the show.
    script.localWords(10) = c.l10;
    script.localWords(11) = c.l11;
    script.localWords(12) = c.l12;
    frames(1);
    EXPECT_TRUE(passed(script));
    std::vector<int32_t> destroyed;
    for (const Recorded& r : calls_to(call::hud_element_destroy.address))
      destroyed.push_back(r.arg(0));
    // The icons come down in the order they went up, and where none were asked for nothing may be
    // destroyed, although the globals can still hold ids from an earlier case.
    EXPECT_EQ(destroyed, ids);
  }
}

}  // namespace
}  // namespace assist_npc_natives_test
}  // namespace game::battle_testing
