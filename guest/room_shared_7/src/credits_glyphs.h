#pragma once

// What the credits movers share: the easing curves they name, and the draw of one glyph
// through image-effect instance 0 under a placement matrix in one of the frame's slots.

#include "room_shared_7/credits.h"

namespace game::credits {

// The easing curves of the animations.
inline constexpr int32_t kLinear = 0, kQuadraticOut = 4, kCubicOut = 5, kHalfCosine = 10, kSine = 11, kCosine = 12;

// A product formed onto the placement: a scale of x and y, or a turn about an axis.
struct Product {
  enum Kind { kNone, kScale, kTurn } kind = kNone;
  float amount = 0.0f;  // the scale, or the turn in degrees
  float axis_x = 0.0f, axis_y = 0.0f, axis_z = 0.0f;
};
inline constexpr Product scale_by(float s) { return {Product::kScale, s}; }
inline constexpr Product turn_by(float degrees, float z = 0.0f) { return {Product::kTurn, degrees, 0.0f, 1.0f, z}; }

struct GlyphDraw {
  float column = 0.0f, row = 0.0f;  // where the cell goes on the screen, rows growing down
  bool half_advance = true;         // the origin half an advance right of the column
  Product first, second;            // formed in this order: scaled, turned, then moved
  uint32_t render_flags = 0;
  bool slot_before_glyph = false;  // the matrix written and pushed before the glyph is described
};

// The glyph draw of every image-effect mover: the glyph described, the placement built and
// stored in the frame's next matrix slot, pushed, the glyph's mesh drawn and the matrix
// popped.
void draw_glyph(guest::Rdram rdram, CreditsChar ch, const GlyphDraw& draw);

// An animated opacity as the image effect takes it: at most 255 where `limited`, then
// truncated toward zero.
int32_t opacity(float value, bool limited);

}  // namespace game::credits
