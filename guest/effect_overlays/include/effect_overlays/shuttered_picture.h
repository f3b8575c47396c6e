#pragma once

// Effect 0x6c, the shuttered picture: a 150 x 107 picture of the effect's own data on the
// screen, centred on a screen point and drawn in the interface pass, with dark-blue bars
// over its inner area: left and right bars closing towards the middle, and top and
// bottom bars, each pair by its own closure. Over its first 23 frames the picture's
// vertical offset and the two closures follow a 23-step table of the overlay; at rest its
// last step holds; on the end request (or as its life runs out) the table plays backwards
// over the last 23 frames. A life of 0 or less lasts until the end request.

#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kShutteredPictureSection, 128);

inline constexpr int32_t kShutteredPictureEffectId = 0x6C;
inline constexpr int32_t kShutteredPictureSteps = 23;

// The one part. Its holder may write the y at any time.
struct Effect6cPart : guest::Record<Effect6cPart, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);  // the picture's centre on the screen
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);       // handed on truncated
  GUEST_FIELD(int32_t, life, 0x10);  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);   // held at 24 once past the table
  GUEST_FIELD(float, scale_asked, 0x18);
  GUEST_FIELD(float, scale, 0x1C);  // the one drawn, the asked one every frame
  GUEST_ARRAY(float, transform, 0x20, 3);
  GUEST_FIELD(float, x_offset, 0x2C);
  GUEST_FIELD(float, y_offset, 0x30);
  GUEST_FIELD(uint8_t, across, 0x34);  // the left and right bars' closure: 0 open, 255 closed
  GUEST_FIELD(uint8_t, down, 0x35);    // the top and bottom bars'
};

// A step of the appearing table.
struct Effect6cStep : guest::Record<Effect6cStep, 4> {
  using Record::Record;
  GUEST_FIELD(int16_t, y_offset, 0x00);
  GUEST_FIELD(uint8_t, across, 0x02);
  GUEST_FIELD(uint8_t, down, 0x03);
};

// The overlay's read-only data, as its image brings it.
inline constexpr guest::addr_t kShutteredPictureImage = 0xE00D87E0;  // a box style
inline constexpr guest::GlobalRecordArray<Effect6cStep, kShutteredPictureSteps> shuttered_picture_steps{0xE00D8818};

// (kind, screen x, y, z, scale, life in frames): the instance
EffectObject effect_6c_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_6c_init(guest::Rdram rdram, EffectObject effect);
void effect_6c_update(guest::Rdram rdram, EffectObject effect);
void effect_6c_render(guest::Rdram rdram, EffectObject effect);
void effect_6c_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_6c_nop(guest::Rdram rdram, EffectObject effect);
void effect_6c_appendGfx(guest::Rdram rdram, EffectObject effect);
// The picture's content callback: (the part, left, top, width, height in screen pixels)
void effect_6c_draw_shutter(guest::Rdram rdram, Effect6cPart part, int32_t left, int32_t top, int32_t width,
                            int32_t height);
// (x0, y0, x1, y1): one fill rectangle, its corners clamped to the screen
void effect_6c_fill_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace game
