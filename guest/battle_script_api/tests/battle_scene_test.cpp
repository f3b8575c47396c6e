// The battle scene functions called from battle scripts: area data copied from the
// cartridge to the entries' addresses or to the override, the mirrored second drawing,
// the darkness control, the back overlay's darkness, the stage models, the sudden end of
// the battle and rumble.

#include "battle_script_api/battle_scene.h"

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_launch.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "messages_items/screen_overlays.h"

namespace game::battle_testing {
namespace battle_scene_test {
namespace {

using testing::FX;
using testing::LW;

// Most tests call functions through the inherited run(), which also expects the next script
// command to run in the same step, so a function that blocks fails here even when its results are
// right.
class BattleSceneTest : public BattleScriptTest {
 protected:
  // Takes the first three argument words of the recorded load_rom_range calls in call order, so
  // one comparison checks the number of copies, their order and their addresses.
  std::vector<std::array<uint32_t, 3>> copies() {
    std::vector<std::array<uint32_t, 3>> out;
    for (const Recorded& c : calls_to(call::load_rom_range.address))
      out.push_back({c.word[0], c.word[1], c.word[2]});
    return out;
  }
};

TEST_F(BattleSceneTest, AreaDataGoesToEachEntrysAddressOrToTheOverride) {
  constexpr uint8_t kArea = 2;
  battle().area() = kArea;
  // Entry i is three words at list + 12 * i: start, end and the entry's own destination. Entry 2,
  // for example, is 0x102000, 0x102800, 0x80230200.
  const addr_t list = alloc(3 * AreaDataCopy::kSize);
  for (uint32_t i = 0; i < 3; ++i) {
    guest::store<uint32_t>(rdram, list + 12 * i, 0x100000 + 0x1000 * i);
    guest::store<uint32_t>(rdram, list + 12 * i + 4, 0x100800 + 0x1000 * i);
    guest::store<uint32_t>(rdram, list + 12 * i + 8, 0x80230000 + 0x100 * i);
  }
  // A row of the area table is 32 bytes and holds its list pointer at 0x1C, so area 2's pointer
  // lies at 2 * 32 + 0x1C = 0x5C. The next row gets a null list for the last two calls.
  guest::store<uint32_t>(rdram, data::kBattleAreaTable + 32 * kArea + 0x1C, list);
  guest::store<uint32_t>(rdram, data::kBattleAreaTable + 32 * (kArea + 1) + 0x1C, 0);
  // With the override set, entry 2 must go to 0x80200000 and not to its own 0x80230200.
  run(call::SetAreaCopyDestination.address, {static_cast<int32_t>(0x80200000)});
  EXPECT_EQ(data::btl_area_copy_destination(rdram), 0x80200000u);
  run(call::CopyAreaData.address, {2});
  // Writing 0 takes the override away again, so entries 0 and 1 go to their own addresses. The
  // index of entry 0 is passed through a variable.
  run(call::SetAreaCopyDestination.address, {0});
  run(call::CopyAreaData.address, {LW(0)});  // 0
  run(call::CopyAreaData.address, {1});
  battle().area() = kArea + 1;  // an area without a list copies nothing
  run(call::CopyAreaData.address, {0});
  run(call::CopyAreaData.address, {2});
  // Five copy commands ran but three copies are expected, since the two made in area 3 find no
  // list.
  EXPECT_EQ(copies(),
            (std::vector<std::array<uint32_t, 3>>{
                {0x102000, 0x102800, 0x80200000}, {0x100000, 0x100800, 0x80230000}, {0x101000, 0x101800, 0x80230100}}));
}

TEST_F(BattleSceneTest, SecondPassSetsAndClearsBothBits) {
  // Bits other than the tested ones start out set, to show that the function changes just 0x1 here
  // and 0x80 in the game flags: 0x11 becomes 0x91 and then 0x11 again. The 5 shows that a value
  // other than 1 also turns both on.
  battle().mirror_flags() = 0xF0;
  data::game_flags(rdram) = 0x11;
  run(call::SetActorsSecondPass.address, {5});
  EXPECT_EQ(battle().mirror_flags(), 0xF1);
  EXPECT_EQ(data::game_flags(rdram), 0x91u);
  run(call::SetActorsSecondPass.address, {0});
  EXPECT_EQ(battle().mirror_flags(), 0xF0);
  EXPECT_EQ(data::game_flags(rdram), 0x11u);
}

TEST_F(BattleSceneTest, DarknessModesGiveTheirControlValues) {
  // The control starts at 7 before each mode, so an expected 7 means that modes outside 0 to 3
  // leave it untouched. Modes 1 and 3 share the value 1.
  const struct {
    int32_t mode;
    int8_t control;
  } cases[] = {{0, -1}, {1, 1}, {2, -2}, {3, 1}, {4, 7}, {5, 7}, {-1, 7}};
  for (const auto& c : cases) {
    battle().darkness() = 7;
    run(call::SetBattleDarkness.address, {c.mode});
    EXPECT_EQ(battle().darkness(), c.control) << c.mode;
  }
}

TEST_F(BattleSceneTest, TheBackOverlayIsDarkFrom128) {
  // The front overlay gets the opposite amount, so reading the wrong overlay would fail: with 0 at
  // the back the front holds 255, which would count as dark. The pair 127.9 and 128.0 pins the
  // threshold.
  const struct {
    float amount;
    int32_t dark;
  } cases[] = {{0.0f, 0}, {127.9f, 0}, {128.0f, 1}, {255.0f, 1}};
  for (const auto& c : cases) {
    data::screen_overlay_back_amount(rdram) = c.amount;
    data::screen_overlay_front_amount(rdram) = 255.0f - c.amount;
    const ScriptInstance script = run(call::GetBackOverlayDark.address, {LW(0), LW(1)});
    EXPECT_EQ(script.localWords(0), 1);
    EXPECT_EQ(script.localWords(1), c.dark) << c.amount;
  }
}

TEST_F(BattleSceneTest, StageModelsRumbleAndTheSuddenEndCallTheirServices) {
  stand_in(call::btl_stage_hide_listed_models.address, record_only<call::btl_stage_hide_listed_models.address>);
  stand_in(call::btl_stage_show_listed_models.address, record_only<call::btl_stage_show_listed_models.address>);
  stand_in(call::btl_stage_hide_listed_models_to_end.address,
           record_only<call::btl_stage_hide_listed_models_to_end.address>);
  stand_in(call::btl_stage_show_listed_models_to_end.address,
           record_only<call::btl_stage_show_listed_models_to_end.address>);
  stand_in(call::start_rumble_type.address, record_only<call::start_rumble_type.address>);
  stand_in(call::btl_enter_state.address, record_only<call::btl_enter_state.address>);
  // Zero picks the hiding service and any other value tried here the showing one, including -1 for
  // the to-end pair.
  run(call::SetStageModelsShown.address, {0});
  run(call::SetStageModelsShown.address, {1});
  run(call::SetStageModelsShownToEnd.address, {0});
  run(call::SetStageModelsShownToEnd.address, {-1});
  run(call::RumbleOfType.address, {6});
  // Cleared first, so that the 3 expected at the end can come only from EndBattleNow.
  encounter_status(rdram).battle_outcome() = 0;
  run(call::EndBattleNow.address, {});
  // The whole record is compared, not single services, so an extra or misplaced call fails too.
  std::vector<addr_t> order;
  for (const Recorded& c : recorded())
    order.push_back(c.address);
  EXPECT_EQ(order,
            (std::vector<addr_t>{call::btl_stage_hide_listed_models.address, call::btl_stage_show_listed_models.address,
                                 call::btl_stage_hide_listed_models_to_end.address,
                                 call::btl_stage_show_listed_models_to_end.address, call::start_rumble_type.address,
                                 call::btl_enter_state.address}));
  EXPECT_EQ(calls_to(call::start_rumble_type.address)[0].arg(0), 6);
  // Ending the battle enters state 32 through the state machine, besides storing the outcome.
  EXPECT_EQ(calls_to(call::btl_enter_state.address)[0].arg(0), 32);
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 3);
}

}  // namespace
}  // namespace battle_scene_test
}  // namespace game::battle_testing
