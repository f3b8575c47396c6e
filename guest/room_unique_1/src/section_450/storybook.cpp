// Room hos_05's story book: its set-up, its page loads, the animation of its pages and
// sprite, its fade-out, and its drawing in strips.

#include "room_unique_1/storybook.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace hos_05_storybook {

// The slot (0: A, 1: B) a page lies in, as the record's fields.
struct Slot {
  // The record stands for guest memory, so a Slot holds no position itself; which slot it means is
  // fixed when it is made.
  StorybookRecord book;
  int32_t which;
  // Can be const because it writes through the record and changes nothing in the Slot.
  void place(int16_t x, int16_t y) const {
    if (which == 0) {
      book.slot_a_x() = x;
      book.slot_a_y() = y;
    } else {
      book.slot_b_x() = x;
      book.slot_b_y() = y;
    }
  }
  int16_t x() const { return which == 0 ? book.slot_a_x() : book.slot_b_x(); }
  int16_t y() const { return which == 0 ? book.slot_a_y() : book.slot_b_y(); }
  guest::addr_t raster() const { return which == 0 ? book.slot_a_raster() : book.slot_b_raster(); }
  guest::addr_t palette() const { return which == 0 ? book.slot_a_palette() : book.slot_b_palette(); }
};

// One frame of a slide: the page's x offset from the table, frame k = 25 - the timer left.
void slide_frame(guest::Rdram rdram, Slot page) {
  // The timer goes down before it is used, so a timer of kStorybookSlideFrames reads entry 0 and a
  // timer of 1 reads the last. The caller must not come here with a timer of 0, which would read
  // past that.
  const int32_t timer = data::hos_05_storybook_timer(rdram) - 1;
  data::hos_05_storybook_timer(rdram) = timer;
  const int32_t k = kStorybookSlideFrames - 1 - timer;
  // The low 16 bits are taken as signed, so a page can go off to the left: 0xFF00 is -256.
  page.place(static_cast<int16_t>(data::hos_05_storybook_slide(rdram, k) & 0xFFFF), 0);
}

// The sprite's path over the final wait: up the heights, then along the x table, rising.
void sprite_path_step(guest::Rdram rdram, StorybookRecord book) {
  // Unsigned, so the difference taken below is meant only for steps past the heights, where it
  // cannot wrap.
  const uint32_t s = data::hos_05_storybook_sprite_step(rdram);
  if (s < static_cast<uint32_t>(kStorybookHeights)) {
    book.sprite_x() = data::hos_05_storybook_sprite_xs(rdram, 0);
    book.sprite_y() = data::hos_05_storybook_sprite_heights(rdram, static_cast<int32_t>(s));
  } else if (const uint32_t j = s - kStorybookHeights; j < static_cast<uint32_t>(kStorybookSpriteXs)) {
    book.sprite_x() = data::hos_05_storybook_sprite_xs(rdram, static_cast<int32_t>(j));
    // Once the rises run out, y keeps its last value while x goes on. After the last x entry the
    // sprite stands still, although the step still counts.
    if (j < static_cast<uint32_t>(kStorybookRises))
      book.sprite_y() = static_cast<int16_t>(data::hos_05_storybook_sprite_heights(rdram, kStorybookHeights - 1) +
                                             data::hos_05_storybook_sprite_rises(rdram, static_cast<int32_t>(j)));
  }
  data::hos_05_storybook_sprite_step(rdram) = s + 1;
}

// A quarter-pixel corner: 0 where it lies at or before the screen's edge.
uint16_t corner(int32_t pixels) {
  // Pixel 80 becomes 320. The mask keeps the 12 bits the rectangle command has for a corner.
  const int16_t quarters = static_cast<int16_t>(4 * pixels);
  return quarters <= 0 ? uint16_t{0} : static_cast<uint16_t>(quarters & 0xFFF);
}

// The textured rectangle of a strip h rows high whose top screen row is y0, from texture
// row r, skipping what lies left of or above the screen's edge.
void strip_rectangle(guest::Rdram rdram, int32_t x, int32_t y0, int32_t w, int32_t h, int32_t r) {
  // Texture coordinates count 32 to the texel. At x = -10 the left corner is cut to 0 and s
  // becomes 320, so drawing starts at texel 10 and the image does not slide to the right.
  const int32_t s = x < 0 ? -32 * x : 0;
  // The same for rows: r = 14 with y0 = -3 gives 448 + 96 = 544, which is row 17.
  const int32_t t = 32 * r + (y0 < 0 ? -32 * y0 : 0);
  // The step of 0x400 is one texel for each pixel, so images are drawn at their own size.
  gfx_append(rdram, gbi::texture_rectangle({0, corner(x), corner(y0), corner(x + w), corner(y0 + h)},
                                           {static_cast<int16_t>(s), static_cast<int16_t>(t), 0x400, 0x400}));
}

constexpr gbi::Command kPipeSync = gbi::pipe_sync(), kTileSync = gbi::tile_sync(), kLoadSync = gbi::load_sync();
constexpr gbi::Command kBlendByPixelAlpha = gbi::set_render_mode(0x00504340);
// The palette's tile and the tile a page strip is drawn from.
constexpr uint8_t kPaletteTile = 7, kDrawTile = 0;

// The 256 colours of a palette into tile 7 at texture-memory word 0x100.
void load_palette(guest::Rdram rdram, guest::addr_t palette) {
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, palette));
  gfx_append(rdram, kTileSync);
  // Palettes belong in the upper half of texture memory, which starts at word 0x100. That leaves
  // the lower 2 KB for the texels of an image with a palette.
  gfx_append(rdram, gbi::set_tile({.tmem = 0x100, .tile = kPaletteTile}));
  gfx_append(rdram, kLoadSync);
  // The last index is given in quarter units and is included: 255 << 2 loads 256 entries.
  gfx_append(rdram, gbi::load_tlut({.tile = kPaletteTile, .lrs = 255 << 2}));
  gfx_append(rdram, kPipeSync);
}

// One strip of a page: rows r to r + rows - 1 loaded and drawn.
void page_strip(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t raster, int32_t r, int32_t rows) {
  // Tile bounds are in quarter texels with the last row included: r = 7 with 7 rows gives 28 and
  // 52, rows 7 to 13.
  const auto top = static_cast<uint16_t>(4 * r), bottom = static_cast<uint16_t>(4 * (r + rows - 1));
  constexpr auto kRight = static_cast<uint16_t>(4 * (kStorybookPageWidth - 1));
  // The length of a row in 64-bit words, rounded up, at one byte a texel.
  constexpr auto kLine = static_cast<uint16_t>((kStorybookPageWidth + 7) >> 3);
  // The image address is the same for each strip; the tile bounds choose which rows are fetched.
  // Loading goes through tile 7 and drawing through tile 0, with the syncs between them keeping
  // the load and the tile changes in order.
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, kStorybookPageWidth, raster));
  gfx_append(rdram,
             gbi::set_tile(
                 {.format = gbi::TexelFormat::Ci, .size = gbi::TexelSize::Bits8, .line = kLine, .tile = kPaletteTile}));
  gfx_append(rdram, kLoadSync);
  gfx_append(rdram, gbi::load_tile({kPaletteTile, 0, top, kRight, bottom}));
  gfx_append(rdram, kPipeSync);
  gfx_append(
      rdram,
      gbi::set_tile({.format = gbi::TexelFormat::Ci, .size = gbi::TexelSize::Bits8, .line = kLine, .tile = kDrawTile}));
  // The drawing tile keeps the bounds of the whole image, so strip_rectangle can go on counting
  // texture rows from the top of the page and not from the top of the strip.
  gfx_append(rdram, gbi::set_tile_size({kDrawTile, 0, top, kRight, bottom}));
  strip_rectangle(rdram, x, y + r, kStorybookPageWidth, rows, r);
}

// 23 strips of 7 rows cover rows 0 to 160; the last row of the page is drawn by itself in
// hos_05_draw_storybook_page.
constexpr int32_t kPageStripRows = 7, kPageStrips = 23;
// Both pictures have the same width, but the sprite has a palette, which takes half of texture
// memory, so its strips are half as high.
constexpr int32_t kBackgroundStripRows = 32, kSpriteStripRows = 16;
// The low byte is left 0 so that the overlay's strength can be put there as alpha.
constexpr uint32_t kBookGrey = 0xD0D0D000;
constexpr uint16_t kScreenWidth = 320, kScreenHeight = 240;
// The combiners: the grey over the texture, the texture as it is, and the texture faded
// by the primitive colour's alpha.
constexpr uint64_t kGreyOverCombine = 0x00357E6A11FCFC7E, kTextureCombine = 0x00FFFFFFFFFCF279,
                   kTextureFadedCombine = 0x00FFB3FFFF64FE7F;

float overlay_amount(guest::Rdram rdram, int32_t overlay) {
  guest::Frame frame(rdram);
  const guest::addr_t type = frame.bytes(4), amount = frame.bytes(4);
  // Set to 0 first, since the word is read back whatever the query does. The type is asked for
  // because the call wants a place for it, and is then dropped.
  guest::store<float>(rdram, amount, 0.0f);
  call::screen_overlay_query(rdram, overlay, type, amount);
  return guest::load<float>(rdram, amount);
}

}  // namespace hos_05_storybook

int32_t hos_05_SetupStorybook(guest::Rdram rdram, ScriptInstance, bool) {
  const StorybookRecord book = storybook(rdram);
  // The id is kept in the record because the fade-out needs it to take the hook away, and the
  // sprite's drawing uses it as the sign that the book is up.
  book.hook_id() = call::render_hook_add_front_ui(rdram, 0, call::hos_05_draw_storybook.address);
  const guest::addr_t base = call::model_buffer_fit(rdram, kStorybookBlockBytes);
  if (base == 0) {
    // No room left in the model buffer: the hook stays for the fade-out to take away,
    // but the book has no images, so nothing is loaded and nothing drawn.
    book.slot_a_raster() = 0;
    book.slot_a_palette() = 0;
    book.slot_b_raster() = 0;
    book.slot_b_palette() = 0;
    book.background_raster() = 0;
    book.sprite_raster() = 0;
    book.sprite_palette() = 0;
    book.front_slot() = 0;
    book.opacity() = 255;
    book.background_opacity() = 0;
    return kScriptDoneGoOn;
  }
  // The images lie end to end in one block. A page is brought in by a single copy to its raster,
  // so its palette has to follow directly; the same goes for the background and the sprite behind
  // it.
  book.slot_a_raster() = base;
  book.slot_a_palette() = base + kStorybookPageTexels;
  book.slot_b_raster() = book.slot_a_palette() + kStorybookPaletteBytes;
  book.slot_b_palette() = book.slot_b_raster() + kStorybookPageTexels;
  book.background_raster() = book.slot_b_palette() + kStorybookPaletteBytes;
  book.sprite_raster() = book.background_raster() + kStorybookPictureBytes;
  book.sprite_palette() = book.sprite_raster() + kStorybookPictureBytes;
  // Row 240 is just below the screen, so the sprite is out of sight until its path moves it.
  book.sprite_y() = 240;
  book.background_x() = 111;
  book.background_y() = 54;
  book.slot_a_x() = 0;
  book.slot_a_y() = 0;
  book.slot_b_x() = 0;
  book.slot_b_y() = 0;
  book.sprite_x() = 0;
  // The front slot starts with the blank page 0 and the one behind it with page 1, which the first
  // slide uncovers.
  call::hos_05_load_storybook_page(rdram, 0, 0);
  call::hos_05_load_storybook_page(rdram, 1, 1);
  // One copy fills the background and whatever follows it in the block, so the order of the
  // pictures there must be that of the ROM.
  call::load_rom_range(rdram, kStorybookPicturesRom, kStorybookPicturesRomEnd, book.background_raster());
  book.front_slot() = 0;
  book.opacity() = 255;
  book.background_opacity() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80243FC4, hos_05_SetupStorybook)

void hos_05_load_storybook_page(guest::Rdram rdram, int32_t slot, int32_t page) {
  const StorybookRecord book = storybook(rdram);
  // Page 0 has no image to load. Every colour of the palette is made the same blank one, so the
  // page shows plain whatever its texels hold. This is done to slot A for either value of `slot`,
  // so page 0 belongs in slot 0.
  if (page <= 0) {
    const guest::addr_t palette = book.slot_a_palette();
    if (palette == 0)
      return;  // the book has no images
    // A colour takes two bytes, hence half as many turns as there are bytes.
    for (uint32_t i = 0; i < kStorybookPaletteBytes / 2; ++i)
      guest::store<uint16_t>(rdram, palette + 2 * i, kStorybookBlankColour);
    return;
  }
  const guest::addr_t raster = slot == 0 ? book.slot_a_raster() : book.slot_b_raster();
  if (raster == 0)
    return;
  // Pages are numbered from 1 in the ROM: page 3 starts two strides in.
  const uint32_t start = kStorybookPagesRom + static_cast<uint32_t>(page - 1) * kStorybookPageRomStride;
  call::load_rom_range(rdram, start, start + kStorybookPageRomStride, raster);
}
GUEST_FUNCTION(kHos05Section, 0x80243ED0, hos_05_load_storybook_page)

int32_t hos_05_AnimateStorybookPages(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_storybook;
  const StorybookRecord book = storybook(rdram);
  // Counts the slides already finished and also picks the wait before the next one.
  const int32_t n = data::hos_05_storybook_page_index(rdram);
  const auto state = data::hos_05_storybook_state;
  const auto timer = data::hos_05_storybook_timer;
  // Fixed before the switch, so `front` and `back` still mean the old slots after the front slot
  // is swapped below.
  const Slot front{book, book.front_slot()}, back{book, book.front_slot() ^ 1};
  switch (state(rdram)) {
    // Takes a frame of its own to load the wait, and then hands over to the countdown.
    case kStorybookWaitStart:
      timer(rdram) = data::hos_05_storybook_waits(rdram, n);
      state(rdram) = kStorybookWaiting;
      break;
    case kStorybookWaiting:
      // A wait of 3 counts down over three frames, and the fourth starts the slide with its sound.
      if (timer(rdram) == 0) {
        timer(rdram) = kStorybookSlideFrames;
        call::sound_start(rdram, kStorybookPageSound);
        state(rdram) = kStorybookSliding;
      } else {
        timer(rdram) = timer(rdram) - 1;
      }
      break;
    case kStorybookSliding:
      // The timer is tested before slide_frame lowers it, so the page turn is done on the frame
      // after the last slide step.
      if (timer(rdram) != 0) {
        slide_frame(rdram, front);
        break;
      }
      data::hos_05_storybook_page_index(rdram) = n + 1;
      // With n = 0, 1 and 2 the free slot gets page 2, 3 and 4. At n = 3 there is no page 5, so
      // page 4, already behind, is the last.
      if (n + 2 < 5) {
        // The page that slid away comes back as the page after next, behind the other.
        call::hos_05_load_storybook_page(rdram, book.front_slot(), n + 2);
        // Loading, placing and swapping have to happen on the same frame: the new page is back at
        // 0 but is now drawn underneath, so it is not seen early.
        front.place(0, 0);
        back.place(0, 0);
        book.front_slot() = static_cast<int16_t>(book.front_slot() ^ 1);
        state(rdram) = kStorybookWaitStart;
      } else {
        // The fourth slide: the last page stays, and the camera moves again.
        back.place(0, 0);
        // Lowering the disabled flag lets camera 0 run again once the pages are through.
        cameras(rdram, 0).flags() = cameras(rdram, 0).flags() & static_cast<uint16_t>(~kCameraDisabled);
        state(rdram) = kStorybookLastWaitStart;
      }
      break;
    case kStorybookLastWaitStart:
      // The path has to start at step 0 before the rising state uses it. By now the page index is
      // 4, so the fifth wait is the one loaded.
      data::hos_05_storybook_sprite_step(rdram) = 0;
      timer(rdram) = data::hos_05_storybook_waits(rdram, n);
      state(rdram) = kStorybookSpriteRising;
      break;
    case kStorybookSpriteRising:
      if (timer(rdram) == 0) {
        timer(rdram) = kStorybookSlideFrames;
        // The background is switched to full strength as the last page starts to move, so that it
        // is there to be uncovered.
        book.background_opacity() = 255;
        call::sound_start(rdram, kStorybookPageSound);
        state(rdram) = kStorybookLastSlide;
        break;
      }
      // The sprite holds still for the first 269 frames of the wait: with a wait of 400 its first
      // step comes when the timer is 131.
      if (timer(rdram) < data::hos_05_storybook_waits(rdram, n) - 268)
        sprite_path_step(rdram, book);
      timer(rdram) = timer(rdram) - 1;
      break;
    // The front slot was not swapped after the fourth slide, so the last page is still `back` and
    // is the one that slides away here.
    case kStorybookLastSlide:
      if (timer(rdram) == 0)
        state(rdram) = kStorybookDone;
      else
        slide_frame(rdram, back);
      break;
    default:
      return kScriptDone;  // done, or a state past the last
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802440D0, hos_05_AnimateStorybookPages)

int32_t hos_05_FadeOutStorybook(guest::Rdram rdram, ScriptInstance, bool) {
  const StorybookRecord book = storybook(rdram);
  // Counts down from what guest memory holds; it is not set here.
  const int32_t c = data::hos_05_storybook_fade_counter(rdram);
  // The hook is removed on the call after the strength has reached 0. Clearing the id also stops
  // hos_05_draw_storybook_sprite from drawing.
  if (c == 0) {
    book.background_opacity() = 0;
    call::render_hook_remove(rdram, book.hook_id());
    book.hook_id() = 0;
    return kScriptDone;
  }
  data::hos_05_storybook_fade_counter(rdram) = c - 1;
  // In whole numbers: c = 31 gives 255, c = 16 gives 127 and c = 1 gives 0.
  book.background_opacity() = static_cast<int16_t>((c - 1) * 255 / 30);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80244454, hos_05_FadeOutStorybook)

void hos_05_draw_storybook(guest::Rdram rdram, uint32_t) {
  using namespace hos_05_storybook;
  const StorybookRecord book = storybook(rdram);
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  // The pages are placed relative to the camera's corner on the screen, whereas the background and
  // the sprite use screen coordinates as they are.
  const int32_t vx = camera.screen_x(), vy = camera.screen_y();
  if (book.slot_a_raster() == 0)
    return;  // the book got no images
  // Drawn first so that the pages cover it. It sets its own combiner, scissor and blending, so the
  // book's list is called after it and not before.
  call::hos_05_draw_storybook_background(rdram);
  gfx_append(rdram, gbi::call_list(data::kHos05StorybookList));
  gfx_append(rdram, gbi::set_color_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kScreenWidth,
                                         data::drawn_frame_buffer(rdram)));
  // Below full opacity the primitive colour carries the alpha. If the overlay is up as well, its
  // colour set below replaces this one.
  if (book.opacity() < 255) {
    gfx_append(rdram, kBlendByPixelAlpha);
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(book.opacity()) & 0xFF));
  }
  // A strength of 128.7 is cut to 128 and gives the primitive colour 0xD0D0D080, so the pages turn
  // grey along with the overlay.
  if (const float back = overlay_amount(rdram, 1); back != 0.0f) {
    gfx_append(rdram, gbi::set_combine(kGreyOverCombine));
    gfx_append(rdram, gbi::set_prim_color(kBookGrey | (static_cast<uint32_t>(static_cast<int32_t>(back)) & 0xFF)));
  }
  // The slot that is not in front comes first: with front slot 0 the order is 1, 0.
  const Slot slots[2] = {{book, book.front_slot() == 0 ? 1 : 0}, {book, book.front_slot() == 0 ? 0 : 1}};
  for (const Slot& slot : slots)  // the front slot last, on top
    call::hos_05_draw_storybook_page(rdram, vx + slot.x(), vy + slot.y(), slot.raster(), slot.palette());
}
GUEST_FUNCTION(kHos05Section, 0x80243CC0, hos_05_draw_storybook)

void hos_05_draw_storybook_page(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t raster,
                                guest::addr_t palette) {
  using namespace hos_05_storybook;
  gfx_append(rdram, kPipeSync);
  // Both pages use the same palette place in texture memory, so it must be loaded again for each
  // page, before its strips.
  load_palette(rdram, palette);
  // A whole page does not fit into the texture memory left beside a palette, hence the strips.
  for (int32_t i = 0; i < kPageStrips; ++i)
    page_strip(rdram, x, y, raster, i * kPageStripRows, kPageStripRows);
  // The row the strips of 7 do not reach. Its number comes from the page height, so a change of
  // height must keep this and the strip count together.
  page_strip(rdram, x, y, raster, kStorybookPageHeight - 1, 1);
  gfx_append(rdram, kPipeSync);
}
GUEST_FUNCTION(kHos05Section, 0x80243758, hos_05_draw_storybook_page)

void hos_05_draw_image_strips(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t raster, guest::addr_t palette,
                              int32_t opacity, int32_t width, int32_t height, int32_t strip) {
  using namespace hos_05_storybook;
  // With nothing to show, no command is added at all, not even the list call.
  if (opacity == 0)
    return;
  gfx_append(rdram, kPipeSync);
  gfx_append(rdram, gbi::call_list(data::kHos05StorybookList));
  // No palette means an intensity and alpha image, for which the lookup must be switched off;
  // otherwise its texels would be taken as colour indices.
  if (palette == 0)
    gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  else
    load_palette(rdram, palette);
  const float back = overlay_amount(rdram, 1), front = overlay_amount(rdram, 0);
  // The picture fades with both overlays: opacity 255 with one overlay at 128 and the other at 0
  // gives 127, and either one at 255 gives 0.
  const int32_t alpha =
      static_cast<int32_t>(static_cast<float>(opacity) * (255.0f - back) * (255.0f - front) / 255.0f / 255.0f);
  // At exactly 255 the texture is drawn as it is; every other value goes through the primitive
  // colour's alpha.
  if (alpha == 255) {
    gfx_append(rdram, gbi::set_combine(kTextureCombine));
  } else {
    gfx_append(rdram, gbi::set_combine(kTextureFadedCombine));
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
  }
  // Opens the whole screen, 320 by 240, in quarter pixels.
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, kScreenWidth << 2, kScreenHeight << 2}));
  gfx_append(rdram, kBlendByPixelAlpha);
  const gbi::TexelFormat format = palette == 0 ? gbi::TexelFormat::Ia : gbi::TexelFormat::Ci;  // 8 bits
  const auto line = static_cast<uint16_t>(static_cast<uint32_t>(width + 7) >> 3);
  const auto right = static_cast<uint16_t>(4 * (width - 1));
  // Tested before the loop, which divides by it.
  if (strip <= 0)
    return;  // a strip of no rows draws nothing
  // Only whole strips are drawn: 100 rows in strips of 32 would end after row 95. The strip height
  // should divide the image height.
  for (int32_t i = 0; i < height / strip; ++i) {
    const int32_t r = i * strip;
    const auto top = static_cast<uint16_t>(4 * r);
    const auto bottom = static_cast<uint16_t>(4 * (r + strip - 1));
    // The same sequence as page_strip, loaded through tile 7 and drawn from tile 0, but with the
    // format and sizes of the caller.
    gfx_append(rdram, gbi::set_texture_image(format, gbi::TexelSize::Bits8, static_cast<uint32_t>(width), raster));
    gfx_append(rdram,
               gbi::set_tile({.format = format, .size = gbi::TexelSize::Bits8, .line = line, .tile = kPaletteTile}));
    gfx_append(rdram, kLoadSync);
    gfx_append(rdram, gbi::load_tile({kPaletteTile, 0, top, right, bottom}));
    gfx_append(rdram, kPipeSync);
    gfx_append(rdram,
               gbi::set_tile({.format = format, .size = gbi::TexelSize::Bits8, .line = line, .tile = kDrawTile}));
    gfx_append(rdram, gbi::set_tile_size({kDrawTile, 0, top, right, bottom}));
    strip_rectangle(rdram, x, y + r, width, strip, r);
  }
  gfx_append(rdram, kPipeSync);
}
GUEST_FUNCTION(kHos05Section, 0x80243164, hos_05_draw_image_strips)

void hos_05_draw_storybook_background(guest::Rdram rdram) {
  const StorybookRecord book = storybook(rdram);
  // The 0 for the palette selects the intensity and alpha format. The opacity is 0 until the last
  // slide, so until then this adds nothing.
  call::hos_05_draw_image_strips(rdram, book.background_x(), book.background_y(), book.background_raster(), 0,
                                 book.background_opacity(), kStorybookPictureSize, kStorybookPictureSize,
                                 hos_05_storybook::kBackgroundStripRows);
}
GUEST_FUNCTION(kHos05Section, 0x8024370C, hos_05_draw_storybook_background)

void hos_05_draw_storybook_sprite(guest::Rdram rdram) {
  const StorybookRecord book = storybook(rdram);
  // An id of 0 means the book has been taken down, and a raster of 0 that it got no images.
  if (book.hook_id() == 0 || book.sprite_raster() == 0)
    return;
  // Always at full opacity of its own; only the screen overlays dim it.
  call::hos_05_draw_image_strips(rdram, book.sprite_x(), book.sprite_y(), book.sprite_raster(), book.sprite_palette(),
                                 255, kStorybookPictureSize, kStorybookPictureSize, hos_05_storybook::kSpriteStripRows);
}
GUEST_FUNCTION(kHos05Section, 0x80243100, hos_05_draw_storybook_sprite)

}  // namespace game
