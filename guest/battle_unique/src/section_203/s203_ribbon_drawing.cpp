// Battle area s203's ribbons: their set-up from the scripts' control points and angles,
// the render hook that queues their drawing, and the drawing itself, built in line in the
// frame's display list.

#include <algorithm>

#include "battle_unique/s203_ribbons.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/copy.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The area's copies of the shared curve sampler and of the render hook's draw function
// that queues this drawing, from their families' placements.
#define COPY_ROW(section, address, ...) {section, address, {}},
constexpr guest::CopyPlace kS203CurveSamplers[] = {
#include "copies/sample_spline_path_3x.inc"
};
constexpr guest::CopyPlace kS203CurveDrawQueues[] = {
#include "copies/queue_curve_draw_task.inc"
};
#undef COPY_ROW
constexpr guest::addr_t kS203CurveSampler = guest::copy_address_in(kS203CurveSamplers, kS203AreaSection.value);
constexpr guest::addr_t kS203CurveDrawQueue = guest::copy_address_in(kS203CurveDrawQueues, kS203AreaSection.value);
static_assert(kS203CurveSampler != 0 && kS203CurveDrawQueue != 0, "the area's curve copies are placed");

constexpr int32_t kRibbonStateOff = -1, kRibbonStateSetUp = 0, kRibbonStateDrawing = 1;
constexpr int32_t kRibbonControlCounts[RibbonChain::kChains] = {9, 7, 7, 5};
constexpr float kRibbonHalfWidths[RibbonChain::kChains] = {10.0f, 8.0f, 8.0f, 8.0f};
constexpr float kRibbonHalfTurn = 180.0f, kRibbonTurn = 360.0f, kRibbonEndTurn = 90.0f;

constexpr uint32_t kRibbonVertexBytes = 16;
constexpr int32_t kRibbonTexelStep = 320, kRibbonFarEdgeT = 1024;
constexpr int32_t kRibbonRedStep = 50, kRibbonGreenStep = 120, kRibbonBlueStep = 30;

// Each angle becomes the mean of it and the next (the turn taken the short way), plus the
// area's bias; the last is turned a quarter.
void ribbon_average_angles(guest::Rdram rdram, RibbonChain chain) {
  const int32_t n = chain.control_count();
  const double bias = data::ribbon_angle_bias(rdram);
  for (int32_t k = 0; k < n; ++k) {
    if (k == n - 1) {
      chain.angles(k) = chain.angles(k) + kRibbonEndTurn;
      continue;
    }
    float a = chain.angles(k), b = chain.angles(k + 1);
    if (b - a > kRibbonHalfTurn)
      a += kRibbonTurn;
    else if (b - a < -kRibbonHalfTurn)
      b += kRibbonTurn;
    chain.angles(k) = static_cast<float>(static_cast<double>(a + b) * 0.5 + bias);
  }
}

void ribbon_set_up(guest::Rdram rdram) {
  for (int32_t c = 0; c < RibbonChain::kChains; ++c) {
    const RibbonChain chain = ribbon_chain(rdram, c);
    chain.control_count() = kRibbonControlCounts[c];
    chain.half_width() = kRibbonHalfWidths[c];
    ribbon_average_angles(rdram, chain);
    guest::call_pointer<void(RibbonChain)>(rdram, kS203CurveSampler, chain);
  }
  data::ribbon_chain_state(rdram) = kRibbonStateDrawing;
}

// The ribbon's angle at curve point i of m, between the control points' angles.
float ribbon_angle_at(RibbonChain chain, int32_t i, int32_t m) {
  const int32_t n = chain.control_count();
  const float t = static_cast<float>(n) * static_cast<float>(i) / static_cast<float>(m);
  const int32_t j = guest::trunc_w(t);
  const float f = t - static_cast<float>(j);
  if (j + 1 >= n)
    return chain.angles(n - 1);
  const float a0 = chain.angles(j);
  float a1 = chain.angles(j + 1);
  if (a1 - a0 > kRibbonHalfTurn)
    a1 -= kRibbonTurn;
  if (a1 - a0 < -kRibbonHalfTurn)
    a1 += kRibbonTurn;
  return a0 + (a1 - a0) * f;
}

void ribbon_store_vertex(guest::Rdram rdram, guest::addr_t vertex, float x, float y, float z, int32_t s, int32_t t,
                         int32_t i) {
  guest::store<uint16_t>(rdram, vertex + 0, static_cast<uint16_t>(guest::trunc_w(x)));
  guest::store<uint16_t>(rdram, vertex + 2, static_cast<uint16_t>(guest::trunc_w(y)));
  guest::store<uint16_t>(rdram, vertex + 4, static_cast<uint16_t>(guest::trunc_w(z)));
  guest::store<uint16_t>(rdram, vertex + 8, static_cast<uint16_t>(s));
  guest::store<uint16_t>(rdram, vertex + 10, static_cast<uint16_t>(t));
  guest::store<uint8_t>(rdram, vertex + 12, static_cast<uint8_t>(kRibbonRedStep * i));
  guest::store<uint8_t>(rdram, vertex + 13, static_cast<uint8_t>(kRibbonGreenStep * i));
  guest::store<uint8_t>(rdram, vertex + 14, static_cast<uint8_t>(kRibbonBlueStep * i));
}

// One ribbon: a branch over its vertices, two a curve point, then a quad a segment.
void ribbon_draw(guest::Rdram rdram, RibbonChain chain) {
  // The curve holds at most its record's points, whatever its count says.
  const int32_t m = std::clamp(chain.curve_count().get(), 0, RibbonChain::kCurvePoints);
  const float w = chain.half_width();
  const guest::addr_t head = data::display_list_head(rdram);
  const guest::addr_t vertices = head + 8;
  const guest::addr_t end = vertices + 2 * kRibbonVertexBytes * static_cast<uint32_t>(m);
  gfx_store(rdram, head, gbi::branch_list(end));
  data::display_list_head(rdram) = end;
  for (int32_t i = 0; i < m; ++i) {
    const float angle = ribbon_angle_at(chain, i, m);
    const float sn = call::sine_degrees(rdram, angle) * w;
    const float co = call::cosine_degrees(rdram, angle);
    const float px = chain.curve_points(3 * i), py = chain.curve_points(3 * i + 1), pz = chain.curve_points(3 * i + 2);
    const guest::addr_t pair = vertices + 2 * kRibbonVertexBytes * static_cast<uint32_t>(i);
    ribbon_store_vertex(rdram, pair, px + sn, py - co * w, pz, kRibbonTexelStep * i, 0, i);
    ribbon_store_vertex(rdram, pair + kRibbonVertexBytes, px - sn, py + co * w, pz, kRibbonTexelStep * i,
                        kRibbonFarEdgeT, i);
  }
  for (int32_t k = 0; k + 1 < m; ++k) {
    gfx_append(rdram, gbi::vertex(vertices + 2 * kRibbonVertexBytes * static_cast<uint32_t>(k), 4, 0));
    gfx_append(rdram, gbi::two_triangles({1, 0, 2}, {1, 2, 3}));
  }
}

}  // namespace

void b_area_s203_draw_ribbon_chains(guest::Rdram rdram, int32_t) {
  const int32_t state = data::ribbon_chain_state(rdram);
  if (state == kRibbonStateOff)
    return;
  if (state == kRibbonStateSetUp)
    ribbon_set_up(rdram);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::call_list(data::kRibbonChainMaterial));
  for (int32_t c = 0; c < RibbonChain::kChains; ++c)
    ribbon_draw(rdram, ribbon_chain(rdram, c));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kS203AreaSection, 0x8021835C, b_area_s203_draw_ribbon_chains)

int32_t b_area_s203_InstallRibbonChains(guest::Rdram rdram, ScriptInstance, bool) {
  data::ribbon_chain_state(rdram) = kRibbonStateOff;
  call::render_hook_add_world(rdram, 0, kS203CurveDrawQueue);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS203AreaSection, 0x802188FC, b_area_s203_InstallRibbonChains)

}  // namespace game
