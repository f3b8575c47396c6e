// The speech bubble of box styles 1-4: three textured quads (two end caps and a middle
// stretched to the text) under a matrix that can scale the bubble about its top-left
// corner while it opens and closes, and a tail from its bottom edge toward the speaker.

#include <algorithm>
#include <cstdlib>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "message_gfx.h"
#include "messages_items/message_draw.h"
#include "system_library/matrix.h"

namespace game {

namespace {

using guest::trunc_w;

// The vertices of the bubble's quads: only x and y are written, the rest is game data.
struct BubbleVertex : guest::Record<BubbleVertex, 0x10> {
  using Record::Record;
  // Together x and y take the first 4 bytes of each 16-byte vertex, so the stored depth, texture
  // coordinates and colour survive every rewrite.
  GUEST_FIELD(int16_t, x, 0x00);
  GUEST_FIELD(int16_t, y, 0x02);
};
GUEST_DATA(guest::kSection2, 0x8014C3C0, kBubbleLeftCap, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C400, kBubbleMiddle, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C440, kBubbleRightCap, guest::addr_t)
// The tail's two vertex sets, one per display context.
constexpr guest::addr_t kBubbleTailVertices[2] = {0x8014C4C0, 0x8014C480};

GUEST_DATA(guest::kNoSection, 0x802EB670, kBubbleLeftCapImage, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802EBA70, kBubbleMiddleImage, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802EBB70, kBubbleRightCapImage, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802EBF70, kBubbleTailImage, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150A20, tail_left_start, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A28, tail_left_step, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A30, tail_left_limit, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A08, tail_right_start, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A10, tail_right_step, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A18, tail_right_limit, guest::Global<double>)

// More tries than any fraction step of the game's data takes across the box.
constexpr int32_t kTailSearchSteps = 256;

constexpr gbi::TexelFormat kCi = gbi::TexelFormat::Ci;
constexpr gbi::TexelSize k4 = gbi::TexelSize::Bits4, k8 = gbi::TexelSize::Bits8;
// Without this value a tile repeats: the caps clamp at their edges, while the middle and tail
// textures wrap by their masks.
constexpr uint8_t kClamp = 2;

// How a 4-bit image is loaded: as 8-bit texels of half its width into tile 7, then drawn
// through tile 0 with the same line, masks and clamping.
struct BubbleTexture {
  // Half the width in 4-bit texels, since each byte holds two.
  uint16_t image_width;  // in 8-bit texels
  uint16_t line;
  uint8_t cmt, maskt, cms, masks;
  uint16_t load_lrs, load_lrt, lrs, lrt;
};
// A 32 x 64 image: each row is 16 bytes, or 2 texture memory words, and masks 5 and 6 stand for 32
// and 64. The load edge 62 is half of the draw edge 31 * 4 = 124, because loading counts 8-bit
// texels.
constexpr BubbleTexture kCapTexture{16, 2, kClamp, 6, kClamp, 5, 62, 252, 124, 252};
// 8 texels wide by 64 high. A row has just 4 bytes but still takes a whole 8-byte word in texture
// memory, hence a line of 1. It repeats every 8 texels horizontally.
constexpr BubbleTexture kMiddleTexture{4, 1, 0, 6, 0, 3, 14, 252, 28, 252};
// 16 x 16 texels, with 8 bytes filling one word per row.
constexpr BubbleTexture kTailTexture{8, 1, 0, 4, 0, 4, 30, 60, 60, 60};

// Loads texels alone. The 16-colour palette and the lookup mode must already be set, as
// msg_bubble_box_draw does before its first quad; msg_bubble_tail_draw sets neither itself.
void load_bubble_texture(guest::Rdram rdram, guest::addr_t image, const BubbleTexture& t) {
  // Load and draw tiles come from one description, so the line and address of the two cannot drift
  // apart.
  const auto tile = [&](gbi::TexelSize size, uint8_t index) {
    return gbi::SetTileFields{kCi, size, t.line, 0, index, 0, t.cmt, t.maskt, 0, t.cms, t.masks, 0};
  };
  gfx_append(rdram, gbi::set_texture_image(kCi, k8, t.image_width, image));
  gfx_append(rdram, gbi::set_tile(tile(k8, 7)));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tile({7, 0, 0, t.load_lrs, t.load_lrt}));
  gfx_append(rdram, gbi::pipe_sync());
  // The load must be complete before tile 0 is drawn from, and the sync before this line also
  // protects primitives still using the old tile.
  gfx_append(rdram, gbi::set_tile(tile(k4, 0)));
  gfx_append(rdram, gbi::set_tile_size({0, 0, 0, t.lrs, t.lrt}));
}

// The four vertices of a quad: the top edge keeps its stored y, the bottom edge is at -h.
void set_quad(guest::Rdram rdram, guest::addr_t quad, int32_t left, int32_t right, int32_t height) {
  // Vertex order is top left, top right, bottom left, bottom right; draw_quad's triangles depend
  // on it.
  const int32_t xs[4] = {left, right, left, right};
  for (uint32_t i = 0; i < 4; ++i) {
    const BubbleVertex v(rdram, quad + 16 * i);
    v.x() = static_cast<int16_t>(xs[i]);
    if (i >= 2)
      v.y() = static_cast<int16_t>(-height);
  }
}

// The two triangles share the edge between vertices 1 and 2. The vertices are read when the list
// runs, so they must not be rewritten before then.
void draw_quad(guest::Rdram rdram, guest::addr_t quad) {
  gfx_append(rdram, gbi::vertex(quad, 4, 0));
  gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
}

}  // namespace

// Builds the quads in the bubble's own coordinates, with the top-left corner at the origin, and
// lets the matrix place them at x, y. The cap, middle and height values are in pixels before
// scaling.
void msg_bubble_box_draw(guest::Rdram rdram, MessagePrinter printer, int16_t x, int16_t y, int16_t middle_width,
                         int32_t cap_width, int32_t height, float scale_x, float scale_y, uint8_t alpha) {
  const int32_t c = cap_width, m = middle_width, h = height;
  // Neighbouring quads share their edge x, so no gap opens between them. With caps of 30 and a
  // middle of 100 the quads span 1 to 30, 30 to 130 and 130 to 160.
  set_quad(rdram, data::kBubbleLeftCap, 1, c, h);
  set_quad(rdram, data::kBubbleMiddle, c, c + m, h);
  set_quad(rdram, data::kBubbleRightCap, c + m, 2 * c + m, h);

  const FixedMatrix slot = next_message_matrix(rdram);
  {
    guest::Frame frame(rdram);
    const FloatMatrix place = frame.alloc<FloatMatrix>();
    call::mtx_f_translate(rdram, place, static_cast<float>(x), static_cast<float>(-y), 0.0f);
    // At full size the translation alone is enough, so the extra matrix is neither allocated nor
    // multiplied.
    if (scale_x != 1.0f || scale_y != 1.0f) {
      const FloatMatrix scale = frame.alloc<FloatMatrix>();
      call::mtx_f_scale(rdram, scale, scale_x, scale_y, 1.0f);
      // The scale is the left operand and acts before the translation, which is why the top-left
      // corner stays put while the bubble grows or shrinks.
      call::mtx_f_multiply(rdram, scale, place, place);
    }
    call::mtx_f_to_fixed(rdram, place, slot);
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot.address())));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::geometry_mode(0xFDF9FF, 0));
  gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryShadingSmooth | gbi::kGeometryShade));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)));
  gfx_append(rdram, gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}));
  gfx_append(rdram, gbi::set_texture_perspective(true));
  gfx_append(rdram, gbi::set_texture_filter(printer.measured_page_lines() == 3 ? gbi::TextureFilter::Point
                                                                               : gbi::TextureFilter::Bilinear));
  // The translucent path carries alpha in the low byte of the primitive colour; the opaque path
  // uses another render mode and combiner and sets no primitive colour.
  if (alpha < 255) {
    gfx_append(rdram, gbi::set_render_mode(0x00504B40));
    gfx_append(rdram, gbi::set_combine(0xFF97FF'FF2CFE7F));
    gfx_append(rdram, gbi::set_prim_color(0x20202000u | alpha));
  } else {
    gfx_append(rdram, gbi::set_render_mode(0x00551208));
    gfx_append(rdram, gbi::set_combine(0xFFFFFF'FFFCF279));
  }
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::Rgba16));
  const MessageDrawState state = message_draw_state(rdram);
  // Each palette is 16 colours of 2 bytes, hence the stride of 32 bytes per frame_palette.
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1,
                                           data::kMessageBoxPalettes + 32u * state.frame_palette()));
  gfx_append(rdram, gbi::tile_sync());
  // Lookup tables must sit in the upper half of texture memory, which starts at word 0x100. The
  // quads' textures load from word 0 and leave the palette intact.
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Rgba, k4, 0, 0x100, 7}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tlut({7, 0, 0, 15 * 4, 0}));
  gfx_append(rdram, gbi::pipe_sync());

  struct Quad {
    guest::addr_t image, vertices;
    const BubbleTexture& texture;
  };
  const Quad quads[] = {{data::kBubbleLeftCapImage, data::kBubbleLeftCap, kCapTexture},
                        {data::kBubbleMiddleImage, data::kBubbleMiddle, kMiddleTexture},
                        {data::kBubbleRightCapImage, data::kBubbleRightCap, kCapTexture}};
  // All three textures are loaded to the same place in texture memory, so each quad must be drawn
  // before the next texture replaces its own.
  for (const Quad& q : quads) {
    load_bubble_texture(rdram, q.image, q.texture);
    draw_quad(rdram, q.vertices);
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x8012CC08, msg_bubble_box_draw)

namespace {

// Where the tail leaves the box's bottom edge, on the speaker's side.
int32_t tail_along_box(guest::Rdram rdram, MessagePrinter printer, int32_t bx, int32_t base_y, bool left) {
  const int32_t speaker_x = printer.speaker_x(), speaker_y = printer.speaker_y();
  const int32_t width = printer.box_width();
  // Slides the tail along the bottom edge until the speaker is seen less than 45 degrees
  // from it, or the fraction passes its limit. A step that never reaches the limit (the
  // fractions are cartridge data) ends the search after kTailSearchSteps tries.
  const auto search = [&](float f, double step, bool (*past)(float, double), double limit) {
    int32_t x = 0;
    for (int32_t tries = 0; tries < kTailSearchSteps; ++tries) {
      // The fraction runs along the box's width: with bx 20, width 200 and f 0.3, x is 80.
      x = trunc_w(static_cast<float>(bx) + static_cast<float>(width) * f);
      const float a = call::angle_to_point(rdram, static_cast<float>(speaker_x), static_cast<float>(speaker_y),
                                           static_cast<float>(x), static_cast<float>(base_y));
      if (trunc_w(a) < 45)
        break;
      // The new fraction is tested before another x is computed from it, so when the limit ends
      // the search, x still belongs to the last fraction within it.
      f = static_cast<float>(f + step);
      if (past(f, limit))
        break;
    }
    return x;
  };
  int32_t tail_x;
  if (left) {
    // The start fraction is used as it is unless it lies left of the speaker. In that case the
    // search begins again at 0.3 and moves right.
    tail_x = trunc_w(bx + width * data::tail_left_start(rdram));
    if (tail_x < speaker_x)
      tail_x = search(
          0.3f, data::tail_left_step(rdram), [](float f, double l) { return f > l; }, data::tail_left_limit(rdram));
  } else {
    // Mirror image of the left side: the search applies when the tail starts right of the speaker,
    // begins at 0.7 and moves left, so the step is negated and the limit test reversed.
    tail_x = trunc_w(bx + width * data::tail_right_start(rdram));
    if (tail_x > speaker_x)
      tail_x = search(
          0.7f, -data::tail_right_step(rdram), [](float f, double l) { return f < l; }, data::tail_right_limit(rdram));
  }

  return tail_x;
}

}  // namespace

void msg_bubble_tail_draw(guest::Rdram rdram, MessagePrinter printer) {
  const int32_t speaker_x = printer.speaker_x();
  // A speaker_x of 0 stands for no speaker, and the bubble stays without a tail.
  if (speaker_x == 0)
    return;
  const int32_t bx = printer.screen_x() + printer.box_x(), by = printer.screen_y() + printer.box_y();
  const int32_t style = printer.style();
  const bool fixed_box = style >= 1 && style <= 3;
  // The tail's base sits 3 or 4 pixels above the box's bottom, so the two overlap and no seam
  // shows.
  const int32_t base_y = by + printer.box_height() - (fixed_box || printer.measured_page_lines() == 3 ? 4 : 3);
  // Style 2 forces the left side and style 3 the right. Other styles go by the speaker's half of
  // the screen: 159 is left, 160 is right.
  const bool left = style == 2 || (style != 3 && speaker_x <= 159);

  const int32_t tail_x = tail_along_box(rdram, printer, bx, base_y, left);

  // The side and the slide along the edge follow the speaker position, but the tail's length and
  // direction are measured to the origin point.
  const float origin_x = printer.origin_x(), origin_y = printer.origin_y();
  const int32_t d =
      trunc_w(call::planar_distance(rdram, origin_x, origin_y, static_cast<float>(tail_x), static_cast<float>(base_y)));
  if (d < 10)
    return;
  // The length follows the distance up to 25 pixels: 18 gives 18, 60 gives 25. Under 10 the
  // function has already returned.
  const int32_t length = std::min(d, 25);
  // Taking off 180 makes 0 mean straight down, with the sign telling which way the tail leans. At
  // 75 degrees or more to either side it would lie almost flat along the box, so it is left out.
  const int32_t a =
      trunc_w(call::angle_to_point(rdram, static_cast<float>(tail_x), static_cast<float>(base_y), origin_x, origin_y)) -
      180;
  if (std::abs(a) >= 75)
    return;
  const float sn = call::sine_of_int_degrees(rdram, static_cast<int16_t>(a));
  // The cosine, taken as the sine 90 degrees further on.
  const float cs = call::sine_of_int_degrees(rdram, static_cast<int16_t>(a + 90));
  // For an angle of 30, a length of 20 and a base at 100, 120, the tip comes to 90, 137 after
  // truncation.
  const int32_t tip_x = trunc_w(static_cast<float>(tail_x) - static_cast<float>(length) * sn);
  const int32_t tip_y = trunc_w(static_cast<float>(base_y) + static_cast<float>(length) * cs);

  // The vertices change each frame, so each display context has its own set and the list still
  // being drawn keeps its own.
  const guest::addr_t vertices = kBubbleTailVertices[data::display_list_pool_index(rdram) != 0 ? 1 : 0];
  // The tail is 18 pixels wide at the box and narrows to 1 at the tip. These are screen positions,
  // with y negated for the projection.
  const int32_t xs[4] = {tail_x - 9, tail_x + 9, tip_x, tip_x + 1};
  const int32_t ys[4] = {-base_y, -base_y, -tip_y, -tip_y};
  for (uint32_t i = 0; i < 4; ++i) {
    const BubbleVertex v(rdram, vertices + 16 * i);
    v.x() = static_cast<int16_t>(xs[i]);
    v.y() = static_cast<int16_t>(ys[i]);
  }

  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_render_mode(0x0F0A4000));
  gfx_append(rdram, gbi::set_combine(0xFFFFFF'FFFCFC7E));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Bilinear));
  gfx_append(rdram, gbi::set_prim_color(0x202020FF));
  load_bubble_texture(rdram, data::kBubbleTailImage, kTailTexture);

  // The vertices already hold screen positions, so an identity matrix, made as a translation by
  // zero, has to replace whatever model matrix is loaded. Under the bubble's matrix the tail would
  // be shifted and scaled a second time.
  const FixedMatrix slot = next_message_matrix(rdram);
  {
    guest::Frame frame(rdram);
    const FloatMatrix identity = frame.alloc<FloatMatrix>();
    call::mtx_f_translate(rdram, identity, 0.0f, 0.0f, 0.0f);
    call::mtx_f_to_fixed(rdram, identity, slot);
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad | gbi::kMatrixNoPush, gfx_physical(slot.address())));
  draw_quad(rdram, vertices);
}
GUEST_FUNCTION(guest::kSection2, 0x8012D3DC, msg_bubble_tail_draw)

}  // namespace game
