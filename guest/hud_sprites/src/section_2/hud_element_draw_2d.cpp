// HUD elements on the flat screen: one element's raster cut into tiles of at most 64 x 32
// texels, each loaded and drawn as a texture rectangle clipped to the 320 x 240 screen;
// the sizing of an element from its presets, zoom, custom size or size tween; the single
// element draws and the back and front passes in draw-order.

#include <array>

#include "calls/hud_sprites.h"
#include "data/game_data.h"
#include "data/hud_sprites.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "hud_gfx.h"
#include "hud_sprites/hud_elements.h"

namespace game {

namespace {

constexpr int32_t kScreenWidth = 320, kScreenHeight = 240;
constexpr int32_t kTileColumns = 64, kTileRows = 32;
// Colour-indexed textures need their palette in the upper half of texture memory. The texels of a
// 64 x 32 tile at 4 bits take 128 words and so stay below it.
constexpr uint16_t kPaletteTmem = 256;

// State common to all elements, which a batch can set once. Render mode, palette lookup, filter
// and combiner depend on the element and are left to TiledDraw.
constexpr std::array<gbi::Command, 12> kHudRenderState = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_texture_perspective(false),
    gbi::set_other_mode_h(gbi::kTextureLod, 0),
    gbi::set_other_mode_h(gbi::kTextureDetail, 0),
    gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)),
    gbi::set_other_mode_h(gbi::kCombineKey, 0),
    gbi::set_other_mode_l(gbi::kAlphaCompare, 0),
    gbi::no_op(),
    gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)),
    gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(3)),
    gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
};

// Combiners of the tiles.
constexpr uint64_t kCombineTexel = 0x00FFFFFFFFFCF279ull;
constexpr uint64_t kCombineTexelFade = 0x00FFB3FFFF2CFE7Full;
constexpr uint64_t kCombineTintedTexel = 0x0030B261FF2FFFFFull;
constexpr uint64_t kCombineShadow = 0x00FF97FFFF2DFEFFull;
// The low byte is the alpha, 72 of 255; the shadow does not follow the element's own opacity.
constexpr uint32_t kShadowColor = 0x28282848;

enum class RasterFormat { Rgba32, Ci4, Ia8 };

// A screen corner as a rectangle field: the 10.2 value cut to 16 bits, 0 at or before the
// screen's origin.
uint16_t corner(int32_t v) {
  // 320 becomes 1280, and -5 becomes 0. clipped_start makes up for the part lost at the origin.
  const int16_t w = static_cast<int16_t>(v * 4);
  return w > 0 ? static_cast<uint16_t>(w & 0xFFF) : 0;
}

// The start coordinate of a tile whose corner lies before the screen's edge moves to the
// first visible texel.
int32_t clipped_start(int32_t start, int32_t corner_value, int32_t step) {
  const int16_t at = static_cast<int16_t>(corner_value * 4);
  if (at >= 0)
    return start;
  // A 10.2 distance times a 5.10 step, shifted by 7, is a 10.5 coordinate. A corner at -10 with
  // step 1024 gives -40 * 1024 >> 7 = -320, so the start moves on by 10 texels. With a negative
  // step d is positive and the start moves back instead.
  const int32_t d = (static_cast<int16_t>(step) * at) >> 7;
  return step >= 0 ? start - (d < 0 ? d : 0) : start - (d > 0 ? d : 0);
}

// Holds what stays the same over one element's tiles. prologue has to run once before the first
// tile, as tile neither loads the palette nor sets the filter.
class TiledDraw {
 public:
  TiledDraw(guest::Rdram rdram, HudElement e, int32_t tex_w, int32_t tex_h, int32_t draw_w, int32_t draw_h, bool clamp,
            bool shadow)
      : rdram_(rdram), e_(e), flags_(e.flags()), tex_w_(tex_w), shadow_(shadow) {
    // IA8 wins if both format flags are set; with neither, the raster is 32-bit.
    format_ = (flags_ & HudElement::kFormatIA8) != 0   ? RasterFormat::Ia8
              : (flags_ & HudElement::kFormatCI4) != 0 ? RasterFormat::Ci4
                                                       : RasterFormat::Rgba32;
    // Masks of a full 64 x 32 tile. Every tile's rectangle starts from the same texture
    // coordinate, without its column or row added, and relies on the mask to wrap it into the
    // tile.
    masks_ = 6;
    maskt_ = 5;
    if ((flags_ & HudElement::kZoomed) == 0) {
      // An unzoomed element of 8, 16 or 32 pixels repeats at its own size. A zoomed one keeps the
      // full masks because its drawn size says nothing about its texel count.
      masks_ = mask_for(draw_w, masks_);
      maskt_ = mask_for(draw_h, maskt_);
    }
    const bool mirrored = (flags_ & (HudElement::kFlipX | HudElement::kFlipY)) != 0;
    // 1 mirrors, 2 clamps and 0 wraps, on both axes alike. Mirroring goes first because the flips
    // depend on it.
    cm_ = mirrored ? 1 : (format_ == RasterFormat::Ia8 && clamp) ? 2 : 0;
    // Starting one image width in reads the mirrored copy: with 32 columns and a mask of 5,
    // coordinate 32 shows texel 31 and 33 shows texel 30.
    s0_ = (flags_ & HudElement::kFlipX) != 0 ? tex_w : 0;
    t0_ = (flags_ & HudElement::kFlipY) != 0 ? tex_h : 0;
  }

  void prologue() const {
    if (format_ == RasterFormat::Ci4) {
      gfx_append(rdram_, gbi::set_render_mode(hud_tinted_render_mode(flags_)));
      gfx_append(rdram_, gbi::set_texture_lut(gbi::TlutType::Rgba16));
      gfx_append(rdram_, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, e_.palette()));
      gfx_append(rdram_, gbi::tile_sync());
      gfx_append(rdram_, gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits4, 0, kPaletteTmem, 7}));
      gfx_append(rdram_, gbi::load_sync());
      // Entries 0 to 15, the last index in 10.2. The palette stays loaded for all tiles of the
      // element, since their texels go to the start of texture memory.
      gfx_append(rdram_, gbi::load_tlut({7, 0, 0, 15 * 4, 0}));
      gfx_append(rdram_, gbi::pipe_sync());
    } else {
      gfx_append(rdram_, gbi::set_render_mode(kRenderModeTranslucentSurface));
      gfx_append(rdram_, gbi::set_texture_lut(gbi::TlutType::None));
    }
    gfx_append(rdram_, gbi::set_texture_filter((flags_ & HudElement::kFilterAverage) != 0 ? gbi::TextureFilter::Average
                                                                                          : gbi::TextureFilter::Point));
  }

  // One tile: texels [uls, lrs] x [ult, lrt] drawn into [left, right] x [top, bottom].
  void tile(int32_t uls, int32_t ult, int32_t lrs, int32_t lrt, int32_t left, int32_t top, int32_t right,
            int32_t bottom) const {
    // Earlier rectangles must finish before the colours and tiles they use are changed.
    gfx_append(rdram_, gbi::pipe_sync());
    colour();
    const auto fixed = [](int32_t v) { return static_cast<uint16_t>(v); };
    const gbi::TileFields size_fields{0, fixed(uls * 4), fixed(ult * 4), fixed(lrs * 4), fixed(lrt * 4)};
    switch (format_) {
      case RasterFormat::Rgba32:
        // Two bytes a texel, as the halves of a 32-bit texel lie in separate banks: 64 columns
        // give (126 + 9) >> 3 = 16 words.
        load(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits32, gbi::TexelSize::Bits32, tex_w_, ((lrs - uls) * 2 + 9) >> 3,
             {7, fixed(uls * 4), fixed(ult * 4), fixed(lrs * 4), fixed(lrt * 4)});
        break;
      case RasterFormat::Ci4:
        // Loaded as 8-bit texels, so image width and columns are halved: uls * 2 is half a byte a
        // texel in 10.2. 64 columns are 32 bytes, or 4 words.
        load(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, gbi::TexelSize::Bits4, tex_w_ >> 1,
             ((((lrs - uls) + 1) >> 1) + 7) >> 3, {7, fixed(uls * 2), fixed(ult * 4), fixed(lrs * 2), fixed(lrt * 4)});
        break;
      case RasterFormat::Ia8:
        load(gbi::TexelFormat::Ia, gbi::TexelSize::Bits8, gbi::TexelSize::Bits8, tex_w_, (lrs - uls + 8) >> 3,
             {7, fixed(uls * 4), fixed(ult * 4), fixed(lrs * 4), fixed(lrt * 4)});
        break;
    }
    // Follows the load so that draw tile 0 covers exactly the texels just loaded.
    gfx_append(rdram_, gbi::set_tile_size(size_fields));

    const bool average = (flags_ & HudElement::kFilterAverage) != 0;
    const int32_t step_x = e_.texStepX(), step_y = e_.texStepY();
    // 32 units are one texel; the averaging filter starts half a texel in.
    const int32_t s = clipped_start(s0_ * 32 + (average ? 16 : 0), left, step_x);
    const int32_t t = clipped_start(t0_ * 32 + (average ? 16 : 0), top, step_y);
    gfx_append(rdram_, gbi::texture_rectangle({0, corner(left), corner(top), corner(right), corner(bottom)},
                                              {static_cast<int16_t>(s), static_cast<int16_t>(t),
                                               static_cast<int16_t>(step_x), static_cast<int16_t>(step_y)}));
  }

 private:
  static uint8_t mask_for(int32_t size, uint8_t otherwise) {
    // The exponents of the three sizes that narrow the mask; other sizes keep the full tile's
    // value.
    return size == 8 ? 3 : size == 16 ? 4 : size == 32 ? 5 : otherwise;
  }

  void colour() const {
    const bool translucent = (flags_ & HudElement::kTranslucent) != 0;
    const uint32_t tint = uint32_t{e_.tintR()} << 24 | uint32_t{e_.tintG()} << 16 | uint32_t{e_.tintB()} << 8;
    switch (format_) {
      case RasterFormat::Rgba32:
        if (translucent) {
          // The colour part of the primitive colour is 0 here; the element's opacity is its alpha.
          gfx_append(rdram_, gbi::set_combine(kCombineTexelFade));
          gfx_append(rdram_, gbi::set_prim_color(e_.opacity()));
        } else {
          gfx_append(rdram_, gbi::set_combine(kCombineTexel));
        }
        break;
      case RasterFormat::Ci4:
        if (shadow_) {
          // Replaces the render mode that prologue set for the tinted image. Only this format
          // tests shadow_; the others draw the shadow pass with their usual colours.
          gfx_append(rdram_, gbi::set_render_mode(kRenderModeTranslucentSurface));
          gfx_append(rdram_, gbi::set_combine(kCombineShadow));
          gfx_append(rdram_, gbi::set_prim_color(kShadowColor));
        } else {
          gfx_append(rdram_, gbi::set_combine(kCombineTintedTexel));
          // An element not marked translucent ignores its opacity and draws at 255.
          gfx_append(rdram_, gbi::set_prim_color(tint | (translucent ? e_.opacity() : 255u)));
        }
        break;
      case RasterFormat::Ia8:
        gfx_append(rdram_, gbi::set_combine(kCombineIntensityAlpha));
        // Uses the opacity whether or not the element is marked translucent.
        gfx_append(rdram_, gbi::set_prim_color(tint | e_.opacity()));
        break;
    }
  }

  // The image, the load tile, the load and the draw tile of a tile.
  void load(gbi::TexelFormat format, gbi::TexelSize load_size, gbi::TexelSize draw_size, int32_t image_width,
            int32_t line, gbi::TileFields load_fields) const {
    const uint16_t l = static_cast<uint16_t>(line);
    gfx_append(rdram_, gbi::set_texture_image(format, load_size, static_cast<uint32_t>(image_width), e_.raster()));
    // Load tile 7 and draw tile 0 share address 0 and line length and differ only in texel size,
    // which matters for 4-bit images. Each tile overwrites the texels of the one before, hence the
    // syncs.
    gfx_append(rdram_, gbi::set_tile({format, load_size, l, 0, 7, 0, cm_, maskt_, 0, cm_, masks_, 0}));
    gfx_append(rdram_, gbi::load_sync());
    gfx_append(rdram_, gbi::load_tile(load_fields));
    gfx_append(rdram_, gbi::pipe_sync());
    gfx_append(rdram_, gbi::set_tile({format, draw_size, l, 0, 0, 0, cm_, maskt_, 0, cm_, masks_, 0}));
  }

  guest::Rdram rdram_;
  HudElement e_;
  uint32_t flags_;
  int32_t tex_w_;
  bool shadow_;
  RasterFormat format_;
  uint8_t masks_, maskt_, cm_;
  int32_t s0_, t0_;
};

// The next corner of a strip or tile: `from` plus `texels` at the element's step.
int32_t advance(int32_t from, int32_t step, int32_t texels) {
  // 1024 / step is the number of pixels a texel covers. At step 512, double size, 64 texels from
  // 10 lead to 10 + 128 = 138. The step must not be 0.
  return guest::trunc_w(static_cast<double>(from) + 1024.0 / static_cast<double>(step) * texels);
}

// Sizes one selected element and draws it, after its shadow when it has one.
void size_and_draw(guest::Rdram rdram, HudElement e) {
  const uint32_t flags = e.flags();
  int32_t tex_w, tex_h;
  // The texture's own size, as opposed to the drawn size chosen further down; the two presets are
  // separate.
  if ((flags & HudElement::kCustomSize) != 0) {
    tex_w = e.customTexW();
    tex_h = e.customTexH();
  } else {
    const HudSizePreset image = hud_size_presets(rdram, e.texPreset());
    tex_w = image.width();
    tex_h = image.height();
  }
  int32_t draw_w, draw_h, offset_x, offset_y;
  bool clamp;
  if ((flags & HudElement::kSizeTween) != 0) {
    const float tween_w = e.tweenW(), tween_h = e.tweenH();
    draw_w = guest::trunc_w(tween_w);
    draw_h = guest::trunc_w(tween_h);
    offset_x = guest::trunc_w(-tween_w * 0.5f);
    offset_y = guest::trunc_w(-tween_h * 0.5f);
    // Stored in the element because hud_element_draw_tiled reads the step from there: 32 texels
    // over 64 pixels give 512. The other sizings use the step the element already has.
    e.texStepX() = guest::trunc_w(1.0f / (static_cast<float>(draw_w) / static_cast<float>(tex_w)) * 1024.0f);
    e.texStepY() = guest::trunc_w(1.0f / (static_cast<float>(draw_h) / static_cast<float>(tex_h)) * 1024.0f);
    clamp = false;
  } else {
    // Zoom takes precedence over a custom size, and that over the preset.
    if ((flags & HudElement::kZoomed) != 0) {
      draw_w = e.zoomW();
      draw_h = e.zoomH();
    } else if ((flags & HudElement::kCustomSize) != 0) {
      draw_w = e.customDrawW();
      draw_h = e.customDrawH();
    } else {
      const HudSizePreset drawn = hud_size_presets(rdram, e.drawPreset());
      draw_w = drawn.width();
      draw_h = drawn.height();
    }
    // Centres the element on its position.
    offset_x = -(draw_w / 2);
    offset_y = -(draw_h / 2);
    clamp = (flags & HudElement::kRescaled) == 0;
  }
  const auto s16 = [](int32_t v) { return static_cast<int16_t>(v); };
  // The shadow goes first so that the element covers it.
  if ((flags & HudElement::kDropShadow) != 0)
    hud_element_draw_tiled(rdram, e, s16(tex_w), s16(tex_h), s16(draw_w), s16(draw_h), s16(offset_x), s16(offset_y),
                           clamp, 1);
  hud_element_draw_tiled(rdram, e, s16(tex_w), s16(tex_h), s16(draw_w), s16(draw_h), s16(offset_x), s16(offset_y),
                         clamp, 0);
}

}  // namespace

void hud_element_draw_tiled(guest::Rdram rdram, HudElement e, int16_t tex_width, int16_t tex_height, int16_t draw_width,
                            int16_t draw_height, int16_t offset_x, int16_t offset_y, int32_t clamp,
                            int32_t drop_shadow) {
  const int32_t step_x = e.texStepX(), step_y = e.texStepY();
  if (step_x == 0 || step_y == 0)
    return;  // a texel step of 0 places no tile (the game's division by it traps)
  // The nudge is in texels and grows with the element: 10 at step 512 becomes 20 pixels. The
  // offset passed in moves from the element's centre to its top left corner.
  int32_t x0 = e.screenX() + (e.nudgeX() * 1024) / step_x + e.extraOffsetX() + offset_x;
  int32_t y0 = e.screenY() + (e.nudgeY() * 1024) / step_y + e.extraOffsetY() + offset_y;
  if (drop_shadow != 0) {
    x0 += 2;
    y0 += 2;
  }
  // Positions wrap to 16 bits, like the game's own.
  const int32_t x0s = static_cast<int16_t>(x0), y0s = static_cast<int16_t>(y0);
  const TiledDraw draw(rdram, e, tex_width, tex_height, draw_width, draw_height, clamp != 0, drop_shadow != 0);
  draw.prologue();

  // A strip above the screen or a tile left of it is not drawn; the walk goes on to the
  // strips below and the tiles to the right, which may be visible.
  int32_t strip_row = 0, strip_top = y0s;
  for (;;) {
    int32_t strip_bottom = advance(strip_top, step_y, kTileRows);
    // The last texel row of the strip, inclusive.
    int32_t lrt = strip_row + kTileRows - 1;
    if (strip_top > kScreenHeight)
      break;
    const bool above = strip_bottom < 0;
    bool last_strip = false;
    if (strip_bottom >= kScreenHeight) {
      strip_bottom = kScreenHeight;
      // The last visible row, counted from the element's top: at step 1024 with the top at 200,
      // the strip starting at row 32 stops at row 39.
      lrt = kScreenHeight - 1 - y0s;
      last_strip = true;
    }
    // The texture ends in this strip, so its bottom comes from the drawn size instead of the step.
    // Textures taller than 16 rows end one pixel earlier: 40 rows drawn 40 high from 100 end at
    // 139, while 16 rows drawn 16 high end at 116.
    if (lrt + 1 >= tex_height) {
      lrt = tex_height - 1;
      strip_bottom = tex_height <= 16 ? y0s + draw_height : y0s + draw_height - 1;
      last_strip = true;
    }
    if (!above) {
      // The same walk as for the strips, now across the columns of one strip.
      int32_t tile_column = 0, tile_left = x0s;
      for (;;) {
        int32_t tile_right = advance(tile_left, step_x, kTileColumns);
        int32_t lrs = tile_column + kTileColumns - 1;
        if (tile_left > kScreenWidth)
          break;
        const bool left_of = tile_right < 0;
        bool last_tile = false;
        if (tile_right >= kScreenWidth) {
          tile_right = kScreenWidth;
          lrs = kScreenWidth - 1 - x0s;
          last_tile = true;
        }
        // As with the rows, the texture's last column sets the right edge, one pixel short above
        // 16 columns.
        if (lrs + 1 >= tex_width) {
          lrs = tex_width - 1;
          tile_right = tex_width <= 16 ? x0s + draw_width : x0s + draw_width - 1;
          last_tile = true;
        }
        if (!left_of)
          draw.tile(tile_column, strip_row, lrs, lrt, tile_left, strip_top, tile_right, strip_bottom);
        if (last_tile)
          break;
        tile_left = advance(tile_left, step_x, kTileColumns);
        tile_column += kTileColumns;
      }
    }
    if (last_strip)
      break;
    strip_row += kTileRows;
    strip_top = advance(strip_top, step_y, kTileRows);
  }
  gfx_append(rdram, gbi::pipe_sync());
}

// `mode` says how much state the caller has already set: 0 sets the scissor and the render state,
// 2 sets the render state only, and 1 sets neither, for a run of elements under one setup.
void hud_element_draw_2d(guest::Rdram rdram, int32_t id, int32_t mode) {
  const guest::addr_t record = call::hud_element_get_record(rdram, id);
  if (record == 0)
    return;
  const HudElement e(rdram, record);
  const uint32_t flags = e.flags();
  // A negative draw preset suppresses the element even if its size would come from elsewhere.
  if (flags == 0 || (flags & (HudElement::kFrozen | HudElement::kHidden | HudElement::kMasked)) != 0 ||
      e.drawPreset() < 0)
    return;
  if (mode != 1) {
    if (mode == 0)
      gfx_append(rdram, kHudScissor);
    gfx_append(rdram, kHudRenderState);
  }
  size_and_draw(rdram, e);
}
GUEST_FUNCTION(guest::kSection2, 0x80144298, hud_element_draw_2d)

void hud_element_draw(guest::Rdram rdram, int32_t id) { call::hud_element_draw_2d(rdram, id, 0); }
GUEST_FUNCTION(guest::kSection2, 0x801447A8, hud_element_draw)

void hud_element_draw_keep_scissor(guest::Rdram rdram, int32_t id) { call::hud_element_draw_2d(rdram, id, 2); }
GUEST_FUNCTION(guest::kSection2, 0x801447E0, hud_element_draw_keep_scissor)

void hud_element_draw_batched(guest::Rdram rdram, int32_t id) { call::hud_element_draw_2d(rdram, id, 1); }
GUEST_FUNCTION(guest::kSection2, 0x801447C4, hud_element_draw_batched)

void hud_elements_draw_back(guest::Rdram rdram) {
  // Counts round from 0 to kHudFrameSets - 1. Only the back pass advances it, so it must run once
  // a frame.
  const int32_t frame = data::hud_frame_counter(rdram) + 1;
  data::hud_frame_counter(rdram) = frame > kHudFrameSets - 1 ? 0 : frame;
  gfx_append(rdram, gbi::call_list(gfx_physical(data::kHudBackSetupList)));
  // Flags that keep an element out of this pass; those marked kLatePass are left to the front
  // pass.
  constexpr uint32_t kSkipped = HudElement::kFrozen | HudElement::kLatePass | HudElement::kManual |
                                HudElement::kHasTransform | HudElement::kHidden | HudElement::kMasked |
                                HudElement::kCamera1;
  std::array<int32_t, kHudElementSlots> list;
  const int32_t n = collect_sorted(rdram, list, [](uint32_t flags) { return (flags & kSkipped) == 0; });
  for (int32_t i = 0; i < n; ++i) {
    const HudElement e = hud_element_of(rdram, list[static_cast<size_t>(i)]);
    // Ends the whole pass and not just this element: those sorted after it are not drawn here.
    if (e.scriptCursor() == 0)
      return;
    // Drawn without per-element scissor or render state; the setup list called at the start of the
    // pass stands in for them.
    size_and_draw(rdram, e);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80142210, hud_elements_draw_back)

void hud_elements_draw_front(guest::Rdram rdram) {
  gfx_append(rdram, gbi::call_list(gfx_physical(data::kHudFrontSetupList)));
  // Unlike in the back pass, kCamera1 does not exclude an element here; kLatePass is required
  // instead.
  constexpr uint32_t kSkipped =
      HudElement::kFrozen | HudElement::kManual | HudElement::kHasTransform | HudElement::kHidden | HudElement::kMasked;
  std::array<int32_t, kHudElementSlots> list;
  const int32_t n = collect_sorted(
      rdram, list, [](uint32_t flags) { return (flags & HudElement::kLatePass) != 0 && (flags & kSkipped) == 0; });
  for (int32_t i = 0; i < n; ++i)
    size_and_draw(rdram, hud_element_of(rdram, list[static_cast<size_t>(i)]));
}
GUEST_FUNCTION(guest::kSection2, 0x8014271C, hud_elements_draw_front)

}  // namespace game
