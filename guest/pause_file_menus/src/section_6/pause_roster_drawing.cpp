// The roster page's main window: the patterned backdrop, the seven figures at their
// places (lit and bobbing once collected, silhouettes before), the frame and the cursor.

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_page_drawing.h"

namespace game {

namespace pause_roster_drawing {

// Five bands of 22 rows make a backdrop of 110 rows. At 4 bits a texel a band takes 64 * 22 = 1408
// bytes, so each is loaded and drawn before the next.
constexpr int32_t kBackdropBands = 5, kBackdropBand = 22, kBackdropWidth = 128;
constexpr int32_t kImgfxTint = 8;
constexpr uint8_t kMirror = 1, kBackdropMask = 7;  // 128 texels, mirrored past them

void backdrop(guest::Rdram rdram, int32_t x, int32_t y) {
  for (int32_t k = 0; k < kBackdropBands; ++k) {
    const int32_t row = kBackdropBand * k;
    pause_page_drawing::load_rows(rdram, {data::kPauseRosterBackdrop, kBackdropWidth, gbi::TexelSize::Bits4, row,
                                          kBackdropBand, 0, kMirror, kBackdropMask});
    // The rectangle is 256 pixels wide, twice the image, so the right half shows the mirrored
    // copy.
    pause_page_drawing::texrect(rdram, x + 15, y + 22 + row, x + 271, y + 44 + row, 0, 0, row);
  }
}

// The bob of a collected figure: two sines of the frame time at rates of the figure's own.
float bob(guest::Rdram rdram, int32_t e, double f) {
  // The five factors come from the data tables. c2 and c4 are multiplied by e, which gives each
  // figure its own pair of rates.
  const double c1 = data::pause_roster_bob(rdram, 0), c2 = data::pause_roster_bob(rdram, 1), c3 = data::pause_roster_bob(rdram, 2),
               c4 = data::pause_roster_bob(rdram, 3), c5 = data::pause_roster_bob(rdram, 4);
  // The cube of e also sets the starting phase apart: figure 2 begins at 8 degrees and figure 3 at
  // 27. The sums are made in double and narrowed once at the end, which keeps more precision as f
  // grows.
  const auto phi1 = static_cast<float>(static_cast<double>(e * e * e) + c1 * f + (c3 + c2 * e) * f);
  const auto phi2 = static_cast<float>(f + 0.25 * e + (c5 - c4 * e) * f);
  // Each sine lies between -1 and 1, so the figure moves at most 5 pixels up or down from its
  // place.
  return 5.0f * call::sine_degrees(rdram, phi1) * call::sine_degrees(rdram, phi2);
}

// The value e picks the place, the bob and the collected state directly, while the sprite is found
// through the entries table.
void figure(guest::Rdram rdram, guest::Frame& frame, int32_t x, int32_t y, int32_t e, double f) {
  const bool collected = e < player_stats(rdram).star_power_bars();
  const float dy = collected ? bob(rdram, e, f) : 0.0f;
  // Before a figure is collected, colour 0 with alpha 128 gives a half-transparent black shape;
  // afterwards 255 in all channels leaves it fully lit.
  const int32_t colour = collected ? 255 : 0, alpha = collected ? 255 : 128;
  const int32_t sprite = data::pause_roster_sprites(rdram, data::pause_roster_entries(rdram, e));
  call::npc_sprite_apply_imgfx_simple(rdram, sprite, kImgfxTint, colour, colour, colour, alpha, 64);
  const PauseRosterPlace place = pause_roster_places(rdram, e);
  const FloatMatrix turn = frame.alloc<FloatMatrix>(), model = frame.alloc<FloatMatrix>(),
                    step = frame.alloc<FloatMatrix>();
  // The model is built up in order: scale, turns, then translation. The translation must stay last
  // so that neither the 0.9 nor the turns affect the figure's place in the window.
  call::mtx_f_scale(rdram, model, 0.9f, 0.9f, 0.9f);
  // A half turn about the vertical axis negates x and z, and the turn about z below negates x and
  // y. Figures 1 to 3 get both, so their x sign is restored and they appear mirrored against the
  // rest.
  if (e >= 1 && e <= 3) {  // these face the other way
    call::mtx_f_rotate_axis(rdram, turn, 180.0f, 0.0f, 1.0f, 0.0f);
    call::mtx_f_multiply(rdram, model, turn, model);
  }
  call::mtx_f_rotate_axis(rdram, turn, 180.0f, 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, model, turn, model);
  // The bob is added to y here, after the turns, so it moves the figure in window coordinates.
  call::mtx_f_translate(rdram, step, static_cast<float>(x + 22 + place.x()),
                        static_cast<float>(y + 77 + place.y()) + dy, 0.0f);
  call::mtx_f_multiply(rdram, model, step, model);
  call::npc_sprite_render(rdram, static_cast<uint32_t>(sprite), 0, 0, 0, model.address());
}

}  // namespace pause_roster_drawing

void pause_collection_draw_contents(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t, int32_t,
                                    int32_t opacity, int32_t darkening) {
  using namespace pause_roster_drawing;
  // The sync lets the pipeline finish earlier primitives before the render state below changes.
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::viewport(data::kPauseRosterViewport));
  gfx_append(rdram, gbi::call_list(data::kPauseRosterRenderState));
  backdrop(rdram, x, y);
  gfx_append(rdram, gbi::pipe_sync());
  {
    guest::Frame frame(rdram);
    pause_page_drawing::screen_projection(rdram, frame, -1000.0f, 1000.0f);
    // One count of the step counter moves f by 4, and all figures in a frame share the same f.
    const double f = 4.0 * game_status(rdram).step_counter();
    // The table sets the order in which the figures are drawn, so where two overlap the later one
    // is painted second. The count and the limit of seven both bound the index.
    for (int32_t i = 0; i < data::pause_roster_count(rdram) && i < kPauseRosterFigures; ++i)
      figure(rdram, frame, x, y, data::pause_roster_draw_order(rdram, i), f);
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // When the frame is clipped away this return also skips the cursor, so the cursor is not moved
  // for a window that cannot be seen.
  if (!pause_page_drawing::clip_box(x + 7, y + 14, x + 279, y + 140))
    return;
  call::ui_box_render(rdram, 0, static_cast<int32_t>(data::kPauseRosterBoxStyle), x + 7, y + 14, 0, 272, 126, opacity,
                      darkening, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
  // The selection can hold a cell value that is no figure, so it is checked before it indexes the
  // seven cursor places.
  if (data::pause_page_index(rdram) == kPauseCollectionPage && page.selected() < kPauseRosterFigures) {
    const PauseRosterPlace cursor = pause_roster_cursor_places(rdram, page.selected());
    call::pause_set_cursor_pos(rdram, kPauseRosterWindow, x + cursor.x(), y + cursor.y());
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024CA00, pause_collection_draw_contents)

}  // namespace game
