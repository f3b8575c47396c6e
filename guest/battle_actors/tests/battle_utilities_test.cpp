// The battle utilities against their services' stand-ins: the default sounds, the
// ability test by side, the stage model lists, the rumble patterns and the display-list
// words of a screen rectangle (spelled out here from the command table).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle_actors/battle_utilities.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/models.h"
#include "part_fixture.h"

namespace game {
namespace battle_utilities_test {
namespace {

using guest::addr_t;

constexpr addr_t kStage = 0x80660000, kModelList = 0x80660100, kModels = 0x80661000, kList = 0x80670000;
constexpr addr_t kRumbleScript = 0x80680000, kScript = 0x80681000;

std::vector<int32_t> stopped, launched_from;
std::vector<std::pair<int32_t, int32_t>> vibrations;
// The index differs from the id on purpose, so a routine that skips this lookup touches the wrong
// record. Id 5 becomes index 6, whose record is at kModels + 0x420.
int32_t stand_in_model_index(guest::Rdram, int32_t id) { return id + 1; }
Model stand_in_model_lookup(guest::Rdram rdram, int32_t index) {
  return Model(rdram, kModels + 0xB0u * static_cast<uint32_t>(index));
}
int32_t stand_in_ability(guest::Rdram, int32_t ability) { return ability == 7 ? 1 : 0; }
void stand_in_stop(guest::Rdram, int32_t id) { stopped.push_back(id); }
ScriptInstance stand_in_launch(guest::Rdram rdram, addr_t source, int32_t priority, int32_t flags) {
  launched_from.push_back(static_cast<int32_t>(source));
  EXPECT_EQ(priority, 10);
  EXPECT_EQ(flags, 0x20);
  const ScriptInstance script(rdram, kRumbleScript);
  // The launch is logged before its id is made, so ids run 51, 52, 53. All launches share one
  // record, and the id alone tells them apart.
  script.scriptId() = 50 + static_cast<int32_t>(launched_from.size());
  return script;
}
void stand_in_vibration(guest::Rdram, int32_t a, int32_t b) { vibrations.emplace_back(a, b); }

class BattleUtilitiesTest : public testing::PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    load_section(guest::kSection1);  // the player data's abilities
    using recomp::overlays::replace_function;
    replace_function(call::model_index_for_id.address, guest::entry<&stand_in_model_index>);
    replace_function(call::model_lookup.address, guest::entry<&stand_in_model_lookup>);
    replace_function(call::is_ability_active.address, guest::entry<&stand_in_ability>);
    replace_function(call::stop_scripts_with_id.address, guest::entry<&stand_in_stop>);
    replace_function(call::launch_script.address, guest::entry<&stand_in_launch>);
    replace_function(call::request_vibration.address, guest::entry<&stand_in_vibration>);
    stopped.clear();
    launched_from.clear();
    vibrations.clear();
    clear(kModels, 0xB0 * 16);
  }
  // Ids 0 to 14 map to records 1 to 15, the last of the 16 that SetUp clears. The result is in
  // ascending id order, whatever the order of the stage list.
  std::vector<int> hidden_models() const {
    std::vector<int> out;
    for (int32_t id = 0; id < 15; ++id)
      if ((Model(rdram, kModels + 0xB0u * static_cast<uint32_t>(id + 1)).flags() & kModelHidden) != 0)
        out.push_back(id);
    return out;
  }
};

TEST_F(BattleUtilitiesTest, DefaultSoundsGoBackToTheActorAndEveryPart) {
  set_parts(2);
  // A hidden part must get its sounds back as well.
  part(1).flags() = ActorPartRecord::kHidden;
  actor().type() = 3;
  const ActorSoundSet row(rdram, actor_default_sounds.address + 3 * ActorSoundSet::kSize);
  for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
    row.sounds(i) = 0x2000u + static_cast<uint32_t>(i);
  row.spacings(0) = 11;
  row.spacings(1) = 12;
  call::restore_default_actor_sounds(rdram, actor());
  for (const ActorSoundSet set : {actor().sounds(), part(0).sounds(), part(1).sounds()}) {
    for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
      EXPECT_EQ(set.sounds(i), 0x2000u + static_cast<uint32_t>(i));
    EXPECT_EQ(set.spacings(0), 11);
    EXPECT_EQ(set.spacings(1), 12);
  }
}

TEST_F(BattleUtilitiesTest, AbilitiesCountForThePlayerAlone) {
  const struct {
    int16_t id;
    uint32_t flags2;
    int32_t ability;
    int32_t expected;
  } cases[] = {
      {0x000, 0, 7, 1}, {0x000, 0, 8, 0}, {0x000, BattleRecord::kSpecialMode, 7, 0},
      {0x100, 0, 7, 0}, {0x203, 0, 7, 0}, {0x300, 0, 7, 0},
  };
  for (const auto& c : cases) {
    actor().id() = c.id;
    battle_record(rdram).flags2() = c.flags2;
    EXPECT_EQ(call::actor_side_has_ability(rdram, actor(), c.ability), c.expected) << c.id << " " << c.ability;
  }
}

TEST_F(BattleUtilitiesTest, TheStageListHidesAndShowsItsModels) {
  battle_record(rdram).stage() = kStage;
  guest::store<uint32_t>(rdram, kStage + kStageModelListOffset, kModelList);
  // The -1 ends the list for the two to_end routines, while the other two step over it, reach 7
  // and stop at 0. Id 0 is therefore never hidden.
  const int32_t ids[] = {5, -1, 7, 0};
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<int32_t>(rdram, kModelList + 4 * i, ids[i]);
  call::btl_stage_hide_listed_models_to_end(rdram);
  EXPECT_EQ(hidden_models(), (std::vector<int>{5}));
  call::btl_stage_hide_listed_models(rdram);
  EXPECT_EQ(hidden_models(), (std::vector<int>{5, 7}));
  // Each call works on the flags the previous one left: with 5 and 7 hidden, stopping at -1 shows
  // 5 again and leaves 7.
  call::btl_stage_show_listed_models_to_end(rdram);
  EXPECT_EQ(hidden_models(), (std::vector<int>{7}));
  call::btl_stage_show_listed_models(rdram);
  EXPECT_EQ(hidden_models(), (std::vector<int>{}));
  battle_record(rdram).stage() = 0;
  call::btl_stage_hide_listed_models(rdram);
  EXPECT_EQ(hidden_models(), (std::vector<int>{})) << "no stage: nothing";
}

TEST_F(BattleUtilitiesTest, ARumbleTypeStopsTheRunningPatternAndStartsItsOwn) {
  // A zero id means nothing is running, so the first start stops nothing.
  data::btl_rumble_script_id(rdram) = 0;
  call::start_rumble_type(rdram, 3);
  EXPECT_TRUE(stopped.empty());
  call::start_rumble_type(rdram, 3);
  call::start_rumble_type(rdram, 9);
  call::start_rumble_type(rdram, 0);
  // Types 0 and 12 have no pattern: they stop the stored script and launch nothing. The stored id
  // stays 53 after type 0, so type 12 stops 53 a second time.
  call::start_rumble_type(rdram, 12);
  EXPECT_EQ(launched_from, (std::vector<int32_t>{static_cast<int32_t>(0x80293A34), static_cast<int32_t>(0x80293A34),
                                                 static_cast<int32_t>(0x80293AC4)}));
  EXPECT_EQ(stopped, (std::vector<int32_t>{51, 52, 53, 53}));
  EXPECT_EQ(data::btl_rumble_script_id(rdram), 53) << "the word is not cleared";
}

TEST_F(BattleUtilitiesTest, VibrateHandsItsTwoArgumentsOn) {
  const ScriptInstance script(rdram, kScript);
  clear(kScript, ScriptInstance::kSize);
  script.argPointer() = kScript + 0x200;
  guest::store<int32_t>(rdram, kScript + 0x200, 2);
  guest::store<int32_t>(rdram, kScript + 0x204, 15);
  EXPECT_EQ(call::Vibrate(rdram, script, true), 2);
  EXPECT_EQ(vibrations, (std::vector<std::pair<int32_t, int32_t>>{{2, 15}}));
}

TEST_F(BattleUtilitiesTest, AScreenRectangleIsNineCommands) {
  // Each draw starts from a reset list head, and the pairs are read up to wherever the head ends,
  // so a missing or extra command changes the length of the result.
  const auto commands = [&](auto draw) {
    data::display_list_head(rdram) = kList;
    draw();
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      out.emplace_back(guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4));
    return out;
  };
  // Opacity changes the third and fourth commands alone; the last two are the same for both kinds.
  const auto expected = [](bool opaque, uint32_t colour, uint32_t fill0, uint32_t fill1) {
    return std::vector<std::pair<uint32_t, uint32_t>>{
        {0xE7000000, 0},
        {0xDE000000, 0x80293970},
        {0xE200001C, opaque ? 0x0F0A4000u : 0x00504240u},
        {0xFCFFFFFF, opaque ? 0xFFFDFCFEu : 0xFFFDF6FBu},
        {0xFA000000, colour},
        {fill0, fill1},
        {0xE7000000, 0},
        {0xE200001C, 0x0F0A7008},
        {0xFCFFFFFF, 0xFFFCF279},
    };
  };
  // Alpha 255 selects the opaque form. The first fill word holds the far corner, 10 + 30 = 40 and
  // 20 + 40 = 60, and the second holds the near corner, 10 and 20.
  EXPECT_EQ(commands([&] { call::btl_draw_screen_rect(rdram, 0, 0, 0, 255, 10, 20, 30, 40); }),
            expected(true, 0x000000FF, 0xF6000000 | 40 << 14 | 60 << 2, 10 << 14 | 20 << 2));
  // Alpha 128 selects the other form. Red 0x1FF is cut to 0xFF, and x 1024 wraps to 0, so the far
  // edge 1024 + 5 = 1029 becomes 5 and the near corner word is 0.
  EXPECT_EQ(commands([&] { call::btl_draw_screen_rect(rdram, 0x1FF, 2, 3, 128, 1024, 0, 5, 6); }),
            expected(false, 0xFF020380, 0xF6000000 | 5 << 14 | 6 << 2, 0))
      << "colours cut to 8 bits, coordinates wrapping at 1024";
}

}  // namespace
}  // namespace battle_utilities_test
}  // namespace game
