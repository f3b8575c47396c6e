#include "road/road_battle.h"
#include "road/road_memory_map.h"

#include <iterator>
#include <stdexcept>

#include "action_commands/command_frame.h"
#include "battle_actors/actor_creation.h"
#include "battle_actors/actor_drawing.h"
#include "battle_core/battle_camera.h"
#include "battle_damage/attack_context.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/script_api.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/battle_damage.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/encounter_records.h"
#include "guest/testing/room_writer.h"
#include "road/road_battle_hud.h"
#include "road/road_battle_moves.h"
#include "road/road_battle_popups.h"
#include "road/road_battle_strategies.h"
#include "road/road_cartridge.h"
#include "road/road_partner.h"
#include "road_room_look.h"
#include "road_scratch.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter_testing/bytecode.h"

namespace guest::testing::road {

namespace {

// The enemy's sprite (the road's NPC sprite 2) in its first animation.
constexpr uint32_t kEnemyAnim = 2u << 16;
// The player's sprite in its first animation.
constexpr uint32_t kPlayerAnim = 1u << 16;
constexpr uint8_t kBattlePartnerHp = 10;
constexpr uint8_t kPlayerBattleHp = 10;
constexpr int32_t kJumpCommand = 1;

void word(Bytes& bytes, uint32_t value) { append_word(bytes, value); }

// A script that ends at once.
Bytes empty_script() {
  const std::vector<ScriptCommand> commands = {{game::op::FINISH, {}}, {game::op::CODE_END_MARK, {}}};
  return script_bytecode(commands);
}

// Pairs {key, value}, then the end pair.
Bytes key_values(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
  Bytes bytes;
  for (const auto& [key, value] : pairs) {
    word(bytes, key);
    word(bytes, value);
  }
  word(bytes, 0);
  word(bytes, 0);
  return bytes;
}

Bytes record_bytes(size_t size) { return Bytes(size, 0); }
void put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  put16(b, at, static_cast<uint16_t>(v >> 16));
  put16(b, at + 2, static_cast<uint16_t>(v));
}

// An actor's blueprint of one part.
Bytes actor_blueprint(uint8_t type, uint8_t hp, addr_t part, addr_t init_script, addr_t status_table) {
  Bytes b = record_bytes(game::ActorBlueprint::kSize);
  b[0x05] = type;
  b[0x06] = 1;  // level
  b[0x07] = hp;
  put16(b, 0x08, 1);
  put32(b, 0x0C, part);
  put32(b, 0x10, init_script);
  put32(b, 0x14, status_table);
  b[0x20] = 32;  // size x
  b[0x21] = 48;  // size y
  return b;
}

Bytes part_blueprint(addr_t anims, addr_t defence) {
  Bytes b = record_bytes(game::PartBlueprint::kSize);
  b[0x04] = 1;  // index
  b[0x07] = 24;
  put16(b, 0x0A, 255);
  put32(b, 0x0C, anims);
  put32(b, 0x10, defence);
  return b;
}

constexpr int32_t kEnemyLeaveFrames = 10;

int32_t native(addr_t address) { return static_cast<int32_t>(address); }

// The enemy's set-up: its event and turn scripts.
std::vector<ScriptCommand> enemy_init_script() {
  return {{game::op::CALL_NATIVE,
           {native(call::SetActorEventScript.address), game::actor_id::kSelf,
            static_cast<int32_t>(at(Region::kEnemyEventScript))}},
          {game::op::CALL_NATIVE,
           {native(call::SetActorTurnScript.address), game::actor_id::kSelf,
            static_cast<int32_t>(at(Region::kEnemyTurnScript))}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

// The enemy's events: once a hit leaves it without HP it leaves the battle, a few frames
// on.
std::vector<ScriptCommand> enemy_event_script() {
  using game::testing::LW;
  return {{game::op::PAUSE_FRAMES, {kEnemyLeaveFrames}},
          {game::op::CALL_NATIVE, {native(call::ReadActorHealth.address), game::actor_id::kSelf, LW(0)}},
          {game::op::WHEN_LESS_OR_EQUAL, {LW(0), 0}},
          {game::op::CALL_NATIVE, {native(call::DismissEnemyActor.address), game::actor_id::kSelf}},
          {game::op::WHEN_END, {}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

// The stage's script before the battle: the player has learnt the action commands (a new
// file's player has not), so that the jump's is asked for.
std::vector<ScriptCommand> stage_script() {
  return {{game::op::CALL_NATIVE, {native(call::SetCommandInputMode.address), 1}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

// The enemy's turn: it aims at the player and hits it.
std::vector<ScriptCommand> enemy_turn_script() {
  using game::testing::LW;
  return {
      {game::op::CALL_NATIVE, {native(call::AimActorAtActor.address), game::actor_id::kSelf, game::actor_id::kPlayer}},
      {game::op::CALL_NATIVE,
       {native(call::EnemyHitTarget.address), game::actor_id::kSelf, LW(0), 0, 0, 0, kBattleEnemyPower, 0}},
      {game::op::FINISH, {}},
      {game::op::CODE_END_MARK, {}}};
}

void put_area_overlay(CartridgeWriter& writer, const BattleAreaLayout& area) {
  const CodeSegment& s = area.segment;
  const bool formation_script = !area.formation_script.empty();
  Bytes formation = record_bytes(game::BattleFormation::kSize);
  put32(formation, 0x04, 1);
  put32(formation, 0x08, at(Region::kFormationEnemies));
  put32(formation, 0x0C, at(Region::kStage));
  put32(formation, 0x10, formation_script ? at(Region::kFormationScript) : 0);
  writer.put_segment_data(s, at(Region::kFormations), formation);
  Bytes stage_entry = record_bytes(game::BattleStageEntry::kSize);
  put32(stage_entry, 0x04, at(Region::kStage));
  writer.put_segment_data(s, at(Region::kStages), stage_entry);
  Bytes stage = record_bytes(game::BattleStage::kSize);
  put32(stage, 0x00, at(Region::kStageTexturesName));
  put32(stage, 0x04, at(Region::kStageShapeName));
  put32(stage, 0x08, at(Region::kStageHitName));
  put32(stage, 0x0C, at(Region::kStageScript));
  put32(stage, 0x24, static_cast<uint32_t>(-1));  // no extra enemies
  writer.put_segment_data(s, at(Region::kStage), stage);
  Bytes enemy = record_bytes(game::FormationEntry::kSize);
  put32(enemy, 0x00, at(Region::kAreaEnemyBlueprint));
  put32(enemy, 0x04, at(Region::kEnemyHome));
  put32(enemy, 0x08, 10);  // its turn priority
  writer.put_segment_data(s, at(Region::kFormationEnemies), enemy);
  Bytes home;
  for (const int32_t axis : kBattleEnemyHome)
    word(home, static_cast<uint32_t>(axis));
  writer.put_segment_data(s, at(Region::kEnemyHome), home);
  writer.put_segment_data(s, at(Region::kAreaEnemyBlueprint),
                          actor_blueprint(kBattleEnemyType, kBattleEnemyHp, at(Region::kEnemyPart),
                                          at(Region::kEnemyInitScript), at(Region::kEnemyStatus)));
  writer.put_segment_data(s, at(Region::kEnemyPart),
                          part_blueprint(at(Region::kEnemyAnims), at(Region::kEnemyDefence)));
  writer.put_segment_data(s, at(Region::kEnemyAnims), key_values({{game::kAnimTableDefaultKey, kEnemyAnim}}));
  writer.put_segment_data(s, at(Region::kEnemyDefence), key_values({}));
  writer.put_segment_data(s, at(Region::kEnemyStatus), key_values({}));
  // Each script within its region.
  const struct {
    Region region;
    std::vector<ScriptCommand> commands;
  } scripts[] = {{Region::kEnemyInitScript, enemy_init_script()},
                 {Region::kEnemyEventScript, enemy_event_script()},
                 {Region::kEnemyTurnScript, enemy_turn_script()},
                 {Region::kStageScript, stage_script()},
                 {Region::kFormationScript, area.formation_script}};
  for (const auto& script : scripts) {
    if (script.commands.empty())
      continue;
    const Bytes bytes = script_bytecode(script.commands);
    check_fits(script.region, bytes.size(), "a script of the battle area");
    writer.put_segment_data(s, at(script.region), bytes);
  }
  const auto string = [](const char* text) {
    Bytes b(text, text + std::char_traits<char>::length(text));
    b.push_back(0);
    return b;
  };
  writer.put_segment_data(s, at(Region::kStageShapeName), string(kBattleStageShape));
  writer.put_segment_data(s, at(Region::kStageHitName), string(kBattleStageHit));
  writer.put_segment_data(s, at(Region::kStageTexturesName), string(kBattleStageTextures));
}

// The camera scripts: script k calls camera mode k's native, which blocks it every frame
// but the reset's.
constexpr addr_t kCameraModes[] = {
    call::btl_cam_mode_hold.address,        call::btl_cam_mode_pair.address,
    call::btl_cam_mode_pair_alt.address,    call::btl_cam_mode_part_pair.address,
    call::btl_cam_mode_focus.address,       call::btl_cam_mode_goal.address,
    call::btl_cam_mode_point.address,       call::btl_cam_mode_view_center.address,
    call::btl_cam_mode_view_offset.address, call::btl_cam_mode_view_offset_high.address,
    call::btl_cam_mode_point_alt.address,   call::btl_cam_mode_follow_height.address,
    call::btl_cam_mode_follow.address,      call::btl_cam_mode_reset.address,
};

// The player's action script, as the road's player acts: the jump. It loads the jump's
// action command, shows its HUD, starts it and waits out its window, then hits the chosen
// target with the jump's power, one more where the command succeeded.
std::vector<ScriptCommand> player_action_script() {
  using game::testing::LW;
  return {{game::op::CALL_NATIVE, {native(call::load_action_command_overlay.address), kJumpCommand}},
          {game::op::CALL_NATIVE, {native(call::SetMeterVisible.address), 1}},
          {game::op::CALL_NATIVE, {native(call::action_command_jump_init.address)}},
          {game::op::CALL_NATIVE, {native(call::action_command_jump_start.address), kJumpPrepareFrames, 0}},
          {game::op::PAUSE_FRAMES, {kJumpPrepareFrames + kJumpWindowFrames + 2}},
          {game::op::CALL_NATIVE, {native(call::GetActionResult.address), LW(0)}},
          {game::op::WHEN_LESS, {LW(0), 0}},
          {game::op::ASSIGN, {LW(0), 0}},
          {game::op::WHEN_END, {}},
          {game::op::ADD_INT, {LW(0), kJumpPower}},
          {game::op::CALL_NATIVE,
           {native(call::PlayerHitTarget.address), LW(1), static_cast<int32_t>(game::attack_element::kJump), 0, 0,
            LW(0), 0}},
          {game::op::CALL_NATIVE, {native(call::EndActionCommand.address)}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

// The battle's opening camera: camera 1 over the whole screen in the zoom-orbit mode the
// battle camera steers, with the room camera's projection, enabled.
std::vector<ScriptCommand> opening_camera_script() {
  constexpr int32_t kBattleCamera = 1, kZoomOrbitMode = 6, kFov = 25, kNear = 16, kFar = 4096;
  return {{game::op::CALL_NATIVE, {native(call::PlaceCameraViewport.address), kBattleCamera, 0, 0, 320, 240}},
          {game::op::CALL_NATIVE,
           {native(call::ConfigureCameraProjection.address), kBattleCamera, kZoomOrbitMode, kFov, kNear, kFar}},
          {game::op::CALL_NATIVE, {native(call::SetCameraBackgroundColour.address), kBattleCamera, 0, 0, 0}},
          {game::op::CALL_NATIVE, {native(call::SetCameraActive.address), kBattleCamera, 1}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

// The doubles the actors' drawing reads: every actor's sprite, its own parts and its
// mirrored image drawn at the field's sprite scale (a sprite's texel 5/7 of a world
// unit), and the shrinking status taking an actor to half its size.
void put_actor_drawing_data(CartridgeWriter& writer) {
  constexpr double kSpriteScale = 5.0 / 7.0, kShrunkScale = 0.5;
  for (const auto& [address, value] : {std::pair{data::sprite_actor_shrunk_scale.address, kShrunkScale},
                                       {data::sprite_actor_sprite_scale.address, kSpriteScale},
                                       {data::sprite_actor_own_part_scale.address, kSpriteScale},
                                       {data::sprite_actor_mirror_scale.address, kSpriteScale},
                                       {data::player_actor_shrunk_scale.address, kShrunkScale},
                                       {data::player_actor_sprite_scale.address, kSpriteScale},
                                       {data::player_actor_mirror_scale.address, kSpriteScale}})
    put_section_double(writer, game::kBattleSection.value, address, value);
}

void put_battle_code_data(CartridgeWriter& writer) {
  constexpr size_t kBattle = game::kBattleSection.value;
  writer.put_section_data(kBattle, data::btl_player_action_script, script_bytecode(player_action_script()));
  // The jump's action command: its overlay's row of the overlay table, and its window.
  {
    const CodeSegment& jump = segment(Segment::kJumpCommand);
    Bytes row;
    for (const uint32_t w : {jump.rom_start, jump.rom_end, jump.address})
      word(row, w);
    writer.put_section_data(kBattle, data::kActionCommandOverlayTable + 12 * kJumpCommand, row);
    Bytes windows;
    for (int i = 0; i < 8; ++i)
      word(windows, kJumpWindowFrames);
    writer.put_section_data(kBattle, data::kJumpWindows, windows);
  }
  for (int32_t mode = 1; mode <= static_cast<int32_t>(std::size(kCameraModes)); ++mode) {
    const std::vector<ScriptCommand> script = {{game::op::CALL_NATIVE, {static_cast<int32_t>(kCameraModes[mode - 1])}},
                                               {game::op::FINISH, {}},
                                               {game::op::CODE_END_MARK, {}}};
    const Bytes bytes = script_bytecode(script);
    if (bytes.size() != game::kBattleCamScriptStride)
      throw std::logic_error("a battle camera script passes its room");
    writer.put_section_data(kBattle, game::battle_cam_script(mode), bytes);
  }
  writer.put_section_word(kBattle, data::kUncountedActorTypes, static_cast<uint32_t>(-1));
  // A lost battle leads back to the road's room.
  writer.put_section_string(kBattle, data::kBtlDefeatMapName, kRoadRoomName);
  // No demo battle's fade runs when the battle code comes in.
  const Bytes no_fade = {0xFF, 0xFF};
  writer.put_section_data(kBattle, data::demo_battle_fade_level.address, no_fade);
  // The set-up scripts, and the player's reactions to the enemy's hits: none.
  writer.put_section_data(kBattle, data::kOpeningCameraScript, script_bytecode(opening_camera_script()));
  for (const addr_t script : {data::kPlayerSetupScript, data::kPlayerIntroScript, data::kPlayerEventScript})
    writer.put_section_data(kBattle, script, empty_script());
  writer.put_section_data(kBattle, data::kPlayerBlueprint,
                          actor_blueprint(0, kPlayerBattleHp, data::kPlayerPartBlueprint, 0, data::kPlayerStatusTable));
  writer.put_section_data(kBattle, data::kPlayerPartBlueprint,
                          part_blueprint(data::kPlayerAnimTable, data::kPlayerDefenceTable));
  writer.put_section_data(kBattle, data::kPlayerAnimTable, key_values({{game::kAnimTableDefaultKey, kPlayerAnim}}));
  writer.put_section_data(kBattle, data::kPlayerDefenceTable, key_values({}));
  writer.put_section_data(kBattle, data::kPlayerStatusTable, key_values({}));
  put_actor_drawing_data(writer);
}

}  // namespace

void put_battle_area(CartridgeWriter& writer, const BattleAreaLayout& area) {
  const CodeSegment& s = area.segment;
  const addr_t row = data::kBattleAreaTable + game::BattleAreaEntry::kSize * area.area;
  for (const auto& [offset, value] : {std::pair{0x04u, s.rom_start},
                                      {0x08u, s.rom_end},
                                      {0x0Cu, s.address},
                                      {0x10u, at(Region::kFormations)},
                                      {0x14u, at(Region::kStages)}})
    writer.put_section_word(0, row + offset, value);
  put_area_overlay(writer, area);
}

void put_battle_partner(CartridgeWriter& writer, int32_t partner) {
  // The partner's overlay: its blueprint, its part, the part's tables, its set-up script,
  // which gives it its turn script, and the turn script, which hits the target chosen for
  // its move with the partner's power.
  using game::testing::LW;
  const CodeSegment& segment = guest::testing::road::segment(Segment::kBattlePartner);
  const addr_t blueprint = at(Region::kPartnerBlueprint), part = at(Region::kPartnerPart),
               anims = at(Region::kPartnerAnims), defence = at(Region::kPartnerDefence),
               status = at(Region::kPartnerStatus), init_script = at(Region::kPartnerInitScript),
               turn_script = at(Region::kPartnerTurnScript);
  writer.put_segment_data(segment, blueprint, actor_blueprint(0, kBattlePartnerHp, part, init_script, status));
  writer.put_segment_data(segment, part, part_blueprint(anims, defence));
  writer.put_segment_data(segment, anims, key_values({{game::kAnimTableDefaultKey, kPartnerAnim}}));
  writer.put_segment_data(segment, defence, key_values({}));
  writer.put_segment_data(segment, status, key_values({}));
  const std::vector<ScriptCommand> init = {
      {game::op::CALL_NATIVE,
       {native(call::SetActorTurnScript.address), game::actor_id::kSelf, static_cast<int32_t>(turn_script)}},
      {game::op::FINISH, {}},
      {game::op::CODE_END_MARK, {}}};
  const std::vector<ScriptCommand> turn = {
      {game::op::CALL_NATIVE, {native(call::PartnerHitTarget.address), LW(0), 0, 0, 0, kPartnerPower, 0}},
      {game::op::FINISH, {}},
      {game::op::CODE_END_MARK, {}}};
  const Bytes init_bytes = script_bytecode(init), turn_bytes = script_bytecode(turn);
  check_fits(Region::kPartnerInitScript, init_bytes.size(), "the partner's set-up script");
  check_fits(Region::kPartnerTurnScript, turn_bytes.size(), "the partner's turn script");
  writer.put_segment_data(segment, init_script, init_bytes);
  writer.put_segment_data(segment, turn_script, turn_bytes);
  Bytes row;
  for (const uint32_t w : {segment.rom_start, segment.rom_end, segment.address, blueprint, 0u})
    word(row, w);
  writer.put_section_data(
      game::kBattleSection.value,
      game::partner_load_table.address + static_cast<addr_t>(partner) * game::BattlePartnerOverlayRow::kSize, row);
}

void put_road_battle(CartridgeWriter& writer) {
  put_battle_area(writer, {kBattleArea, segment(Segment::kBattleArea), {}});
  put_battle_code_data(writer);
  put_battle_hud(writer);
  put_battle_moves(writer);
  put_battle_strategies(writer);
  put_battle_popups(writer);
  // The encounter's default after-battle script, which the field's post-battle phase runs
  // for a defeated enemy without one of its own before it removes the enemy: here it ends
  // at once.
  writer.put_section_data(0, data::kDefaultAfterBattleScript, empty_script());
}

std::vector<ArchiveAsset> road_battle_assets() {
  game::collision_testing::AssetSection floor;
  const int16_t w = kRoomFloorHalfWidth;
  floor.vertices = {{-w, 0, -w}, {-w, 0, w}, {w, 0, w}, {w, 0, -w}};
  floor.colliders = {{{{{0, 1, 2}}, {{0, 2, 3}}}}};
  return {
      {kBattleStageShape, room_shape_asset(), true},
      {kBattleStageHit, game::collision_testing::CollisionAssetWriter::write(floor, {}), true},
      {kBattleStageTextures, room_texture_archive(), false},
  };
}

}  // namespace guest::testing::road
