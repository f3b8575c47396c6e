// The effects a battle on the road keeps up, as the road's cartridge holds them, drawn
// through the renderer on the GPU: each spawned from its catalogue entry on the road's
// cartridge (which loads its overlay and its graphics as the game does), its interface
// draw (or the world pass) run and the frame rendered. The picture, read back, shows the
// counter badge's square with its count's digits, the buff counters' icons with their
// digits and the damage stars, in their colours where the game puts them, and the
// renderer reports no fault of the lists. Without their graphics the effects run low
// memory as display lists and draw none of this.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/buff_counters.h"
#include "effect_overlays/counter_badge.h"
#include "effect_overlays/damage_stars.h"
#include "game_data/effect_spawn.h"
#include "guest/section_binding.h"
#include "recomp/rdram.h"
#include "road/road_cartridge.h"
#include "road/road_effects.h"
#include "textured_render_fixture.h"

namespace game {
namespace {

namespace road = guest::testing::road;

constexpr uint32_t kFrame = 0x200000;  // physical
constexpr uint32_t kViewport = 0x300000, kProjection = 0x300040, kModelView = 0x300080;
constexpr uint16_t kBackground = 0x0843;

// The colour's 5-bit channels, and a pixel's.
std::array<int, 3> channels(uint32_t rgba) {
  return {static_cast<int>(rgba >> 27), static_cast<int>(rgba >> 19 & 31), static_cast<int>(rgba >> 11 & 31)};
}
std::array<int, 3> channels(const uint8_t (&colour)[3]) { return {colour[0] >> 3, colour[1] >> 3, colour[2] >> 3}; }
std::array<int, 3> pixel_channels(uint16_t p) { return {p >> 11 & 31, p >> 6 & 31, p >> 1 & 31}; }

class RoadEffectGraphicsTest : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    const guest::testing::Bytes image = road::cartridge();
    testing::put_cartridge_image(image);
    guest::bind_catalogued_sections(image);
    // The catalogue entries as the road's main section brings them.
    for (const int32_t id : {kCounterBadgeEffectId, kBuffCountersEffectId, kDamageStarsEffectId}) {
      const guest::addr_t entry = effect_catalog.address + EffectCatalogEntry::kSize * static_cast<guest::addr_t>(id);
      for (guest::addr_t k = 0; k < EffectCatalogEntry::kSize; k += 4) {
        const size_t at = guest::kMainSectionRom + (entry + k - guest::kMainSectionAddress);
        guest::store<uint32_t>(
            rdram, entry + k,
            uint32_t{image[at]} << 24 | uint32_t{image[at + 1]} << 16 | uint32_t{image[at + 2]} << 8 | image[at + 3]);
      }
    }
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    EffectTest::TearDown();
  }

  // What the effect's interface draw writes, rendered.
  void render(guest::addr_t render_ui, EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    guest::call_pointer<void(EffectObject)>(rdram, render_ui, effect);
    present();
  }
  // The world pass of the frame's effects, rendered.
  void render_world() {
    draw_frame();
    present();
  }
  // The frame cleared, the view under which world (x, y) is screen (160 + 4x, 120 - 4y),
  // then the effects' list; the renderer reports no fault of the lists.
  void present() {
    gfx_append(rdram, gbi::end_list());
    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
    std::memcpy(memory.base() + 0x4000, rdram + 0x4000, recomp::kRamSize - 0x4000);
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; ++i)
      memory.half(kViewport + 2 * i, viewport[i]);
    const float projection[16] = {1.0f / 160, 0, 0, 0, 0, 1.0f / 120, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, 1};
    const float model_view[16] = {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    memory.matrix(kProjection, projection);
    memory.matrix(kModelView, model_view);
    auto& w = gpu->writer;
    w(0xED000000, (320u * 4) << 12 | 240u * 4);
    w(0xE3000A01, 3u << 20);  // fill
    w(0xFF10013F, kFrame);
    w(0xF7000000, uint32_t{kBackground} << 16 | kBackground);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xDC080008, kViewport);
    w(0xDA380007, kProjection);
    w(0xDA380003, kModelView);
    w(0xDE000000, testing::kEffectList - 0x80000000);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
    EXPECT_EQ(gpu->hle.state->faultReports(), 0u) << gpu->hle.state->lastFaultText();
  }
  uint16_t pixel(uint32_t x, uint32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * (y * 320 + x));
  }
  // Each probe's pixel within one step of its colour's channels.
  void expect_colours(const std::vector<std::tuple<uint32_t, uint32_t, std::array<int, 3>, const char*>>& probes) {
    for (const auto& [x, y, want, what] : probes) {
      const std::array<int, 3> got = pixel_channels(pixel(x, y));
      bool near = true;
      for (size_t k = 0; k < 3; ++k)
        near = near && std::abs(got[k] - want[k]) <= 1;
      EXPECT_TRUE(near) << x << "," << y << " (" << what << "): " << std::hex << pixel(x, y);
    }
  }

  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
};

// The badge at the view's origin, at its full size and still (its pop-in and bob done):
// its square reaches 8 units round the point, 32 pixels; a count of 7 is one digit in the
// middle (4 by 5 units), a count of 42 the tens' digit 1 to 7 units left of the middle.
TEST_F(RoadEffectGraphicsTest, TheCounterBadgeShowsItsSquareAndItsCountsDigits) {
  const std::array<int, 3> badge = channels(road::kCounterBadgeColour);
  const std::array<int, 3> background = pixel_channels(kBackground);
  const struct {
    int32_t count;
    std::vector<std::tuple<uint32_t, uint32_t, std::array<int, 3>, const char*>> probes;
  } cases[] = {
      {7,
       {{160, 120, channels(road::digit_colour(7)), "the digit"},
        {140, 120, badge, "the badge beside the digit"},
        {160, 96, badge, "the badge above the digit"},
        {200, 120, background, "right of the badge"},
        {160, 80, background, "above the badge"}}},
      {42,
       {{144, 120, channels(road::digit_colour(4)), "the tens' digit"},
        {160, 120, badge, "the badge between the digits"},
        {130, 120, badge, "the badge left of the tens"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const EffectObject effect(rdram, effects::spawn_effect_41(rdram, kCounterBadgeCountingKind, 0.0f, 0.0f, 0.0f, 0));
    const Effect41Data header = effect_part<Effect41Data>(rdram, effect, 0),
                       part = effect_part<Effect41Data>(rdram, effect, 1);
    header.shown_count() = c.count;
    header.target_count() = c.count;
    part.scale() = 1.0f;
    render(call::effect_41_render_ui.address, effect);
    expect_colours(c.probes);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Counters 0 and 2 shown with 3 and 5, counter 1 hidden: counter 0's icon at x 20 and
// counter 2's packed beside it at x 52, both from y 50, 32 pixels square, each in its
// icon's colour; each digit's square 8 pixels right of its icon and 8 above it.
TEST_F(RoadEffectGraphicsTest, TheBuffCountersShowTheirIconsAndDigitsPackedFromTheLeft) {
  const EffectObject effect(rdram, effects::spawn_partner_buff(rdram, 0, 0, 0, 0, 0, 0));
  const PartnerBuffPart p = effect_part<PartnerBuffPart>(rdram, effect, 0);
  p.visible() = 1;
  p.counter(0).target() = 3;
  p.counter(2).target() = 5;
  step(6);  // faded in
  ASSERT_EQ(p.counter(0).alpha(), 255);
  ASSERT_EQ(p.counter(2).shown(), 5);
  render(call::partner_buff_render_ui.address, effect);
  // Counter 0's icon spans x 20 to 52 and its digit x 28 to 60, y 42 to 74; counter 2's
  // icon x 52 to 84 and its digit x 60 to 92.
  static_assert(road::kBuffDigitOffset == 8);
  expect_colours({{24, 78, channels(road::kBuffIconColours[0]), "counter 0's icon"},
                  {44, 58, channels(road::digit_colour(3)), "counter 0's digit"},
                  {70, 78, channels(road::kBuffIconColours[2]), "counter 2's icon"},
                  {76, 58, channels(road::digit_colour(5)), "counter 2's digit"},
                  {100, 60, pixel_channels(kBackground), "beyond counter 2"},
                  {40, 30, pixel_channels(kBackground), "above the counters"}});
}

// Three stars of an encounter out of the view's origin, after their first update: each a
// square of 3 units round its own point, in the stars' colour.
TEST_F(RoadEffectGraphicsTest, TheDamageStarsShowAsSquaresInTheirColourWhereTheyFlew) {
  effects::spawn_damage_stars(rdram, 3, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 3);
  step();
  const EffectObject effect = spawned();
  ASSERT_EQ(effect.part_count(), 3);
  render_world();
  std::vector<std::tuple<uint32_t, uint32_t, std::array<int, 3>, const char*>> probes;
  for (int32_t i = 0; i < 3; ++i) {
    const DamageStarsData star = effect_part<DamageStarsData>(rdram, effect, i);
    ASSERT_EQ(star.alpha(), 255);
    ASSERT_LT(std::abs(star.x()) + std::abs(star.y()), 30.0f) << "star " << i << " left the picture";
    probes.emplace_back(static_cast<uint32_t>(160.0f + 4.0f * star.x()),
                        static_cast<uint32_t>(120.0f - 4.0f * star.y()), channels(road::kDamageStarColour), "a star");
  }
  probes.emplace_back(300, 20, pixel_channels(kBackground), "away from the stars");
  expect_colours(probes);
}

}  // namespace
}  // namespace game
