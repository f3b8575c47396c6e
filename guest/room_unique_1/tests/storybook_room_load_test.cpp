// Room hos_05's story book reached through its room's load: the room's overlay read from
// the test cartridge at its section's range by the game's cartridge loader, which brings
// its functions in and its data with the image's values (the record's address, the waits,
// the slides, the sprite's tables and the fade's counter); then the room's script runs
// the book's whole road with the pages and pictures read from the cartridge by the same
// loader, and a second load of the room starts the animation over from the image.

#include <gtest/gtest.h>

#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "data/entities_models.h"
#include "data/room_unique_1.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "entities_models/render_hooks.h"
#include "game_data/display_list.h"
#include "recomp/overlays.h"
#include "room_unique_1/storybook.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library/frame_buffers.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace storybook_room_load_test {
namespace {

using guest::addr_t;

constexpr addr_t kModelBuffer = 0x80400000, kList = 0x80330000;
constexpr addr_t kRecord = 0x8024ACC0;  // the book's record, in the room's data
constexpr int32_t kWaits[5] = {1, 1, 1, 1, 270};

std::vector<int> sounds;
int frame_number = 0;
void play(guest::Rdram, int32_t) { sounds.push_back(frame_number); }

// A page's texel or colour byte at its offset in the page, told apart by page.
uint8_t page_byte(int32_t page, uint32_t i) { return static_cast<uint8_t>((i * 7 + 40 * static_cast<uint32_t>(page)) & 0xFF); }

class StorybookRoomLoadTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    testing::install_overlay_cartridge(rdram);
    recomp::overlays::replace_function(call::sound_start.address, &guest::entry<&play>);
    sounds.clear();
    frame_number = 0;
    range = recomp::overlays::get_section_range(recomp::overlays::section_position(kHos05Section.value));
    ASSERT_EQ(range.guest_address, 0x80240000u);
    // The room's image: the record's address, its display list's end, the tables.
    image_word(data::hos_05_storybook_address.address, kRecord);
    image_word(data::kHos05StorybookList, 0xDF000000);
    for (int32_t n = 0; n < 5; ++n)
      image_word(data::hos_05_storybook_waits.address + 4 * static_cast<addr_t>(n), static_cast<uint32_t>(kWaits[n]));
    for (int32_t k = 0; k < 26; ++k)
      image_word(data::hos_05_storybook_slide.address + 4 * static_cast<addr_t>(k),
                 static_cast<uint16_t>(-10 * (k + 1)));
    for (addr_t s = 0; s < 320; s += 4)
      image_word(data::hos_05_storybook_sprite_heights.address + s, 0xC8C8C8C8);  // height 200
    image_word(data::hos_05_storybook_sprite_xs.address, 0x00500050);  // x 80
    image_word(data::hos_05_storybook_fade_counter.address, 3);
    // Pages 1 to 4 and the pictures.
    for (int32_t page = 1; page <= 4; ++page) {
      std::vector<uint8_t> bytes(kStorybookPageRomStride);
      for (uint32_t i = 0; i < bytes.size(); ++i)
        bytes[i] = page_byte(page, i);
      testing::put_cartridge_bytes(kStorybookPagesRom + static_cast<uint32_t>(page - 1) * kStorybookPageRomStride,
                                   bytes);
    }
    testing::put_cartridge_bytes(kStorybookPicturesRom, std::vector<uint8_t>(kStorybookPicturesRomEnd - kStorybookPicturesRom, 0x5A));
    data::model_buffer_base(rdram) = kModelBuffer;
    data::texture_cursor(rdram) = kModelBuffer;
    data::drawn_frame_buffer(rdram) = 0x80200000;
  }
  void image_word(addr_t address, uint32_t word) {
    testing::put_cartridge_word(range.rom_address + (address - range.guest_address), word);
  }
  // The room's load: its overlay read over the rooms' range by the game's loader.
  void load_room() {
    call::load_rom_range(rdram, range.rom_address, range.rom_address + range.size, range.guest_address);
  }
  size_t frame() {
    ++frame_number;
    data::display_list_head(rdram) = kList;
    update_scripts_frame(rdram);
    call::render_hooks_update_all(rdram);
    call::render_hooks_draw_front_ui(rdram);
    return (data::display_list_head(rdram) - kList) / 8;
  }

  recomp::overlays::SectionRange range{};
};

TEST_F(StorybookRoomLoadTest, TheRoomsLoadBringsTheBooksCodeAndDataAndItsScriptRunsTheRoad) {
  EXPECT_EQ(recomp::overlays::find_function(call::hos_05_SetupStorybook.address), nullptr);  // not loaded yet
  load_room();
  ASSERT_NE(recomp::overlays::find_function(call::hos_05_SetupStorybook.address), nullptr);
  EXPECT_EQ(data::hos_05_storybook_address(rdram), kRecord);
  EXPECT_EQ(data::hos_05_storybook_waits(rdram, 4), 270);

  start(bytecode()
                                          .op(testing::op::CALL_NATIVE, testing::ADDR(call::hos_05_SetupStorybook.address))
                                          .op(testing::op::CALL_NATIVE, testing::ADDR(call::hos_05_AnimateStorybookPages.address))
                                          .op(testing::op::CALL_NATIVE, testing::ADDR(call::hos_05_FadeOutStorybook.address))
                                          .op(testing::op::FINISH)
                                          .end());
  const StorybookRecord book(rdram, kRecord);
  std::vector<size_t> drawn;
  while (live_scripts() > 0 && frame_number < 1000)
    drawn.push_back(frame());
  // Four turns of 1 + 29 frames (1 to 120), the last wait's start (121), its 270 frames,
  // the sound (392), the last slide and its end (393 to 419), the 1 (420); the fade-out's
  // 3 frames (421 to 423), the hook gone (424), the script's end (425).
  EXPECT_EQ(sounds, (std::vector<int>{3, 33, 63, 93, 392}));
  EXPECT_EQ(frame_number, 425);
  EXPECT_EQ(book.hook_id(), 0);
  EXPECT_EQ(drawn[421], 48u + 2u + 2u * 248u);  // fading: the background at 8, the pages
  EXPECT_EQ(drawn[422], 2u + 2u * 248u);        // at 0 the pages alone
  EXPECT_EQ(drawn[423], 0u);
  // The slots' last pages, read from the cartridge: page 4 in slot A, page 3 in slot B;
  // the blank page's colours long replaced; the sprite's last place from the image.
  for (const uint32_t i : {0u, 1u, 0xA70Fu, 0xA710u, 0xA90Fu}) {
    EXPECT_EQ(guest::load<uint8_t>(rdram, book.slot_a_raster() + i), page_byte(4, i)) << i;
    EXPECT_EQ(guest::load<uint8_t>(rdram, book.slot_b_raster() + i), page_byte(3, i)) << i;
  }
  EXPECT_EQ(guest::load<uint8_t>(rdram, book.background_raster() + 0x81FF), 0x5A);
  EXPECT_EQ(book.sprite_x(), 80);
  EXPECT_EQ(book.sprite_y(), 200);
  EXPECT_EQ(data::hos_05_storybook_state(rdram), static_cast<uint32_t>(kStorybookDone));

  // Loaded again, the room's words take the image's values: the book starts over.
  load_room();
  EXPECT_EQ(data::hos_05_storybook_state(rdram), static_cast<uint32_t>(kStorybookWaitStart));
  EXPECT_EQ(data::hos_05_storybook_page_index(rdram), 0);
  EXPECT_EQ(data::hos_05_storybook_fade_counter(rdram), 3);
}

}  // namespace
}  // namespace storybook_room_load_test
}  // namespace game
