// Room kmr_06's floating item icon with its section resident: the script functions make,
// place, turn, toss and destroy it, the render task's draw function draws it. Stand-ins
// answer the heap, the cartridge reads, the hooks, the room variables, the image effects
// and the ground geometry (host models of the angle and distance); the matrices are the
// real ones.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "game_data/hud_elements.h"
#include "game_data/matrix.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/imgfx.h"
#include "recomp/overlays.h"
#include "room_unique_1/kmr_06.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kmr_06_test {
namespace {

using guest::addr_t;

// Where the room's section is loaded; the two values after it are its place and size in the
// cartridge, as the tests bind it.
constexpr addr_t kRoom = 0x80240000;
constexpr uint32_t kRoomRom = 0x03F90000, kRoomSize = 0x2000;
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kBlocks = 0x80330000, kList = 0x80321000, kPool = 0x80340000;
// The room variables that keep the icon between script calls: word 10 holds the record's address,
// 11 the image's and 12 the palette's.
constexpr int32_t kRecordWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
constexpr int32_t kImageWord = ScriptArgWord::variable(VarSpace::ContextWords, 11).word;
constexpr int32_t kPaletteWord = ScriptArgWord::variable(VarSpace::ContextWords, 12).word;
constexpr addr_t kRecord = kBlocks, kImage = kBlocks + 0x100, kPalette = kBlocks + 0x400;

struct World {
  std::map<int32_t, int32_t> words;
  std::vector<std::string> calls;
  addr_t next_block = kBlocks;
  uint32_t render_flags = 0;
  addr_t render_matrix = 0;
  std::array<uint32_t, 5> image{};  // raster, palette, width << 16 | height, x, y
  uint32_t alpha = 0;
};
World world;

// Answers by turn and not by size: the first call gets the record's block, the second the image's,
// and later ones the palette's. The native must therefore ask in that order for the addresses in
// these tests to hold.
addr_t alloc(guest::Rdram, uint32_t size) {
  world.calls.push_back("alloc " + std::to_string(size));
  const addr_t at = world.next_block;
  world.next_block = at == kBlocks ? kImage : kPalette;
  return at;
}
int32_t release(guest::Rdram, addr_t block) {
  char t[32];
  std::snprintf(t, sizeof t, "free %X", block);
  world.calls.push_back(t);
  return 0;
}
// Logs the range and target but copies nothing, so the image and palette blocks keep whatever they
// held.
uint32_t rom(guest::Rdram, uint32_t start, uint32_t end, addr_t to) {
  char t[64];
  std::snprintf(t, sizeof t, "rom %X %X %X", start, end, to);
  world.calls.push_back(t);
  return end - start;
}
// The 9 handed out here must turn up in the icon's record after creation.
int32_t effect_alloc(guest::Rdram, int32_t count) {
  world.calls.push_back("imgfx " + std::to_string(count));
  return 9;
}
// The 4 handed out here is the id that destroying the icon must pass back.
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  char t[48];
  std::snprintf(t, sizeof t, "hook %X %X", update, draw);
  world.calls.push_back(t);
  return 4;
}
void remove_hook(guest::Rdram, int32_t id) { world.calls.push_back("unhook " + std::to_string(id)); }
int32_t store(guest::Rdram, ScriptInstance, int32_t word, int32_t value) {
  world.words[word] = value;
  return value;
}
// The room's variables are the world's words; a literal argument of a native is
// resolved by the game's own code.
int32_t resolve(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  if (!ScriptArgWord{word}.is_variable())
    return evt_resolve_int(rdram, script, word);
  const auto w = world.words.find(word);
  return w == world.words.end() ? 0 : w->second;
}
// All the arguments are added into one number, so the "update 0" expected below stands for a call
// whose values come to 0.
void effect_update(guest::Rdram, uint32_t index, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                   uint32_t flags) {
  world.calls.push_back("update " + std::to_string(index + kind + p1 + p2 + p3 + p4 + flags));
}
// The image record's fields are copied during the call, so the test checks what the record held at
// that moment.
int32_t effect_render(guest::Rdram, uint32_t index, ImgFxImage image, uint32_t flags, addr_t matrix) {
  world.calls.push_back("render " + std::to_string(index));
  world.render_flags = flags;
  world.render_matrix = matrix;
  // Width and height share one word: 32 by 32 is 32 << 16 | 32. The signed x and y are kept as
  // their bit patterns, so -16 is compared as an unsigned word.
  world.image = {image.raster(), image.palette(), static_cast<uint32_t>(image.width() << 16 | image.height()),
                 static_cast<uint32_t>(image.x().get()), static_cast<uint32_t>(image.y().get())};
  world.alpha = image.alpha();
  return 0;
}
// The ground geometry: the heading whose sine steps x and whose cosine steps -z.
constexpr double kDegrees = 180.0 / std::numbers::pi;
float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  return static_cast<float>(std::hypot(x2 - x1, z2 - z1));
}
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) {
  // From the origin to (30, -40) the heading is about 36.9 degrees, with sine 0.6 and cosine 0.8.
  // A speed of 5 then moves x by 3 and z by -4 a call.
  return static_cast<float>(std::atan2(x2 - x1, -(z2 - z1)) * kDegrees);
}
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d / kDegrees)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d / kDegrees)); }

class Kmr06Icon : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The section is tied to its cartridge range first, because the load that follows names the
    // room by that range alone.
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kKmr06Section.value, kRoomRom, kRoomSize));
    recomp::overlays::load_overlays(kRoomRom, static_cast<int32_t>(kRoom), kRoomSize);
    // Clears the script's record and also its arguments, which lie 0x200 into the same stretch.
    for (addr_t a = kScript; a < kScript + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.argPointer() = kArgs;
    world = World{};
    // The draw function appends to this list and takes its matrix from the pool. Three slots count
    // as used, so the next one has index 3.
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 3;
    test_data::install_trigonometry_tables(rdram);  // the rotations' own
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::load_rom_range.address, &guest::entry<&rom>);
    replace_function(call::imgfx_alloc.address, &guest::entry<&effect_alloc>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::imgfx_update.address, &guest::entry<&effect_update>);
    replace_function(call::imgfx_render_image.address, &guest::entry<&effect_render>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
  }
  // The script's argument words: whole numbers as literals, others as fixed point.
  void args(std::initializer_list<float> values) {
    uint32_t i = 0;
    for (const float v : values) {
      // Fractions, and whole numbers of 1000 and more, take the encoded form; the rest go in as
      // plain integers.
      const int32_t word =
          v == std::trunc(v) && std::fabs(v) < 1000.0f ? static_cast<int32_t>(v) : ScriptArgWord::encode(v);
      guest::store<int32_t>(rdram, kArgs + 4 * i++, word);
    }
  }
  // Calls the native by its guest address, as loaded with the room. The flag marks the first call
  // of a native that runs over several.
  int32_t run(uint32_t native, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  void make() {
    // Only icon 2 gets offsets, and the two differ, so the cartridge ranges logged later show that
    // both tables were read at that index.
    data::icon_raster_offsets(rdram, 2) = 0x400;
    data::icon_palette_offsets(rdram, 2) = 0x800;
    // A fresh block is not zeroed. Filling it with a pattern means that a field found at 0 or 1
    // afterwards was set by the native.
    for (uint32_t i = 0; i < FloatingIconRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kRecord + i, 0xDEADBEEF);
    args({2});
    ASSERT_EQ(run(call::kmr_06_CreateItemIcon.address), 2);
  }
  // Reads the display list from its start to its present head, two words a command, so it also
  // shows how far the head has moved.
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  const ScriptInstance script{rdram, kScript};
  const FloatingIconRecord icon{rdram, kRecord};
};

TEST_F(Kmr06Icon, CreatingReadsTheIconsImageAndPaletteAndKeepsAllInTheRoomVariables) {
  make();
  // The offsets 0x400 and 0x800 show in the ranges: the palette starts 0x400 after the image. The
  // lengths 0x200 and 0x20 match the 512 and 32 bytes allocated. The hook gets no update function,
  // only a draw function.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 72", "alloc 512", "alloc 32", "rom 1CC710 1CC910 80330100",
                                                   "rom 1CCB10 1CCB30 80330400", "imgfx 1", "hook 0 802417A8"}));
  EXPECT_EQ(icon.imgfx(), 9);
  EXPECT_EQ(icon.hook_id(), 4);
  for (const float v : {icon.x().get(), icon.y().get(), icon.z().get(), icon.turn_x().get(), icon.turn_y().get(),
                        icon.target_x().get(), icon.target_y().get(), icon.target_z().get(), icon.heading().get(),
                        icon.speed().get(), icon.rise_speed().get(), icon.gravity().get()})
    EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(icon.frames_left(), 0);
  EXPECT_EQ(icon.scale_x(), 1.0f);
  EXPECT_EQ(icon.scale_y(), 1.0f);
  EXPECT_EQ(icon.scale_z(), 1.0f);
  EXPECT_EQ(world.words[kRecordWord], static_cast<int32_t>(kRecord));
  EXPECT_EQ(world.words[kImageWord], static_cast<int32_t>(kImage));
  EXPECT_EQ(world.words[kPaletteWord], static_cast<int32_t>(kPalette));

  // Mixes both argument forms: 20 goes in as a plain integer, the other two as encoded fractions.
  args({-10.5f, 20.0f, 3.25f});
  EXPECT_EQ(run(call::kmr_06_SetItemIconPosition.address), 2);
  EXPECT_EQ(icon.x(), -10.5f);
  EXPECT_EQ(icon.y(), 20.0f);
  EXPECT_EQ(icon.z(), 3.25f);
  args({45.0f, 0.5f});
  EXPECT_EQ(run(call::kmr_06_SetItemIconTurn.address), 2);
  EXPECT_EQ(icon.turn_x(), 45.0f);
  EXPECT_EQ(icon.turn_y(), 0.5f);
  args({1.5f});
  EXPECT_EQ(run(call::kmr_06_SetItemIconGravity.address), 2);
  EXPECT_EQ(icon.gravity(), 1.5f);

  // Leaves only the calls made while destroying the icon.
  world.calls.clear();
  EXPECT_EQ(run(call::kmr_06_DestroyItemIcon.address), 2);
  // The hook goes first. Its id is kept in the record, so it has to be read before that block is
  // freed, and no draw can then be called for a freed icon.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"unhook 4", "free 80330000", "free 80330100", "free 80330400"}));
  // The variables are zeroed so that no address of a freed block stays behind in them.
  EXPECT_EQ(world.words[kRecordWord], 0);
  EXPECT_EQ(world.words[kImageWord], 0);
  EXPECT_EQ(world.words[kPaletteWord], 0);
}

TEST_F(Kmr06Icon, ATossWithoutGravityFliesStraightAndLandsOnTheEleventhCall) {
  make();
  // From the origin to (30, 0, -40): 50 away, 5 a call; 12 up over ten calls.
  args({30.0f, 0.0f, -40.0f, 10.0f});
  for (int32_t call = 1; call <= 11; ++call) {
    // Only the first call works out heading, speed and rise; the later ones go on from what the
    // record holds.
    const int32_t result = run(call::kmr_06_TossItemIcon.address, call == 1);
    EXPECT_EQ(result, call == 11 ? 1 : 0) << call;
    if (call <= 10) {
      EXPECT_NEAR(icon.x(), 3.0f * call, 1e-3f) << call;
      EXPECT_NEAR(icon.z(), -4.0f * call, 1e-3f) << call;
      EXPECT_NEAR(icon.y(), 1.2f * call, 1e-3f) << call;
    }
  }
  // The steps only come within rounding of the target, as the tolerance above allows; the landing
  // call stores it exactly. The icon comes to rest 12 above the target's y of 0.
  EXPECT_EQ(icon.x(), 30.0f);  // exactly the target
  EXPECT_EQ(icon.y(), 12.0f);
  EXPECT_EQ(icon.z(), -40.0f);
  EXPECT_EQ(icon.rise_speed(), 0.0f);
  EXPECT_EQ(icon.speed(), 5.0f);
  // A second toss given no frames keeps the speed and counts its frames by it.
  args({30.0f, 0.0f, 10.0f, 0.0f});
  // From (30, -40) to (30, 10) is 50, which at the kept speed of 5 makes ten frames. This first
  // call already uses one of them.
  EXPECT_EQ(run(call::kmr_06_TossItemIcon.address, true), 0);
  EXPECT_EQ(icon.speed(), 5.0f);
  EXPECT_EQ(icon.frames_left(), 10 - 1);
}

TEST_F(Kmr06Icon, GravityArcsTheToss) {
  make();
  icon.gravity() = 1.0f;
  icon.y() = 4.0f;
  // 8 up over four calls, with the gravity's half made up: 8 / 4 + 4 x 1 x 0.5 = 4 first.
  args({0.0f, 0.0f, 20.0f, 4.0f});
  // Each step adds the rise and then takes the gravity of 1 from it: from 4 the icon goes up by 4,
  // 3, 2 and 1.
  const float ys[] = {8.0f, 11.0f, 13.0f, 14.0f};
  for (int32_t call = 0; call < 4; ++call) {
    EXPECT_EQ(run(call::kmr_06_TossItemIcon.address, call == 0), 0);
    EXPECT_EQ(icon.y(), ys[call]) << call;
  }
  // The steps had reached 14. Landing sets the height outright to the target's 0 plus 12.
  EXPECT_EQ(run(call::kmr_06_TossItemIcon.address, false), 1);
  EXPECT_EQ(icon.y(), 12.0f);
}

TEST_F(Kmr06Icon, TheIconIsDrawnScaledTurnedAndMovedThroughTheImageEffect) {
  make();
  // All six values differ, so an axis mixed up in the matrix would show.
  icon.x() = 10.0f, icon.y() = 20.0f, icon.z() = 30.0f;
  icon.scale_x() = 2.0f, icon.scale_y() = 3.0f, icon.scale_z() = 4.0f;
  world.calls.clear();
  guest::call_pointer<void(uint32_t)>(rdram, call::kmr_06_draw_item_icon.address, 0u);
  // Matrices are 64 bytes each, so the fourth slot starts 192 bytes into the slots.
  const addr_t slot = kPool + kPoolMatrixSlots + 64u * 3;
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  EXPECT_EQ(commands(),
            (std::vector<gbi::Command>{{0xE7000000, 0}, {0xDA380002, slot - 0x80000000u}, {0xD8380002, 0x40}}));
  EXPECT_EQ(world.calls, (std::vector<std::string>{"update 0", "render 0"}));
  EXPECT_EQ(world.render_flags, 0x400u);  // no turn
  // An x of -16 is half of the width of 32 to the left, which centres the image on the icon's
  // position.
  EXPECT_EQ(world.image, (std::array<uint32_t, 5>{kImage, kPalette, 32u << 16 | 32u, static_cast<uint32_t>(-16), 16}));
  EXPECT_EQ(world.alpha, 255u);
  // Rows as vectors: the scale first, the move last.
  const FloatMatrix m(rdram, world.render_matrix);
  EXPECT_EQ(m.m(0, 0), 2.0f);
  EXPECT_EQ(m.m(1, 1), 3.0f);
  EXPECT_EQ(m.m(2, 2), 4.0f);
  // The position comes through unscaled. Were the move made before the scale, this row would be
  // 20, 60 and 120.
  EXPECT_EQ(m.m(3, 0), 10.0f);
  EXPECT_EQ(m.m(3, 1), 20.0f);
  EXPECT_EQ(m.m(3, 2), 30.0f);
  // Any turn draws with the other flags.
  for (const auto& [tx, ty] : {std::pair{0.5f, 0.0f}, std::pair{0.0f, -0.5f}}) {
    icon.turn_x() = tx;
    icon.turn_y() = ty;
    // Puts the head back so that each draw writes its commands from the start of the list again.
    data::display_list_head(rdram) = kList;
    guest::call_pointer<void(uint32_t)>(rdram, call::kmr_06_draw_item_icon.address, 0u);
    EXPECT_EQ(world.render_flags, 0x2400u) << tx << " " << ty;
  }
}

}  // namespace
}  // namespace kmr_06_test
}  // namespace game
