// Room flo_x606's mirrored reflection: the screen rectangle of model 48's footprint, the
// depth stamp and the bands copied out of the frame buffer.

#include <algorithm>
#include <array>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/vivezuzor.h"
#include "data/boot_core.h"
#include "data/system_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/flo_x606_reflection.h"

namespace game {

namespace flo_x606_reflection {

constexpr int32_t kBandRows = 6, kScreenWidth = 320, kScreenHeight = 240, kPhaseStep = 5, kBandPhase = 30;
constexpr float kWobble = 500.0f;
constexpr int32_t kWobbleCentre = 500;

constexpr gbi::Command kPipeSync{0xE7000000, 0x00000000};
// Before the model: one cycle, its flat colour into the depth buffer (the image's address
// follows).
constexpr std::array<gbi::Command, 2> kStampModes = {{
    {0xE3000A01, 0x00000000},  // cycle type: one cycle
    {0xE200001C, 0x0F0A4010},  // render mode
}};
constexpr uint32_t kColorImage16Bit320 = 0xFF10013F, kTextureImage16Bit320 = 0xFD10013F;
constexpr std::array<gbi::Command, 3> kStampColour = {{
    {0xFCFFFFFF, 0xFFFDFEFF},  // combine: the primitive colour
    {0xFA000000, 0xF8F0F000},  // primitive colour 0xF8F0F0, alpha 0
    kPipeSync,
}};
// After the stamp, back on the frame buffer: primitive depth compared, texturing on.
constexpr std::array<gbi::Command, 11> kBandModes = {{
    {0xE2001D00, 0x00000004},  // depth source: primitive
    {0xEE000000, 0x7FDE0000},  // primitive depth 0x7FDE
    {0xE200001C, 0x00504E50},  // render mode: depth compare
    {0xE3001201, 0x00000000},  // texture filter: point
    {0xE3000C00, 0x00000000},  // texture perspective: off
    {0xD7000002, 0xFFFFFFFF},  // texturing on, full scale
    {0xE3001001, 0x00000000},  // no lookup table
    {0xE3000D01, 0x00000000},  // texture detail: clamp
    {0xE3000F00, 0x00000000},  // level of detail: tile
    {0xFCFFFFFF, 0xFFFCF67B},  // combine: texture times primitive
    kPipeSync,
}};
constexpr std::array<gbi::Command, 3> kRestoreModes = {{
    kPipeSync,
    {0xE3000A01, 0x00100000},  // cycle type: two cycles
    {0xE2001D00, 0x00000000},  // depth source: per pixel
}};

uint32_t field(int32_t v) { return static_cast<uint32_t>(v) & 0xFFF; }
uint32_t coords(int32_t s, int32_t t) { return (field(s) << 12) | field(t); }
uint32_t physical(guest::Rdram rdram, guest::addr_t address) {
  return call::osVirtualToPhysical_recomp(rdram, address);
}

// One band: rows `first` to `last` - 1 of columns x0 to xe - 1 copied out of the frame
// buffer and drawn from row `out` down as many rows, stepping `row_step` a row.
void band(guest::Rdram rdram, int32_t x0, int32_t xe, int32_t first, int32_t last, int32_t out, int32_t s,
          uint32_t row_step) {
  const uint32_t tile = 0xF5100000 | (((static_cast<uint32_t>((xe - x0) * 2 + 7) >> 3) & 0x1FF) << 9);
  const uint32_t alpha = static_cast<uint32_t>(std::min(2 * (s - kBandRows), 255));
  const uint32_t from = coords(4 * x0, 4 * first), to = coords(4 * xe - 4, 4 * (last - 1));
  const gbi::Command commands[] = {
      {0xFA000000, 0xFFFFFF00 | alpha},
      {kTextureImage16Bit320, physical(rdram, data::drawn_frame_buffer(rdram))},
      {tile, 0x07000090},  // the load tile
      {0xE6000000, 0x00000000},
      {0xF4000000 | from, 0x07000000 | to},
      kPipeSync,
      {tile, 0x00000090},  // the render tile
      {0xF2000000 | from, to},
      {0xE4000000 | coords(4 * xe, 4 * (out + last - first)), coords(4 * x0, 4 * out)},
      {0xE1000000, (static_cast<uint32_t>(x0) << 21) | ((static_cast<uint32_t>(s) << 5) & 0xFFFF)},
      {0xF1000000, 0x04000000 | row_step},
  };
  gfx_append(rdram, commands);
}

}  // namespace flo_x606_reflection

void flo_x606_emit_reflection_bands(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  using namespace flo_x606_reflection;
  const int32_t phase = data::flo_x606_wave_phase(rdram) + kPhaseStep;
  data::flo_x606_wave_phase(rdram) = phase;
  if (x0 >= x1 || y0 >= y1)
    return;
  const auto clamp = [](int32_t v, int32_t limit) { return v < 0 ? 0 : (v >= limit ? limit - 1 : v); };
  x0 = clamp(x0, kScreenWidth);
  x1 = clamp(x1, kScreenWidth);
  y0 = clamp(y0, kScreenHeight);
  y1 = clamp(y1, kScreenHeight);
  if (x0 == x1 || y0 == y1)
    return;
  x0 &= ~3;
  const int32_t xe = (x1 & ~3) + 4;
  const int32_t h = y1 - y0, n = h / kBandRows, r = h - kBandRows * n;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t out = y0 + kBandRows * i, s = y0 - kBandRows * i;
    if (s - kBandRows < 0)
      continue;
    const float sine = call::sine_degrees(rdram, static_cast<float>(phase + kBandPhase * i));
    const int32_t step = guest::trunc_w(kWobble * sine) - kWobbleCentre;
    band(rdram, x0, xe, s - kBandRows, s, out, s, static_cast<uint32_t>(step) & 0xFFFF);
  }
  if (r > 0) {
    const int32_t out = y0 + kBandRows * n, s = y0 - kBandRows * n;
    if (s - kBandRows < 0)
      return;
    band(rdram, x0, xe, s - r, s, out, s, 0xFC00);  // exactly one row back a row
  }
}
GUEST_FUNCTION(kFloX606Section, 0x802404B0, flo_x606_emit_reflection_bands)

void flo_x606_draw_reflection(guest::Rdram rdram) {
  using namespace flo_x606_reflection;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, kFloX606MirrorModel));
  const ModelNode node = model.node();
  // The footprint's half extents along x and z: the first and the third property's words.
  const ModelNodeProperty extents(rdram, node.properties());
  const float ex = static_cast<float>(extents.at(0).aux().get()), ez = static_cast<float>(extents.at(2).aux().get());
  const float cx = model.center().x(), cy = model.center().y(), cz = model.center().z();
  struct Corner {
    float x, z;
    float behind_x;  // where a corner behind the camera is put
  };
  const Corner corners[] = {
      {cx - ex, cz - ez, 0.0f}, {cx - ex, cz + ez, 0.0f}, {cx + ex, cz + ez, 1.0f}, {cx + ex, cz - ez, 1.0f}};
  float min_x = 0.0f, min_y = 0.0f, max_x = 0.0f, max_y = 0.0f;
  {
    guest::Frame frame(rdram);
    const Vec3f clip = frame.alloc<Vec3f>();
    const guest::Field<float> w(rdram, frame.bytes(4));
    for (int i = 0; i < 4; ++i) {
      const Corner& c = corners[i];
      call::transform_point_homogeneous(rdram, camera.projection(), c.x, cy, c.z, 1.0f, clip.x().address(),
                                        clip.y().address(), clip.z().address(), w.address());
      const float iw = 1.0f / w.get();
      float x = clip.x() * iw, y = -(iw * clip.y());
      if (iw < 0.0f) {
        x = c.behind_x;
        y = 1.0f;
      }
      if (i == 0) {
        min_x = max_x = x;
        min_y = max_y = y;
        continue;
      }
      min_x = x < min_x ? x : min_x;
      max_x = x > max_x ? x : max_x;
      min_y = y < min_y ? y : min_y;
      max_y = y > max_y ? y : max_y;
    }
  }
  if (min_x == max_x && min_y == max_y)
    return;
  const float width = camera.screen_width(), height = camera.screen_height();
  const float left = camera.screen_x(), top = camera.screen_y();
  const int32_t x0 = guest::trunc_w((width * min_x + width) * 0.5f + left);
  const int32_t y0 = guest::trunc_w((height * min_y + height) * 0.5f + top);
  const int32_t x1 = guest::trunc_w((width * max_x + width) * 0.5f + left);
  const int32_t y1 = guest::trunc_w((height * max_y + height) * 0.5f + top);

  gfx_append(rdram, kStampModes);
  gfx_append(rdram, gbi::Command{kColorImage16Bit320, physical(rdram, data::depth_buffer(rdram))});
  gfx_append(rdram, kStampColour);
  gfx_append(rdram, gbi::call_list(node.display_data().display_list()));
  gfx_append(rdram, kPipeSync);
  gfx_append(rdram, gbi::Command{kColorImage16Bit320, physical(rdram, data::drawn_frame_buffer(rdram))});
  gfx_append(rdram, kBandModes);
  call::flo_x606_emit_reflection_bands(rdram, x0, y0, x1, y1);
  gfx_append(rdram, kRestoreModes);
}
GUEST_FUNCTION(kFloX606Section, 0x80240A98, flo_x606_draw_reflection)

}  // namespace game
