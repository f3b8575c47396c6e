// Effect 0x20 spawned through the effect system from its overlay on a test cartridge: the
// kind's row and size, the instance handed back, the scrolls' wrap, the depth from the
// camera's transform, the frame's set-up by the first instance drawn and the billboard.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/keyed_billboard.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace keyed_billboard_test {
namespace {

// The overlay's data on this cartridge: row k keys by 0x10 + k, 0x20 + k, 0x30 + k round
// 0x40 + k, its environment 0x50 + k, 0x60 + k, 0x70 + k, its grey 0x80 + k, base size
// 10 + k and list 0x09000A00 + 0x10 k.
constexpr double kSizeScale = 0.5, kNearWindow = 2.0, kFarWindow = 1.5;
constexpr guest::addr_t kOut = 0x80400000;
constexpr guest::addr_t kFrameBuffer = 0x80300000;

class KeyedBillboard : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kKeyedBillboardEffectId, kKeyedBillboardSection.value, 0xE0040000, call::effect_20_main.address);
    for (uint8_t k = 0; k < 4; ++k) {
      const guest::addr_t row = effect_20_kinds(rdram, k).address();
      overlay_bytes(
          row, {static_cast<uint8_t>(0x10 + k), static_cast<uint8_t>(0x20 + k), static_cast<uint8_t>(0x30 + k),
                static_cast<uint8_t>(0x40 + k), static_cast<uint8_t>(0x50 + k), static_cast<uint8_t>(0x60 + k),
                static_cast<uint8_t>(0x70 + k), static_cast<uint8_t>(0x80 + k), static_cast<uint8_t>(10 + k), 0, 0, 0});
      overlay_word(row + 12, 0x09000A00 + 0x10u * k);
    }
    overlay_word(data::effect_20_frame_stamp.address, 0xFFFFFFFF);
    overlay_double(data::effect_20_size_scale.address, kSizeScale);
    overlay_double(data::effect_20_near_window.address, kNearWindow);
    overlay_double(data::effect_20_far_window.address, kFarWindow);
    // The camera's transform carries a point to itself with w = 1; its viewport is 300 x
    // 200 at (10, 20).
    const CameraRecord camera = cameras(rdram, 0);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        camera.projection().m(r, c) = r == c ? 1.0f : 0.0f;
    camera.screen_width() = 300;
    camera.screen_height() = 200;
    camera.screen_x() = 10;
    camera.screen_y() = 20;
    data::drawn_frame_buffer(rdram) = kFrameBuffer;
    guest::store<uint32_t>(rdram, kOut, 0);
  }
  EffectObject spawn(int32_t kind, float z, guest::addr_t out = kOut) {
    effects::spawn_effect_20(rdram, kind, 4.0f, 5.0f, z, 2.0f, out);
    return EffectObject(rdram, data::effect_instances(rdram, live_count() - 1));
  }
  int32_t live_count() const {
    int32_t n = 0;
    while (n < kEffectInstances && data::effect_instances(rdram, n) != 0)
      ++n;
    return n;
  }
  Effect20Data record(EffectObject effect) const { return effect_part<Effect20Data>(rdram, effect, 0); }
};

// A kind of 4 or more, or below 0, takes row 3; the size is the row's base times the
// factor times 0.5; the word given receives the instance, and none given is fine.
TEST_F(KeyedBillboard, TheKindsRowSizesTheBillboardAndTheOwnerGetsIt) {
  const struct { int32_t kind, row; } cases[] = {{0, 0}, {3, 3}, {7, 3}, {-1, 3}, {100000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0.0f);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kOut), effect.address());
    EXPECT_EQ(effect.part_count(), 1);
    const Effect20Data p = record(effect);
    EXPECT_EQ(p.kind(), c.row);
    EXPECT_EQ(p.x(), 4.0f);
    EXPECT_EQ(p.y(), 5.0f);
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.size(), static_cast<float>(10 + c.row));
    EXPECT_EQ(p.unused(), 0);
    EXPECT_EQ(p.scroll_s(), 0.0f);
    EXPECT_EQ(p.scroll_s_step(), 0.0f);
    EXPECT_EQ(p.scroll_t(), 0.0f);
    EXPECT_EQ(p.scroll_t_step(), 1.0f);
    EXPECT_EQ(p.scale_y(), 1.0f);
    EXPECT_EQ(p.scale_x(), 1.0f);
    fxlib::destroy_instance(rdram, effect);
  }
  spawn(1, 0.0f, 0);
  EXPECT_EQ(live_count(), 1);
}

// The scrolls wrap once either way; the billboard never ends on its own, the end request
// left as it was.
TEST_F(KeyedBillboard, TheScrollsWrapAndItLivesOn) {
  const EffectObject effect = spawn(0, 0.0f);
  const Effect20Data p = record(effect);
  request_end(effect);
  step(3);
  EXPECT_EQ(p.scroll_t(), 3.0f);
  p.scroll_t() = 127.5f;
  p.scroll_s() = 0.5f;
  p.scroll_s_step() = -1.0f;
  step();
  EXPECT_EQ(p.scroll_t(), 0.5f);
  EXPECT_EQ(p.scroll_s(), 63.5f);
  step(300);
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(end_requested(effect));
}

// The depth is z' + 5000 truncated and kept to 0..10000; a w' inside the window (1.5, 2.0)
// sorts at 0. The entry's key is the mode's base plus the depth.
TEST_F(KeyedBillboard, TheRenderSortsByTheTransformedDepth) {
  const EffectObject effect = spawn(0, 0.0f);
  const Effect20Data p = record(effect);
  step();
  const auto key = [&](float z) {
    p.z() = z;
    render_queue_init(rdram);
    return call::effect_20_render(rdram, effect).depth_key();
  };
  const int32_t base = key(-6000.0f);
  EXPECT_EQ(key(-4999.5f), base) << "truncated, not rounded";
  EXPECT_EQ(key(-4000.0f) - base, 1000);
  EXPECT_EQ(key(6000.0f) - base, 10000);
  cameras(rdram, 0).projection().m(3, 3) = 1.75f;
  EXPECT_EQ(key(-4000.0f), base) << "inside the window";
  cameras(rdram, 0).projection().m(3, 3) = 2.0f;
  EXPECT_EQ(key(-4000.0f) - base, 1000) << "the window's bounds are outside it";
  render_queue_init(rdram);
  const DrawQueueEntry entry = call::effect_20_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u) << "its render leaves the entry as queued";
  EXPECT_EQ(entry.draw_function(), call::effect_20_appendGfx.address);
}

// Two billboards drawn in one frame: the first sets the scrolling tile, the colour image
// and the camera's scissor box; both bind the row's list, key, grey and environment and
// draw themselves facing the camera. The next frame's counter brings the set-up back.
TEST_F(KeyedBillboard, TheFirstDrawnInAFrameSetsTheFrameUp) {
  const EffectObject a = spawn(2, 0.0f);
  const EffectObject b = spawn(2, 0.0f);
  step(2);
  game_status(rdram).step_counter() = 7;
  const std::vector<gbi::Command> list = draw_frame();
  const std::vector<gbi::Command> billboard = {{0xDE000000, 0x09000A20},
                                               {0xEB000000, 0x00004212},
                                               {0xEA000000, 0x42224232},
                                               {0xFA000000, 0x82828200},
                                               {0xFB000000, 0x52627200}};
  std::vector<gbi::Command> expected = opening(a);
  const std::vector<gbi::Command> setup = {{0xDE000000, 0x09000918},
                                           {0xF2000008, 0x01080108},
                                           {0xDE000000, 0x090009E0},
                                           {0xFF10013F, 0x00300000},
                                           {0xED028050, 0x004D8370}};
  expected.insert(expected.end(), setup.begin(), setup.end());
  for (uint32_t k = 0; k < 2; ++k) {
    if (k == 1) {
      const std::vector<gbi::Command> open = opening(b);
      expected.insert(expected.end(), open.begin(), open.end());
    }
    expected.insert(expected.end(), billboard.begin(), billboard.end());
    expected.push_back({0xDA380000, matrix_slot(k)});
    expected.push_back({0xDE000000, 0x090008F8});
    expected.push_back({0xD8380002, 0x40});
    expected.push_back({0xE7000000, 0});
  }
  EXPECT_EQ(list, expected);
  EXPECT_EQ(data::effect_20_frame_stamp(rdram), 7u);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  EXPECT_NEAR(m.m(0, 0), 12.0f, 2e-3f) << "row 2's size";
  EXPECT_NEAR(m.m(2, 2), 12.0f, 2e-3f);
  EXPECT_NEAR(m.m(3, 0), 4.0f, 2e-3f);
  EXPECT_NEAR(m.m(3, 1), 5.0f, 2e-3f);

  EXPECT_EQ(draw_frame().size(), expected.size() - setup.size()) << "the same frame: no set-up";
  game_status(rdram).step_counter() = 8;
  EXPECT_EQ(draw_frame().size(), expected.size());
}

}  // namespace
}  // namespace keyed_billboard_test
}  // namespace game
