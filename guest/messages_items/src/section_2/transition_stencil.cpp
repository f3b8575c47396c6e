// The transition stencil: one screen overlay's type, amount and record drawn as fills,
// turning shapes, textured masks closing around a point, the pattern and blends of the
// previous frame.

#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/messages_items.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "message_gfx.h"
#include "messages_items/screen_overlays.h"
#include "system_library/projection.h"

namespace game {

namespace {

// Turns an overlay type and an amount, full at 255, into display list commands. The entry point
// reads the record once and sends the two fill types straight to rectangles. For other types it
// loads a 320 x 240 orthographic projection, hands over to the drawing function for that type, and
// then loads the current camera's projection again. Shapes are placed with matrices, while a mask
// is one texture rectangle whose texel step follows the amount. Commands run in the order they are
// appended, so state set by one applies to those after it.
constexpr uint32_t kRenderModeBlended = 0x00504340, kRenderModeOpaque = 0x0F0A4300;
constexpr uint64_t kCombinePrimitive = 0xFFFFFF'FFFDF6FBull;  // colour and alpha = primitive
constexpr uint64_t kCombineSolid = 0xFFFFFF'FFFDFCFEull;      // colour = primitive, alpha = 1
constexpr uint32_t kProjectionLoad = gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush;
// Byte offset from the display list pool to the camera projections, which lie 64 bytes apart and
// are indexed by camera id.
constexpr uint32_t kCameraProjections = 0x30;

// The record's values, or zeros without one.
struct OverlayValues {
  uint8_t r = 0, g = 0, b = 0;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float opacity = 0.0f;
};

OverlayValues read_overlay(guest::Rdram rdram, guest::addr_t record) {
  if (record == 0)
    return {};
  const ScreenOverlay o(rdram, record);
  // The values are matched to the fields of OverlayValues by position, so a field added or moved
  // there has to be added or moved here too.
  return {o.color_r(), o.color_g(), o.color_b(), o.point0_x(), o.point0_y(), o.point1_x(), o.point1_y(), o.opacity()};
}

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint32_t a) {
  // The alpha arrives as 32 bits and is cut to its low byte so that it can't spill into blue: 255,
  // 128, 0 with alpha 0x1FF gives 0xFF8000FF.
  return uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | (a & 0xFF);
}

// Drops the fraction and keeps the low eight bits, so a value wraps instead of being clamped:
// 254.9 gives 254 and 256.0 gives 0.
uint32_t low_byte(float value) { return static_cast<uint8_t>(guest::trunc_w(value)); }

struct Rect {
  int32_t left, top, right, bottom;
};
Rect viewport_of(guest::Rdram rdram, int32_t camera) {
  // A negative id stands for the whole screen, which is how the screen variants of the masks ask
  // for it.
  if (camera < 0)
    return {0, 0, 320, 240};
  const CameraRecord c = cameras(rdram, camera);
  return {c.screen_x(), c.screen_y(), c.screen_x() + c.screen_width(), c.screen_y() + c.screen_height()};
}

void draw_fill(guest::Rdram rdram, int32_t type, float amount, const OverlayValues& v) {
  // The sync lets earlier primitives finish before the modes change. Just the exact amount 255
  // selects the opaque mode; 254.9 is still blended, with alpha 254. The scissor is opened to the
  // whole screen, so the rectangle alone limits what is filled.
  gfx_append(rdram, {{gbi::pipe_sync(), gbi::set_other_mode_h(gbi::kColorDither, 0),
                      gbi::set_other_mode_h(gbi::kAlphaDither, 0), gbi::set_cycle_type(gbi::CycleType::OneCycle),
                      gbi::set_render_mode(amount == 255.0f ? kRenderModeOpaque : kRenderModeBlended),
                      gbi::set_combine(kCombinePrimitive), gbi::set_prim_color(rgba(v.r, v.g, v.b, low_byte(amount))),
                      gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4})}});
  if (type == kStencilFillScreen) {
    gfx_append(rdram, gbi::fill_rectangle(0, 0, 319 * 4, 239 * 4));
  } else {
    const Rect r = viewport_of(rdram, data::current_camera_id(rdram));
    // Ten bits of whole pixels become twelve bits of quarter pixels, the width of the command's
    // field: 320 gives 1280.
    const auto at = [](int32_t c) { return static_cast<uint32_t>(c & 0x3FF) * 4; };
    gfx_append(rdram, gbi::fill_rectangle(at(r.left), at(r.top), at(r.right), at(r.bottom)));
  }
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0xC0));
}

void load_matrix(guest::Rdram rdram, uint8_t params, FixedMatrix m) {
  // The list stores the matrix's physical address, not its contents, so the matrix must keep its
  // values until the list has run.
  gfx_append(rdram, gbi::matrix(params, gfx_physical(m.address())));
}

void draw_shape(guest::Rdram rdram, float x, float y, float scale, float angle) {
  // The list refers to three matrices at once, so each step takes its own. The first load pushes
  // and the other two multiply onto it without a push, which is why a single pop at the end
  // restores the stack. A vertex is turned first, then scaled, then moved, so the shape turns and
  // shrinks about its own centre.
  const FixedMatrix move = next_message_matrix(rdram);
  call::mtx_translate(rdram, move, x, y, 0.0f);
  const FixedMatrix size = next_message_matrix(rdram);
  call::mtx_scale(rdram, size, scale, scale, 1.0f);
  const FixedMatrix turn = next_message_matrix(rdram);
  call::mtx_rotate_axis(rdram, turn, angle, 0.0f, 0.0f, 1.0f);
  load_matrix(rdram, gbi::kMatrixLoad, move);
  load_matrix(rdram, gbi::kMatrixNoPush, size);
  load_matrix(rdram, gbi::kMatrixNoPush, turn);
  gfx_append(rdram, {{gbi::call_list(gfx_physical(data::kStencilShapeList)), gbi::pop_matrix(1)}});
}

// The cover list drawn over the shapes, tinted with the opacity or not.
void draw_cover(guest::Rdram rdram, guest::addr_t list, const OverlayValues* tint) {
  // A translation by zero is an identity matrix. Loading it draws the cover in the projection's
  // own coordinates, whatever the model matrix was before.
  const FixedMatrix origin = next_message_matrix(rdram);
  call::mtx_translate(rdram, origin, 0.0f, 0.0f, 0.0f);
  load_matrix(rdram, gbi::kMatrixLoad, origin);
  if (tint != nullptr)
    gfx_append(rdram, gbi::set_prim_color(low_byte(tint->opacity)));
  gfx_append(rdram, {{gbi::call_list(gfx_physical(list)), gbi::pop_matrix(1)}});
}

void draw_shapes(guest::Rdram rdram, int32_t type, float amount, const OverlayValues& v) {
  // Scale and angle use the amount without its fraction, so they change in whole steps.
  const float whole = static_cast<float>(static_cast<int16_t>(guest::trunc_w(amount)));
  const guest::Global<double> constant = type == kStencilTwinShapes         ? data::stencil_scale_twin
                                         : type == kStencilTwinShapesPoints ? data::stencil_scale_points
                                                                            : data::stencil_scale_blend;
  if (type != kStencilTwinShapes)
    gfx_append(rdram, gbi::set_prim_color(0));
  // The scale falls in a straight line from the type's constant to zero: amount 51 gives 0.8 of
  // the constant and 255 gives 0.
  const float scale = static_cast<float>((1.0 - whole / 255.0) * constant(rdram));
  if (type == kStencilTwinShapes) {
    // The two centres are those of the left and right halves of the 320 x 240 screen. The angle is
    // half the amount, so it reaches 127.5 degrees at 255.
    draw_shape(rdram, 80.0f, 120.0f, scale, whole * 0.5f);
    draw_shape(rdram, 240.0f, 120.0f, scale, whole * 0.5f);
    draw_cover(rdram, data::kStencilCoverList, nullptr);
    return;
  }
  const float angle = type == kStencilTwinShapesPoints ? -whole : -whole * 0.5f;
  // The record counts y downward while the projection counts it upward from the bottom edge, so y0
  // = 30 is drawn at 210.
  draw_shape(rdram, static_cast<float>(v.x0), static_cast<float>(240 - v.y0), scale, angle);
  if (type == kStencilTwinShapesPoints)
    draw_shape(rdram, static_cast<float>(v.x1), static_cast<float>(240 - v.y1), scale, angle);
  draw_cover(rdram, data::kStencilCoverTintedList, &v);
  if (type == kStencilShapePointBlend) {
    const float alpha =
        amount > 170.0f ? 170.0f : static_cast<float>(static_cast<int16_t>(guest::trunc_w(amount + 40.0f)));
    call::draw_previous_frame_rect(rdram, 0, 0, 319, 239, alpha);
  }
}

void draw_mask(guest::Rdram rdram, int32_t type, float amount, const OverlayValues& v) {
  static constexpr guest::addr_t kLists[] = {data::kStencilMask1List, data::kStencilMask2List, data::kStencilMask3List};
  // The six mask ids must be consecutive, three for the viewport and then the same three for the
  // screen. The fifth id has offset 4, which picks the second list (4 % 3 = 1) and the whole
  // screen.
  const int32_t mask = (type - kStencilMask1Point) % 3;
  const bool screen = type >= kStencilMask1PointScreen;
  gfx_append(rdram, gbi::call_list(gfx_physical(kLists[mask])));
  const int32_t camera = screen ? -1 : data::current_camera_id(rdram);
  // The first mask closes around the record's first point in black. The other two close around the
  // screen's centre in the record's colour, with its opacity scaled by the amount: opacity 200 at
  // amount 127.5 gives alpha 100.
  if (mask == 0)
    call::draw_stencil_mask_rect(rdram, v.x0, v.y0, amount, 0, 0, 0, 0, camera);
  else
    call::draw_stencil_mask_rect(rdram, 160, 120, amount, v.r, v.g, v.b,
                                 guest::trunc_w(static_cast<double>(v.opacity * amount) / 255.0), camera);
}

}  // namespace

void _render_transition_stencil(guest::Rdram rdram, int32_t type, float amount, guest::addr_t record) {
  if (amount == 0.0f)
    return;
  const OverlayValues v = read_overlay(rdram, record);
  // Just the low byte selects the type, so higher bits in the argument have no effect.
  type &= 0xFF;
  // Fills return before the projection is replaced and so have nothing to put back.
  if (type == kStencilFillScreen || type == kStencilFillViewport) {
    draw_fill(rdram, type, amount, v);
    return;
  }
  const FixedMatrix ortho = next_message_matrix(rdram);
  call::mtx_ortho(rdram, ortho, 0.0f, 320.0f, 0.0f, 240.0f, -1000.0f, 1000.0f, 1.0f);
  load_matrix(rdram, kProjectionLoad, ortho);
  switch (type) {
    case kStencilTwinShapes:
    case kStencilTwinShapesPoints:
    case kStencilShapePointBlend:
      draw_shapes(rdram, type, amount, v);
      break;
    case kStencilMask1Point:
    case kStencilMask2Centre:
    case kStencilMask3Centre:
    case kStencilMask1PointScreen:
    case kStencilMask2CentreScreen:
    case kStencilMask3CentreScreen:
      draw_mask(rdram, type, amount, v);
      break;
    case kStencilPatternPoint1:
    case kStencilPatternPoint0:
      // The setup list has to come before the pattern, which is drawn with the state it leaves.
      gfx_append(rdram, gbi::call_list(gfx_physical(data::kStencilPatternSetupList)));
      if (type == kStencilPatternPoint1)
        call::draw_stencil_pattern(rdram, 1, v.x1, v.y1, v.opacity, amount);
      else
        call::draw_stencil_pattern(rdram, 0, v.x0, v.y0, v.opacity, amount);
      break;
    case kStencilBlendRect:
      call::draw_previous_frame_rect(rdram, v.x0, v.y0, v.x1, v.y1, amount);
      break;
    default:
      break;
  }
  // Undoes the orthographic projection for whatever is drawn next, also after a type that drew
  // nothing. Camera 2's matrix is at pool + 0x30 + 128.
  gfx_append(rdram, gbi::matrix(kProjectionLoad, gfx_physical(data::display_list_pool(rdram) + kCameraProjections +
                                                              64u * static_cast<uint32_t>(data::current_camera_id(rdram)))));
}
GUEST_FUNCTION(guest::kSection2, 0x80136A80, _render_transition_stencil)

void draw_stencil_mask_rect(guest::Rdram rdram, int32_t x, int32_t y, float amount, int32_t r, int32_t g, int32_t b,
                            int32_t alpha, int32_t camera) {
  const Rect rect = viewport_of(rdram, camera);
  if (amount == 0.0f)
    return;
  const auto at = [](int32_t c) { return static_cast<uint16_t>(c * 4); };
  // The scissor stays at this rectangle after the function returns.
  gfx_append(rdram, gbi::set_scissor({0, at(rect.left), at(rect.top), at(rect.right), at(rect.bottom)}));
  // At full amount the texture no longer matters: the whole rectangle takes the primitive colour
  // at full alpha, whatever alpha was passed in.
  if (amount == 255.0f)
    gfx_append(rdram, gbi::set_combine(kCombineSolid));
  gfx_append(rdram, gbi::set_prim_color(rgba(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                             static_cast<uint32_t>(alpha))));
  // d is the number of pixels a texel covers. It falls from 10.5 plus the smallest zoom near
  // amount 0 to the smallest zoom at 255, so the texture shrinks toward the centre as the amount
  // grows. The added constant also keeps the divisions below away from zero at 255.
  const float d =
      static_cast<float>(static_cast<double>((255.0f - amount) * 10.5f / 255.0f) + data::stencil_mask_min_zoom(rdram));
  // Texture coordinates are in 1/32 texel. The centre maps to 1024 + 16, the middle of texel 32;
  // with d = 8 a pixel 160 to its left maps to 1040 - 640 = 400, or texel 12.5.
  const auto coordinate = [d](int32_t from, int32_t centre) {
    return static_cast<int16_t>(guest::trunc_w(static_cast<float>(from - centre) * 32.0f / d + 16.0f + 1024.0f));
  };
  // The step per pixel is in 1/1024 texel, so d = 8 gives 128, an eighth of a texel.
  const int16_t step = static_cast<int16_t>(guest::trunc_w(1024.0f / d));
  gfx_append(rdram, gbi::texture_rectangle({0, at(rect.left), at(rect.top), at(rect.right), at(rect.bottom)},
                                           {coordinate(rect.left, x), coordinate(rect.top, y), step, step}));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x80139F10, draw_stencil_mask_rect)

}  // namespace game
