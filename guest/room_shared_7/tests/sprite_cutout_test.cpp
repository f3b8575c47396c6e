// The sprite cut-out: every copy of its seven routines registered at its address in its
// room's section and called through the lookup with the section resident. The heap, the
// render hooks, the matrices and the script variables are the game's own routines; the
// image-effect instances, the sprite's raster and the image drawing are recording
// stand-ins. The record, the display list and the model matrix are checked against values
// worked out by hand, the matrix against a product of its own (scale, then x, z and y
// turns, then the move) on the points of the picture.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "entities_models/render_hooks.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/sprite_cutout.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace sprite_cutout_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kContextWords = 0x80380800, kList = 0x80390000,
                 kPool = 0x80200000, kImage = 0x80400000, kPalette = 0x80401000;
constexpr int32_t kInstance = 7;
constexpr int kCutoutWord = 10;  // of the context words

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

// The stand-ins' records.
std::vector<int32_t> allocated;  // the counts asked for
int32_t next_instance = kInstance;
void imgfx_alloc_stand_in(uint8_t*, recomp_context* ctx) {
  allocated.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = next_instance;
}
struct Freed {
  int32_t index;
  uint32_t hooks_in_use;  // when it was freed
};
std::vector<Freed> freed;
uint32_t hooks_in_use(uint8_t* rdram) {
  uint32_t n = 0;
  for (addr_t i = 0; i < kDrawHookSlots; ++i)
    n += guest::load<uint32_t>(rdram, data::draw_hook_table(rdram) + 4 * i) != 0 ? 1 : 0;
  return n;
}
void imgfx_free_stand_in(uint8_t* rdram, recomp_context* ctx) {
  freed.push_back({static_cast<int32_t>(ctx->r4), hooks_in_use(rdram)});
}
// What the raster stand-in hands out; `loaded` false writes nothing.
struct Raster {
  bool loaded;
  int32_t width, height;
};
Raster raster{true, 31, 40};
std::vector<std::array<int32_t, 2>> described;  // (sprite, raster index)
void raster_stand_in(uint8_t* rdram, recomp_context* ctx) {
  described.push_back({static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6)});
  if (!raster.loaded)
    return;
  const SpriteRasterInfo info(rdram, static_cast<addr_t>(ctx->r4));
  info.image() = kImage;
  info.palette() = kPalette;
  info.width() = raster.width;
  info.height() = raster.height;
}
struct Drawn {
  uint32_t index, flags;
  uint32_t raster, palette;
  uint16_t width, height;
  int16_t x, y;
  uint8_t alpha;
  std::array<float, 16> matrix;
  addr_t head;  // the display list's head at the call
};
std::vector<Drawn> drawn;
void render_image_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const ImgFxImage image(rdram, static_cast<addr_t>(ctx->r5));
  Drawn d{static_cast<uint32_t>(ctx->r4),
          static_cast<uint32_t>(ctx->r6),
          image.raster(),
          image.palette(),
          image.width(),
          image.height(),
          image.x(),
          image.y(),
          image.alpha(),
          {},
          data::display_list_head(rdram)};
  for (addr_t i = 0; i < 16; ++i)
    d.matrix[i] = guest::load<float>(rdram, static_cast<addr_t>(ctx->r7) + 4 * i);
  drawn.push_back(d);
  ctx->r2 = 0;
}

// p x M for a row vector p = (x, y, z, 1).
std::array<float, 3> transform(const std::array<float, 16>& m, float x, float y, float z) {
  std::array<float, 3> out{};
  for (int c = 0; c < 3; ++c)
    out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
  return out;
}
// A point of the picture scaled, turned about x, z and y (degrees, right-handed) and moved.
std::array<double, 3> placed(std::array<double, 3> p, std::array<double, 3> scale, std::array<double, 3> turn,
                             std::array<double, 3> move) {
  for (int i = 0; i < 3; ++i)
    p[i] *= scale[i];
  const auto rotate = [&](int a, int b, double degrees) {  // from axis a toward axis b
    const double r = degrees * std::numbers::pi / 180.0, pa = p[a], pb = p[b];
    p[a] = pa * std::cos(r) - pb * std::sin(r);
    p[b] = pa * std::sin(r) + pb * std::cos(r);
  };
  rotate(1, 2, turn[0]);  // about x: y toward z
  rotate(0, 1, turn[2]);  // about z: x toward y
  rotate(2, 0, turn[1]);  // about y: z toward x
  for (int i = 0; i < 3; ++i)
    p[i] += move[i];
  return p;
}

class SpriteCutoutTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the render hooks
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    call::general_heap_init(rdram);
    call::render_hook_list_init(rdram);
    data::contextWordsPointer(rdram) = kContextWords;
    recomp::overlays::replace_function(call::imgfx_alloc.address, imgfx_alloc_stand_in);
    recomp::overlays::replace_function(call::imgfx_free.address, imgfx_free_stand_in);
    recomp::overlays::replace_function(call::player_sprite_get_raster_info.address, raster_stand_in);
    recomp::overlays::replace_function(call::imgfx_render_image.address, render_image_stand_in);
    allocated.clear();
    freed.clear();
    described.clear();
    drawn.clear();
    raster = {true, 31, 40};
    next_instance = kInstance;
    sections_ = guest::testing::bind_copy_sections(Rows(kSpriteCutoutDrawCopies));
    guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<CreateSpriteCutoutCopy>>(kCreateSpriteCutoutCopies));
    for (Rows rows :
         {Rows(kDeleteSpriteCutoutCopies), Rows(kSetSpriteCutoutPositionCopies), Rows(kSetSpriteCutoutRotationCopies),
          Rows(kSetSpriteCutoutScaleCopies), Rows(kSetSpriteCutoutRasterCopies)})
      guest::testing::bind_copy_sections(rows);
  }
  // Brings the room in.
  void enter(size_t section) { guest::testing::make_section_resident(section, sections_.at(section)); }
  void place_player(float x, float y, float z, int16_t height, int16_t diameter) {
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = x;
    player.pos_y() = y;
    player.pos_z() = z;
    player.collision_height() = height;
    player.collision_width() = diameter;
  }
  int32_t script_call(addr_t address, const std::vector<int32_t>& args) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, true);
  }
  uint32_t variable() const { return guest::load<uint32_t>(rdram, kContextWords + 4 * kCutoutWord); }
  SpriteCutout cutout() const { return SpriteCutout(rdram, variable()); }
  // A frame's display list from its start.
  void start_frame() {
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 3;
  }
  std::vector<uint32_t> list_words() const {
    std::vector<uint32_t> words;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }
  template <class Values>
  static addr_t in(std::span<const guest::CopyRow<Values>> rows, size_t section) {
    for (const auto& row : rows)
      if (row.section == section)
        return row.address;
    ADD_FAILURE() << "no copy in section " << section;
    return 0;
  }

  const ScriptInstance script{rdram, kScript};
  std::map<size_t, addr_t> sections_;
};

// The thirteen set-up commands, as the room's code writes them.
const std::vector<uint32_t> kSetUpWords = {
    0xE7000000, 0x00000000, 0xE3000A01, 0x00000000, 0xD9C0F9FB, 0x00000000, 0xD9FFFFFF, 0x00200005, 0xD7000002,
    0xFFFFFFFF, 0xE3000F00, 0x00000000, 0xE3000C00, 0x00080000, 0xE3001201, 0x00002000, 0xE3001801, 0x000000C0,
    0xE3000D01, 0x00000000, 0xE3001402, 0x00000C00, 0xE3001700, 0x00000000, 0xE2001E01, 0x00000000};
// The set-up, the push of matrix slot 3 of the pool, then the pop.
std::vector<uint32_t> frame_words() {
  std::vector<uint32_t> w = kSetUpWords;
  w.insert(w.end(), {0xDA380002, kPool + 0x11630 + 3 * 64 - 0x80000000, 0xD8380002, 64});
  return w;
}

TEST_F(SpriteCutoutTest, EachRoomCreatesDrawsChangesAndDeletesItsCutout) {
  EXPECT_CHILD_OK([&] {
    for (const Row& draw : kSpriteCutoutDrawCopies) {
      const size_t section = draw.section;
      const std::string where = "section " + std::to_string(section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&sprite_cutout_draw>(draw, sections_));
      const auto& create = kCreateSpriteCutoutCopies[&draw - kSpriteCutoutDrawCopies];
      ASSERT_EQ(create.section, section);
      EXPECT_EQ(create.values.draw, draw.address) << "the room's own draw, " << where;
      enter(section);
      allocated.clear();
      freed.clear();
      drawn.clear();
      described.clear();

      // Created at the player's place, copied as it stands.
      place_player(12.5f, 0.0f, -30.25f, 38, 24);
      script.localWords(4) = 5;
      EXPECT_EQ(script_call(create.address, {local(4), 2}), kScriptDoneGoOn) << where;
      const SpriteCutout c = cutout();
      ASSERT_FALSE(c.is_null()) << where;
      EXPECT_EQ(allocated, std::vector<int32_t>{1}) << where;
      EXPECT_EQ(c.imgfx(), kInstance) << where;
      EXPECT_EQ(c.sprite(), 5) << where;
      EXPECT_EQ(c.raster(), 2) << where;
      EXPECT_EQ((std::array<float, 3>{c.position().x(), c.position().y(), c.position().z()}),
                (std::array<float, 3>{12.5f, 0.0f, -30.25f}))
          << where;
      EXPECT_EQ((std::array<float, 3>{c.rotation().x(), c.rotation().y(), c.rotation().z()}),
                (std::array<float, 3>{0.0f, 0.0f, 0.0f}))
          << where;
      for (float s : {c.scale().x().get(), c.scale().y().get(), c.scale().z().get()})
        EXPECT_EQ(std::bit_cast<uint32_t>(s), 0x3F36DB6Eu) << where;
      EXPECT_EQ(c.width(), 38.0f) << "the collision height, " << where;
      EXPECT_EQ(c.height(), 24.0f) << "the collision diameter, " << where;
      const DrawHook hook = call::render_hook_lookup(rdram, c.hook());
      ASSERT_FALSE(hook.is_null()) << where;
      EXPECT_EQ(hook.draw(), draw.address) << where;
      EXPECT_EQ(hook.update(), call::render_noop.address) << where;

      // Held back until the hooks' update pass has run.
      start_frame();
      call::render_hooks_draw_world(rdram);
      EXPECT_EQ(list_words(), std::vector<uint32_t>{}) << where;
      call::render_hooks_update_all(rdram);
      start_frame();
      call::render_hooks_draw_world(rdram);
      EXPECT_EQ(list_words(), frame_words()) << where;
      EXPECT_EQ(data::matrix_slot_count(rdram), 4) << where;
      ASSERT_EQ(drawn.size(), 1u) << where;
      EXPECT_EQ(described, (std::vector<std::array<int32_t, 2>>{{5, 2}})) << where;
      EXPECT_EQ(drawn[0].index, static_cast<uint32_t>(kInstance)) << where;
      EXPECT_EQ(drawn[0].flags, 0u) << where;
      EXPECT_EQ(drawn[0].head, kList + 8 * 14) << "between the push and the pop, " << where;
      EXPECT_EQ(drawn[0].raster, kImage) << where;
      EXPECT_EQ(drawn[0].palette, kPalette) << where;
      EXPECT_EQ(drawn[0].width, 31) << where;
      EXPECT_EQ(drawn[0].height, 40) << where;
      EXPECT_EQ(drawn[0].x, -15) << where;
      EXPECT_EQ(drawn[0].y, 40) << where;
      EXPECT_EQ(drawn[0].alpha, 255) << where;
      EXPECT_EQ(c.width(), 31.0f) << where;
      EXPECT_EQ(c.height(), 40.0f) << where;

      // The setters store whole numbers only.
      const addr_t position = in(Rows(kSetSpriteCutoutPositionCopies), section),
                   rotation = in(Rows(kSetSpriteCutoutRotationCopies), section),
                   scale = in(Rows(kSetSpriteCutoutScaleCopies), section),
                   raster_setter = in(Rows(kSetSpriteCutoutRasterCopies), section);
      EXPECT_EQ(script_call(position, {fixed(12800), 0, fixed(-30976)}), kScriptDoneGoOn) << where;
      EXPECT_EQ((std::array<float, 3>{c.position().x(), c.position().y(), c.position().z()}),
                (std::array<float, 3>{12.0f, 0.0f, -30.0f}))
          << where;
      // 45.7, -0.9 and 90 as fixed-point words (45.7 is 46797 / 1024 less a little).
      EXPECT_EQ(script_call(rotation, {fixed(46797), fixed(-922), 90}), kScriptDoneGoOn) << where;
      EXPECT_EQ((std::array<float, 3>{c.rotation().x(), c.rotation().y(), c.rotation().z()}),
                (std::array<float, 3>{45.0f, 0.0f, 90.0f}))
          << where;
      EXPECT_EQ(script_call(scale, {fixed(512), fixed(1946), 3}), kScriptDoneGoOn) << where;
      EXPECT_EQ((std::array<float, 3>{c.scale().x(), c.scale().y(), c.scale().z()}),
                (std::array<float, 3>{0.0f, 1.0f, 3.0f}))
          << where;
      EXPECT_EQ(script_call(raster_setter, {9, local(4)}), kScriptDoneGoOn) << where;
      EXPECT_EQ(c.sprite(), 9) << where;
      EXPECT_EQ(c.raster(), 5) << where;

      // Deleted: the instance, then the hook, then the record; the variable cleared.
      const addr_t record = c.address();
      const uint32_t hooks_before = hooks_in_use(rdram);
      EXPECT_EQ(script_call(in(Rows(kDeleteSpriteCutoutCopies), section), {}), kScriptDoneGoOn) << where;
      ASSERT_EQ(freed.size(), 1u) << where;
      EXPECT_EQ(freed[0].index, kInstance) << where;
      EXPECT_EQ(freed[0].hooks_in_use, hooks_before) << "the instance goes first, " << where;
      EXPECT_EQ(hooks_in_use(rdram), hooks_before - 1) << where;
      EXPECT_EQ(variable(), 0u) << where;
      // The record's block is free again: the next block of its size takes its place.
      EXPECT_EQ(call::game_alloc(rdram, SpriteCutout::kSize), record) << where;
      call::game_free(rdram, record);
    }
  });
}

TEST_F(SpriteCutoutTest, TheModelMatrixScalesThenTurnsAboutXZAndYThenMoves) {
  EXPECT_CHILD_OK([&] {
    const Row& draw = kSpriteCutoutDrawCopies[0];
    enter(draw.section);
    place_player(0.0f, 0.0f, 0.0f, 10, 10);
    ASSERT_EQ(script_call(kCreateSpriteCutoutCopies[0].address, {1, 0}), kScriptDoneGoOn);
    struct Case {
      std::array<double, 3> scale, turn, move;
    };
    const Case cases[] = {
        // The doubled width ends up along the world z axis.
        {{2, 1, 1}, {0, 90, 0}, {10, 20, 30}},
        {{1, 1, 1}, {90, 90, 0}, {0, 0, 0}},
        {{1, 2, 3}, {30, 45, 60}, {-5, 7, 100}},
        {{1, 1, 1}, {0, 0, 0}, {1.5, -2.5, 3}},
    };
    for (const Case& c : cases) {
      const SpriteCutout cut = cutout();
      cut.scale().set(static_cast<float>(c.scale[0]), static_cast<float>(c.scale[1]), static_cast<float>(c.scale[2]));
      cut.rotation().set(static_cast<float>(c.turn[0]), static_cast<float>(c.turn[1]), static_cast<float>(c.turn[2]));
      cut.position().set(static_cast<float>(c.move[0]), static_cast<float>(c.move[1]), static_cast<float>(c.move[2]));
      drawn.clear();
      start_frame();
      guest::call_copy<&sprite_cutout_draw>(rdram, draw.address);
      ASSERT_EQ(drawn.size(), 1u);
      const std::array<std::array<double, 3>, 4> points = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3, 4, 0}}};
      for (const auto& p : points) {
        const auto got =
            transform(drawn[0].matrix, static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
        const auto want = placed(p, c.scale, c.turn, c.move);
        // The game's sines come from a table of 4,096 steps a turn: each turn may be off by
        // a step, a few thousandths of the point's distance from the origin.
        const double reach = std::hypot(p[0] * c.scale[0], p[1] * c.scale[1], p[2] * c.scale[2]);
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(got[i], want[i], 5e-3 * (reach + 1.0))
              << "turn " << c.turn[0] << "," << c.turn[1] << "," << c.turn[2] << " point " << p[0] << "," << p[1] << ","
              << p[2] << " axis " << i;
      }
      // The slot holds the same matrix in 16.16 fixed point: its move row's whole parts.
      const addr_t slot = kPool + 0x11630 + 3 * 64;
      const FloatMatrix back(rdram, 0x80410000);
      call::mtx_fixed_to_f(rdram, back, FixedMatrix(rdram, slot));
      for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back.entry(i), drawn[0].matrix[static_cast<size_t>(i)], 1.0 / 65536.0) << "entry " << i;
    }
  });
}

TEST_F(SpriteCutoutTest, WithoutAnInstanceOrARasterTheFrameStillPushesAndPops) {
  EXPECT_CHILD_OK([&] {
    const Row& draw = kSpriteCutoutDrawCopies[1];
    enter(draw.section);
    place_player(0.0f, 0.0f, 0.0f, 10, 10);
    next_instance = -1;  // none free
    ASSERT_EQ(script_call(kCreateSpriteCutoutCopies[1].address, {3, 1}), kScriptDoneGoOn);
    EXPECT_EQ(cutout().imgfx(), -1);
    start_frame();
    guest::call_copy<&sprite_cutout_draw>(rdram, draw.address);
    EXPECT_EQ(list_words(), frame_words());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].index, 0xFFFFFFFFu) << "an index the image drawing refuses";
    // A sprite that is not loaded: no picture, the sizes kept; the push and the pop stay.
    raster.loaded = false;
    drawn.clear();
    start_frame();
    guest::call_copy<&sprite_cutout_draw>(rdram, draw.address);
    EXPECT_EQ(list_words(), frame_words());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(cutout().width(), 31.0f);
    EXPECT_EQ(cutout().height(), 40.0f);
    EXPECT_EQ(data::matrix_slot_count(rdram), 4);
    // Deleting frees the index as it is (the real routine ignores -1).
    ASSERT_EQ(script_call(kDeleteSpriteCutoutCopies[1].address, {}), kScriptDoneGoOn);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0].index, -1);
  });
}

TEST_F(SpriteCutoutTest, WithoutACutoutTheSettersAndTheDeleteDoNothing) {
  EXPECT_CHILD_OK([&] {
    const size_t section = kSpriteCutoutDrawCopies[2].section;
    enter(section);
    const uint32_t hooks = hooks_in_use(rdram);
    for (Rows rows :
         {Rows(kSetSpriteCutoutPositionCopies), Rows(kSetSpriteCutoutRotationCopies), Rows(kSetSpriteCutoutScaleCopies),
          Rows(kSetSpriteCutoutRasterCopies), Rows(kDeleteSpriteCutoutCopies)}) {
      EXPECT_EQ(script_call(in(rows, section), {1, 2, 3}), kScriptDoneGoOn);
      EXPECT_EQ(variable(), 0u);
    }
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(hooks_in_use(rdram), hooks);
    // A hook left over draws nothing.
    start_frame();
    guest::call_copy<&sprite_cutout_draw>(rdram, in(Rows(kSpriteCutoutDrawCopies), section));
    EXPECT_EQ(list_words(), std::vector<uint32_t>{});
    EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  });
}

}  // namespace
}  // namespace sprite_cutout_test
}  // namespace game
