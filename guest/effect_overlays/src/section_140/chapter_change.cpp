// Effect 0x79, the chapter change card: the entry, update, render and draw of its overlay.

#include "effect_overlays/chapter_change.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"

namespace game {

namespace {

// Shows a card of screen-space tiles in up to two layers, with text on top for kinds that have it.
// The entry chooses the colours and text from the kind and stores them in one part record. The
// update changes only life and age, so the card does not fade by itself. The draw chooses tile
// lists from the kind and hands each to the tile routine, which uses the age to slide a texture
// window across the tiles.
constexpr int32_t kChapterUnlimited = 1000, kChapterEndFrames = 16;
constexpr int32_t kChapterRenderMode = 45, kChapterDepth = 10;
constexpr int32_t kChapterTextPlace = 160, kChapterTextSpare = 24;
constexpr int32_t kChapterTextOpacity = 255, kChapterTextStyle = 21;
constexpr int32_t kChapterKind9 = 9, kChapterNumberedLast = 8, kChapterSharedFrom = 10;
// The tile-1 window: 128 texels from texel 384, 4 texels further a frame.
constexpr uint32_t kChapterWindowStart = 0x600, kChapterWindowEnd = 0x7FC, kChapterWindowSpeed = 4;
constexpr float kChapterQuarters = 4.0f;
constexpr int32_t kChapterTexelsPerQuarter = 8;  // 10.5 texture coordinates per quarter pixel
constexpr int16_t kChapterTexStep = 0x400;       // one texel a pixel

ChapterChangePart chapter_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<ChapterChangePart>(rdram, effect, 0);
}

// Kinds 0 and 10 to 18 share their images and show the card without its dark backing.
bool chapter_shared_kind(uint32_t kind) {
  // The kind is unsigned here, so a negative one turns into a very large number and fails the
  // upper bound instead of passing as a low kind.
  return kind == 0 || (kind >= kChapterSharedFrom && kind < kChapterChangeKinds);
}

// Builds the word from the top byte down. For the entry's environment colour of a kind that is not
// shared, 0, 0, 0, 255, the result is 0x000000FF.
uint32_t chapter_rgba(const ChapterChangePart& p, bool environment) {
  uint32_t word = 0;
  for (uint32_t k = 0; k < 4; ++k)
    word = word << 8 | (static_cast<uint32_t>(environment ? p.env_rgba(k) : p.prim_rgba(k)) & 0xFF);
  return word;
}

// A corner coordinate, 0 where it lies at or before the screen's edge.
uint16_t chapter_corner(int16_t v) { return v > 0 ? static_cast<uint16_t>(v) : uint16_t{0}; }

}  // namespace

EffectObject chapter_change_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float fifth,
                                 int32_t duration) {
  const EffectObject effect = spawn_effect(
      rdram, kChapterChangeEffectId,
      {call::chapter_change_init.address, call::chapter_change_update.address, call::chapter_change_render.address});
  const ChapterChangePart p = alloc_effect_parts<ChapterChangePart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.first_x() = x;
  p.first_y() = y;
  p.z() = z;
  // Both layers start at the same place but keep separate coordinates, so either can be moved
  // without the other.
  p.second_x() = x;
  p.second_y() = y;
  p.life() = duration <= 0 ? kChapterUnlimited : duration;
  p.age() = 0;
  for (uint32_t k = 0; k < 4; ++k)
    p.prim_rgba(k) = 255;
  p.env_rgba(0) = 0;
  p.env_rgba(1) = 0;
  p.env_rgba(2) = 0;
  // The environment alpha is what separates the kinds that show the backing, 255, from those that
  // do not, 0.
  p.env_rgba(3) = chapter_shared_kind(static_cast<uint32_t>(kind)) ? 0 : 255;
  p.fifth_argument() = fifth;
  // The table has an entry for kinds 0 to 18 only: any other kind takes kind 18's text.
  const int32_t text = kind_row(rdram, data::chapter_change_text_ids, kind);
  p.text_id() = text;
  // A negative id means no text. The place and width are then left unset, so the draw must make
  // this same test before reading them.
  if (text >= 0) {
    p.text_x() = kChapterTextPlace;
    p.text_y() = kChapterTextPlace;
    p.text_width() = fxlib::item_metric(rdram, text, 0);
    p.text_spare() = kChapterTextSpare;
  }
  return effect;
}
GUEST_FUNCTION(kChapterChangeSection, 0xE010E000, chapter_change_main)

void chapter_change_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kChapterChangeSection, 0xE010E1A0, chapter_change_init)

void chapter_change_update(guest::Rdram rdram, EffectObject effect) {
  const ChapterChangePart p = chapter_of(rdram, effect);
  // This update already lowers the 16 to 15. The card stays up through life 0 and is destroyed by
  // the update after that.
  if (take_end_request(effect))
    p.life() = kChapterEndFrames;
  if (p.life() < kChapterUnlimited)
    p.life() = p.life() - 1;
  p.age() = guest::add32(p.age(), 1);
  if (p.life() < 0)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kChapterChangeSection, 0xE010E1A8, chapter_change_update)

DrawQueueEntry chapter_change_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kChapterRenderMode, kChapterDepth, call::chapter_change_appendGfx.address});
}
GUEST_FUNCTION(kChapterChangeSection, 0xE010E260, chapter_change_render)

void chapter_change_draw_tiles(guest::Rdram rdram, ChapterChangePart part, int32_t which, guest::addr_t tiles) {
  const float x = which == 0 ? part.first_x() : part.second_x();
  const float y = which == 0 ? part.first_y() : part.second_y();
  const auto age = static_cast<uint32_t>(part.age().get());
  // A kind without this layer passes 0 and appends nothing, not even the closing sync.
  if (tiles == 0)
    return;
  // The list has no count: an entry whose display list is 0 ends it, so a table without that entry
  // would be read past its end.
  for (ChapterChangeTile e(rdram, tiles); e.display_list() != 0; e = ChapterChangeTile(rdram, e.address() + e.kSize)) {
    gfx_append(rdram, gbi::call_list(e.display_list()));
    // Taking the tile's x off makes the pattern run on from tile to tile instead of restarting in
    // each. At age 10 a tile at x 0 gets u 40 and a window start of 160 + 1536 = 1696; one at x 32
    // gets 1568. A negative x works too: -8 is read as 65528, but after the factor 4 and the cut
    // to 16 bits it adds 32, as it should.
    const uint32_t u = kChapterWindowSpeed * age - static_cast<uint16_t>(e.x().get());
    gfx_append(rdram, gbi::set_tile_size({.tile = 1,
                                          .uls = static_cast<uint16_t>(4 * u + kChapterWindowStart),
                                          .lrs = static_cast<uint16_t>(4 * u + kChapterWindowEnd)}));
    const auto ex = static_cast<float>(e.x().get()), ey = static_cast<float>(e.y().get());
    const float top = (ey + y) * kChapterQuarters;
    const auto ulx = static_cast<int16_t>(guest::trunc_w((ex + x) * kChapterQuarters));
    const auto uly = static_cast<int16_t>(guest::trunc_w(top));
    // The far corner is truncated from the full sum, not from the near corner plus a width, so
    // fractions in x do not build up.
    const auto lrx =
        static_cast<int16_t>(guest::trunc_w((ex + x + static_cast<float>(e.width().get())) * kChapterQuarters));
    const auto lry =
        static_cast<int16_t>(guest::trunc_w((ey + y + static_cast<float>(e.height().get())) * kChapterQuarters));
    // The near corner is clamped to 0, so the texture start skips what was cut off. A tile five
    // pixels out to the left has ulx -20 and s 160, which is 5 texels at 32 units each.
    const int32_t s = ulx < 0 ? -kChapterTexelsPerQuarter * ulx : 0;
    // The test uses the untruncated top. For a top between -1 and 0, uly is 0 and t comes out as 0
    // as well.
    const int32_t t = top < 0.0f ? -kChapterTexelsPerQuarter * uly : 0;
    gfx_append(rdram, gbi::texture_rectangle(
                          {0, chapter_corner(ulx), chapter_corner(uly), chapter_corner(lrx), chapter_corner(lry)},
                          {static_cast<int16_t>(s), static_cast<int16_t>(t), kChapterTexStep, kChapterTexStep}));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kChapterChangeSection, 0xE010E2A4, chapter_change_draw_tiles)

void chapter_change_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const ChapterChangePart p = chapter_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  const auto kind = static_cast<uint32_t>(p.kind().get());
  guest::addr_t first = 0, second = 0;
  // A kind that fits no branch leaves both lists 0, so no tiles are drawn for it, though its text
  // still can be.
  if (chapter_shared_kind(kind)) {
    first = data::kChapterChangeSharedFirstTiles;
    second = data::kChapterChangeSharedSecondTiles;
  } else if (kind >= 1 && kind <= kChapterNumberedLast) {
    first = data::kChapterChangeNumberedFirstTiles;
    // Kinds 1 to 8 share the first layer and have their own second one: kind 3 starts two strides
    // into the table.
    second = data::kChapterChangeNumberedSecondTiles + kChapterChangeNumberedStride * (kind - 1);
  } else if (kind == kChapterKind9) {
    first = data::kChapterChangeKind9Tiles;
  }
  // Set before the tiles, because the tile routine sets no colours of its own.
  gfx_append(rdram, gbi::set_prim_color(chapter_rgba(p, false)));
  gfx_append(rdram, gbi::set_env_color(chapter_rgba(p, true)));
  call::chapter_change_draw_tiles(rdram, p, 0, first);
  call::chapter_change_draw_tiles(rdram, p, 1, second);
  // Taking the width off makes the text end at text_x. With the entry's 160 and a width of 60 it
  // starts at 100.
  if (p.text_id() >= 0)
    fxlib::draw_item(rdram, p.text_id(), p.text_x() - p.text_width(), p.text_y(), kChapterTextOpacity,
                     kChapterTextStyle, 0);
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kChapterChangeSection, 0xE010E4C0, chapter_change_appendGfx)

}  // namespace game
