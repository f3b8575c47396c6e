#pragma once

// Effect 0x79, the chapter change card: two images on the screen, each a list of
// textured screen rectangles at its own screen position, with a second texture window
// (tile 1) that slides across every rectangle as the card ages, and for some kinds one
// line of text drawn through the effect library. The kind (0 to 18) picks the images and
// the text. The card itself moves nothing: its owner moves and fades the images and the
// text by writing the record's positions and colours.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kChapterChangeSection, 140);

inline constexpr int32_t kChapterChangeEffectId = 0x79;
inline constexpr int32_t kChapterChangeKinds = 19;

struct ChapterChangePart : guest::Record<ChapterChangePart, 88> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, first_x, 0x04);  // screen pixels
  GUEST_FIELD(float, first_y, 0x08);
  GUEST_FIELD(float, z, 0x0C);  // kept, not read
  GUEST_FIELD(float, second_x, 0x10);
  GUEST_FIELD(float, second_y, 0x14);
  GUEST_FIELD(int32_t, life, 0x18);  // frames left
  GUEST_FIELD(int32_t, age, 0x1C);   // also slides the tile-1 window
  GUEST_ARRAY(int32_t, prim_rgba, 0x20, 4);  // low bytes drawn
  GUEST_ARRAY(int32_t, env_rgba, 0x30, 4);
  GUEST_FIELD(int32_t, text_x, 0x40);  // screen pixels; set only with a text
  GUEST_FIELD(int32_t, text_y, 0x44);
  GUEST_FIELD(int32_t, text_width, 0x48);
  GUEST_FIELD(int32_t, text_spare, 0x4C);  // kept, not read
  GUEST_FIELD(float, fifth_argument, 0x50);  // kept, not read
  GUEST_FIELD(int32_t, text_id, 0x54);  // negative: no text
};

// One rectangle of an image; a list ends at the first entry whose list word is 0.
struct ChapterChangeTile : guest::Record<ChapterChangeTile, 12> {
  using Record::Record;
  GUEST_FIELD(uint32_t, display_list, 0x0);  // loads the rectangle's textures
  GUEST_FIELD(int16_t, x, 0x4);               // from the image's position, pixels
  GUEST_FIELD(int16_t, y, 0x6);
  GUEST_FIELD(int16_t, width, 0x8);
  GUEST_FIELD(int16_t, height, 0xA);
};

// The overlay's data, as its image brings it: the text of each kind and the tile lists.
GUEST_DATA(kChapterChangeSection, 0xE010E750, chapter_change_text_ids, guest::GlobalArray<int32_t, 19>)
GUEST_DATA(kChapterChangeSection, 0xE010E79C, kChapterChangeSharedFirstTiles, guest::addr_t)  // kinds 0, 10 to 18
GUEST_DATA(kChapterChangeSection, 0xE010E7D8, kChapterChangeKind9Tiles, guest::addr_t)
GUEST_DATA(kChapterChangeSection, 0xE010E7FC, kChapterChangeNumberedFirstTiles, guest::addr_t)  // kinds 1 to 8
GUEST_DATA(kChapterChangeSection, 0xE010E838, kChapterChangeSharedSecondTiles, guest::addr_t)
// Kinds 1 to 8: kind k's second image at 24 (k - 1) bytes on.
GUEST_DATA(kChapterChangeSection, 0xE010E868, kChapterChangeNumberedSecondTiles, guest::addr_t)
inline constexpr uint32_t kChapterChangeNumberedStride = 24;

// (kind 0 to 18, x, y, z, a float it keeps, duration: 0 or less lasts until ended): the
// instance
EffectObject chapter_change_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float fifth,
                                 int32_t duration);
void chapter_change_init(guest::Rdram rdram, EffectObject effect);
void chapter_change_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry chapter_change_render(guest::Rdram rdram, EffectObject effect);
// (the record, 0 for the first image or 1 for the second, its tile list or 0)
void chapter_change_draw_tiles(guest::Rdram rdram, ChapterChangePart part, int32_t which, guest::addr_t tiles);
void chapter_change_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
