// The first state of a battle the field starts, stepped frame by frame over a formation
// and a stage laid out here: the stage's assets, the battle record's reset, the opening
// camera script, the enemies (and the stage's extra ones), the player and the partner with
// their set-up scripts, the formation's script, the opening strikes, the fade in and the
// hold count that keeps the state until it is 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle_state_fixture.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/effects_maps.h"
#include "data/game_data.h"
#include "effects_maps/collision.h"
#include "effects_maps_testing/asset_archive_fixture.h"
#include "effects_maps_testing/collision_asset.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"

namespace game::battle_testing {
namespace battle_state_normal_start_test {
namespace {

// The battle section's scripts of the start, and its list of uncounted actor types.
constexpr int32_t kPartner = 2;
// The extra enemies share the uncounted type 9, which plant() puts in the list of uncounted types,
// so in these scenes only enemies of type 4 can raise the record's count of counted enemies.
constexpr uint8_t kCountedType = 4, kUncountedType = 9, kExtraType = 9;

// One layout for lay_out(), with defaults that give the plain case: two formation enemies of types
// 4 and 9, no extras, a partner, and the stage named by the stage entry. A test names only the
// members it changes.
struct Scene {
  int32_t formation_enemies = 2;
  int32_t extra_enemies = 0;
  // 0 brings the extras without a draw, a positive value is the argument of one random draw, and a
  // negative value keeps the extras out without a draw.
  int32_t extra_chance = 0;
  // Picks which record names the stage; lay_out() leaves the other source at 0, so a start that
  // read the wrong one would find no stage.
  bool stage_entry = true;
  bool override_formation = false;
  bool partner = true;
  bool background = true;
};

class NormalStartTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    plant();
  }
  // Lets one test loop over several cases: plant() has to follow fresh() just as it follows the
  // base SetUp(), because each case needs the section data and state 1 again.
  void next_case() {
    fresh();
    plant();
  }
  // The battle section's data the start reads, and the start's state.
  void plant() {
    // lay_out() writes the override only for a scene that asks for it, so it has to be 0
    // beforehand for the chosen entry to count.
    data::battle_formation_override(rdram) = 0;
    guest::store<int32_t>(rdram, data::kUncountedActorTypes, kUncountedType);
    // -1 ends the list, so it holds the single type 9.
    guest::store<int32_t>(rdram, data::kUncountedActorTypes + 4, -1);
    // Each script pauses for its frames and then finishes. The set-up scripts are short so that
    // the start can pass them, while the entrance and lead enemy scripts last 50 frames and are
    // still running when the tests look them up.
    for (const auto& [at, frames] : {std::pair{data::kOpeningCameraScript, 3},
                                     {data::kPlayerSetupScript, 2},
                                     {data::kQuenbySetupScript, 2},
                                     {data::kPlayerIntroScript, 50},
                                     {data::kQuenbyIntroScript, 50},
                                     {data::kLeadEnemyScript, 50}})
      testing::Bytecode(rdram, at).op(testing::op::PAUSE_FRAMES, frames).op(testing::op::FINISH).end();
    write_sound_row(0);
    table_at(data::kPlayerAnimTable, {{1, 0x00010002}});
    // The state is entered last, when the data it reads is in place; the tests then add their
    // scene before the first frame.
    call::btl_enter_state(rdram, 1);
  }

  // An enemy entry of one part at a home of its own; its init script waits `frames`.
  void enemy_entry(addr_t at, uint8_t type, int32_t frames) {
    write_sound_row(type);
    const ActorBlueprint b = blueprint({.type = type,
                                        .init_script = wait_script(frames),
                                        .parts = {{.index = 1, .anim_table = table({{1, 0x00300001}})}}});
    const addr_t home = alloc(12);
    guest::store<int32_t>(rdram, home, 40);
    const FormationEntry e(rdram, at);
    e.blueprint() = b.address();
    e.home() = static_cast<int32_t>(home);
  }
  // Enemy i waits first_frames + i frames, so the scripts end on different frames: a formation of
  // two started at 4 waits 4 and 5. One entry more than needed is allocated, so an empty list
  // still has an address of its own.
  addr_t enemy_list(std::vector<uint8_t> types, int32_t first_frames) {
    const addr_t list = alloc(FormationEntry::kSize * static_cast<uint32_t>(types.size() + 1));
    for (size_t i = 0; i < types.size(); ++i)
      enemy_entry(list + FormationEntry::kSize * static_cast<uint32_t>(i), types[i],
                  first_frames + static_cast<int32_t>(i));
    return list;
  }
  // The loop runs up to and including the length, so the terminating zero is copied too; the 32
  // bytes leave room for at most 31 characters.
  addr_t name(const char* text) {
    const addr_t at = alloc(32);
    for (size_t i = 0; i <= std::char_traits<char>::length(text); ++i)
      guest::store<uint8_t>(rdram, at + static_cast<addr_t>(i), static_cast<uint8_t>(text[i]));
    return at;
  }

  // Builds the whole scene in guest memory and must run before the first frame, since that frame
  // already loads the stage. The records are allocated anew on each call, and the stage and
  // formation members then point at the ones in use, so a test can compare against them.
  void lay_out(const Scene& scene) {
    stage = BattleStage(rdram, alloc(BattleStage::kSize));
    stage.model_tree_name() = name("stg_tex");
    stage.shape_name() = name("stg_shape");
    world().shape_name = stage.shape_name();
    stage.collision_name() = name("stg_hit");
    // The stage's collision asset, in the cartridge's archive: the game's collision load
    // builds its two colliders.
    testing::install_test_cartridge(rdram);
    reset_collision_heap(rdram);
    collision_testing::AssetSection colliders;
    // Four corners of a flat square, 100 units on a side. Both colliders use the same two
    // triangles, (0, 1, 2) and (0, 2, 3), which split the square along one diagonal.
    colliders.vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
    for (int i = 0; i < 2; ++i)
      colliders.colliders.push_back({.triangles = {{{0, 1, 2}}, {{0, 2, 3}}}});
    testing::build_asset_archive(
        {{"stg_hit", collision_testing::CollisionAssetWriter::write(colliders, std::nullopt)}});
    // Starts from 0 so that the 2 found after the first frame can only come from the stage's
    // collision load.
    collider_set(rdram).count() = 0;
    // 100 frames outlast every set-up script, the longest being the partner's 12, so this script
    // is still running when play begins and the formation's script takes its place.
    stage.pre_battle_script() = wait_script(100);
    stage.background_name() = scene.background ? name("stg_bg") : 0;
    stage.extra_enemy_count() = scene.extra_enemies;
    // The extras' waits start at 6, right after the 4 and 5 of a formation of two.
    stage.extra_enemies() = enemy_list(std::vector<uint8_t>(static_cast<size_t>(scene.extra_enemies), kExtraType), 6);
    stage.extra_chance() = scene.extra_chance;

    formation = BattleFormation(rdram, alloc(BattleFormation::kSize));
    std::vector<uint8_t> types;
    // Only the second enemy gets the uncounted type, so a formation of one or two enemies has
    // exactly one counted enemy and an empty formation has none.
    for (int32_t i = 0; i < scene.formation_enemies; ++i)
      types.push_back(i == 1 ? kUncountedType : kCountedType);
    formation.enemy_count() = scene.formation_enemies;
    formation.enemies() = enemy_list(types, 4);
    // Exactly one of the formation and the stage entry names the stage, as scene.stage_entry
    // decides.
    formation.stage() = scene.stage_entry ? 0 : stage.address();
    formation.script() = wait_script(100);
    data::current_battle_formation_entry(rdram) = formation.address();
    if (scene.override_formation) {
      // The chosen entry names one enemy and another stage; the override wins.
      const BattleFormation chosen(rdram, alloc(BattleFormation::kSize));
      // One enemy here against the two of the overriding formation: the enemy count alone tells
      // which of them the start used.
      chosen.enemy_count() = 1;
      chosen.enemies() = enemy_list({kCountedType}, 4);
      chosen.stage() = alloc(BattleStage::kSize);
      data::current_battle_formation_entry(rdram) = chosen.address();
      data::battle_formation_override(rdram) = formation.address();
    }
    if (scene.stage_entry) {
      const BattleStageEntry entry(rdram, alloc(BattleStageEntry::kSize));
      entry.stage() = stage.address();
      data::current_battle_stage_entry(rdram) = entry.address();
    } else {
      data::current_battle_stage_entry(rdram) = 0;
    }
    // 0 stands for no partner; the load table row and the blueprint below are then left unwritten.
    player_stats(rdram).current_partner() = scene.partner ? kPartner : 0;
    if (scene.partner) {
      // Its 12 frames are the longest set-up wait of the scene, so with a partner present this
      // script is what holds back the beginning of play.
      const ActorBlueprint b = blueprint({.type = 40,
                                          .init_script = wait_script(12),
                                          .parts = {{.index = 1, .anim_table = table({{1, 0x00220001}})}}});
      // The partner's row names a ROM range of 0x800 bytes, the address it is loaded to and the
      // blueprint its actor is spawned from.
      const BattlePartnerOverlayRow row = partner_load_table(rdram, kPartner);
      row.rom_start() = 0x00700000;
      row.rom_end() = 0x00700800;
      row.load_address() = 0x80198000;
      row.blueprint() = b.address();
      write_sound_row(40);
    }
  }

  // Runs the start up to the fade in: the loading frame, the camera script's frames and the
  // spawning, then the set-up scripts.
  void run_to_fade_in() {
    frame();
    ASSERT_EQ(data::battle_substate(rdram), 1);
    // The substate goes from 1 to 4 when the camera script has ended and from 4 to 7 when the
    // set-up scripts have; a result above 0 is required of each wait before the next substate is
    // checked.
    ASSERT_GT(frames_until_change(), 0);
    ASSERT_EQ(data::battle_substate(rdram), 4);
    ASSERT_GT(frames_until_change(), 0);
  }

  // Null views until lay_out() points them at the scene's records.
  BattleFormation formation{nullptr, 0};
  BattleStage stage{nullptr, 0};
};

// Runs a single frame over a record filled with 0x5A, then checks three things: the order and
// arguments of the loading calls, the globals and camera flags, and the record byte by byte, so
// that both a missing write and a stray one show up.
TEST_F(NormalStartTest, TheFirstFrameLoadsTheStageResetsTheRecordAndStartsTheOpeningCamera) {
  lay_out({});
  const BattleRecord b = battle();
  // Every byte the start leaves alone keeps what it had; the ones it writes are checked.
  for (addr_t at = 0x08; at < 0x440; ++at)
    guest::store<uint8_t>(rdram, b.address() + at, 0x5A);
  // These fields get definite values after the fill, because the frame would otherwise run with
  // the 0x5A pattern in them. The order matters: the fill would overwrite anything stored earlier.
  b.update_callback() = 0;
  b.frame_callback() = 0;
  b.awaited_state() = 0;
  b.input_mask() = -1;
  b.darkness() = 0;
  b.flags2() = 0x0000031F;
  encounter_status(rdram).battle_mark() = 0;
  // With ability 6 active the start is expected to ask for it once and then spawn the buff with
  // six zero arguments.
  stand_ins().active_abilities = {6};
  for (int32_t i = 0; i < 3; ++i)
    cameras(rdram, i).flags() = 0x1000;

  frame();
  // Keeps the recorded calls that are in the wanted list, in the order they happened and with
  // repeats. Calls outside the list are dropped, so further calls in the frame don't disturb the
  // comparison.
  const auto names = [&](std::initializer_list<addr_t> wanted) {
    std::vector<addr_t> out;
    for (const Recorded& c : recorded())
      for (const addr_t w : wanted)
        if (c.address == w)
          out.push_back(c.address);
    return out;
  };
  // The archive is read twice, first for the shape and then for the collision asset, and the heap
  // is freed four times: once for the packed shape and three times for the collision load.
  EXPECT_EQ(names({call::screen_overlay_set_back.address, call::read_asset_from_archive.address,
                   call::decode_lz_asset.address, call::general_heap_free.address,
                   call::locate_asset_in_archive.address, call::model_tree_init_transforms.address,
                   call::background_load.address, call::background_set_image.address, call::is_ability_active.address,
                   effects::spawn_partner_buff.address, call::status_bar_show_now.address}),
            (std::vector<addr_t>{call::screen_overlay_set_back.address, call::read_asset_from_archive.address,
                                 call::decode_lz_asset.address, call::general_heap_free.address,
                                 call::locate_asset_in_archive.address, call::model_tree_init_transforms.address,
                                 // The collision asset: read (its table of contents freed), unpacked
                                 // (its packed copy freed), built and freed.
                                 call::read_asset_from_archive.address, call::general_heap_free.address,
                                 call::decode_lz_asset.address, call::general_heap_free.address,
                                 call::general_heap_free.address, call::background_load.address,
                                 call::background_set_image.address, call::is_ability_active.address,
                                 effects::spawn_partner_buff.address, call::status_bar_show_now.address}));
  EXPECT_EQ(calls_to(call::screen_overlay_set_back.address)[0].arg(0), 255);
  EXPECT_EQ(calls_to(call::screen_overlay_set_back.address)[0].farg(1), -1.0f);
  // Index 0 is the shape's call in each of these lists, because the shape is loaded before the
  // collision asset; the collision load's own calls come after it.
  EXPECT_EQ(calls_to(call::read_asset_from_archive.address)[0].word[0], stage.shape_name().get());
  EXPECT_EQ(calls_to(call::decode_lz_asset.address)[0].word[0], kPackedShape);
  EXPECT_EQ(calls_to(call::decode_lz_asset.address)[0].word[1], data::kMapShapeAddress);
  EXPECT_EQ(calls_to(call::general_heap_free.address)[0].word[0], kPackedShape);
  EXPECT_EQ(calls_to(call::locate_asset_in_archive.address)[0].word[0], stage.model_tree_name().get());
  const Recorded tree = calls_to(call::model_tree_init_transforms.address)[0];
  EXPECT_EQ(tree.word[0], world().model_tree_root);
  EXPECT_EQ(tree.word[1], kModelTreeRom);
  EXPECT_EQ(tree.word[2], kModelTreeSize);
  EXPECT_EQ(collider_set(rdram).count(), 2) << "the stage's collision asset was not built";
  EXPECT_EQ(calls_to(call::background_load.address)[0].word[0], stage.background_name().get());
  EXPECT_EQ(calls_to(call::background_set_image.address)[0].word[0], 0x80200000u);
  EXPECT_EQ(calls_to(call::is_ability_active.address)[0].arg(0), 6);
  const Recorded buff = calls_to(effects::spawn_partner_buff.address)[0];
  EXPECT_EQ(std::vector<uint32_t>(buff.word.begin(), buff.word.begin() + 6), std::vector<uint32_t>(6, 0u));
  // This call belongs to the demo battle: the fade-in test expects it once there and not at all in
  // a normal battle.
  EXPECT_TRUE(calls_to(call::stage_fx_set_target_a.address).empty());

  // The count is already set at substate 1, while the camera script still runs and before the
  // tests look for any enemy actor.
  EXPECT_EQ(data::btl_enemy_count(rdram), 2);
  EXPECT_EQ(data::btl_fade_amount(rdram), 255);
  EXPECT_EQ(b.stage(), stage.address());
  EXPECT_EQ(b.player_effects_display(), kEffects);
  EXPECT_EQ(data::current_camera_id(rdram), 1);
  // Only bit 0x2 is added; the 0x1000 that was set beforehand has to survive on all three cameras.
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(cameras(rdram, i).flags(), 0x1002);
  // From 0x31F, bits 1 to 4, 8 and 9 are cleared, bit 0 stays set and bit 5 is added, which gives
  // 0x21.
  EXPECT_EQ(b.flags2(), 0x21u);
  // The second argument is the script's owner: -1 for the camera, stage and formation scripts, 0
  // for the player's and 0x200 for the first enemy's.
  expect_actor_script(b.camera_script_id(), -1, data::kOpeningCameraScript);
  // The record keeps both the script's id and the address of its instance, and the two must name
  // the same script.
  EXPECT_EQ(b.camera_script(), find_script_by_id(rdram, b.camera_script_id()).address());
  EXPECT_EQ(data::battle_substate(rdram), 1);

  // One expected byte of the record, by its offset from the record's start.
  struct Byte {
    uint32_t offset;
    uint8_t value;
  };
  // The bytes the start writes, with the values an independent reading gives them.
  // (+0x90 is the frames since the last burst, which the frame's services then count.)
  std::vector<Byte> bytes = {
      {0x48, 0},    {0x49, 0},    {0x4A, 0},  {0x4B, 0},     {0x70, 0xFF}, {0x71, 0xFF},  {0x74, 0xFF},  {0x77, 0xFF},
      {0x78, 0},    {0x79, 0},    {0x7A, 0},  {0x7B, 0},     {0x81, 0},    {0x82, 0},     {0x83, 1},     {0x88, 0},
      {0x89, 0},    {0x8A, 0},    {0x8B, 0},  {0x8C, 0},     {0x8D, 10},   {0x90, 0},     {0x91, 1},     {0xAE, 0xFF},
      {0xAF, 0xFF}, {0xB0, 0xFF}, {0x432, 0}, {0x433, 0xFF}, {0x224, 0},   {0x225, 0x0F}, {0x226, 0xEF}, {0x227, 0x3F}};
  // This range stops at 0x98 and the next begins at 0x9A because byte 0x99 is not written; it is
  // checked below to still hold the fill.
  for (uint32_t at = 0x92; at <= 0x98; ++at)
    bytes.push_back({at, 0});
  for (uint32_t at = 0x9A; at <= 0x9E; ++at)
    bytes.push_back({at, 0});
  for (uint32_t at : {0xA0u, 0xA4u, 0xA5u, 0xA8u, 0xACu, 0xADu})
    bytes.push_back({at, 0});
  for (uint32_t at = 0x08; at < 0x48; ++at)
    bytes.push_back({at, 0});
  for (uint32_t at = 0xB4; at < 0xBC; ++at)
    bytes.push_back({at, 0});
  for (const Byte& x : bytes) {
    EXPECT_EQ(guest::load<uint8_t>(rdram, b.address() + x.offset), x.value) << "byte +0x" << std::hex << x.offset;
  }
  EXPECT_EQ(b.actor_serial(), 0);
  EXPECT_EQ(guest::load<uint8_t>(rdram, b.address() + 0x99), 0x5A) << "a byte the start leaves alone";
  EXPECT_EQ(guest::load<uint8_t>(rdram, b.address() + 0x84), 0x5A);
}

// Follows the start from the loading frame through substate 4 to 7, with two formation enemies,
// one extra and a partner. At 4 the actors exist with their set-up scripts running; at 7 the
// player's entrance and the formation's script have begun.
TEST_F(NormalStartTest, TheActorsSpawnOnceTheCameraScriptEndsAndPlayBeginsWhenTheirScriptsEnd) {
  lay_out({.extra_enemies = 1});
  // Only the first enemy may take this byte; the other two must show 0.
  encounter_status(rdram).enemy_battle_byte() = 0x33;
  frame();
  EXPECT_GE(frames_until_change(), 3) << "the opening camera script waits 3 frames";
  EXPECT_EQ(data::battle_substate(rdram), 4);
  const BattleRecord b = battle();
  expect_actor_script(b.running_script_id(), -1, stage.pre_battle_script());
  EXPECT_EQ(status_bar(rdram).state(), 0);
  EXPECT_EQ(data::btl_enemy_count(rdram), 3);
  EXPECT_EQ(b.counted_enemies(), 1) << "the second enemy's type and the extra one are not counted";
  std::vector<uint8_t> types, bytes;
  for (int32_t i = 0; i < 3; ++i) {
    const BattleActor e(rdram, b.enemy_actors(i));
    ASSERT_TRUE(e);
    types.push_back(e.type());
    bytes.push_back(e.encounter_byte());
  }
  EXPECT_EQ(types, (std::vector<uint8_t>{kCountedType, kUncountedType, kExtraType}));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x33, 0, 0}));
  // No modifier is set in this test, so no status is tried; the selection test sets one and
  // expects a single call.
  EXPECT_TRUE(calls_to(call::inflict_status_if_susceptible.address).empty());
  EXPECT_TRUE(calls_to(call::random_number.address).empty()) << "a chance of 0 draws nothing";
  const BattleActor player(rdram, b.player_actor());
  ASSERT_TRUE(player);
  // The actor keeps a script's address beside its id. Slot 1 is the turn slot, which holds the
  // set-up script first and the entrance script later.
  EXPECT_EQ(player.script(BattleActor::kTurnSlot), find_script_by_id(rdram, player.script_id(1)).address());
  expect_actor_script(player.script_id(BattleActor::kTurnSlot), 0, data::kPlayerSetupScript);
  ASSERT_NE(b.partner_actor(), 0u);

  // Play begins once every set-up script has ended: the enemies' waits of 4, 5 and 6 frames
  // and the partner's 12 frames hold it.
  int held = 0;
  // The limit of 100 frames makes a start that never leaves substate 4 fail on the next check
  // instead of hanging the test.
  while (data::battle_substate(rdram) == 4 && held < 100) {
    frame();
    ++held;
  }
  EXPECT_EQ(data::battle_substate(rdram), 7);
  // 10 lies above the enemies' longest wait of 6 and below the partner's 12, so the check holds
  // only if the partner's script was waited for as well.
  EXPECT_GE(held, 10);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(BattleActor(rdram, b.enemy_actors(i)).script(BattleActor::kTurnSlot), 0u);
  expect_actor_script(b.running_script_id(), -1, formation.script());
  expect_actor_script(player.script_id(BattleActor::kTurnSlot), 0, data::kPlayerIntroScript);
  // The fade restarts from 305 when play begins, up from the 255 it has held since the first
  // frame.
  EXPECT_EQ(data::btl_fade_amount(rdram), 305);
  EXPECT_EQ(data::btl_state_timer(rdram), 0);
}

// The fade in: 305 falling by 10 (50 in a demo battle) to 0, clamped; preset 2 on the 15th
// frame; then the hold count keeps the state until it is 0.
TEST_F(NormalStartTest, TheFadeInEndsAndTheHoldCountKeepsTheStateBeforeTheTurnStart) {
  struct Case {
    bool demo;
    int frames;
    size_t presets;
  };
  // 305 takes 31 steps of 10, the last one from 5 to 0, and 7 steps of 50: 255, 205, 155, 105, 55,
  // 5, 0. The demo's fade is over before a 15th frame, so it never reaches the preset.
  for (const Case c : {Case{false, 31, 1}, Case{true, 7, 0}}) {
    SCOPED_TRACE(c.demo ? "demo" : "normal");
    next_case();
    lay_out({.partner = false});
    game_status(rdram).battle_flags() = c.demo ? kBattleFlagDemo : 0;
    run_to_fade_in();
    // A failed ASSERT inside run_to_fade_in() leaves only that helper, so the substate has to be
    // checked again here before the test goes on.
    ASSERT_EQ(data::battle_substate(rdram), 7);
    const BattleActor player(rdram, battle().player_actor());
    // A demo battle starts no entrance script, so the player's turn slot has nothing running.
    EXPECT_EQ(running_source(player.script_id(1)), c.demo ? 0 : data::kPlayerIntroScript);
    EXPECT_EQ(calls_to(call::stage_fx_set_target_a.address).size(), c.demo ? 1u : 0u);
    // Drops the calls made before the fade, so the presets counted below come from the fade's own
    // frames.
    recorded().clear();
    std::vector<int32_t> amounts;
    int32_t expected = 305;
    // The amount is taken after each frame, including the one that leaves substate 7, which is why
    // the model below ends in a second 0.
    while (data::battle_substate(rdram) == 7 && amounts.size() < 100) {
      frame();
      amounts.push_back(data::btl_fade_amount(rdram));
    }
    std::vector<int32_t> model;
    for (int i = 0; i < c.frames; ++i) {
      expected = std::max(expected - (c.demo ? 50 : 10), 0);
      model.push_back(expected);
    }
    model.push_back(0);  // the frame that finds it at 0
    EXPECT_EQ(amounts, model);
    const auto presets = calls_to(call::btl_cam_use_preset_unless_locked.address);
    ASSERT_EQ(presets.size(), c.presets);
    if (c.presets == 1) {
      EXPECT_EQ(presets[0].arg(0), 2);
    }
    EXPECT_EQ(data::battle_substate(rdram), 8);

    // Four frames against a count of 2 show that waiting in this state does not use the count up;
    // the state ends only once the test sets it to 0.
    battle().hold_counter() = 2;
    for (int n = 0; n < 4; ++n)
      frame();
    EXPECT_EQ(data::battle_state(rdram), 1);
    EXPECT_EQ(data::battle_substate(rdram), 8);
    battle().hold_counter() = 0;
    recorded().clear();
    frame();
    EXPECT_EQ(data::battle_state(rdram), 5);
    EXPECT_EQ(data::battle_substate(rdram), 0);
    // The front overlay may be set more than once in that frame, so one call with 255 and -1 among
    // them is enough.
    bool front_off = false;
    for (const Recorded& r : calls_to(call::screen_overlay_set_front.address))
      front_off = front_off || (r.arg(0) == 255 && r.farg(1) == -1.0f);
    EXPECT_TRUE(front_off);
  }
}

// The formation, the stage and the extra enemies by the selection and the chance; only the
// first enemy takes the encounter's byte and its status.
TEST_F(NormalStartTest, TheSelectionAndTheChanceDecideWhichEnemiesSpawn) {
  // A scene with the draws it is fed and what must come of it: the enemies spawned, those counted,
  // and the number of random draws made.
  struct Case {
    const char* what;
    Scene scene;
    std::vector<int32_t> draws;
    int32_t enemies;
    uint8_t counted;
    size_t random_calls;
  };
  // The extras come on a draw of 0: chance 1 with draw 0 gives 2 + 1 = 3 enemies, while chance 3
  // with draw 2 leaves the formation's 2. The override case expects 2 enemies, where the chosen
  // entry has only 1.
  const Case cases[] = {
      {"the stage entry's stage, extras always", {.extra_enemies = 2}, {}, 4, 1, 0},
      {"the formation's stage", {.extra_enemies = 1, .stage_entry = false}, {}, 3, 1, 0},
      {"a chance that passes", {.extra_enemies = 1, .extra_chance = 1}, {0}, 3, 1, 1},
      {"a chance that fails", {.extra_enemies = 1, .extra_chance = 3}, {2}, 2, 1, 1},
      {"a negative chance never", {.extra_enemies = 1, .extra_chance = -1}, {}, 2, 1, 0},
      {"an override formation", {.override_formation = true}, {}, 2, 1, 0},
      {"no formation enemy, an extra one", {.formation_enemies = 0, .extra_enemies = 1}, {}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    lay_out(c.scene);
    world().next_draws.assign(c.draws.begin(), c.draws.end());
    encounter_status(rdram).enemy_battle_byte() = 0x44;
    // The status to be tried on the first enemy; kind 4 and value 3 come back below as the call's
    // second and fourth arguments.
    encounter_status(rdram).modifier_kind(0) = 4;
    encounter_status(rdram).modifier_value(0) = 3;
    frame();
    ASSERT_GT(frames_until_change(), 0);
    ASSERT_EQ(data::battle_substate(rdram), 4);
    EXPECT_EQ(data::btl_enemy_count(rdram), c.enemies);
    EXPECT_EQ(battle().counted_enemies(), c.counted);
    EXPECT_EQ(calls_to(call::random_number.address).size(), c.random_calls);
    if (c.random_calls == 1) {
      // The draw's argument is the stage's chance itself, not a value derived from it.
      EXPECT_EQ(calls_to(call::random_number.address)[0].arg(0), c.scene.extra_chance);
    }
    // Enemies fill the slots from 0 without gaps, and each slot past the count must stay empty.
    for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
      EXPECT_EQ(battle().enemy_actors(i) != 0, i < c.enemies) << "slot " << i;
    const BattleActor first(rdram, battle().enemy_actors(0));
    ASSERT_TRUE(first);
    // Only a formation enemy takes the byte. With no formation enemy, the extra one in slot 0
    // keeps 0, yet it is still the target of the status checked below.
    EXPECT_EQ(first.encounter_byte(), c.scene.formation_enemies > 0 ? 0x44 : 0);
    const auto inflicted = calls_to(call::inflict_status_if_susceptible.address);
    ASSERT_EQ(inflicted.size(), 1u);
    EXPECT_EQ(inflicted[0].word[0], first.address());
    EXPECT_EQ(inflicted[0].arg(1), 4);
    EXPECT_EQ(inflicted[0].arg(2), 36);
    EXPECT_EQ(inflicted[0].arg(3), 3);
    for (int32_t i = 1; i < c.enemies; ++i)
      EXPECT_EQ(BattleActor(rdram, battle().enemy_actors(i)).encounter_byte(), 0);
  }
}

// The opening strikes, the ability that cancels an enemy's, the lead enemy's script, the
// special mode's scripts and the back overlay darkened by a script.
TEST_F(NormalStartTest, PlayBeginsWithAnOpeningStrikeOrThePlayersEntrance) {
  // What the encounter brings, and where the battle must stand once the set-up scripts have ended:
  // state, substate, the player's script and whether the lead enemy runs its own.
  struct Case {
    const char* what;
    uint8_t strike;
    std::set<int32_t> abilities;
    bool special;
    uint8_t contact;
    int32_t state;
    int32_t substate;
    addr_t player_script;
    bool lead;
  };
  // Ability 17 cancels only an enemy's strike; the player's strike is run with it to show that it
  // still goes through. The lead enemy's script needs both ability 45 and contact kind 3, so kind
  // 2 with the same ability starts nothing.
  const Case cases[] = {
      {"no strike", 0, {}, false, 0, 1, 7, data::kPlayerIntroScript, false},
      {"the player's strike", 1, {17}, false, 0, 2, 0, data::kPlayerSetupScript, false},
      {"an enemy's strike", 2, {}, false, 0, 4, 0, data::kPlayerSetupScript, false},
      {"an enemy's strike cancelled", 2, {17}, false, 0, 1, 7, data::kPlayerIntroScript, false},
      {"the lead enemy", 0, {45}, false, 3, 1, 7, data::kPlayerIntroScript, true},
      {"a contact of another kind", 0, {45}, false, 2, 1, 7, data::kPlayerIntroScript, false},
      {"special mode", 0, {}, true, 0, 1, 7, data::kQuenbyIntroScript, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    lay_out({.partner = false});
    stand_ins().active_abilities = c.abilities;
    // Set before the first frame, so the flag has to survive the record's reset there for the
    // entrance script to be chosen by it later.
    battle().flags2() = c.special ? BattleRecord::kSpecialMode : 0;
    const EnemyRecord enemy(rdram, alloc(EnemyRecord::kSize));
    enemy.contact_kind() = c.contact;
    encounter_status(rdram).current_enemy() = enemy.address();
    encounter_status(rdram).first_strike() = c.strike;
    frame();
    ASSERT_GT(frames_until_change(), 0);
    ASSERT_EQ(data::battle_substate(rdram), 4);
    battle().darkness() = 1;  // a set-up script darkened the scene
    // Ends on a change of state or of substate, because a strike leaves state 1 while an entrance
    // stays in it. The calls are cleared before each frame, so what remains afterwards is the
    // deciding frame alone.
    for (int n = 0; n < 100 && data::battle_state(rdram) == 1 && data::battle_substate(rdram) == 4; ++n) {
      recorded().clear();
      frame();
    }
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(data::battle_substate(rdram), c.substate);
    const BattleActor player(rdram, battle().player_actor());
    const ScriptInstance turn = find_script_by_id(rdram, player.script_id(1));
    if (c.player_script == data::kPlayerSetupScript) {
      EXPECT_FALSE(turn) << "the set-up script has ended and no entrance starts";
    } else {
      expect_actor_script(player.script_id(1), 0, c.player_script);
    }
    const BattleActor lead(rdram, battle().enemy_actors(0));
    if (c.lead) {
      // The lead enemy is the one in slot 0, and its script goes into the same turn slot that held
      // its set-up script.
      expect_actor_script(lead.script_id(1), 0x200, data::kLeadEnemyScript);
      EXPECT_EQ(lead.script(1), find_script_by_id(rdram, lead.script_id(1)).address());
    } else {
      EXPECT_FALSE(find_script_by_id(rdram, lead.script_id(1)));
    }
    // The state darkens the back overlay itself, before the frame's services run.
    std::vector<addr_t> before_services;
    // The damage count tick marks where the services begin. Calls after it are ignored, so an
    // overlay call made by a service cannot stand in for the state's own.
    for (const Recorded& r : recorded()) {
      if (r.address == call::btl_tick_damage_counts.address)
        break;
      if ((r.address == call::screen_overlay_set_rgb.address && r.arg(0) == 1) ||
          (r.address == call::screen_overlay_set_back.address && r.arg(0) == 0 && r.farg(1) == 215.0f))
        before_services.push_back(r.address);
    }
    EXPECT_EQ(before_services,
              (std::vector<addr_t>{call::screen_overlay_set_rgb.address, call::screen_overlay_set_back.address}));
    if (c.strike == 2 && c.abilities.contains(17)) {
      // Cancelling also clears the strike in the encounter's status, not just its effect on the
      // next state.
      EXPECT_EQ(encounter_status(rdram).first_strike(), 0);
    }
  }
}

// The states follow one another from the battle's start to the player's menu, and the
// enemies' phase after the allies' part ends the turn and opens the next.
TEST_F(NormalStartTest, ABattleRunsFromItsStartToThePlayersMenuAndThroughTheEnemyPhase) {
  lay_out({.partner = false});
  // Begins with the state already entered and adds one only when a frame ends in a different
  // state, so a state entered and left within one frame would not appear.
  std::vector<int32_t> states{data::battle_state(rdram)};
  for (int n = 0; n < 400 && data::battle_state(rdram) != 13; ++n) {
    frame();
    if (data::battle_state(rdram) != states.back())
      states.push_back(data::battle_state(rdram));
  }
  EXPECT_EQ(states, (std::vector<int32_t>{1, 5, 7, 10, 12, 13}));
  EXPECT_EQ(calls_to(call::btl_state_update_player_menu.address).size(), 0u) << "the menu runs from the next frame";
  // Counts the ROM loads whose source lies below the asset archive, which leaves out the reads of
  // the archive itself.
  const auto outside_the_archive = [](const std::vector<Recorded>& loads) {
    return std::count_if(loads.begin(), loads.end(), [](const Recorded& c) { return c.word[0] < kAssetArchiveRom; });
  };
  EXPECT_EQ(outside_the_archive(calls_to(call::load_rom_range.address)), 1);
  EXPECT_EQ(battle().turn_count(), 2);

  // The enemies act in their order and the turn ends.
  call::btl_enter_state(rdram, 20);
  // The same walk again from state 20, which the test enters directly instead of playing through
  // the allies' part.
  states = {20};
  for (int n = 0; n < 400 && data::battle_state(rdram) != 6; ++n) {
    frame();
    if (data::battle_state(rdram) != states.back())
      states.push_back(data::battle_state(rdram));
  }
  // State 21 is visited once for each of the scene's two enemies, with a return to 20 after each;
  // the last visit to 20 finds none left and moves on to 6.
  EXPECT_EQ(states, (std::vector<int32_t>{20, 21, 20, 21, 20, 6}));
}

// Calls the draw alone with the amount set by hand, so no frame moves the fade in between. Amounts
// above 255 are drawn as 255: from 305 in steps of 10 the picture stays black through 295, 285,
// 275, 265 and 255, and begins to clear at 245.
TEST_F(NormalStartTest, TheDrawKeepsThePictureBlackUntilTheFadeFallsBelowItsTop) {
  const std::pair<int32_t, float> cases[] = {{305, 255.0f}, {256, 255.0f}, {255, 255.0f}, {100, 100.0f}, {0, 0.0f}};
  for (const auto& [amount, drawn] : cases) {
    recorded().clear();
    data::btl_fade_amount(rdram) = amount;
    call::btl_state_draw_normal_start(rdram);
    // Exactly two calls are expected, the colour and then the front overlay's amount; the ASSERT
    // also keeps the indexing below within the list.
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[0].address, call::screen_overlay_set_rgb.address);
    EXPECT_EQ(recorded()[0].arg(0), 0);
    EXPECT_EQ(recorded()[1].address, call::screen_overlay_set_front.address);
    EXPECT_EQ(recorded()[1].arg(0), 0);
    EXPECT_EQ(recorded()[1].farg(1), drawn) << amount;
  }
}

}  // namespace
}  // namespace battle_state_normal_start_test
}  // namespace game::battle_testing
