// The partner page's carousel window: the recruited partners' sprites turning about a
// vertical axis, back to front, the portrait strip beside them and the frame.

#include <cmath>
#include <vector>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "guest/frame.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_page_drawing.h"

namespace game {

namespace pause_partners_carousel {

using pause_page_drawing::fixed_matrix;

// A band of 12 rows at 150 bytes a row is 1800 bytes, so it fits in the 2048 bytes of texture
// memory that a palette leaves free; the whole 106-row portrait would not.
constexpr int32_t kPortraitWidth = 150, kPortraitRows = 106, kPortraitBand = 12;
// One carousel step is counted as 15000 integer units, which lets portrait_strip split the turn
// into whole steps and a remainder with integer division.
constexpr int32_t kProgressPerStep = 15000;
constexpr int32_t kImgfxTint = 6;

// The division is between integers, so 7 partners stand at 0, 51, 102 and so on, not at multiples
// of 51.43. n must not be zero; pause_partners_draw_contents returns early for that case.
float slot_angle(int32_t i, int32_t n, float angle) { return static_cast<float>(i * 360 / n) - angle; }

// The list indices back to front: ascending depth keys, a later index after an equal key.
std::vector<int32_t> draw_order(guest::Rdram rdram, int32_t n, float angle) {
  // This is an insertion sort on the cosine of each slot's angle. With n = 4 and angle 0 the keys
  // are about 20, 0, -20 and 0, so slot 2 at the back comes first and slot 0 at the front comes
  // last, to be painted over the others.
  std::vector<std::pair<float, int32_t>> order;
  for (int32_t i = 0; i < n; ++i) {
    const float key = 20.0f * call::cosine_degrees(rdram, slot_angle(i, n, angle));
    auto at = order.begin();
    while (at != order.end() && at->first <= key)
      ++at;
    order.insert(at, {key, i});
  }
  std::vector<int32_t> out;
  for (const auto& entry : order)
    out.push_back(entry.second);
  return out;
}

// Everything here follows from the cosine c of the slot's angle: 1 at the front of the ring, -1 at
// the back. The matrices are allocated from the caller's frame, so that frame must be open.
void partner_sprite(guest::Rdram rdram, guest::Frame& frame, int32_t x, int32_t y, int32_t i, int32_t n, float angle) {
  const float theta = slot_angle(i, n, angle);
  const float s = call::sine_degrees(rdram, theta), c = call::cosine_degrees(rdram, theta);
  // The ring widens with the number of partners: the horizontal radius is 3n + 17, or 41 for 8
  // partners. The vertical radius stays at 20, so the front sprite sits at y + 101 and the rear
  // one at y + 61.
  const float px = static_cast<float>(x + 64) + s * static_cast<float>(3 * n + 17);
  const float py = static_cast<float>(y + 81) + 20.0f * c;
  const float pz = 30.0f * c - 30.0f;
  const float depth = 30.0f - 30.0f * c;
  // At the front this gives 30 / 60 + 0.5 = 1.0, at the back 30 / 120 + 0.5 = 0.75, so sprites
  // shrink by a quarter as they turn away.
  const auto k = static_cast<float>(30.0 / (90.0 - 30.0 * static_cast<double>(c)) + 0.5);
  // The shade falls from 255 at depth 0 to 160 at depth 8 (8 * 95 / 8 = 95) and stays there up to
  // the rear depth of 60. The two branches meet at 160, so there is no jump in brightness.
  const int32_t shade = depth <= 8.0f ? 255 - static_cast<int32_t>(depth * 95.0f * 0.125f) : 160;
  const FloatMatrix scale = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>(),
                    place = frame.alloc<FloatMatrix>(), model = frame.alloc<FloatMatrix>();
  call::mtx_f_scale(rdram, scale, k, k, 1.0f);
  call::mtx_f_rotate_axis(rdram, turn, 180.0f, 0.0f, 0.0f, 1.0f);
  call::mtx_f_translate(rdram, place, px, py, pz);
  // The scale and the half turn come before the translation so that they act about the sprite's
  // own origin; the other way round, they would also change its place on the ring.
  call::mtx_f_multiply(rdram, scale, turn, model);
  call::mtx_f_multiply(rdram, model, place, model);
  // The carousel index i first goes through the slots table, because the sprites are stored by
  // slot and not by list position.
  const int32_t sprite = data::pause_partner_sprites(rdram, data::pause_partner_slots(rdram, i));
  call::npc_sprite_apply_imgfx_simple(rdram, sprite, kImgfxTint, shade, shade, shade, 255, 64);
  call::npc_sprite_render(rdram, static_cast<uint32_t>(sprite), 0, 0, 0, model.address());
}

// Two portraits side by side, sliding left as the carousel turns, one portrait a step.
void portrait_strip(guest::Rdram rdram, int32_t x, int32_t y, int32_t n, float angle) {
  const auto box = pause_page_drawing::clip_box(x + 130, y + 24, x + 280, y + 129);
  if (!box)
    return;
  // Adding 360 keeps the progress from going negative for angles down to -360, so the division and
  // the remainder below give a valid index. With n = 4 and angle 45 the progress is 405 * 15000 *
  // 4 / 360 = 67500.
  const auto progress =
      static_cast<int32_t>((angle + 360.0f) * static_cast<float>(kProgressPerStep) * static_cast<float>(n) / 360.0f);
  const int32_t q = progress / kProgressPerStep;
  const int32_t first = q % n;
  // For progress of zero or more this runs from 0 down to -14999, which is why the strip moves
  // left. In the example q is 4, first is 0 and the fraction is 60000 - 67500 = -7500, half a
  // step.
  const int32_t fraction = kProgressPerStep * q - progress;
  const auto offset = static_cast<int32_t>(fraction * data::pause_partner_portrait_scale(rdram));
  call::pause_partners_load_portraits(rdram, first);
  pause_page_drawing::scissor(rdram, *box);
  for (int32_t p = 0; p < 2; ++p) {
    // The second portrait starts exactly one portrait width after the first, so it fills the space
    // that the first one leaves as it slides out.
    const int32_t left = x + 130 + offset + kPortraitWidth * p;
    gfx_append(rdram, gbi::call_list(data::kPausePartnerPortraitRenderState));
    pause_page_drawing::load_palette(rdram, data::pause_partner_portrait_buffers(rdram, p));
    for (int32_t row = 0; row < kPortraitRows; row += kPortraitBand) {
      // Since 106 is not a multiple of 12, the ninth band, at row 96, has just 10 rows.
      const int32_t h = row + kPortraitBand > kPortraitRows ? kPortraitRows - row : kPortraitBand;
      pause_page_drawing::load_rows(
          rdram, {data::pause_partner_portrait_images(rdram, p), kPortraitWidth, gbi::TexelSize::Bits8, row, h});
      pause_page_drawing::texrect(rdram, left, y + 24 + row, left + kPortraitWidth, y + 24 + row + h, 0, 0, row);
    }
  }
}

}  // namespace pause_partners_carousel

void pause_partners_draw_contents(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t opacity,
                                  int32_t darkening) {
  using namespace pause_partners_carousel;
  const int32_t n = data::pause_partner_count(rdram);
  // An empty list draws nothing at all, not even the frame, and keeps n = 0 away from the
  // divisions in slot_angle and portrait_strip.
  if (n < 1)
    return;
  const float angle = data::pause_partner_angle(rdram);
  {
    guest::Frame frame(rdram);
    gfx_append(rdram, gbi::viewport(data::kPausePartnerViewport));
    pause_page_drawing::screen_projection(rdram, frame, -100.0f, 100.0f);
    for (const int32_t i : draw_order(rdram, n, angle))
      partner_sprite(rdram, frame, x, y, i, n, angle);
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  if (data::pause_page_index(rdram) == kPausePartnerPage && data::pause_partner_focus(rdram) == kPausePartnerCarousel) {
    call::pause_set_cursor_pos(rdram, kPausePartnerWindow, x + 42, y + 88);
    // Label 8 goes to fixed coordinates, unlike the cursor above it, which moves with the window's
    // x and y.
    call::pause_draw_menu_label(rdram, 8, 18, 158);
  }
  portrait_strip(rdram, x, y, n, angle);
  // The clip result serves just as a visibility test here. The frame reaches 8 pixels beyond the
  // portrait box on each side and is drawn after it, so it lies over the strip's edge.
  if (pause_page_drawing::clip_box(x + 122, y + 16, x + 288, y + 137))
    call::ui_box_render(rdram, 0, static_cast<int32_t>(data::kPausePartnerBoxStyle), x + 122, y + 16, 0, 166, 121,
                        opacity, darkening, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024AEF8, pause_partners_draw_contents)

}  // namespace game
