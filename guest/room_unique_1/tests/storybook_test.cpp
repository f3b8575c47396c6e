// Room hos_05's story book with its section resident: its set-up in the model buffer, the
// page loads from the cartridge, the animation of the pages and the sprite, the fade-out,
// and the drawing's commands. The road test runs it as the room's script does, with the
// real render hooks drawing it in the front-UI pass every frame. The cartridge reads and
// the sound are recorded stand-ins.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "data/entities_models.h"
#include "data/room_unique_1.h"
#include "entities_models/render_hooks.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/storybook.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace storybook_test {
namespace {

using guest::addr_t;

constexpr addr_t kBook = 0x80320000, kList = 0x80330000, kModelBuffer = 0x80400000, kScript = 0x80322000;
constexpr uint32_t kModelsUsed = 0x1010;  // rounded up to 0x1040 for the book's block
constexpr addr_t kFrame = 0x80200000;
constexpr int16_t kViewX = 20, kViewY = 30;

struct RomRead {
  uint32_t start, end;
  addr_t destination;
  int frame;
};
std::vector<RomRead> rom_reads;
std::vector<int> sounds;  // the frame of each sound 176
int frame_number = 0;

// The cartridge's byte at an offset: a pattern that tells every offset apart mod 251.
uint8_t cartridge_byte(uint32_t offset) { return static_cast<uint8_t>(offset % 251); }
uint32_t read_rom(guest::Rdram rdram, uint32_t start, uint32_t end, addr_t destination) {
  rom_reads.push_back({start, end, destination, frame_number});
  for (uint32_t at = start; at < end; ++at)
    guest::store<uint8_t>(rdram, destination + (at - start), cartridge_byte(at));
  return end - start;
}
void play(guest::Rdram, int32_t sound) {
  EXPECT_EQ(sound, 176);
  sounds.push_back(frame_number);
}

struct Command {
  uint32_t w0, w1;
  bool operator==(const Command&) const = default;
};
void PrintTo(const Command& c, std::ostream* os) {
  char text[32];
  std::snprintf(text, sizeof text, "%08X %08X", c.w0, c.w1);
  *os << text;
}

class StorybookTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos05Section.value));
    data::hos_05_storybook_address(rdram) = kBook;
    data::model_buffer_base(rdram) = kModelBuffer;
    data::texture_cursor(rdram) = kModelBuffer + kModelsUsed;
    data::drawn_frame_buffer(rdram) = kFrame;
    data::current_camera_id(rdram) = 1;
    cameras(rdram, 1).screen_x() = kViewX;
    cameras(rdram, 1).screen_y() = kViewY;
    cameras(rdram, 0).flags() = kCameraInUse | kCameraDisabled;
    rom_reads.clear();
    sounds.clear();
    frame_number = 0;
    using recomp::overlays::replace_function;
    replace_function(call::load_rom_range.address, &guest::entry<&read_rom>);
    replace_function(call::sound_start.address, &guest::entry<&play>);
  }
  int32_t run(addr_t native) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), false);
  }
  // The commands a drawing appended.
  std::vector<Command> drawn(const auto& draw) {
    data::display_list_head(rdram) = kList;
    draw();
    std::vector<Command> list;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      list.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return list;
  }
  static std::vector<Command> only(const std::vector<Command>& list, uint32_t opcode) {
    std::vector<Command> picked;
    for (const Command& c : list)
      if (c.w0 >> 24 == opcode)
        picked.push_back(c);
    return picked;
  }
  const StorybookRecord book{rdram, kBook};
};

TEST_F(StorybookTest, TheSetUpHooksTheDrawingLaysTheBlockOutAndLoadsTheFirstPages) {
  EXPECT_EQ(run(call::hos_05_SetupStorybook.address), 2);
  const DrawHook hook = render_hook_lookup(rdram, book.hook_id());
  ASSERT_FALSE(hook.is_null());
  EXPECT_EQ(hook.flags(), 7u);  // the front-UI pass
  EXPECT_EQ(hook.update(), call::render_noop.address);
  EXPECT_EQ(hook.draw(), call::hos_05_draw_storybook.address);
  // The block at the model buffer's used end rounded up to 64: 0x80401040.
  const addr_t base = 0x80401040;
  EXPECT_EQ(book.slot_a_raster(), base);
  EXPECT_EQ(book.slot_a_palette(), base + 0xA710);
  EXPECT_EQ(book.slot_b_raster(), base + 0xA910);
  EXPECT_EQ(book.slot_b_palette(), base + 0x15020);
  EXPECT_EQ(book.background_raster(), base + 0x15220);
  EXPECT_EQ(book.sprite_raster(), base + 0x19220);
  EXPECT_EQ(book.sprite_palette(), base + 0x1D220);
  EXPECT_EQ(book.sprite_x(), 0);
  EXPECT_EQ(book.sprite_y(), 240);
  EXPECT_EQ(book.background_x(), 111);
  EXPECT_EQ(book.background_y(), 54);
  EXPECT_EQ(book.front_slot(), 0);
  EXPECT_EQ(book.opacity(), 255);
  EXPECT_EQ(book.background_opacity(), 0);
  // Page 1 into slot B with its colours behind it, then the three pictures in one read.
  ASSERT_EQ(rom_reads.size(), 2u);
  EXPECT_EQ(rom_reads[0].start, 0x2191B0u);
  EXPECT_EQ(rom_reads[0].end, 0x223AC0u);
  EXPECT_EQ(rom_reads[0].destination, base + 0xA910);
  EXPECT_EQ(rom_reads[1].start, 0x2435F0u);
  EXPECT_EQ(rom_reads[1].end, 0x24B7F0u);
  EXPECT_EQ(rom_reads[1].destination, base + 0x15220);
  // Slot A is a blank page: all 256 of its colours 0xD6B5, its texels untouched.
  for (uint32_t i = 0; i < 256; ++i)
    ASSERT_EQ(guest::load<uint16_t>(rdram, base + 0xA710 + 2 * i), 0xD6B5) << i;
  EXPECT_EQ(guest::load<uint8_t>(rdram, base), 0);
  EXPECT_EQ(guest::load<uint16_t>(rdram, base + 0x15020), (cartridge_byte(0x223AC0 - 0x200) << 8) |
                                                             cartridge_byte(0x223AC0 - 0x1FF));
}

TEST_F(StorybookTest, AFullModelBufferLeavesTheBookWithoutImagesAndTheHookForTheFadeOut) {
  data::texture_cursor(rdram) = kModelBuffer + 0x28000 - 0x1D000;  // 0xB000 used: 0x1D420 more do not fit
  EXPECT_EQ(run(call::hos_05_SetupStorybook.address), 2);
  EXPECT_TRUE(rom_reads.empty());
  EXPECT_EQ(book.slot_a_raster(), 0u);
  EXPECT_EQ(book.sprite_raster(), 0u);
  const int32_t id = book.hook_id();
  EXPECT_FALSE(render_hook_lookup(rdram, id).is_null());
  EXPECT_TRUE(drawn([&] { call::hos_05_draw_storybook(rdram, 7); }).empty());
  EXPECT_TRUE(drawn([&] { call::hos_05_draw_storybook_sprite(rdram); }).empty());
  // The animation loads nothing anywhere.
  data::hos_05_storybook_state(rdram) = kStorybookSliding;
  data::hos_05_storybook_timer(rdram) = 0;
  EXPECT_EQ(run(call::hos_05_AnimateStorybookPages.address), 0);
  EXPECT_TRUE(rom_reads.empty());
  data::hos_05_storybook_fade_counter(rdram) = 0;
  EXPECT_EQ(run(call::hos_05_FadeOutStorybook.address), 1);
  EXPECT_TRUE(render_hook_lookup(rdram, id).is_null());
}

TEST_F(StorybookTest, PagesLoadIntoTheirSlotsAndAPageOfNoNumberBlanksSlotA) {
  run(call::hos_05_SetupStorybook.address);
  rom_reads.clear();
  // Page p from 0x2191B0 + (p - 1) x 0xA910, 0xA910 bytes.
  const struct {
    int32_t slot, page;
    uint32_t start;
    addr_t destination;
  } loads[] = {{0, 2, 0x223AC0, book.slot_a_raster()},
               {1, 3, 0x22E3D0, book.slot_b_raster()},
               {7, 4, 0x238CE0, book.slot_b_raster()}};
  for (const auto& l : loads) {
    call::hos_05_load_storybook_page(rdram, l.slot, l.page);
    ASSERT_EQ(rom_reads.size(), 1u) << l.page;
    EXPECT_EQ(rom_reads[0].start, l.start);
    EXPECT_EQ(rom_reads[0].end, l.start + 0xA910);
    EXPECT_EQ(rom_reads[0].destination, l.destination);
    rom_reads.clear();
  }
  // Page -1, whatever the slot: slot A's colours, nothing read.
  call::hos_05_load_storybook_page(rdram, 1, -1);
  EXPECT_TRUE(rom_reads.empty());
  EXPECT_EQ(guest::load<uint16_t>(rdram, book.slot_a_palette() + 0x1FE), 0xD6B5);
  EXPECT_NE(guest::load<uint16_t>(rdram, book.slot_b_palette()), 0xD6B5);
}

// The room's script: the set-up, the animation called every frame until it gives 1, the
// fade-out until it gives 1. Every frame runs the scripts, the hooks' updates and the
// front-UI pass. Waits {3, 2, 2, 2, 280}, slides of -10 (k + 1) in the low halves.
class StorybookRoadTest : public StorybookTest {
 protected:
  void SetUp() override {
    StorybookTest::SetUp();
    const int32_t waits[5] = {3, 2, 2, 2, 280};
    for (int32_t n = 0; n < 5; ++n)
      data::hos_05_storybook_waits(rdram, n) = waits[n];
    for (int32_t k = 0; k < 26; ++k)
      data::hos_05_storybook_slide(rdram, k) = 0x7ABC0000u | static_cast<uint16_t>(-10 * (k + 1));
    for (int32_t s = 0; s < 320; ++s)
      data::hos_05_storybook_sprite_heights(rdram, s) = static_cast<uint8_t>(240 - s / 2);
    for (int32_t j = 0; j < 15; ++j)
      data::hos_05_storybook_sprite_xs(rdram, j) = static_cast<int16_t>(100 + j);
    for (int32_t j = 0; j < 13; ++j)
      data::hos_05_storybook_sprite_rises(rdram, j) = static_cast<int16_t>(-j);
    data::hos_05_storybook_fade_counter(rdram) = 30;
    bytecode()
        .op(testing::op::CALL_NATIVE, testing::ADDR(call::hos_05_SetupStorybook.address))
        .op(testing::op::CALL_NATIVE, testing::ADDR(call::hos_05_AnimateStorybookPages.address))
        .op(testing::op::CALL_NATIVE, testing::ADDR(call::hos_05_FadeOutStorybook.address))
        .op(testing::op::FINISH)
        .end();
  }
  // One frame: what the front-UI pass drew.
  std::vector<Command> frame() {
    ++frame_number;
    return drawn([&] {
      update_scripts_frame(rdram);
      call::render_hooks_update_all(rdram);
      call::render_hooks_draw_front_ui(rdram);
    });
  }
  // Where each page drawn lay: its colours' address and its screen x from the right
  // corner of its first rectangle (4 (x + 264), all pages here end right of the edge).
  static std::vector<std::pair<addr_t, int32_t>> pages(const std::vector<Command>& list) {
    std::vector<std::pair<addr_t, int32_t>> found;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].w0 != 0xFD100000)
        continue;
      for (size_t k = i; k < list.size(); ++k)
        if (list[k].w0 >> 24 == 0xE4) {
          found.emplace_back(list[i].w1, static_cast<int32_t>(list[k].w0 >> 14 & 0x3FF) - 264);
          break;
        }
    }
    return found;
  }
};

TEST_F(StorybookRoadTest, ThePagesSlideAwayInTurnTheSpriteRisesAndTheFadeOutTakesTheHookAway) {
  start(bytecode());
  std::vector<std::vector<std::pair<addr_t, int32_t>>> shown;  // by frame, from frame 1
  std::vector<int32_t> rects, background_opacity;
  int hook_gone_at = 0;
  for (int f = 1; f <= 600 && live_scripts() > 0; ++f) {
    const std::vector<Command> list = frame();
    shown.push_back(pages(list));
    rects.push_back(static_cast<int32_t>(only(list, 0xE4).size()));
    background_opacity.push_back(book.background_opacity());
    if (hook_gone_at == 0 && book.hook_id() == 0)
      hook_gone_at = f;
  }
  // Animate's call c is in frame c (the set-up goes on at once into the first). A page's
  // turn: the wait's start, its w frames, the sound, 26 slide frames, the slide's end:
  // w + 29 frames. Four turns (3, 2, 2, 2: frames 1 to 125), then the last wait's start
  // (126), its 280 frames (127 to 406), the sound and the background (407), the last
  // slide (408 to 433), its end (434), and the 1 (435). The fade-out: 30 frames (436 to
  // 465), then the hook goes (466); the script ends in the frame after.
  EXPECT_EQ(sounds, (std::vector<int>{5, 36, 67, 98, 407}));
  ASSERT_EQ(shown.size(), 467u);
  EXPECT_EQ(hook_gone_at, 466);
  ASSERT_EQ(rom_reads.size(), 5u);  // page 1, the pictures, then pages 2, 3 and 4 only
  const addr_t a = book.slot_a_raster(), b = book.slot_b_raster(), pa = book.slot_a_palette(),
               pb = book.slot_b_palette();
  const std::pair<uint32_t, addr_t> loads[] = {{0x2191B0, b}, {0x2435F0, book.background_raster()},
                                               {0x223AC0, a}, {0x22E3D0, b}, {0x238CE0, a}};
  const int load_frames[] = {1, 1, 32, 63, 94};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rom_reads[i].start, loads[i].first) << i;
    EXPECT_EQ(rom_reads[i].destination, loads[i].second) << i;
    EXPECT_EQ(rom_reads[i].frame, load_frames[i]) << i;
  }
  // Frame by frame (index f - 1), back page first: slot A in front at first.
  using Shown = std::vector<std::pair<addr_t, int32_t>>;
  const auto at = [&](int f) { return shown[static_cast<size_t>(f - 1)]; };
  EXPECT_EQ(at(1), (Shown{{pb, kViewX}, {pa, kViewX}}));
  EXPECT_EQ(at(5), (Shown{{pb, kViewX}, {pa, kViewX}}));        // the sound: nothing moves yet
  EXPECT_EQ(at(6), (Shown{{pb, kViewX}, {pa, kViewX - 10}}));   // slide frame k = 0
  EXPECT_EQ(at(31), (Shown{{pb, kViewX}, {pa, kViewX - 260}}));  // k = 25
  EXPECT_EQ(at(32), (Shown{{pa, kViewX}, {pb, kViewX}}));       // page 2 behind page 1
  EXPECT_EQ(at(37), (Shown{{pa, kViewX}, {pb, kViewX - 10}}));  // slot B slides
  EXPECT_EQ(at(99), (Shown{{pa, kViewX}, {pb, kViewX - 10}}));  // page 3 slides off page 4
  // After the fourth slide slot B keeps its last place, and the camera runs again.
  EXPECT_EQ(at(125), (Shown{{pa, kViewX}, {pb, kViewX - 260}}));
  EXPECT_EQ(cameras(rdram, 0).flags(), kCameraInUse);
  // The last slide moves page 4 off the background.
  EXPECT_EQ(at(408), (Shown{{pa, kViewX - 10}, {pb, kViewX - 260}}));
  EXPECT_EQ(at(433), (Shown{{pa, kViewX - 260}, {pb, kViewX - 260}}));
  EXPECT_EQ(at(465), (Shown{{pa, kViewX - 260}, {pb, kViewX - 260}}));
  EXPECT_TRUE(at(466).empty());
  // Two pages of 24 rectangles, and the background's 4 while it shows (index f - 1).
  EXPECT_EQ(rects[405], 48);
  EXPECT_EQ(rects[406], 52);
  EXPECT_EQ(background_opacity[406], 255);
  EXPECT_EQ(background_opacity[435], 246);  // 29 x 255 / 30
  EXPECT_EQ(background_opacity[436], 238);
  EXPECT_EQ(background_opacity[464], 0);
  EXPECT_EQ(rects[464], 48);  // at 0 the background is not drawn
  EXPECT_EQ(rects[465], 0);
  // The sprite's path: the last wait's timer below 280 - 268 = 12, its 11 frames (396 to
  // 406), steps 0 to 10 up the heights at the first x.
  EXPECT_EQ(data::hos_05_storybook_sprite_step(rdram), 11u);
  EXPECT_EQ(book.sprite_x(), 100);
  EXPECT_EQ(book.sprite_y(), 235);
  EXPECT_EQ(data::hos_05_storybook_state(rdram), static_cast<uint32_t>(kStorybookDone));
  EXPECT_EQ(data::hos_05_storybook_page_index(rdram), 4);
}

TEST_F(StorybookTest, TheSpritesPathRunsUpTheHeightsThenAlongTheXsAndStops) {
  run(call::hos_05_SetupStorybook.address);
  for (int32_t s = 0; s < 320; ++s)
    data::hos_05_storybook_sprite_heights(rdram, s) = static_cast<uint8_t>(s % 200);
  for (int32_t j = 0; j < 15; ++j)
    data::hos_05_storybook_sprite_xs(rdram, j) = static_cast<int16_t>(50 + 3 * j);
  for (int32_t j = 0; j < 13; ++j)
    data::hos_05_storybook_sprite_rises(rdram, j) = static_cast<int16_t>(-2 * j);
  data::hos_05_storybook_waits(rdram, 4) = 1000;
  data::hos_05_storybook_page_index(rdram) = 4;
  data::hos_05_storybook_state(rdram) = kStorybookSpriteRising;
  data::hos_05_storybook_timer(rdram) = 100;
  data::hos_05_storybook_sprite_step(rdram) = 318;
  // Height 319 is 119 (319 mod 200); step 320 + j: x 50 + 3j, y 119 - 2j for j < 13.
  const struct {
    int16_t x, y;
  } after[] = {{50, 118}, {50, 119}, {50, 119}, {53, 117}, {56, 115}, {86, 95}, {89, 95}, {92, 95}, {92, 95}};
  const int steps[] = {1, 1, 1, 1, 1, 10, 1, 1, 5};  // calls before each check
  for (size_t i = 0; i < std::size(after); ++i) {
    for (int k = 0; k < steps[i]; ++k)
      EXPECT_EQ(run(call::hos_05_AnimateStorybookPages.address), 0);
    EXPECT_EQ(book.sprite_x(), after[i].x) << i;
    EXPECT_EQ(book.sprite_y(), after[i].y) << i;
  }
  EXPECT_EQ(data::hos_05_storybook_sprite_step(rdram), 340u);
  EXPECT_EQ(data::hos_05_storybook_timer(rdram), 78);
}

TEST_F(StorybookTest, AShortLastWaitNeverMovesTheSpriteButTheLastSlideStillComes) {
  run(call::hos_05_SetupStorybook.address);
  data::hos_05_storybook_waits(rdram, 4) = 268;
  data::hos_05_storybook_page_index(rdram) = 4;
  data::hos_05_storybook_state(rdram) = kStorybookLastWaitStart;
  book.sprite_x() = 7;
  int calls = 0;
  while (run(call::hos_05_AnimateStorybookPages.address) == 0 && calls < 1000)
    ++calls;
  // The wait's start, 268 frames, the sound, 26 slide frames, the end: 297 calls give 0.
  EXPECT_EQ(calls, 297);
  EXPECT_EQ(book.sprite_x(), 7);
  EXPECT_EQ(book.sprite_y(), 240);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(book.background_opacity(), 255);
}

TEST_F(StorybookTest, AStatePastTheLastEndsTheAnimationTouchingNothing) {
  for (const uint32_t state : {6u, 7u, 0x80000000u}) {
    data::hos_05_storybook_state(rdram) = state;
    data::hos_05_storybook_timer(rdram) = 5;
    EXPECT_EQ(run(call::hos_05_AnimateStorybookPages.address), 1) << state;
    EXPECT_EQ(data::hos_05_storybook_state(rdram), state);
    EXPECT_EQ(data::hos_05_storybook_timer(rdram), 5);
  }
}

// A page at (x, 20): its colours, then 23 strips of 7 rows and one of row 161, each ten
// commands, between two pipe syncs.
TEST_F(StorybookTest, APageIsDrawnInStripsCutAtTheScreensEdges) {
  const addr_t raster = 0x80500000, palette = 0x8050A710;
  const auto page = [&](int32_t x, int32_t y) {
    return drawn([&] { call::hos_05_draw_storybook_page(rdram, x, y, raster, palette); });
  };
  const std::vector<Command> list = page(-100, 20);
  ASSERT_EQ(list.size(), 248u);
  const std::vector<Command> head(list.begin(), list.begin() + 17);
  EXPECT_EQ(head, (std::vector<Command>{
                      {0xE7000000, 0}, {0xFD100000, palette}, {0xE8000000, 0}, {0xF5000100, 0x07000000},
                      {0xE6000000, 0}, {0xF0000000, 0x073FC000}, {0xE7000000, 0},
                      // rows 0 to 6: texels from s 3200 (100 columns in), corners x 0 to 164
                      {0xFD480107, raster}, {0xF5484200, 0x07000000}, {0xE6000000, 0}, {0xF4000000, 0x0741C018},
                      {0xE7000000, 0}, {0xF5484200, 0}, {0xF2000000, 0x0041C018}, {0xE429006C, 0x00000050},
                      {0xE1000000, 0x0C800000}, {0xF1000000, 0x04000400}}));
  // The last strip: row 161 alone, at screen row 181.
  const std::vector<Command> tail(list.end() - 5, list.end());
  EXPECT_EQ(tail, (std::vector<Command>{{0xF2000284, 0x0041C284},
                                        {0xE42902D8, 0x000002D4},
                                        {0xE1000000, 0x0C801420},
                                        {0xF1000000, 0x04000400},
                                        {0xE7000000, 0}}));
  // Slid fully off the left edge: both x corners 0, texels from s 8448.
  EXPECT_EQ(only(page(-264, 20), 0xE4)[0], (Command{0xE400006C, 0x00000050}));
  EXPECT_EQ(only(page(-264, 20), 0xE1)[0], (Command{0xE1000000, 0x21000000}));
  // Three rows above the top: t starts 3 rows in, both corners of y at 0 and 4.
  EXPECT_EQ(only(page(10, -3), 0xE4)[0], (Command{0xE4448010, 0x00028000}));
  EXPECT_EQ(only(page(10, -3), 0xE1)[0], (Command{0xE1000000, 0x00000060}));
  // On screen: the plain corners, t 32 r.
  EXPECT_EQ(only(page(10, 20), 0xE4)[1], (Command{0xE4448088, 0x0002806C}));
  EXPECT_EQ(only(page(10, 20), 0xE1)[1], (Command{0xE1000000, 0x000000E0}));
}

TEST_F(StorybookTest, ImageStripsChooseTheirFormatAndFadeByTheOpacityAndBothOverlays) {
  const addr_t raster = 0x80500000, palette = 0x80504000;
  const auto strips = [&](addr_t pal, int32_t opacity, int32_t strip) {
    return drawn([&] { call::hos_05_draw_image_strips(rdram, 111, 54, raster, pal, opacity, 128, 128, strip); });
  };
  EXPECT_TRUE(strips(0, 0, 32).empty());
  // The background at 128 without overlays: IA8, four strips of 32 rows.
  const std::vector<Command> ia = strips(0, 128, 32);
  ASSERT_EQ(ia.size(), 48u);
  const std::vector<Command> head(ia.begin(), ia.begin() + 17);
  EXPECT_EQ(head, (std::vector<Command>{
                      {0xE7000000, 0}, {0xDE000000, data::kHos05StorybookList}, {0xE3001001, 0},
                      {0xFCFFB3FF, 0xFF64FE7F}, {0xFA000000, 128}, {0xED000000, 0x005003C0},
                      {0xE200001C, 0x00504340},
                      // rows 0 to 31, 16 words a line
                      {0xFD68007F, raster}, {0xF5682000, 0x07000000}, {0xE6000000, 0}, {0xF4000000, 0x071FC07C},
                      {0xE7000000, 0}, {0xF5682000, 0}, {0xF2000000, 0x001FC07C}, {0xE43BC158, 0x001BC0D8},
                      {0xE1000000, 0}, {0xF1000000, 0x04000400}}));
  EXPECT_EQ(only(ia, 0xE4)[3], (Command{0xE43BC2D8, 0x001BC258}));  // rows 96 to 127 at 150
  EXPECT_EQ(only(ia, 0xE1)[3], (Command{0xE1000000, 0x00000C00}));
  // The sprite's form: CI8 with its colours loaded, eight strips of 16 rows.
  const std::vector<Command> ci = strips(palette, 255, 16);
  ASSERT_EQ(ci.size(), 2u + 6u + 3u + 8u * 10u + 1u);
  EXPECT_EQ(ci[2], (Command{0xFD100000, palette}));
  EXPECT_EQ(ci[8], (Command{0xFCFFFFFF, 0xFFFCF279}));  // opaque: the texel alone, no colour
  EXPECT_EQ(ci[11], (Command{0xFD48007F, raster}));
  EXPECT_EQ(ci[12], (Command{0xF5482000, 0x07000000}));
  EXPECT_EQ(ci[14], (Command{0xF4000000, 0x071FC03C}));
  EXPECT_EQ(strips(palette, 254, 16)[9], (Command{0xFA000000, 254}));
  // Back 102 and front 51: 200 x 153 x 204 / 255 / 255 = 96.
  call::screen_overlay_set_back(rdram, 0, 102.0f);
  call::screen_overlay_set_front(rdram, 0, 51.0f);
  EXPECT_EQ(strips(palette, 200, 16)[9], (Command{0xFA000000, 96}));
  EXPECT_EQ(strips(palette, 255, 16)[9], (Command{0xFA000000, 122}));  // 255 x 153 x 204 / 65025 = 122.4
}

TEST_F(StorybookTest, TheHookDrawsTheBackgroundThenTheBackSlotThenTheFrontSlot) {
  run(call::hos_05_SetupStorybook.address);
  book.slot_a_x() = -5;
  book.slot_a_y() = 2;
  book.slot_b_x() = 7;
  book.slot_b_y() = -1;
  book.background_opacity() = 255;
  const auto draw = [&] { return drawn([&] { call::hos_05_draw_storybook(rdram, 7); }); };
  std::vector<Command> list = draw();
  // The opaque background's 47 commands, then the room's list and the frame as the colour
  // image; opaque and untinted, the first page follows at once.
  ASSERT_EQ(list.size(), 47u + 2u + 2u * 248u);
  EXPECT_EQ(list[3], (Command{0xFCFFFFFF, 0xFFFCF279}));
  EXPECT_EQ(list[47], (Command{0xDE000000, data::kHos05StorybookList}));
  EXPECT_EQ(list[48], (Command{0xFF10013F, kFrame}));
  EXPECT_EQ(list[49], (Command{0xE7000000, 0}));
  // Toggle 0: slot B (at 27, 29) first, slot A (at 15, 32) on top; a page's first
  // rectangle is its 15th command.
  EXPECT_EQ(list[50], (Command{0xFD100000, book.slot_b_palette()}));
  EXPECT_EQ(list[50 + 248], (Command{0xFD100000, book.slot_a_palette()}));
  EXPECT_EQ(list[49 + 14], (Command{0xE448C090, 0x0006C074}));  // 4 x (27 + 264), 4 x 36; 4 x 27, 4 x 29
  EXPECT_EQ(list[49 + 248 + 14], (Command{0xE445C09C, 0x0003C080}));
  book.front_slot() = 1;
  list = draw();
  EXPECT_EQ(list[50], (Command{0xFD100000, book.slot_a_palette()}));
  EXPECT_EQ(list[50 + 248], (Command{0xFD100000, book.slot_b_palette()}));
  // Half opacity: blending by the pixel's alpha with the book's as the primitive's; the
  // back overlay tints toward grey 208 by its amount.
  book.opacity() = 128;
  call::screen_overlay_set_back(rdram, 0, 100.75f);
  book.background_opacity() = 0;
  list = draw();
  const std::vector<Command> head(list.begin(), list.begin() + 7);
  EXPECT_EQ(head, (std::vector<Command>{{0xDE000000, data::kHos05StorybookList},
                                        {0xFF10013F, kFrame},
                                        {0xE200001C, 0x00504340},
                                        {0xFA000000, 0x80},
                                        {0xFC357E6A, 0x11FCFC7E},
                                        {0xFA000000, 0xD0D0D064},
                                        {0xE7000000, 0}}));
}

TEST_F(StorybookTest, TheSpriteIsDrawnOnlyWhileTheBookIsHooked) {
  run(call::hos_05_SetupStorybook.address);
  book.sprite_x() = 100;
  book.sprite_y() = 60;
  const std::vector<Command> list = drawn([&] { call::hos_05_draw_storybook_sprite(rdram); });
  ASSERT_EQ(only(list, 0xE4).size(), 8u);
  EXPECT_EQ(list[2], (Command{0xFD100000, book.sprite_palette()}));
  EXPECT_EQ(list[11], (Command{0xFD48007F, book.sprite_raster()}));
  EXPECT_EQ(only(list, 0xE4)[0], (Command{0xE4390130, 0x001900F0}));  // (100, 60) to (228, 76)
  data::hos_05_storybook_fade_counter(rdram) = 0;
  EXPECT_EQ(run(call::hos_05_FadeOutStorybook.address), 1);
  EXPECT_TRUE(drawn([&] { call::hos_05_draw_storybook_sprite(rdram); }).empty());
}

}  // namespace
}  // namespace storybook_test
}  // namespace game
