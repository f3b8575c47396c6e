// The tutorial window's draw: a grey panel with a dark title bar, the three characters
// standing near the bottom of the screen, the window's title, the current step's caption
// sliding into place and the step's button icon with its instruction.

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "pause_detail.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

namespace {

inline constexpr gbi::Command kOneCycle{0xE3000A01, 0};
inline constexpr gbi::Command kPanelRenderMode{0xE200001C, 0x00504340};
inline constexpr gbi::Command kPrimitiveOnly{0xFCFFFFFF, 0xFFFDF6FB};
inline constexpr uint32_t kTitleBarColour = 0x373737FF;
inline constexpr uint32_t kPanelColour = 0xB9B9B9FF;
inline constexpr int32_t kTitleBarHeight = 12;
inline constexpr uint8_t kLoadProjection = 0x07;
inline constexpr uint8_t kPushModelView = 0x02;
inline constexpr int32_t kTitleText = 1;
// Captions lie on an imagined strip with this much height between steps; the scroll value says how
// far along the strip the window looks.
inline constexpr int32_t kCaptionSpacing = 140;
inline constexpr int32_t kTextPalette = 10;
inline constexpr int32_t kTwoPartIcon = 6;

struct Character {
  // The x is in 320 by 240 screen units. The sign of scale_x mirrors the sprite, so the first two
  // characters are turned the opposite way to the third.
  float x, scale_x;
};
inline constexpr Character kCharacters[kPauseTutorialSpriteCount] = {{40.0f, -0.8f}, {60.0f, -0.8f}, {280.0f, 0.8f}};
inline constexpr float kCharacterY = 223.0f;

// The message library returns the width through a guest address, so a slot is taken in a guest
// stack frame and zeroed before the call. The other results are not wanted and get 0 as their
// address.
int32_t text_width(guest::Rdram rdram, uint32_t message) {
  guest::Frame frame(rdram);
  const guest::addr_t width = frame.bytes(4);
  guest::store<int32_t>(rdram, width, 0);
  call::get_msg_properties(rdram, static_cast<int32_t>(message), 0, width, 0, 0, 0, 0, 0);
  return guest::load<int32_t>(rdram, width);
}

// A message centred across the window.
void centred_text(guest::Rdram rdram, uint32_t message, int32_t x, int32_t width, int32_t y, int32_t palette) {
  // Half the space left over goes before the text: for x 20, width 100 and a text 60 wide, it
  // starts at 20 + 20 = 40. A text wider than the window gives a negative remainder and starts
  // left of x.
  call::msg_draw_immediate(rdram, static_cast<int32_t>(message), x + ((width - text_width(rdram, message)) >> 1), y,
                           255, palette, 1);
}

void panel(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height) {
  // The modes are set once and serve both rectangles; only the primitive colour changes between
  // them.
  gfx_append(rdram, kOneCycle);
  gfx_append(rdram, kPanelRenderMode);
  gfx_append(rdram, kPrimitiveOnly);
  gfx_append(rdram, gbi::set_prim_color(kTitleBarColour));
  // Rectangle coordinates are in quarter pixels, hence the factor 4. The bar covers the top 12
  // rows and the panel below starts where it ends, so the given height includes the bar.
  call::pause_draw_texrect(rdram, x * 4, y * 4, (x + width) * 4, (y + kTitleBarHeight) * 4, 0, 0, 0, 0, 0);
  // The sync lets the first rectangle finish before the primitive colour changes, or the new
  // colour could reach it.
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_prim_color(kPanelColour));
  call::pause_draw_texrect(rdram, x * 4, (y + kTitleBarHeight) * 4, (x + width) * 4, (y + height) * 4, 0, 0, 0, 0, 0);
}

void characters(guest::Rdram rdram) {
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::viewport(data::kPauseTutorialViewport));
  guest::Frame frame(rdram);
  // The same matrix serves first for the projection and then for each character. That works
  // because it is converted into a display list slot before it is overwritten.
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  const FloatMatrix step = frame.alloc<FloatMatrix>();
  // With bottom at 240 and top at 0, y grows downward, so the character positions can be given as
  // screen coordinates.
  call::mtx_f_ortho(rdram, m, 0.0f, 320.0f, 240.0f, 0.0f, -100.0f, 100.0f, 1.0f);
  const guest::addr_t projection = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, projection));
  gfx_append(rdram, gbi::matrix(kLoadProjection, projection));
  for (int32_t i = 0; i < kPauseTutorialSpriteCount; ++i) {
    const Character& c = kCharacters[i];
    call::mtx_f_translate(rdram, m, c.x, kCharacterY, 0.0f);
    call::mtx_f_scale(rdram, step, c.scale_x, 0.8f, 1.0f);
    call::mtx_f_multiply(rdram, step, m, m);
    // The half turn about z negates x and y, and the one about y negates x and z. The two x
    // changes cancel, which leaves y flipped for the downward axis and keeps the mirroring set by
    // scale_x.
    call::mtx_f_rotate_axis(rdram, step, 180.0f, 0.0f, 0.0f, 1.0f);
    call::mtx_f_multiply(rdram, step, m, m);
    call::mtx_f_rotate_axis(rdram, step, 180.0f, 0.0f, 1.0f, 0.0f);
    call::mtx_f_multiply(rdram, step, m, m);
    // Each character needs its own slot, since the display list refers to the matrix by address
    // and is processed later; sharing one would give them all the last position.
    const guest::addr_t slot = take_matrix_slot(rdram);
    call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
    gfx_append(rdram, gbi::matrix(kPushModelView, slot));
    const int32_t sprite = data::pause_tutorial_sprites(rdram, i);
    call::npc_sprite_apply_imgfx_simple(rdram, sprite, 6, 255, 255, 255, 255, 64);
    call::npc_sprite_render(rdram, static_cast<uint32_t>(sprite), 0, 0, 0, m.address());
    // Undoes the push for this character, so the matrix stack is as deep after the loop as before
    // it.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}

}  // namespace

void pause_tutorial_draw_contents(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t, int32_t) {
  if (!pause_tutorial_active(rdram))
    return;
  // Later drawing covers earlier drawing, so the panel goes first, then the characters, then the
  // text.
  panel(rdram, x, y, width, height);
  characters(rdram);
  centred_text(rdram, call::pause_get_menu_msg(rdram, kTitleText), x, width, y, 0);

  // The panel, the characters and the title are drawn before this clipping is set. It is there for
  // the caption, which may lie outside the window while it slides.
  pause_detail::scissor_inside(rdram, x, y, width, height);
  const int32_t step = data::pause_tutorial_step(rdram);
  // Adds part of the distance still to go, so the scroll moves toward 140 times the step over
  // several draws. As this happens in the draw, the slide advances only when the window is drawn.
  data::pause_tutorial_scroll(rdram) += call::pause_interp_step(rdram, kCaptionSpacing * step - data::pause_tutorial_scroll(rdram));
  // For step 1 with the scroll still at 0 the caption is at y + 153; when the scroll reaches 140
  // it rests at y + 13. Only the current step's caption is drawn, so the former one is gone as
  // soon as the step changes.
  centred_text(rdram, call::pause_get_menu_msg(rdram, data::pause_tutorial_captions(rdram, step)), x, width,
               y + kCaptionSpacing * step + 13 - data::pause_tutorial_scroll(rdram), kTextPalette);

  const int32_t k = data::pause_tutorial_icons(rdram, step);
  const int32_t centre = x + width / 2;
  const int32_t icon = data::pause_hud_ids(rdram, k);
  call::hud_element_set_screen_pos(rdram, icon, centre - 2, y + 52);
  call::hud_element_add_flags(rdram, icon, pause_detail::kHudCentred);
  call::hud_element_set_zoom(rdram, icon, 0.5f);
  call::hud_element_draw_keep_scissor(rdram, icon);
  // This icon is made of two HUD elements, so the second is placed and drawn next to the first.
  if (k == kTwoPartIcon) {
    const int32_t second = data::pause_hud_ids(rdram, 7);
    call::hud_element_set_screen_pos(rdram, second, centre + 1, y + 50);
    call::hud_element_draw_keep_scissor(rdram, second);
  }
  // The last argument differs from the one in centred_text: this text is not centred but begins 10
  // to the right of the middle, beside the icon.
  call::msg_draw_immediate(
      rdram, static_cast<int32_t>(call::pause_get_menu_msg(rdram, data::pause_tutorial_instructions(rdram, step))),
      centre + 10, y + 44, 255, kTextPalette, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x802437F4, pause_tutorial_draw_contents)

}  // namespace game
