#include "road/road_demo.h"
#include "road/road_memory_map.h"

#include "calls/script_api.h"
#include "game_data/player_record.h"
#include "game_states/state_demo.h"
#include "road/road_battle.h"
#include "road/road_cartridge.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_arg_word.h"

namespace guest::testing::road {

namespace {

// The demo battle plays itself: its formation's script presses A through the demo's
// buttons, held for a frame or two every few frames, which takes the command menu
// through the jump, its first move and its target, and times the jump's command. The
// battle's end removes the script with the others.
std::vector<ScriptCommand> demo_battle_input_script() {
  const int32_t a = static_cast<int32_t>(game::kButtonA);
  return {{game::op::LABEL_MARK, {0}},
          {game::op::PAUSE_FRAMES, {kDemoBattlePressGap}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::HoldDemoButtons.address), a}},
          {game::op::PAUSE_FRAMES, {2}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::ReleaseDemoButtons.address), a}},
          {game::op::GO_TO_LABEL, {0}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

}  // namespace

void put_road_demo(CartridgeWriter& writer) {
  writer.put_section_string(0, at(Region::kDemoMapName), kRoadRoomName);
  for (int32_t i = 0; i <= game::kLastDemoScene; ++i) {
    const uint16_t kind = i == 0 ? game::kDemoSceneRoom : i == 1 ? game::kDemoSceneBattle : game::kDemoSceneEnd;
    Bytes entry;
    // A room's entry 0, or the battle's index; no partner, story byte 0.
    append_word(entry, static_cast<uint32_t>(kind) << 16 | (i == 1 ? kDemoBattleIndex : 0));
    append_word(entry, 0);
    append_word(entry, kind == game::kDemoSceneRoom ? at(Region::kDemoMapName) : 0);
    writer.put_section_data(0, game::demo_scenes.address + static_cast<addr_t>(i) * game::DemoScene::kSize, entry);
  }
  put_battle_area(writer, {kDemoBattleArea, segment(Segment::kDemoBattleArea), demo_battle_input_script()});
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
