#pragma once

// Effect 0x3c, the frame-buffer copy: each frame it finds its world point on the 320 x 240
// screen and, in a square round it, copies the frame being drawn strip by strip into
// texture memory and draws it back as texture rectangles, combined with the effect's own
// texture (loaded by the kind's set-up list) in a window that follows the screen point and
// the strip, and tinted by one of eight colours scaled by its alpha. The kind (0 to 5)
// picks the set-up list and the square's geometry; kind 0 flickers in and then goes on as
// kind 4. It lives until its owner asks it to end, or for 80 updates when the kind word
// is 256 or more; the entry hands the instance to its owner through a word.

#include "data/effect_overlays.h"
#include "entities_models/render_queue.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFrameBufferCopySection, 81);

inline constexpr int32_t kFrameBufferCopyEffectId = 0x3c;
inline constexpr int32_t kFrameBufferCopyKinds = 6;
inline constexpr int32_t kFrameBufferCopyTints = 8;

struct Effect3CData : guest::Record<Effect3CData, 36> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 to 5
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, alpha, 0x10);  // drawn as at most 127
  GUEST_FIELD(int32_t, life, 0x14);   // 100 holds; 80 counts down
  GUEST_FIELD(int32_t, age, 0x18);
  GUEST_FIELD(int32_t, sequence, 0x1C);  // 0 to 15, the instance's number among the overlay's
  GUEST_FIELD(int32_t, tint, 0x20);      // 0 to 7
};

// The square's geometry by kind, in the overlay's data.
struct FrameBufferCopyGeometry : guest::Record<FrameBufferCopyGeometry, 24> {
  using Record::Record;
  GUEST_FIELD(int32_t, window_width, 0x00);   // added to the texture window's left edge
  GUEST_FIELD(int32_t, window_height, 0x04);  // the window's top is 20 times it, its bottom 21 times
  GUEST_FIELD(float, left_factor, 0x08);      // from the square's left edge to the window's
  GUEST_FIELD(float, strip_factor, 0x0C);     // from a strip's offset in the square to the window's shift
  GUEST_FIELD(int32_t, half_size, 0x10);      // of the square, in pixels
  GUEST_FIELD(int32_t, strip_height, 0x14);   // in pixels
};

// The overlay's data, as its image brings it. The sequence word is the overlay's own,
// shared by its instances while it stays resident.
GUEST_DATA(kFrameBufferCopySection, 0xE0078900, frame_buffer_copy_setup_lists, guest::GlobalArray<uint32_t, 6>)
inline constexpr guest::GlobalRecordArray<FrameBufferCopyGeometry, kFrameBufferCopyKinds> frame_buffer_copy_geometry{
    0xE0078918};
GUEST_DATA(kFrameBufferCopySection, 0xE00789A8, frame_buffer_copy_next_sequence, guest::Global<int32_t>)
GUEST_DATA(kFrameBufferCopySection, 0xE00789AC, frame_buffer_copy_tints, guest::GlobalArray<uint8_t, 24>)
GUEST_DATA(kFrameBufferCopySection, 0xE00789D0, frame_buffer_copy_flicker,
           guest::Global<double>)  // kind 0's alpha on odd updates

// (kind word: its low byte the kind, 256 or more timed; x, y, z; a word it does not read;
// the word that receives the instance)
void effect_3c_main(guest::Rdram rdram, int32_t kind_word, float x, float y, float z, float unused,
                    guest::addr_t instance_word);
void effect_3c_init(guest::Rdram rdram, EffectObject effect);
void effect_3c_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_3c_render(guest::Rdram rdram, EffectObject effect);
// An empty function of the overlay that nothing names.
void effect_3c_empty(guest::Rdram rdram);
void effect_3c_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
