// The trd rooms' functions with their sections resident: the sprite pictures' set-up,
// moves, deletion and drawing (the render state, the matrix, the raster cycle and the
// image handed to the image effect), and the small script functions. The image effects,
// hooks, sprite rasters, effect spawns and the NPC and enemy lookups are recorded
// stand-ins.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/watched_function.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace trd_rooms_test {
namespace {

using guest::addr_t;

// Runs the room functions on guest memory laid out at these fixed addresses and checks the
// records, script variables and drawing commands they leave behind. The fixture puts recording
// fakes at the addresses of the services before each test and clears their records; a test then
// makes its section resident, lays the arguments and calls run, or drawn for the draw functions.
// What a draw hands to the image effect is kept in renders, its raster requests in raster_asks,
// and allocation, hook and release calls in calls, in the order they came.
constexpr addr_t kList = 0x80330000, kPool = 0x80500000, kScript = 0x80322000, kArgs = 0x80323000;
constexpr addr_t kNpcs = 0x80420000, kEnemy = 0x80440000, kTerritory = 0x80441000;

// A copy of all that one call to the image effect received. The values are taken during the call,
// so later draws that reuse the same guest memory leave earlier entries unchanged.
struct Render {
  uint32_t index;
  uint32_t raster, palette;
  uint16_t width, height;
  int16_t x, y;
  uint8_t alpha;
  uint32_t flags;
  std::array<float, 16> m;
};
std::vector<Render> renders;
std::vector<std::array<int32_t, 2>> raster_asks;
std::vector<std::string> calls;
void raster_info(guest::Rdram, SpriteRasterInfo info, int32_t sprite, int32_t raster) {
  raster_asks.push_back({sprite, raster});
  info.image() = 0x80600000;
  info.palette() = 0x80601000;
  // Bits above the low half are set on purpose: a caller that used the whole word would get 65569
  // instead of 33.
  info.width() = 0x10021;  // the low half, 33, is the width
  info.height() = 40;
}
int32_t render(guest::Rdram rdram, uint32_t index, ImgFxImage image, uint32_t flags, addr_t matrix) {
  Render r{index, image.raster(), image.palette(), image.width(), image.height(), image.x(), image.y(),
           image.alpha(), flags, {}};
  // The matrix arrives as an address, so its 16 entries are read out now, while they are still
  // those of this draw.
  for (int32_t k = 0; k < 16; ++k)
    r.m[static_cast<size_t>(k)] = FloatMatrix(rdram, matrix).entry(k);
  renders.push_back(r);
  return 0;
}
int32_t alloc(guest::Rdram, int32_t count) {
  calls.push_back("alloc " + std::to_string(count));
  // The handle 5 here and the hook id 9 below differ, so a picture that stored or released one in
  // place of the other would be noticed.
  return 5;
}
void release(guest::Rdram, uint32_t index) { calls.push_back("free " + std::to_string(index)); }
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  // Both callbacks are noted as numbers, so an absent one reads as 0.
  calls.push_back("hook " + std::to_string(update) + " " + std::to_string(draw));
  return 9;
}
void remove_hook(guest::Rdram, int32_t id) { calls.push_back("unhook " + std::to_string(id)); }
std::vector<std::array<float, 6>> effect7;
void spawn_7(guest::Rdram, int32_t kind, float x, float y, float z, float a, float b) {
  effect7.push_back({static_cast<float>(kind), x, y, z, a, b});
}
NpcRecord npc_by_id(guest::Rdram rdram, int32_t id) {
  // Ids start at -4, the partner, which takes slot 0; NPC 3 takes slot 7. The fixture's npc uses
  // the same formula, so a test fills the very record that the lookup returns.
  return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id + 4) * NpcRecord::kSize);
}
NpcRecord no_npc(guest::Rdram rdram, int32_t) { return NpcRecord(rdram, 0); }
EnemyRecord enemy_by_npc_id(guest::Rdram rdram, int32_t id) {
  // Id 99 stands for an NPC without an enemy and gives a null record; other ids index the block at
  // kEnemy.
  return EnemyRecord(rdram, id == 99 ? 0 : kEnemy + static_cast<addr_t>(id) * EnemyRecord::kSize);
}

class TrdRoomsTest : public testing::ScriptTest {
 protected:
  // The base set-up has to come first, as the rest writes to guest memory. The records of the
  // fakes are global and would otherwise carry over from the test before.
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    renders.clear();
    raster_asks.clear();
    calls.clear();
    effect7.clear();
    using recomp::overlays::replace_function;
    replace_function(call::player_sprite_get_raster_info.address, &guest::entry<&raster_info>);
    replace_function(call::imgfx_render_image.address, &guest::entry<&render>);
    replace_function(call::imgfx_alloc.address, &guest::entry<&alloc>);
    replace_function(call::imgfx_free.address, &guest::entry<&release>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&spawn_7>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&npc_by_id>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&npc_by_id>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&enemy_by_npc_id>);
    data::display_list_pool(rdram) = kPool;
    // Two slots count as taken, so a draw has to use slot 2 and not simply the first.
    data::matrix_slot_count(rdram) = 2;
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = 1.0f;
    player.pos_y() = 2.0f;
    player.pos_z() = 3.0f;
    // Height and width differ, which shows which of them a picture takes for its own size and its
    // lift.
    player.collision_height() = 30;
    player.collision_width() = 24;
  }
  void resident(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  int32_t run(addr_t native) {
    // Set again before each call, so the function reads its arguments from the start of the block
    // whatever an earlier call did with the pointer. The true marks an initial call.
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }
  void args(std::initializer_list<int32_t> words) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
  }
  std::vector<gbi::Command> drawn(addr_t draw) {
    // The head goes back to kList for each draw, so the result holds the commands of this draw
    // alone. Their number follows from how far the draw moved the head, at 8 bytes a command.
    data::display_list_head(rdram) = kList;
    guest::call_pointer<void(uint32_t)>(rdram, draw, 3u);
    std::vector<gbi::Command> list;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      list.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return list;
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id + 4) * NpcRecord::kSize); }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(TrdRoomsTest, TheS430PictureIsMadeAtThePlayerMovedAndDeleted) {
  resident(kTrdS430Section);
  // The two factors differ, so creation and move cannot be mistaken for each other: with height 30
  // the lifts are 12 and 7.5.
  data::trd_s430_create_height_factor(rdram) = 0.8;
  data::trd_s430_move_height_factor(rdram) = 0.5;
  const TrdSpritePicture p = trd_s430_picture(rdram);
  // A leftover turn that creation has to clear.
  p.rotation(1) = 45.0f;
  EXPECT_EQ(run(call::trd_s430_CreateSpriteAtPlayer.address), 2);
  // y = 2 + 0.5 x 30 x 0.8; the scale 5 / 7.
  EXPECT_EQ((std::array<float, 3>{p.pos(0), p.pos(1), p.pos(2)}), (std::array<float, 3>{1.0f, 14.0f, 3.0f}));
  EXPECT_EQ(p.rotation(1), 0.0f);
  // Compared bit for bit: this is the single-precision number nearest to 5 / 7, about 0.7142857.
  EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x2C), 0x3F36DB6Eu);
  EXPECT_EQ(p.imgfx(), 5);
  EXPECT_EQ(p.hook_id(), 9);
  // The image effect is allocated before the hook is added, and the hook has a draw callback but
  // no update one.
  EXPECT_EQ(calls, (std::vector<std::string>{"alloc 1", "hook 0 " + std::to_string(call::trd_s430_draw_sprite_image.address)}));
  // The -5.5 tells truncation from rounding down: -5 + 7.5 gives 2.5, where -6 would give 1.5.
  args({testing::FX(10.9), testing::FX(-5.5), testing::FX(7.2)});
  EXPECT_EQ(run(call::trd_s430_MoveSprite.address), 2);
  // Whole numbers 10, -5, 7; y lifted by 0.5 x 30 x 0.5.
  EXPECT_EQ((std::array<float, 3>{p.pos(0), p.pos(1), p.pos(2)}), (std::array<float, 3>{10.0f, 2.5f, 7.0f}));
  calls.clear();
  EXPECT_EQ(run(call::trd_s430_DeleteSprite.address), 2);
  // Deletion gives back exactly the handle and the hook id that creation stored in the picture.
  EXPECT_EQ(calls, (std::vector<std::string>{"free 5", "unhook 9"}));
  script.localWords(0) = 4;
  script.localWords(1) = -5;
  script.localWords(2) = 6;
  EXPECT_EQ(run(call::trd_s430_SpawnEffect7AtLocals.address), 2);
  EXPECT_EQ(effect7, (std::vector<std::array<float, 6>>{{2, 4, -5, 6, 0, 0}}));
}

TEST_F(TrdRoomsTest, TheS430PictureCyclesItsRasterAndIsDrawnThroughItsMatrix) {
  resident(kTrdS430Section);
  const TrdSpritePicture p = trd_s430_picture(rdram);
  // The picture is filled by hand here, so the draw is tested without the values creation would
  // choose.
  p.imgfx() = 5;
  p.pos(0) = 10.0f;
  p.pos(1) = 20.0f;
  p.pos(2) = 30.0f;
  p.rotation(0) = 90.0f;
  for (int32_t k = 0; k < 3; ++k)
    p.scale(k) = 2.0f;
  // Four frames in a row cover one full turn of the cycle, including the step back from 39 to 36
  // at frame 7.
  for (const uint16_t frame : {uint16_t{4}, uint16_t{5}, uint16_t{6}, uint16_t{7}}) {
    game_status(rdram).step_counter() = frame;
    // Each draw takes a matrix slot, so without this the second draw would use slot 3 and the
    // address expected below would no longer fit.
    data::matrix_slot_count(rdram) = 2;
    const std::vector<gbi::Command> list = drawn(call::trd_s430_draw_sprite_image.address);
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[0], (gbi::Command{0xE7000000, 0}));
    EXPECT_EQ(list[3], (gbi::Command{0xD9FFFFFF, 0x00200005}));
    EXPECT_EQ(list[12], (gbi::Command{0xE2001E01, 0}));
    // The command holds the physical address of slot 2, hence the 0x80000000 taken off. The matrix
    // is pushed, and the next command pops 0x40 bytes, one matrix, so the stack ends as it began.
    EXPECT_EQ(list[13], (gbi::Command{0xDA380002, kPool + kPoolMatrixSlots + 2 * 64 - 0x80000000}));
    EXPECT_EQ(list[14], (gbi::Command{0xD8380002, 0x40}));
    EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  }
  // Rasters 37, 38, 39, 36 of sprite 8.
  EXPECT_EQ(raster_asks, (std::vector<std::array<int32_t, 2>>{{8, 37}, {8, 38}, {8, 39}, {8, 36}}));
  ASSERT_EQ(renders.size(), 4u);
  const Render& r = renders[0];
  EXPECT_EQ(r.index, 5u);
  EXPECT_EQ((std::array<uint32_t, 2>{r.raster, r.palette}), (std::array<uint32_t, 2>{0x80600000, 0x80601000}));
  // The image is centred on its position: x is -(33 / 2), truncated to -16, and y is 40 / 2 = 20.
  EXPECT_EQ((std::array<int, 5>{r.width, r.height, r.x, r.y, r.alpha}), (std::array<int, 5>{33, 40, -16, 20, 255}));
  EXPECT_EQ(r.flags, 0u);
  // Scaled by 2, turned about x, then placed: x stays along x, y goes to z.
  EXPECT_FLOAT_EQ(r.m[0], 2.0f);
  EXPECT_NEAR(r.m[5], 0.0f, 0.01f);
  // Only the size is checked, so this holds for either direction of the turn.
  EXPECT_NEAR(std::abs(r.m[6]), 2.0f, 0.01f);
  EXPECT_EQ((std::array<float, 3>{r.m[12], r.m[13], r.m[14]}), (std::array<float, 3>{10.0f, 20.0f, 30.0f}));
}

TEST_F(TrdRoomsTest, TheS431PictureKeepsAFixedRasterAndTurnsInItsOwnOrder) {
  resident(kTrdS431Section);
  data::trd_s431_height_factor(rdram) = 1.0;
  const TrdSpritePictureEx p = trd_s431_picture(rdram);
  // Set beforehand to show that creation puts it back to 0, which makes the draw cycle its
  // rasters.
  p.manual_raster() = 1;
  EXPECT_EQ(run(call::trd_s431_CreateSpriteAtPlayer.address), 2);
  EXPECT_EQ(p.manual_raster(), 0);
  // The picture's width comes from the player's collision height, 30, and its height from the
  // collision width, 24. The lift therefore uses 24, unlike in trd_s430, where it uses 30.
  EXPECT_EQ((std::array<float, 2>{p.width(), p.height()}), (std::array<float, 2>{30.0f, 24.0f}));
  EXPECT_EQ(p.pos(1), 14.0f);  // 2 + 0.5 x 24 x 1
  EXPECT_EQ((std::array<int32_t, 4>{p.sprite_id(), p.raster(), p.imgfx(), p.hook_id()}),
            (std::array<int32_t, 4>{1, 0, 5, 9}));
  EXPECT_EQ(calls.back(), "hook 0 " + std::to_string(call::trd_s431_draw_sprite_image.address));
  game_status(rdram).step_counter() = 6;
  drawn(call::trd_s431_draw_sprite_image.address);
  // With manual_raster at 0 the draw ignores the stored sprite 1 and raster 0 and follows the
  // frame: frame 6 gives raster 39 of sprite 8, as in trd_s430.
  EXPECT_EQ(raster_asks.back(), (std::array<int32_t, 2>{8, 39}));
  // A draw also writes the size of the raster it fetched into the picture, replacing the one
  // creation took from the player.
  EXPECT_EQ((std::array<float, 2>{p.width(), p.height()}), (std::array<float, 2>{33.0f, 40.0f}));
  // Now the stored pair decides, so the next request is for raster 0 of sprite 1 although the
  // frame has not changed.
  p.manual_raster() = 1;
  EXPECT_EQ(run(call::trd_s431_UseSprite1Raster0.address), 2);
  drawn(call::trd_s431_draw_sprite_image.address);
  EXPECT_EQ(raster_asks.back(), (std::array<int32_t, 2>{1, 0}));
  // The turns about y, then z, then x (the last applied first to a point): with 90 about x
  // and about z the x axis ends along y; in trd_s430's order it would end along z.
  p.rotation(0) = 90.0f;
  p.rotation(1) = 0.0f;
  p.rotation(2) = 90.0f;
  drawn(call::trd_s431_draw_sprite_image.address);
  // Entries 0 to 2 tell where the x axis goes. Its length is the 5 / 7 scale left by creation.
  EXPECT_NEAR(std::abs(renders.back().m[1]), 0.7142857f, 0.01f);
  EXPECT_NEAR(renders.back().m[2], 0.0f, 0.01f);
  calls.clear();
  EXPECT_EQ(run(call::trd_s431_DeleteSprite.address), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"free 5", "unhook 9"}));
  // The partner's size: 31 x 2 / 3 + 145 = 165.7, truncated.
  npc(-4).collision_height() = 31;
  EXPECT_EQ(run(call::trd_s431_GetPartnerSizeValue.address), 2);
  EXPECT_EQ(script.localWords(0), 165);
}

// Both pictures take their raster from the player sprites' raster description, never
// from the NPC sprites' one: each draw reaches the first through the lookup.
TEST_F(TrdRoomsTest, ThePicturesTakeTheirRasterFromThePlayerSprites) {
  using guest::testing::watch, guest::testing::watched_calls;
  watch<&player_sprite_get_raster_info>(call::player_sprite_get_raster_info.address);
  watch<&npc_sprite_get_raster_info>(call::npc_sprite_get_raster_info.address);
  resident(kTrdS430Section);
  drawn(call::trd_s430_draw_sprite_image.address);
  EXPECT_EQ(watched_calls<&player_sprite_get_raster_info>(), 1);
  resident(kTrdS431Section);
  drawn(call::trd_s431_draw_sprite_image.address);
  // The count runs on across both draws, so 2 means one request from each picture.
  EXPECT_EQ(watched_calls<&player_sprite_get_raster_info>(), 2);
  EXPECT_EQ(watched_calls<&npc_sprite_get_raster_info>(), 0);
  EXPECT_EQ(renders.size(), 2u);
}

TEST_F(TrdRoomsTest, TheTerritoryIsCentredOnTheScriptsNpc) {
  resident(kTrd01Section);
  script.ownerNpcId() = 3;
  // The script's word holds the guest address of its enemy record, hence the cast to a signed
  // word.
  script.ownerActorId() = static_cast<int32_t>(kEnemy);
  EnemyRecord(rdram, kEnemy).territory() = kTerritory;
  // The fractions are dropped towards zero, so -2.5 becomes -2, and the same whole numbers have to
  // reach both centres.
  npc(3).pos().set(10.9f, -2.5f, 300.1f);
  EXPECT_EQ(run(call::trd_01_CentreTerritoryOnNpc.address), 2);
  const EnemyTerritoryRecord t(rdram, kTerritory);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(t.centre(k), (std::array<int32_t, 3>{10, -2, 300})[static_cast<size_t>(k)]);
    EXPECT_EQ(t.detect_centre(k), t.centre(k));
  }
  recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&no_npc>);
  // A value the function would not write itself: if it is still 77 afterwards, the territory was
  // left alone when there was no NPC, though the function still returned 2.
  t.centre(0) = 77;
  EXPECT_EQ(run(call::trd_01_CentreTerritoryOnNpc.address), 2);
  EXPECT_EQ(t.centre(0), 77);
}

// Collider 35 answers 1 only to a negative stick and collider 37 answers 2 only to a positive one.
// A centred stick, the opposite direction and other colliders, 36 between them included, give 0.
TEST_F(TrdRoomsTest, TheStickCountsOnlyAgainstItsCollider) {
  resident(kTrd03Section);
  const struct {
    int16_t collider;
    int8_t stick;
    int32_t v;
  } cases[] = {{35, -5, 1}, {35, 0, 0}, {35, 5, 0}, {37, 5, 2}, {37, 0, 0}, {37, -5, 0}, {36, -5, 0}, {-1, 5, 0}};
  for (const auto& c : cases) {
    player_contact(rdram).pushing_wall() = c.collider;
    game_status(rdram).stick_x(0) = c.stick;
    args({testing::LW(4)});
    EXPECT_EQ(run(call::trd_03_GetStickAgainstCollider.address), 2);
    EXPECT_EQ(script.localWords(4), c.v) << c.collider << " " << int{c.stick};
  }
  // Close to the top of 16 bits, to show that the counter is read as unsigned; as signed it would
  // come out as -2.
  game_status(rdram).step_counter() = 0xFFFE;
  args({testing::LW(1)});
  EXPECT_EQ(run(call::trd_03_GetFrameCounter.address), 2);
  EXPECT_EQ(script.localWords(1), 65534);
}

TEST_F(TrdRoomsTest, ThePointsLieAcrossTheViewAndTheEffectAlongItsAngle) {
  resident(kTrd07Section);
  cameras(rdram, 0).yaw() = 30.0f;
  args({testing::FX(100.0), testing::FX(-50.0), testing::FX(60.0)});
  EXPECT_EQ(run(call::trd_07_PointsBesideViewLine.address), 2);
  // Yaw 30 + 60: the points along 0 and 180 degrees, (100, -1050) and (100, 950).
  const float want[4] = {100.0f, -1050.0f, 100.0f, 950.0f};
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_NEAR(call::evt_resolve_float(rdram, script, testing::LW(k)), want[k], 1.0f) << k;
  args({10, 20, 30, 90});
  EXPECT_EQ(run(call::trd_07_SpawnEffect7Directed.address), 2);
  ASSERT_EQ(effect7.size(), 1u);
  // The height argument 20 arrives as 30, raised by 10, while x and z pass unchanged.
  EXPECT_EQ((std::array<float, 4>{effect7[0][0], effect7[0][1], effect7[0][2], effect7[0][3]}),
            (std::array<float, 4>{1, 10, 30, 30}));
  // The direction is (sine, -cosine) of the angle. The expected values come from the game's own
  // functions, so the comparison can be exact.
  EXPECT_EQ(effect7[0][4], call::sine_degrees(rdram, 90.0f));
  EXPECT_EQ(effect7[0][5], -call::cosine_degrees(rdram, 90.0f));
}

TEST_F(TrdRoomsTest, TheEnemyVariableIsReadByIdOrOfTheScriptsOwnEnemy) {
  resident(kTrdS434Section);
  // The record sits in slot 4 to match its npc_id, so the lookup by id and the script's own
  // pointer lead to the same enemy.
  const EnemyRecord own(rdram, kEnemy + 4 * EnemyRecord::kSize);
  own.npc_id() = 4;
  own.vars(3) = 333;
  EnemyRecord(rdram, kEnemy + 2 * EnemyRecord::kSize).vars(1) = 21;
  script.ownerActorId() = static_cast<int32_t>(own.address());
  const struct {
    int32_t id, index, want;
  } cases[] = {{-1, 3, 333}, {2, 1, 21}, {99, 1, -1}};
  // Id -1 means the script's own enemy and gives 333; id 2 is looked up and gives 21; id 99 has no
  // enemy, and the answer is -1 rather than a read through null.
  for (const auto& c : cases) {
    args({c.id, c.index, testing::LW(7)});
    EXPECT_EQ(run(call::trd_s434_GetEnemyVar.address), 2);
    EXPECT_EQ(script.localWords(7), c.want) << c.id;
  }
}

}  // namespace
}  // namespace trd_rooms_test
}  // namespace game
