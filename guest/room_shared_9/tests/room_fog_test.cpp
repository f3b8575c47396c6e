// Room fog set-ups: every placement run by a script through the lookup with its section
// resident, after the model set-up of a room or battle load, the fog record read back
// where the model set-up keeps it for the field and for battle.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "entities_models/entity_models.h"
#include "entities_models/model_colors.h"
#include "entities_models/models.h"
#include "entities_models/render_hooks.h"
#include "game_data/game_status.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/room_fog.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_fog_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;
using Fog = std::array<int32_t, 7>;  // enabled, red, green, blue, alpha, near, far

constexpr addr_t kFieldFog = 0x80153228, kBattleFog = 0x80153248;
constexpr Fog kAfterLoad{0, 10, 10, 10, 0, 950, 1000};

class RoomFog : public ScriptTest {
 protected:
  // A room's or battle's load: the model set-up picks and resets the fog record in use;
  // the other record and the entity models' fog hold sentinels.
  void load(bool battle) {
    reset_game_state();
    render_hook_list_init(rdram);  // the script tables' reset adds a hook each time
    write(battle ? kFieldFog : kBattleFog, {7, 7, 7, 7, 7, 7, 7});
    game_status(rdram).in_battle() = battle ? 1 : 0;
    models_init(rdram);
    data::entity_model_fog_enabled(rdram) = 0;
    for (int i = 0; i < 4; ++i)
      data::entity_model_fog_color(rdram, i) = 10;
    data::entity_model_fog_near(rdram) = 800;
    data::entity_model_fog_far(rdram) = 1000;
  }
  void write(addr_t at, const Fog& fog) {
    for (addr_t i = 0; i < 7; ++i)
      guest::store<int32_t>(rdram, at + 4 * i, fog[i]);
  }
  Fog read(addr_t at) {
    Fog fog;
    for (addr_t i = 0; i < 7; ++i)
      fog[i] = guest::load<int32_t>(rdram, at + 4 * i);
    return fog;
  }
  std::array<int32_t, 7> entity_fog() {
    return {data::entity_model_fog_enabled(rdram),  data::entity_model_fog_color(rdram, 0),
            data::entity_model_fog_color(rdram, 1), data::entity_model_fog_color(rdram, 2),
            data::entity_model_fog_color(rdram, 3), data::entity_model_fog_near(rdram),
            data::entity_model_fog_far(rdram)};
  }
  // Runs the copy from a script that sets local word 1 once the call is done.
  int32_t run(Rows rows, const guest::CopyRow<guest::NoCopyValues>& row, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
    const ScriptInstance script = start(
        bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
    frames(1);
    return script.localWords(1);
  }
};

TEST_F(RoomFog, TurningFogOnKeepsTheColourAndRangeOfTheLoad) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kTurnOnRoomFogCopies) {
      const std::string where = "section " + std::to_string(row.section);
      load(false);
      EXPECT_EQ(run(kTurnOnRoomFogCopies, row, &guest::copy_entry<&TurnOnRoomFog>), 7) << where;
      EXPECT_EQ(read(kFieldFog), (Fog{1, 10, 10, 10, 0, 950, 1000})) << where;
      EXPECT_EQ(read(kBattleFog), (Fog{7, 7, 7, 7, 7, 7, 7})) << where;
      // A colour a set-up of the room gave earlier stays.
      load(false);
      fog_color_set(rdram, 1, 2, 3, 4);
      run(kTurnOnRoomFogCopies, row, &guest::copy_entry<&TurnOnRoomFog>);
      EXPECT_EQ(read(kFieldFog), (Fog{1, 1, 2, 3, 4, 950, 1000})) << where;
    }
  });
}

TEST_F(RoomFog, DarkBlueFogGoesToTheRecordInUseAndSparesEntityModels) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kSetupDarkBlueFogCopies) {
      const bool battle = row.section < 306;  // sections 178 to 219 are battle areas
      const std::string where = "section " + std::to_string(row.section);
      load(battle);
      EXPECT_EQ(read(battle ? kBattleFog : kFieldFog), kAfterLoad) << where;
      const auto entities = entity_fog();
      EXPECT_EQ(run(kSetupDarkBlueFogCopies, row, &guest::copy_entry<&SetupDarkBlueFog>), 7) << where;
      EXPECT_EQ(read(battle ? kBattleFog : kFieldFog), (Fog{1, 15, 5, 55, 255, 980, 1000})) << where;
      EXPECT_EQ(read(battle ? kFieldFog : kBattleFog), (Fog{7, 7, 7, 7, 7, 7, 7})) << where;
      EXPECT_EQ(entity_fog(), entities) << where;
    }
  });
}

// Both fogs black and opaque over the last 1% of the depth range, in the record in use;
// a second call changes nothing.
TEST_F(RoomFog, BlackFogCoversMapAndEntityModelsAlike) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kSetupBlackFogCopies) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      load(false);
      for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(run(kSetupBlackFogCopies, row, &guest::copy_entry<&SetupBlackFog>), 7) << where;
        EXPECT_EQ(read(kFieldFog), (Fog{1, 0, 0, 0, 255, 990, 1000})) << where;
        EXPECT_EQ(read(kBattleFog), (Fog{7, 7, 7, 7, 7, 7, 7})) << where;
        EXPECT_EQ(entity_fog(), (std::array<int32_t, 7>{1, 0, 0, 0, 255, 990, 1000})) << where;
      }
    }
  });
}

}  // namespace
}  // namespace room_fog_test
}  // namespace game
