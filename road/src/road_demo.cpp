#include "road/road_demo.h"

#include "calls/script_api.h"
#include "game_states/state_demo.h"
#include "road/road_cartridge.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_arg_word.h"

namespace guest::testing::road {

namespace {

// The scene's map name, in the main section's free data beside the mode records.
constexpr addr_t kDemoMapName = 0x80091800;

}  // namespace

void put_road_demo(CartridgeWriter& writer) {
  writer.put_section_string(0, kDemoMapName, kRoadRoomName);
  for (int32_t i = 0; i <= game::kLastDemoScene; ++i) {
    const uint16_t kind = i == 0 ? game::kDemoSceneRoom : i == 1 ? game::kDemoSceneBattle : game::kDemoSceneEnd;
    Bytes entry;
    // A room's entry 0, or the battle's index; no partner, story byte 0.
    append_word(entry, static_cast<uint32_t>(kind) << 16 | (i == 1 ? kDemoBattleIndex : 0));
    append_word(entry, 0);
    append_word(entry, kind == game::kDemoSceneRoom ? kDemoMapName : 0);
    writer.put_section_data(0, game::demo_scenes.address + static_cast<addr_t>(i) * game::DemoScene::kSize, entry);
  }
}

std::vector<ScriptCommand> demo_room_script() {
  const int32_t demo = game::ScriptArgWord::variable(game::VarSpace::LocalWords, 0).word;
  return {{game::op::CALL_NATIVE, {static_cast<int32_t>(call::ReadDemoFlag.address), demo}},
          {game::op::WHEN_NOT_EQUAL, {demo, 0}},
          {game::op::DETACHED_BLOCK, {}},
          {game::op::PAUSE_FRAMES, {kDemoRoomFrames}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::ChangeMapByIndices.address), kRoadArea, kRoadRoom, 0}},
          {game::op::DETACHED_BLOCK_END, {}},
          {game::op::WHEN_END, {}}};
}

}  // namespace guest::testing::road
