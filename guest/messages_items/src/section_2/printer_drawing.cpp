// Drawing the message printers each frame: the 2D projection once, then every printer in
// use (its message, or its popup box while that opens or closes) and its indicator: the
// rewind arrow at a wait, the blinking arrow on an earlier page, the option pointer.

#include "boot_core/easing.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/box_render.h"
#include "message_gfx.h"
#include "messages_items/image_blits.h"
#include "messages_items/message_draw.h"
#include "messages_items/messages.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"

namespace game {

namespace {

using guest::trunc_w;

// Indexed by display_list_pool_index in projection(), at 64 bytes per matrix.
GUEST_DATA(guest::kNoSection, 0x80155CA0, kMessageProjections, guest::addr_t)  // one per display context
GUEST_DATA(guest::kSection2, 0x8014C280, kMessageViewport, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C580, kPopupOpenScales, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C588, kPopupCloseScales, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C298, kRewindArrowQuad, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C2D8, kRewindArrowSetup, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ED690, kRewindArrowColour, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ED8D0, kRewindArrowShade, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ED550, kBlinkingArrow, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ED670, kBlinkingArrowPalette, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800FBB60, kOptionPointer, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800FBBE0, kOptionPointerPalette, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150710, arrow_growth, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150718, pointer_bob, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150720, pointer_fade_start, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150728, shadow_fade, guest::Global<double>)

constexpr int32_t kColourIndexed = 2, kFourBit = 0;

// The orthographic volume runs from x 0 to 319 and from y -240 at the bottom to 0 at the top.
// Screen rows count downward, so a row has to be negated before it becomes a model position: row
// 56 lies at y -56. rewind_arrow_matrix and the speech bubble both do this.
void projection(guest::Rdram rdram) {
  gfx_append(rdram, gbi::viewport(data::kMessageViewport));
  // The display list stores the matrix's address, not its contents, so the matrix must stay
  // unchanged until the list has run. Choosing it by pool index keeps this frame's matrix apart
  // from the one the other list refers to.
  const FixedMatrix m(rdram, data::kMessageProjections + 64u * data::display_list_pool_index(rdram));
  call::mtx_ortho(rdram, m, 0.0f, 319.0f, -240.0f, 0.0f, -500.0f, 500.0f, 1.0f);
  gfx_append(rdram,
             gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush, gfx_physical(m.address())));
  // The pipe sync lets primitives already queued finish before the cycle type changes under them.
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::geometry_mode(0xC0F9FB, 0));
  gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryShade | gbi::kGeometryShadingSmooth));
}

}  // namespace

// Walks the printers in index order, so where two overlap the higher index is drawn later.
void msg_draw_all_printers(guest::Rdram rdram) {
  bool first = true;
  for (int32_t i = 0; i < kMessagePrinters; ++i) {
    const MessagePrinter p = message_printers(rdram, i);
    if ((p.flags() & MessagePrinter::kInUse) == 0)
      continue;
    // The projection waits for the first printer in use, so a frame without messages appends
    // nothing to the display list.
    if (first)
      projection(rdram);
    first = false;
    call::msg_draw_printer(rdram, p);
    // Flags and state are read after msg_draw_printer because that call can change both. On the
    // last opening step, for instance, the state has just become kMessagePrinting and the switch
    // takes the default branch.
    const uint32_t flags = p.flags();
    switch (p.state()) {
      case kMessageWaiting:
        // Popup text and held printers wait without an arrow. Skipping the call also freezes the
        // arrow's phase and timer, since they advance while it is drawn.
        if ((flags & (MessagePrinter::kPopupText | MessagePrinter::kHeld)) == 0)
          call::msg_update_rewind_arrow(rdram, i);
        break;
      case kMessageRewound:
        call::msg_draw_blinking_arrow(rdram, i);
        break;
      case kMessageChoosing:
      case kMessageMoving:
        call::msg_draw_option_pointer(rdram, p);
        break;
      default:
        // In the remaining states, such as printing or closing, the pointer stays visible while
        // either flag is set. That lets a picked option fade out along with a closing popup.
        if ((flags & (MessagePrinter::kShowPointer | MessagePrinter::kOptionPicked)) != 0)
          call::msg_draw_option_pointer(rdram, p);
        break;
    }
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80124204, msg_draw_all_printers)

void msg_draw_printer(guest::Rdram rdram, MessagePrinter p) {
  // These defaults are what a printer outside the two popup states keeps. Both values feed the box
  // renderer alone; the plain message draw at the end takes neither.
  float scale = 1.0f, rotation = 0.0f;
  // Each scale table is a run of percentages ended by a zero byte. The lambda sets the scale from
  // entry n, so 50 becomes 0.5, and returns true when the following byte is zero, meaning n is the
  // last entry. The step must therefore not be called with n at or past the terminator.
  const auto step = [&](guest::addr_t table, uint8_t n) {
    scale = static_cast<float>(guest::load<uint8_t>(rdram, table + n) / 100.0);
    return guest::load<uint8_t>(rdram, table + n + 1u) == 0;
  };
  if (p.state() == kMessagePopupOpening) {
    const uint8_t n = p.open_step();
    const bool last = step(data::kPopupOpenScales, n);
    // The opening tilt shrinks by 3 degrees a step: 12 at step 0, 9 at step 1, 0 at step 4. Here n
    // is promoted to int, so a step above 4 gives a negative angle instead of wrapping.
    rotation = static_cast<float>(3 * (4 - n));
    p.open_step() = static_cast<uint8_t>(n + 1);
    // The state leaves kMessagePopupOpening before the test below, so this frame already draws the
    // plain message, and the last entry's scale is read but not drawn. Closing differs: its state
    // stays, so its last entry is drawn in the same frame that sets kFree.
    if (last)
      p.state() = kMessagePrinting;
  } else if (p.state() == kMessagePopupClosing) {
    const uint8_t n = p.close_step();
    const bool last = step(data::kPopupCloseScales, n);
    // Closing tilts the other way, one degree more each step: 0, -1, -2 and so on.
    rotation = static_cast<float>(-n);
    p.close_step() = static_cast<uint8_t>(n + 1);
    if (last)
      p.flags() |= MessagePrinter::kFree;
  }
  // The state is tested afresh, since the block above may have just changed it.
  if (p.state() == kMessagePopupOpening || p.state() == kMessagePopupClosing) {
    // Centres the box on a 320-pixel-wide screen: a width of 100 gives x 110. The position is
    // written back to the printer because msg_draw_option_pointer also places itself from box_x
    // and box_y.
    p.box_x() = static_cast<int16_t>(160 - (p.box_width() >> 1));
    p.box_y() = 56;
    // The box renderer gets the guest address of msg_draw_popup_contents together with the
    // printer's address, so the text is drawn as the box's contents under the same scale and
    // rotation.
    call::ui_box_render(rdram, BOX_FLAG_3D, 0, p.box_x(), 56, 0, p.box_width(), p.box_height(), 255, 0, scale, scale,
                        0.0f, 0.0f, rotation, call::msg_draw_popup_contents.address, p.address(), 0, 320, 240, 0);
    // Returning here keeps the message from being drawn a second time, unscaled, over the box.
    return;
  }
  call::appendGfx_message(rdram, p, p.screen_x(), p.screen_y(), static_cast<uint16_t>(p.offset()), p.scroll_low(),
                          kDrawFullScissor, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80127BA4, msg_draw_printer)

void msg_draw_popup_contents(guest::Rdram rdram, MessagePrinter p, int32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t) {
  // Position, offset and scroll are all zero here, unlike the direct call in msg_draw_printer. The
  // other arguments of the callback are ignored.
  call::appendGfx_message(rdram, p, 0, 0, 0, 0, kDrawFullScissor, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80127B70, msg_draw_popup_contents)

namespace {

// The arrow's tint and growth of this frame.
struct RewindArrowLook {
  // The defaults mean untinted and full size. Phase 2 relies on them entirely, phase 1 changes
  // just the scale, and phases 3 and 4 change just the colour.
  float r = 255.0f, g = 255.0f, b = 255.0f, scale = 1.0f;
};

// Starts the phases when due and steps the current one on.
RewindArrowLook rewind_arrow_phase(guest::Rdram rdram, MessagePrinter p) {
  RewindArrowLook look;
  // Phase 0 falls straight through to phase 1 in the same call, so the arrow is drawn from the
  // first frame, with t at 0.
  if (p.arrow_phase() == 0) {
    p.arrow_timer() = 0;
    p.arrow_angle() = 0;
    p.arrow_phase() = 1;
  }
  // The look is computed from the timer as it stood on entry; advance() stores the next value
  // without changing t.
  const int16_t t = p.arrow_timer();
  // A phase of a given length sees t from 0 to length - 1. With length 4, the frame at t = 3
  // stores 4, which switches the phase and puts the timer back to 0 for the next one.
  const auto advance = [&](int16_t length, uint8_t next) {
    p.arrow_timer() = static_cast<int16_t>(t + 1);
    if (p.arrow_timer() >= length) {
      p.arrow_phase() = next;
      p.arrow_timer() = 0;
    }
  };
  // Red and green share one range and blue has its own, so the arrow goes from 255, 255, 255
  // toward 224, 224, 208. Phase 4 starts from the values phase 3 heads for, which keeps the colour
  // continuous across the change.
  const auto tint = [&](float r0, float r1, float b0, float b1) {
    look.r = call::update_lerp(rdram, 0, r0, r1, t, 15);
    look.g = call::update_lerp(rdram, 0, r0, r1, t, 15);
    look.b = call::update_lerp(rdram, 0, b0, b1, t, 15);
  };
  switch (p.arrow_phase()) {
    case 1:
      // The arrow starts at half size, and arrow_growth is what it gains per frame.
      look.scale = static_cast<float>(t * data::arrow_growth(rdram) + 0.5);
      advance(4, 2);
      break;
    case 2:
      advance(25, 3);
      break;
    case 3:
      tint(255.0f, 224.0f, 255.0f, 208.0f);
      advance(15, 4);
      break;
    case 4:
      tint(224.0f, 255.0f, 208.0f, 255.0f);
      advance(15, 2);
      break;
    default:
      break;
  }
  return look;
}

// The swing of phases 2 to 4, in degrees; 0 before.
float rewind_arrow_swing(guest::Rdram rdram, MessagePrinter p) {
  // Runs after rewind_arrow_phase, so it sees the phase that call may just have set. The frame
  // that ends phase 1 already takes a swing step, but with the angle at 0 the arrow is still
  // upright.
  if (p.arrow_phase() < 2 || p.arrow_phase() > 4)
    return 0.0f;
  const int16_t a = p.arrow_angle();
  const float wobble = 30.0f * call::sine_of_int_degrees(rdram, a);
  // The angle stays in 0 to 345: 345 + 15 reaches 360 and becomes 0. A full swing of 30 degrees to
  // either side therefore takes 24 frames.
  p.arrow_angle() = static_cast<int16_t>(a + 15 >= 360 ? a - 345 : a + 15);
  return wobble;
}

// The arrow's place, turned by the swing and grown by the scale, loaded as the model matrix.
void rewind_arrow_matrix(guest::Rdram rdram, MessagePrinter p, float wobble, float scale) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), temp = frame.alloc<FloatMatrix>();
  // The quad's origin goes 12 pixels right of and below the stored position, with y negated for
  // the projection: arrow_x 100 and arrow_y 50 give 112 and -62.
  call::mtx_f_translate(rdram, m, static_cast<float>(p.arrow_x() + 12), static_cast<float>(-12 - p.arrow_y()), 0.0f);
  if (wobble != 0.0f) {
    call::mtx_f_rotate_axis(rdram, temp, wobble, 0.0f, 0.0f, 1.0f);
    // The rotation is the left operand, so it acts on the vertices before the translation and the
    // arrow turns about its own origin. With the operands swapped it would circle the screen's
    // corner. The scale below follows the same rule.
    call::mtx_f_multiply(rdram, temp, m, m);
  }
  if (scale != 1.0f) {
    call::mtx_f_scale(rdram, temp, scale, scale, 1.0f);
    call::mtx_f_multiply(rdram, temp, m, m);
  }
  // The float matrices live in this call's guest frame and are gone when it returns, while the
  // display list is executed later. The result is therefore converted into a slot from
  // next_message_matrix.
  const FixedMatrix slot = next_message_matrix(rdram);
  call::mtx_f_to_fixed(rdram, m, slot);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot.address())));
}

// The colour texture (16 x 18, 16-bit) in tile 0 and the shade (16 x 19, 4-bit
// intensity loaded as 8-bit) in tile 1, then the arrow's quad.
void rewind_arrow_quad(guest::Rdram rdram) {
  // Tile 7 serves for loading; tile 0 then describes the same texture memory for drawing.
  const gbi::SetTileFields colour{gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 4, 0, 7, 0, 0, 4, 0, 1, 4, 0};
  gfx_append(rdram,
             gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 16, data::kRewindArrowColour));
  gfx_append(rdram, gbi::set_tile(colour));
  gfx_append(rdram, gbi::load_sync());
  // Tile coordinates carry two fraction bits, so 15 * 4 and 17 * 4 name the last column and row of
  // a 16 x 18 image.
  gfx_append(rdram, gbi::load_tile({7, 0, 0, 15 * 4, 17 * 4}));
  gfx_append(rdram, gbi::pipe_sync());
  gbi::SetTileFields colour0 = colour;
  colour0.tile = 0;
  gfx_append(rdram, gbi::set_tile(colour0));
  gfx_append(rdram, gbi::set_tile_size({0, 0, 0, 15 * 4, 17 * 4}));
  // The shade goes to texture memory word 0x100, clear of the colour texture, which fills 18 rows
  // of 4 words from word 0. Both must be resident together because the quad is drawn with the two
  // tiles.
  const gbi::SetTileFields shade{gbi::TexelFormat::I, gbi::TexelSize::Bits8, 1, 0x100, 7, 0, 0, 5, 0, 1, 4, 0};
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::I, gbi::TexelSize::Bits8, 8, data::kRewindArrowShade));
  gfx_append(rdram, gbi::set_tile(shade));
  gfx_append(rdram, gbi::load_sync());
  // One 8-bit texel holds two 4-bit ones, so the right edge is half of 15 * 4, that is 30.
  gfx_append(rdram, gbi::load_tile({7, 0, 0, 30, 18 * 4}));
  gfx_append(rdram, gbi::pipe_sync());
  gbi::SetTileFields shade1 = shade;
  // The same bytes are now read as 4-bit texels, which restores the full width of 16.
  shade1.size = gbi::TexelSize::Bits4;
  shade1.tile = 1;
  gfx_append(rdram, gbi::set_tile(shade1));
  gfx_append(rdram, gbi::set_tile_size({1, 0, 0, 15 * 4, 18 * 4}));
  gfx_append(rdram, gbi::vertex(data::kRewindArrowQuad, 4, 0));
  gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
}

}  // namespace

// Phases: 0 starts, 1 grows (4 frames), 2 rests (25), 3 and 4 tint and untint (15 each),
// then 2 again; from phase 2 on the arrow swings.
void msg_update_rewind_arrow(guest::Rdram rdram, int32_t index) {
  const MessagePrinter p = message_printers(rdram, index);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::call_list(data::kRewindArrowSetup));
  // The phase step must come before the swing, which reads the phase it leaves behind.
  const RewindArrowLook look = rewind_arrow_phase(rdram, p);
  // Each channel is truncated and cut to one byte, so it cannot spill into its neighbour in the
  // packed colour; the low byte is a constant full alpha.
  const auto channel = [](float v) { return static_cast<uint32_t>(trunc_w(v)) & 0xFF; };
  gfx_append(rdram, gbi::set_prim_color(channel(look.r) << 24 | channel(look.g) << 16 | channel(look.b) << 8 | 0xFF));
  const float wobble = rewind_arrow_swing(rdram, p);
  rewind_arrow_matrix(rdram, p, wobble, look.scale);
  rewind_arrow_quad(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80126790, msg_update_rewind_arrow)

// Shown for 6 frames, hidden for 6.
void msg_draw_blinking_arrow(guest::Rdram rdram, int32_t index) {
  const MessagePrinter p = message_printers(rdram, index);
  // The timer is shared with the rewind arrow, which can leave it as high as 24. A leftover of 12
  // or more hides this arrow for one frame, then the wrap below brings the count back to 0.
  const int16_t t = p.arrow_timer();
  if (t < 6)
    call::blit_palettized_image(rdram, data::kBlinkingArrow, 24, 24, kColourIndexed, kFourBit,
                                data::kBlinkingArrowPalette, static_cast<int16_t>(p.arrow_x()),
                                static_cast<int16_t>(p.arrow_y()), 10, 10, 300, 220, 255);
  p.arrow_timer() = static_cast<int16_t>(t + 1 >= 12 ? 0 : t + 1);
}
GUEST_FUNCTION(guest::kSection2, 0x80126EAC, msg_draw_blinking_arrow)

void msg_draw_option_pointer(guest::Rdram rdram, MessagePrinter p) {
  // The reduction to 0..359 keeps 38 * a + 270 within int16_t, at most 13912. It causes no jump in
  // the bob, because 360 steps of 38 degrees are exactly 38 full turns.
  const int32_t a = game_status(rdram).step_counter() % 360;
  int32_t shadow_alpha = 72, pointer_alpha = 255;
  const int32_t base_x = p.screen_x() + p.box_x(), base_y = p.screen_y() + p.box_y();
  // Option positions are read as unsigned 16-bit values, then widened to int32_t so that the
  // differences taken below can be negative.
  const auto option_x = [&](int32_t i) { return static_cast<int32_t>(static_cast<uint16_t>(p.option_x(i))); };
  const auto option_y = [&](int32_t i) { return static_cast<int32_t>(static_cast<uint16_t>(p.option_y(i))); };
  const int32_t from = p.cursor_option();
  int32_t x, y;
  // The pointer rests on cursor_option while choosing or once an option is picked. Otherwise,
  // including when kShowPointer alone brought it here, it is placed between cursor_option and
  // target_option.
  if (p.state() == kMessageChoosing || (p.flags() & MessagePrinter::kOptionPicked) != 0) {
    x = base_x + option_x(from);
    y = base_y + option_y(from);
  } else {
    const int32_t to = p.target_option();
    // The added 1 makes step 0 already move a sixth of the way and step 5 land on the target. From
    // x 40 to 100, step 2 gives a fraction of 0.5 and x 70.
    const float f = static_cast<float>((p.option_move_step() + 1.0) / 6.0);
    x = trunc_w(static_cast<float>(base_x + option_x(from)) + static_cast<float>(option_x(to) - option_x(from)) * f);
    y = trunc_w(static_cast<float>(base_y + option_y(from)) + static_cast<float>(option_y(to) - option_y(from)) * f);
  }
  // The sine starts at 270 degrees, where it is -1, so the bob begins at 0 and swings between 0
  // and pointer_bob, to the right when that is positive.
  const double bob =
      data::pointer_bob(rdram) * 0.5 * (call::sine_of_int_degrees(rdram, static_cast<int16_t>(38 * a + 270)) + 1.0);
  const int32_t draw_x = trunc_w(x + bob) - 2, draw_y = y + 1;
  // close_step is the counter msg_draw_printer advances while a popup closes, so pointer and
  // shadow fade in step with the shrinking box. The mask keeps the shadow's alpha inside the low
  // byte of the primitive colour built below.
  if ((p.flags() & MessagePrinter::kOptionPicked) != 0) {
    const int32_t n = p.close_step();
    pointer_alpha = trunc_w(data::pointer_fade_start(rdram) - 46.0 * n) & 0xFF;
    shadow_alpha = trunc_w(72.0 - data::shadow_fade(rdram) * n) & 0xFF;
  }
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::Rgba16));
  // The shadow's blit takes no palette argument, so the palette has to be loaded first. The
  // pointer's own blit is given it as an argument.
  load_glyph_palette(rdram, data::kOptionPointerPalette);
  gfx_append(rdram, gbi::set_render_mode(0x00504240));
  gfx_append(rdram, gbi::set_combine(0xFF97FF'FF2DFEFF));
  gfx_append(rdram, gbi::set_prim_color(0x28282800u | static_cast<uint32_t>(shadow_alpha)));
  // The shadow is the same image, 2 pixels right and down, drawn first so that the pointer covers
  // it.
  call::blit_image_clipped(rdram, data::kOptionPointer, 16, 16, kColourIndexed, kFourBit,
                           static_cast<int16_t>(draw_x + 2), static_cast<int16_t>(draw_y + 2), 10, 10, 300, 220);
  call::blit_palettized_image(rdram, data::kOptionPointer, 16, 16, kColourIndexed, kFourBit,
                              data::kOptionPointerPalette, draw_x, draw_y, 20, 20, 300, 200, pointer_alpha);
}
GUEST_FUNCTION(guest::kSection2, 0x80126F78, msg_draw_option_pointer)

}  // namespace game
