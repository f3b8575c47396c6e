// The shared framed-box renderer: the fixed render state, the background pattern and the
// four corners loaded as two tiles that the style's combiner mixes, drawn as texture
// rectangles in 2D or as quads through a fixed perspective in 3D, then the content.

#include "hud_sprites/box_render.h"

#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/hud_sprites.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"
#include "system_library/rotation.h"

namespace game {

namespace {

constexpr gbi::Command kBoxRenderMode = gbi::set_render_mode(0x84104240);
constexpr uint16_t kFullStep = 1024;  // one texel a pixel, 5.10

// The smallest e with 2^e >= n, at most 10.
uint8_t mask_exponent(int32_t n) {
  // The result becomes a tile's mask field, which needs a power of two: 24 gives 5, since 16 < 24
  // <= 32, and 32 also gives 5. An n of 1 or less gives 0.
  uint8_t e = 0;
  while (e < 10 && (1 << e) < n)
    ++e;
  return e;
}

// An image loaded whole into texture memory as one tile.
struct TileImage {
  // Guest address of the first texel.
  uint32_t raster;
  uint8_t format;  // high nibble format, low nibble pixel size
  int32_t width, height;
};

// Bytes of an image of the given pixel size.
uint32_t image_bytes(uint8_t size, int32_t width, int32_t height) {
  // Size code 0 packs two texels in a byte; codes 1, 2 and 3 take 1, 2 and 4 bytes each. A 32 x 32
  // image is thus 512 bytes at code 0 and 1024 << 1 = 2048 at code 2.
  const uint32_t texels = static_cast<uint32_t>(width * height);
  return size == 0 ? texels / 2 : texels << (size - 1);
}

// Loads through tile 7, then describes the same texture memory again as the tile used for drawing.
// The `clamp` value goes to both axes: 0 repeats the image past its mask, 2 holds its edge texels.
void load_tile_image(guest::Rdram rdram, const TileImage& image, uint8_t tile, uint16_t tmem, uint8_t clamp) {
  const uint32_t f = image.format >> 4, z = image.format & 0xF;
  const int32_t w = image.width, h = image.height;
  // A tile load does not work on 4-bit texels, so such an image is loaded as 8-bit texels at half
  // the width. Only the draw tile names its real size.
  const bool four_bit = z == 0;
  // Texture memory words of 8 bytes in a row, rounded up. For a width of 32 that is 2 at 4 bits, 4
  // at 8 bits and 8 at 16 bits. 32-bit texels also count two bytes, because their halves lie in
  // separate banks.
  const uint32_t line = four_bit ? static_cast<uint32_t>((w / 2 + 7) >> 3)
                        : z == 1 ? static_cast<uint32_t>((w + 7) >> 3)
                                 : static_cast<uint32_t>((2 * w + 7) >> 3);
  const uint8_t es = mask_exponent(w), et = mask_exponent(h);
  const gbi::TexelFormat format = gbi::texel_format(f);
  const gbi::TexelSize size = gbi::texel_size(z), load_size = four_bit ? gbi::TexelSize::Bits8 : size;
  const auto tile_fields = [&](gbi::TexelSize s, uint8_t t) {
    return gbi::SetTileFields{format, s, static_cast<uint16_t>(line), tmem, t, 0, clamp, et, 0, clamp, es, 0};
  };
  // Inclusive last texel in 10.2. For 4-bit images the column counts in bytes: a width of 32 gives
  // 62, which is 15.5 and so falls in byte 15, the last of the row.
  const uint16_t lrs = static_cast<uint16_t>((w - 1) * (four_bit ? 2 : 4)), lrt = static_cast<uint16_t>((h - 1) * 4);
  gfx_append(rdram,
             gbi::set_texture_image(format, load_size, static_cast<uint32_t>(four_bit ? w / 2 : w), image.raster));
  gfx_append(rdram, gbi::set_tile(tile_fields(load_size, 7)));
  // Texture memory must not change under primitives that still read it, hence the sync between the
  // tile setup and the load.
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tile({7, 0, 0, lrs, lrt}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(tile_fields(size, tile)));
  // The tile starts at texel 0 here. Callers that want the image elsewhere on the box append
  // another tile size afterwards, which replaces this one.
  gfx_append(rdram,
             gbi::set_tile_size({tile, 0, 0, static_cast<uint16_t>((w - 1) * 4), static_cast<uint16_t>((h - 1) * 4)}));
}

// The box's colours and images, from a built-in style or one passed by address.
struct ResolvedStyle {
  BoxBackgroundImage background{nullptr, 0};
  BoxFrameImage frame{nullptr, 0};
  // Two ready-made combiner commands; ui_box_render takes `opaque` only when the final alpha is
  // 255.
  gbi::Command opaque, translucent;
  // The low byte of prim_rgb stays zero so that the alpha can be ORed in later.
  uint32_t prim_rgb = 0, env = 0;
  uint8_t alpha = 0;
};
// Reads a display list command stored in guest memory as two consecutive 32-bit words.
gbi::Command command_at(guest::Rdram rdram, guest::addr_t at) {
  return {guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)};
}
template <class Style>
uint32_t rgb_of(Style s) {
  return uint32_t{s.prim_color(0)} << 24 | uint32_t{s.prim_color(1)} << 16 | uint32_t{s.prim_color(2)} << 8;
}
template <class Style>
uint32_t env_of(Style s) {
  return uint32_t{s.env_color(0)} << 24 | uint32_t{s.env_color(1)} << 16 | uint32_t{s.env_color(2)} << 8 |
         s.env_color(3);
}
// `style` is either an index into the built-in styles or the guest address of a style record. The
// comparison is unsigned, so an address with its top bit set counts as a large number and takes
// the second branch.
ResolvedStyle resolve_style(guest::Rdram rdram, uint32_t style) {
  ResolvedStyle r;
  uint8_t alpha = 0;
  if (style < static_cast<uint32_t>(kBoxStyleEntries)) {
    const BoxStyleEntry e = box_styles(rdram, static_cast<int32_t>(style));
    r.background = box_backgrounds(rdram, e.background());
    r.frame = box_frames(rdram, e.frame());
    // The translucent variant lies two commands (16 bytes) after the opaque one: combine index 1
    // reads offsets 8 and 24.
    r.opaque = command_at(rdram, data::kBoxCombineModes + 8u * e.combine());
    r.translucent = command_at(rdram, data::kBoxCombineModes + 8u * e.combine() + 16);
    r.prim_rgb = rgb_of(e);
    r.env = env_of(e);
    alpha = e.prim_alpha();
  } else {
    const BoxStyle s(rdram, style);
    r.background = s.background();
    r.frame = s.frame();
    // A style passed by address carries both of its combiner commands itself instead of an index
    // into the shared table.
    r.opaque = command_at(rdram, s.address() + 0x20);
    r.translucent = command_at(rdram, s.address() + 0x28);
    r.prim_rgb = rgb_of(s);
    r.env = env_of(s);
    alpha = s.prim_alpha();
  }
  r.alpha = alpha;
  return r;
}

// The next matrix of the frame's matrix area.
FixedMatrix next_frame_matrix(guest::Rdram rdram) { return FixedMatrix(rdram, take_matrix_slot(rdram)); }

// One vertex of the 16-byte format: position and texture coordinate (10.5).
void store_vertex(guest::Rdram rdram, guest::addr_t at, int32_t x, int32_t y, int32_t s, int32_t t) {
  // Bytes 6-7 and 12-15 of the vertex are not written and keep what the slot held.
  guest::store<int16_t>(rdram, at, static_cast<int16_t>(x));
  guest::store<int16_t>(rdram, at + 2, static_cast<int16_t>(y));
  guest::store<int16_t>(rdram, at + 4, 0);
  // Five fraction bits: texel 40 is stored as 1280. The largest coordinate that fits in 16 bits is
  // 1023.
  guest::store<int16_t>(rdram, at + 8, static_cast<int16_t>(s * 32));
  guest::store<int16_t>(rdram, at + 10, static_cast<int16_t>(t * 32));
}

// Turns box-local rectangles into drawing commands, so that the frame and background code need not
// know whether the box is flat or 3D.
class BoxDraw {
 public:
  BoxDraw(guest::Rdram rdram, int32_t flags, int32_t x, int32_t y, int32_t width, int32_t height)
      : rdram_(rdram), flags_(flags), x_(x), y_(y), w_(width), h_(height) {}

  bool three_d() const { return (flags_ & BOX_FLAG_3D) != 0; }
  // A 3D box needs its slot before the first call of part, which writes four vertices there; a
  // flat box never uses it.
  void use_slot(guest::addr_t slot) { slot_ = slot; }

  // The part of the box [left, right) x [top, bottom) in box-local pixels; the texture
  // coordinates are the local position, so both tiles are sampled together.
  void part(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t vertex_offset) {
    if (three_d()) {
      const guest::addr_t v = slot_ + vertex_offset;
      // Positions are taken from the box's centre so that turning and scaling happen about it;
      // box_transform_3d moves the centre to its place. A width of 101 spans -50 to 51.
      const auto cx = [&](int32_t lx) { return lx - w_ / 2; };
      // The bottom edge is half the height, truncated: a height of 101 spans -50 to 50.
      const auto cy = [&](int32_t ly) { return ly == h_ ? h_ / 2 : ly - h_ / 2; };
      store_vertex(rdram_, v, cx(left), cy(top), left, top);
      store_vertex(rdram_, v + 16, cx(right), cy(top), right, top);
      store_vertex(rdram_, v + 32, cx(left), cy(bottom), left, bottom);
      store_vertex(rdram_, v + 48, cx(right), cy(bottom), right, bottom);
      gfx_append(rdram_, gbi::vertex(v, 4, 0));
      // The vertices are top left, top right, bottom left and bottom right; the two triangles
      // share the diagonal from top left to bottom right.
      gfx_append(rdram_, gbi::two_triangles({0, 3, 1}, {0, 2, 3}));
      return;
    }
    int32_t sx = x_ + left, sy = y_ + top, s = left, t = top;
    const int32_t ex = x_ + right, ey = y_ + bottom;
    // Nothing of a part left of or above the screen is drawn; one that starts there is cut.
    if (ex <= 0 || ey <= 0)
      return;
    // A rectangle's corner cannot be negative, so the cut pixels are skipped in the texture
    // instead. With a left edge at -10 the rectangle starts at 0 and s grows by 10, as the step is
    // one texel a pixel.
    if (sx < 0) {
      s -= sx;
      sx = 0;
    }
    if (sy < 0) {
      t -= sy;
      sy = 0;
    }
    // The right and bottom edges are not cut here; the scissor in force does that.
    gfx_append(rdram_, gbi::texture_rectangle(
                           {0, static_cast<uint16_t>(sx * 4), static_cast<uint16_t>(sy * 4),
                            static_cast<uint16_t>(ex * 4), static_cast<uint16_t>(ey * 4)},
                           {static_cast<int16_t>(s * 32), static_cast<int16_t>(t * 32), kFullStep, kFullStep}));
  }

 private:
  guest::Rdram rdram_;
  int32_t flags_, x_, y_, w_, h_;
  guest::addr_t slot_ = 0;
};

// The fixed perspective of the 3D path; its matrix's address.
guest::addr_t projection_3d(guest::Rdram rdram, FloatMatrix temp) {
  // The bounds of 80 and 60 at distance 160 become 160 and 120 at distance 320, where
  // box_transform_3d puts the plane z = 0. One unit there is one pixel of a 320 x 240 screen.
  // Passing 60 before -60 makes y grow downwards.
  call::mtx_f_frustum(rdram, temp, -80.0f, 80.0f, 60.0f, -60.0f, 160.0f, 480.0f, 1.0f);
  const FixedMatrix projection = next_frame_matrix(rdram);
  call::mtx_f_to_fixed(rdram, temp, projection);
  gfx_append(rdram, load_projection(projection.address()));
  return projection.address();
}

constexpr int32_t kStripRows = 6;
// The off-screen image is mapped with the colours of its texels as they are.
constexpr gbi::Command kContentCombine = gbi::set_combine(0x00FFFFFFFFFCF279);
constexpr uint32_t kContentRenderMode = 0x00404340;

// Texel bounds, both ends inclusive, turned into the 10.2 fields of a tile command.
gbi::TileFields tile_box(uint8_t tile, int32_t s0, int32_t t0, int32_t s1, int32_t t1) {
  return {tile, static_cast<uint16_t>(s0 * 4), static_cast<uint16_t>(t0 * 4), static_cast<uint16_t>(s1 * 4),
          static_cast<uint16_t>(t1 * 4)};
}

// The content of a 3D box: drawn by its callback into a 16-bit image of the box's size
// that keeps a one-pixel border of the primitive colour, then mapped onto the box in
// strips of six rows (seven where a next row exists, so that the filter has it), from
// the top edge down. Without room for the image the content is left out.
void content_3d(guest::Rdram rdram, guest::Frame& frame, guest::addr_t draw, uint32_t draw_argument, int32_t width,
                int32_t height, int32_t opacity, int32_t darkening, uint32_t prim_rgb, guest::addr_t projection) {
  // Two bytes a texel; a result of 0 means there was no room.
  const guest::addr_t image =
      call::model_buffer_fit(rdram, static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 2);
  if (image == 0)
    return;
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  // Packs the top five bits of red, green and blue into a 16-bit texel and leaves its alpha bit 0:
  // white gives 0xFFFE.
  const uint32_t fill = (prim_rgb >> 27) << 11 | ((prim_rgb >> 19) & 0x1F) << 6 | ((prim_rgb >> 11) & 0x1F) << 1;
  gfx_append(rdram, gbi::set_color_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, w,
                                         call::osVirtualToPhysical_recomp(rdram, image)));
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, static_cast<uint16_t>(w * 4), static_cast<uint16_t>(h * 4)}));
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::Fill));
  // A fill writes two 16-bit pixels at a time, so the colour is given twice.
  gfx_append(rdram, gbi::set_fill_color(fill << 16 | fill));
  gfx_append(rdram, gbi::set_render_mode(0));
  // In fill mode the lower right corner is inclusive, so w - 1 and h - 1 cover the whole image.
  gfx_append(rdram, gbi::fill_rectangle(0, 0, (w - 1) * 4, (h - 1) * 4));
  gfx_append(rdram, gbi::pipe_sync());
  // Keeps the callback off the outermost pixels: in a 100 x 50 image it can reach columns 1 to 98
  // and rows 1 to 48.
  gfx_append(rdram,
             gbi::set_scissor({0, 4, 4, static_cast<uint16_t>((w - 1) * 4), static_cast<uint16_t>((h - 1) * 4)}));
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  // The callback draws into the image and not onto the screen, so its origin is 0, 0 rather than
  // the box's x and y.
  guest::call_pointer<BoxDrawFn>(rdram, draw, draw_argument, 0, 0, width, height, opacity, darkening);

  gfx_append(rdram, gbi::pipe_sync());
  // Drawing has to go back to the frame buffer first, or the strips would land in the image they
  // are read from. The state after it is set again in full because the callback may have changed
  // it.
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
  gfx_append(rdram, kFullScreenScissor);
  gfx_append(rdram, gbi::viewport(data::kBoxViewport));
  // The callback may have loaded a projection of its own, which is why box_transform_3d hands the
  // address of this one on.
  gfx_append(rdram, load_projection(projection));
  gfx_append(rdram, gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}));
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, kContentCombine);
  gfx_append(rdram, gbi::set_render_mode(kContentRenderMode));
  gfx_append(rdram, gbi::set_texture_perspective(true));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Bilinear));

  const FloatMatrix temp = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, temp, 0.0f, static_cast<float>(kStripRows), 0.0f);
  // One shared matrix, a move of six units down. Each call writes the same values, so earlier
  // commands that refer to it still find what they need.
  call::mtx_f_to_fixed(rdram, temp, box_strip_step(rdram));
  // Moves from the box's centre, the origin of the model matrix, to its top edge.
  call::mtx_f_translate(rdram, temp, 0.0f, static_cast<float>(-(height / 2)), 0.0f);
  const FixedMatrix top = next_frame_matrix(rdram);
  call::mtx_f_to_fixed(rdram, temp, top);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, top.address()));

  const uint16_t line = static_cast<uint16_t>((2 * w + 7) >> 3);
  const auto strip_tile = [&](uint8_t tile) {
    // A vertical mask of 3 gives 8 rows, enough for the seven a strip can load; the horizontal
    // mask of 9 gives 512 columns. Both axes clamp.
    return gbi::SetTileFields{gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, line, 0, tile, 0, 2, 3, 0, 2, 9, 0};
  };
  const int32_t strips = height / kStripRows;
  for (int32_t i = 0; i < strips; ++i) {
    const int32_t first = kStripRows * i;
    // Inclusive last row. With a height of 12 the first strip loads rows 0 to 6, and the second,
    // with no row 12 to add, loads 6 to 11.
    const int32_t last = first + kStripRows < height ? first + kStripRows : first + kStripRows - 1;
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, w, image));
    gfx_append(rdram, gbi::set_tile(strip_tile(7)));
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram, gbi::load_tile(tile_box(7, 0, first, width - 1, last)));
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, gbi::set_tile(strip_tile(0)));
    // The same quad serves every strip and box width, so the tile is placed to centre the image at
    // coordinate 160: a width of 100 covers 110 to 209. Vertically each strip starts again at 0,
    // since its rows were loaded to the start of texture memory.
    gfx_append(rdram, gbi::set_tile_size(tile_box(0, 160 - width / 2, 0, 159 + width - width / 2, last - first)));
    gfx_append(rdram, gbi::vertex(data::kBoxStripQuad, 4, 0));
    gfx_append(rdram, gbi::two_triangles({0, 3, 1}, {0, 2, 3}));
    // Accumulates on the current matrix, so the next strip's quad comes out six units lower.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, box_strip_step.address));
  }
}

// Where a 3D box stands: its place, turn and scale, under a parent's matrix.
struct BoxTransform {
  int32_t x, y, z, width, height;
  float scale_x, scale_y, rotation_x, rotation_y, rotation_z;
  // 0 means no parent; the clip size is then unused.
  guest::addr_t parent_matrix;
  int32_t clip_width, clip_height;
  // 0 when the caller does not want the matrix.
  guest::addr_t out_matrix;
};

// The 3D box's viewport, projection and model matrix (copied out where asked); answers
// the projection its content draws under.
guest::addr_t box_transform_3d(guest::Rdram rdram, guest::Frame& frame, FloatMatrix temp, int32_t flags,
                               const BoxTransform& t) {
  // `temp` is scratch: its contents are overwritten at each stage, so every product has to go into
  // `m` before the next use.
  gfx_append(rdram, gbi::viewport(data::kBoxViewport));
  const guest::addr_t projection = projection_3d(rdram, temp);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  // Turns the box about its centre and puts that centre at x + width / 2, y + height / 2.
  call::mtx_f_rotate_euler(rdram, m, t.rotation_x, t.rotation_y, t.rotation_z, 1.0f,
                           static_cast<float>(t.x + t.width / 2), static_cast<float>(t.y + t.height / 2),
                           static_cast<float>(t.z));
  if (t.scale_x != 1.0f || t.scale_y != 1.0f) {
    call::mtx_f_scale(rdram, temp, t.scale_x, t.scale_y, 1.0f);
    // The scale is the left factor and so applies before the turn and the move: the box grows
    // about its own centre without shifting.
    call::mtx_f_multiply(rdram, temp, m, m);
  }
  if (t.parent_matrix != 0) {
    // A child's place counts from its parent's top left corner, but the parent's matrix works from
    // its centre. With a clip size of 200 x 100, a child centred at 100, 50 moves to 0, 0 and so
    // sits on the parent's centre.
    call::mtx_f_translate(rdram, temp, static_cast<float>(-(t.clip_width / 2)),
                          static_cast<float>(-(t.clip_height / 2)), 0.0f);
    call::mtx_f_multiply(rdram, m, temp, m);
    call::mtx_f_multiply(rdram, m, FloatMatrix(rdram, t.parent_matrix), m);
  }
  // Copied before the view translation below. A child that takes this as its parent matrix adds
  // that translation itself; copying later would apply it twice.
  if (t.out_matrix != 0)
    for (uint32_t i = 0; i < 16; ++i)
      guest::store<float>(rdram, t.out_matrix + 4 * i, guest::load<float>(rdram, m.address() + 4 * i));
  // Puts screen point 160, 120 on the view axis and z = 0 at distance 320, the distance at which
  // projection_3d maps a unit to a pixel.
  call::mtx_f_translate(rdram, temp, -160.0f, -120.0f, -320.0f);
  call::mtx_f_multiply(rdram, m, temp, m);
  // With both kinds of culling off, a box turned past its edge still shows its back; the flag
  // below turns back culling on again.
  gfx_append(rdram,
             gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack | gbi::kGeometryLighting));
  if ((flags & BOX_FLAG_CULL_BACK) != 0)
    gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryCullBack));
  const FixedMatrix model = next_frame_matrix(rdram);
  call::mtx_f_to_fixed(rdram, m, model);
  // ui_box_render pops one matrix at the end of a 3D box to match this load.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, model.address()));
  gfx_append(rdram, gbi::set_texture_perspective(true));
  gfx_append(rdram, gbi::perspective_normalization(20));
  return projection;
}

// The style's background image, centred on the box and, where asked, scrolling.
void box_background(guest::Rdram rdram, const BoxBackgroundImage& background, int32_t flags, int32_t width,
                    int32_t height) {
  const TileImage image{background.raster(), background.format(), background.width(), background.height()};
  load_tile_image(rdram, image, 0, 0, 0);
  // The origin of the pattern in 10.2: a width of 200 gives 400, so texel 0 falls on pixel 100,
  // the centre. The tile is loaded with wrapping, so the pattern repeats to both sides.
  uint32_t s = static_cast<uint32_t>(width / 2) * 4, t = static_cast<uint32_t>(height / 2) * 4;
  if ((flags & BOX_FLAG_SCROLL_BACKGROUND) != 0) {
    // Four units are one texel, so the pattern moves a texel a step and starts over after 128
    // steps. s falls as t rises, which makes the movement diagonal: step 5 gives c = 20 and adds
    // 491 to s and 20 to t.
    const uint32_t c = (4u * game_status(rdram).step_counter()) & 0x1FF;
    s += 0x1FF - c;
    t += c;
  }
  gfx_append(rdram, gbi::set_tile_size({0, static_cast<uint16_t>(s), static_cast<uint16_t>(t),
                                        static_cast<uint16_t>(s + (image.width - 1) * 4),
                                        static_cast<uint16_t>(t + (image.height - 1) * 4)}));
}

// The box in four quarters, each with its corner of the style's frame image.
void box_frame_corners(guest::Rdram rdram, BoxDraw& box, const BoxFrameImage& corners, int32_t width, int32_t height) {
  // For odd sizes the right and bottom quarters take the extra pixel: a width of 101 splits into
  // 50 and 51.
  const int32_t half_w = width / 2, half_h = height / 2;
  uint32_t raster = corners.raster();
  for (int32_t q = 0; q < 4; ++q) {
    // Quarters run top left, top right, bottom left, bottom right.
    const bool right = (q & 1) != 0, bottom = (q & 2) != 0;
    const TileImage image{raster, corners.format(), corners.corner_width(q), corners.corner_height(q)};
    // The four corner images follow one another in memory with no gap, so each one's size leads to
    // the next, and they must be walked in order.
    raster += image_bytes(image.format & 0xF, image.width, image.height);
    // Word 0x100 is the middle of texture memory; the background in tile 0 keeps the lower half.
    // Clamping extends a corner's inner edge texels over the rest of its quarter.
    load_tile_image(rdram, image, 1, 0x100, 2);
    if (q != 0) {
      // Moves the corner image to the box's own corner. With a box width of 200 and a 16-texel
      // corner, the right-hand tile spans 184 to 199. The first quarter already starts at 0, 0.
      const int32_t s0 = right ? width - image.width : 0, t0 = bottom ? height - image.height : 0;
      const int32_t s1 = right ? width - 1 : image.width - 1, t1 = bottom ? height - 1 : image.height - 1;
      gfx_append(rdram, gbi::set_tile_size({1, static_cast<uint16_t>(s0 * 4), static_cast<uint16_t>(t0 * 4),
                                            static_cast<uint16_t>(s1 * 4), static_cast<uint16_t>(t1 * 4)}));
    }
    // Each quarter has its own 64 bytes, four vertices, in the box's 256-byte slot.
    box.part(right ? half_w : 0, bottom ? half_h : 0, right ? width : half_w, bottom ? height : half_h,
             64u * static_cast<uint32_t>(q));
    gfx_append(rdram, gbi::pipe_sync());
  }
}

}  // namespace

// Returns 1 when the box is rejected, with nothing appended, the callback not called and
// out_matrix not written; otherwise 0. The images are set up before the quads that sample them,
// and the content comes last so that it lies on top.
int32_t ui_box_render(guest::Rdram rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t width,
                      int32_t height, int32_t opacity, int32_t darkening, float scale_x, float scale_y,
                      float rotation_x, float rotation_y, float rotation_z, guest::addr_t draw, uint32_t draw_argument,
                      guest::addr_t parent_matrix, int32_t clip_width, int32_t clip_height, guest::addr_t out_matrix) {
  const uint8_t opacity_byte = static_cast<uint8_t>(opacity), darkening_byte = static_cast<uint8_t>(darkening);
  ResolvedStyle st = resolve_style(rdram, static_cast<uint32_t>(style));
  // The style's alpha scaled by the box's opacity: 200 at opacity 128 gives 100. It is 255 only if
  // both are.
  const uint8_t alpha = static_cast<uint8_t>(st.alpha * opacity_byte / 255);
  // The limit of 767 also keeps rectangle corners within their 12-bit field, as 767 * 4 = 3068. A
  // 3D box is tested by its unturned, unscaled place, and not by where its transform puts it.
  if (width < 1 || height < 1 || opacity_byte == 0 || x < -767 || y < -767 || x > 319 || y > 239 || x + width > 767 ||
      y + height > 767 || x + width < 1 || y + height < 1)
    return 1;

  BoxDraw box(rdram, flags, x, y, width, height);
  if (box.three_d()) {
    // The display list refers to vertices by address and is read later, so each 3D box takes the
    // next slot. A slot is reused only after the ring has gone round.
    int32_t index = data::box_vertex_ring_index(rdram) + 1;
    if (index >= kBoxVertexSlots)
      index = 0;
    data::box_vertex_ring_index(rdram) = index;
    box.use_slot(data::kBoxVertexRing + 256u * static_cast<uint32_t>(index));
  }

  gfx_append(rdram, gbi::pipe_sync());
  // Two cycles let the combiner read both tiles, background and frame, for one pixel.
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::TwoCycle));
  gfx_append(rdram, gbi::set_blend_color(0));
  // Black, with the darkening as its alpha.
  gfx_append(rdram, gbi::set_fog_color(darkening_byte));
  gfx_append(rdram, kBoxRenderMode);
  // With the flag set, the box stays clipped to the area the caller has chosen.
  if ((flags & BOX_FLAG_KEEP_SCISSOR) == 0)
    gfx_append(rdram, kFullScreenScissor);
  gfx_append(rdram, alpha == 255 ? st.opaque : st.translucent);
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));

  guest::Frame frame(rdram);
  const FloatMatrix temp = frame.alloc<FloatMatrix>();
  // Stays 0 for a flat box; only content_3d reads it.
  guest::addr_t projection = 0;
  if (!box.three_d())
    gfx_append(rdram, gbi::set_texture_perspective(false));
  else
    projection = box_transform_3d(rdram, frame, temp, flags,
                                  {x, y, z, width, height, scale_x, scale_y, rotation_x, rotation_y, rotation_z,
                                   parent_matrix, clip_width, clip_height, out_matrix});

  gfx_append(rdram, gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureDetail, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLod, 0));
  gfx_append(rdram, gbi::set_prim_color(st.prim_rgb | alpha));
  gfx_append(rdram, gbi::set_env_color(st.env));

  const BoxBackgroundImage background = st.background;
  if (background.raster() != 0)
    box_background(rdram, background, flags, width, height);
  // The quarters sample the background together with the frame, so it needs no pass of its own.
  // Without a frame one part covers the box; with neither image nothing is drawn here, but the
  // content still is.
  if (st.frame.raster() != 0) {
    box_frame_corners(rdram, box, st.frame, width, height);
  } else if (background.raster() != 0) {
    box.part(0, 0, width, height, 0);
    gfx_append(rdram, gbi::pipe_sync());
  }

  // The callback of a flat box starts from this state: one cycle and no perspective correction.
  gfx_append(rdram, gbi::set_texture_perspective(false));
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  if (draw != 0 && !box.three_d())
    guest::call_pointer<BoxDrawFn>(rdram, draw, draw_argument, x, y, width, height, opacity, darkening);
  else if (draw != 0)
    content_3d(rdram, frame, draw, draw_argument, width, height, opacity, darkening, st.prim_rgb, projection);
  if (box.three_d()) {
    // Drops the model matrix that box_transform_3d loaded.
    gfx_append(rdram, gbi::pop_matrix(1));
    gfx_append(rdram, gbi::set_texture_perspective(false));
    gfx_append(rdram, gbi::pipe_sync());
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800F52E0, ui_box_render)

}  // namespace game
