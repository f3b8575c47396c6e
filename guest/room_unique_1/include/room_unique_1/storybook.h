#pragma once

// Room hos_05's story book, the picture book of the game's opening: four pages laid over
// the screen as a front-UI layer slide away one after another, a sprite rises in front of
// the last one, and a background picture shows once the last page has gone. The book's
// record lives in room data; its rasters are carved from the model buffer and loaded from
// the cartridge. It is drawn as screen-space textured rectangles, a few rows at a time.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kHos05Section, 450);

// The book: its hook, its slots' rasters and palettes, and where each part is drawn.
struct StorybookRecord : guest::Record<StorybookRecord, 0x60> {
  using Record::Record;
  GUEST_FIELD(int32_t, hook_id, 0x00);  // 0: no book is shown
  GUEST_FIELD(uint32_t, slot_a_raster, 0x04);
  GUEST_FIELD(uint32_t, slot_a_palette, 0x08);
  GUEST_FIELD(uint32_t, slot_b_raster, 0x0C);
  GUEST_FIELD(uint32_t, slot_b_palette, 0x10);
  GUEST_FIELD(uint32_t, background_raster, 0x18);
  GUEST_FIELD(uint32_t, sprite_raster, 0x1C);
  GUEST_FIELD(uint32_t, sprite_palette, 0x20);
  GUEST_FIELD(int16_t, slot_a_x, 0x3C);  // added to the camera's viewport origin
  GUEST_FIELD(int16_t, slot_a_y, 0x3E);
  GUEST_FIELD(int16_t, slot_b_x, 0x40);
  GUEST_FIELD(int16_t, slot_b_y, 0x42);
  GUEST_FIELD(int16_t, sprite_x, 0x44);  // screen
  GUEST_FIELD(int16_t, sprite_y, 0x46);
  GUEST_FIELD(int16_t, background_x, 0x48);  // screen
  GUEST_FIELD(int16_t, background_y, 0x4A);
  GUEST_FIELD(int16_t, front_slot, 0x58);  // 0: slot A is in front, 1: slot B
  GUEST_FIELD(int16_t, opacity, 0x5A);     // 255: opaque
  GUEST_FIELD(int16_t, background_opacity, 0x5C);
};

// The images: a page is 264 x 162 CI8 texels with 256 RGBA16 colours after them, the
// background 128 x 128 IA8, the sprite 128 x 128 CI8 with its own colours.
inline constexpr int32_t kStorybookPageWidth = 264, kStorybookPageHeight = 162;
inline constexpr uint32_t kStorybookPageTexels = 0xA710, kStorybookPaletteBytes = 0x200;
inline constexpr int32_t kStorybookPictureSize = 128;
inline constexpr uint32_t kStorybookPictureBytes = 0x4000;
inline constexpr uint32_t kStorybookBlockBytes = 0x1D420;  // both slots, the background, the sprite
// The cartridge: page p (1 to 4) at kStorybookPagesRom + (p - 1) x kStorybookPageRomStride,
// its texels then its colours; then the background, the sprite and the sprite's colours.
inline constexpr uint32_t kStorybookPagesRom = 0x2191B0, kStorybookPageRomStride = 0xA910;
inline constexpr uint32_t kStorybookPicturesRom = 0x2435F0, kStorybookPicturesRomEnd = 0x24B7F0;
inline constexpr uint16_t kStorybookBlankColour = 0xD6B5;
inline constexpr int32_t kStorybookPageSound = 176;
inline constexpr int32_t kStorybookSlideFrames = 26;
inline constexpr int32_t kStorybookHeights = 320, kStorybookSpriteXs = 15, kStorybookRises = 13;

// Room data: the record's address, the display list every drawing sequence starts with,
// the animation's words and tables, and the fade-out's counter.
GUEST_DATA(kHos05Section, 0x8024AA20, hos_05_storybook_address, guest::Global<uint32_t>)
GUEST_DATA(kHos05Section, 0x8024AA28, kHos05StorybookList, guest::addr_t)
GUEST_DATA(kHos05Section, 0x8024AAB0, hos_05_storybook_state, guest::Global<uint32_t>)  // StorybookState
GUEST_DATA(kHos05Section, 0x8024AAB4, hos_05_storybook_page_index, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x8024AAB8, hos_05_storybook_timer, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x8024AABC, hos_05_storybook_sprite_step, guest::Global<uint32_t>)
GUEST_DATA(kHos05Section, 0x8024AAC0, hos_05_storybook_waits, guest::GlobalArray<int32_t, 5>)  // by page index
GUEST_DATA(kHos05Section, 0x8024AAD4, hos_05_storybook_slide, guest::GlobalArray<uint32_t, 26>)  // low half: x
GUEST_DATA(kHos05Section, 0x8024AB3C, hos_05_storybook_sprite_heights, guest::GlobalArray<uint8_t, 320>)
GUEST_DATA(kHos05Section, 0x8024AC7C, hos_05_storybook_sprite_xs, guest::GlobalArray<int16_t, 15>)
GUEST_DATA(kHos05Section, 0x8024AC9C, hos_05_storybook_sprite_rises, guest::GlobalArray<int16_t, 13>)
GUEST_DATA(kHos05Section, 0x8024ACB8, hos_05_storybook_fade_counter, guest::Global<int32_t>)

enum StorybookState : uint32_t {
  kStorybookWaitStart = 0,
  kStorybookWaiting = 1,
  kStorybookSliding = 2,
  kStorybookLastWaitStart = 3,
  kStorybookSpriteRising = 4,
  kStorybookLastSlide = 5,
  kStorybookDone = 6,
};

inline StorybookRecord storybook(guest::Rdram rdram) {
  return StorybookRecord(rdram, data::hos_05_storybook_address(rdram));
}

// Script function: hooks the book's drawing, lays its images out in the model buffer and
// loads a blank page into slot A, page 1 into slot B and the pictures; 2.
int32_t hos_05_SetupStorybook(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Loads page p into a slot (0: slot A, else slot B); p 0 or less colours slot A blank.
void hos_05_load_storybook_page(guest::Rdram rdram, int32_t slot, int32_t page);
// Script function, every frame: the waits, the slides and the sprite's path; 0 while the
// book animates, 1 when it is done.
int32_t hos_05_AnimateStorybookPages(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function, every frame: fades the background out and takes the hook away; 0 while
// fading, 1 when the book is gone.
int32_t hos_05_FadeOutStorybook(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The hook's draw function: the background, then both page slots, the front one last.
void hos_05_draw_storybook(guest::Rdram rdram, uint32_t flags);
// A page at a screen point, in 23 strips of 7 rows and one of a single row.
void hos_05_draw_storybook_page(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t raster,
                                guest::addr_t palette);
// An image of w x h texels at a screen point in strips of `strip` rows: IA8 without a
// palette (0), CI8 with one; faded by the opacity and both screen overlays.
void hos_05_draw_image_strips(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t raster, guest::addr_t palette,
                              int32_t opacity, int32_t width, int32_t height, int32_t strip);
void hos_05_draw_storybook_background(guest::Rdram rdram);
// The sprite, while the book's hook exists.
void hos_05_draw_storybook_sprite(guest::Rdram rdram);

}  // namespace game
