// A battle actor part drawn through its palette mode and rendered on the GPU: the
// sprite instance's drawing is a quad the sprite code draws with the palette the part's
// palette adjustment hands it, and the frame's pixels read back from guest memory are
// compared with colours worked out here: a fade's blend at its fifth step, and the
// white copies of a flashing part.

#include <gtest/gtest.h>

#include "battle_actors/palette_adjust.h"
#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"
#include "game_data/actor_part.h"
#include "recomp/overlays.h"
#include "sprite_gpu_fixture.h"

namespace game {
namespace part_gpu_test {
namespace {

using testing::channels;
using testing::Rgb;

constexpr int32_t kPalettesPerSet = 3;

// The colour of index e of palette p: indexes 1 and 2 are what the raster shows.
uint16_t gpu_palette_colour(int32_t p, int32_t e) {
  const Rgb shown[2][2] = {{{31, 4, 0}, {2, 8, 30}}, {{0, 31, 12}, {28, 26, 4}}};
  const Rgb c = (e == 1 || e == 2) && (p == 0 || p == 6) ? shown[p == 6][e - 1] : Rgb{p, e, 31 - p};
  return static_cast<uint16_t>(c[0] << 11 | c[1] << 6 | c[2] << 1 | 1);
}

class PartGpuTest;
PartGpuTest* current_test = nullptr;
guest::addr_t palette_list = 0;
int32_t stand_in_palette_list_gpu(guest::Rdram, int32_t) { return static_cast<int32_t>(palette_list); }
int32_t stand_in_palette_count_gpu(guest::Rdram, int32_t) { return kPalettesPerSet; }
int32_t stand_in_npc_render_gpu(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                                guest::addr_t matrix);

class PartGpuTest : public testing::SpriteGpuFixture {
 protected:
  void SetUp() override {
    SpriteGpuFixture::SetUp();
    load_section(kBattleSection);
    current_test = this;
    using recomp::overlays::replace_function;
    replace_function(call::sprite_palette_list.address, guest::entry<&stand_in_palette_list_gpu>);
    replace_function(call::sprite_palette_count.address, guest::entry<&stand_in_palette_count_gpu>);
    replace_function(call::npc_sprite_render.address, guest::entry<&stand_in_npc_render_gpu>);
    palette_list = place(4 * 10);
    for (int32_t p = 0; p < 9; ++p) {
      const guest::addr_t palette = place(32);
      for (int32_t e = 0; e < 16; ++e)
        guest::store<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(e), gpu_palette_colour(p, e));
      guest::store<uint32_t>(rdram, palette_list + 4u * static_cast<uint32_t>(p), palette);
    }
    guest::store<uint32_t>(rdram, palette_list + 36, 0xFFFFFFFF);
    part = ActorPartRecord(rdram, place(ActorPartRecord::kSize));
    const guest::addr_t rr = place(PartRenderRecord::kSize);
    for (uint32_t i = 0; i < PartRenderRecord::kSize; i += 2)
      guest::store<uint16_t>(rdram, rr + i, 0);
    part.flags() = 0;
    part.render_ptr() = rr;
    part.anim_table() = 1;
    part.opacity() = 255;
    part.anim() = 0x00050001;
    part.sprite_instance() = 3;
  }
  void TearDown() override {
    recomp::overlays::restore_section_functions();
    current_test = nullptr;
    SpriteGpuFixture::TearDown();
  }

  // One drawing of the part; inside a rendered frame its quad is drawn too.
  void draw_part() { call::render_with_adjusted_palettes(rdram, 1, part, 0, kMatrix, 0); }

 public:
  bool drawing_frame = false;
  guest::addr_t drawn_palette = 0;
  void npc_drawn(guest::addr_t palettes) {
    drawn_palette = palettes == 0 ? 0 : guest::load<uint32_t>(rdram, palettes);
    if (drawing_frame && drawn_palette != 0)
      draw_quad(drawn_palette);
  }

 protected:
  ActorPartRecord part{nullptr, 0};
};

int32_t stand_in_npc_render_gpu(guest::Rdram, uint32_t, int32_t, int32_t, guest::addr_t palettes, guest::addr_t) {
  current_test->npc_drawn(palettes);
  return 1;
}

// Independent of the code: channel (F (255 - w) + T w) / 255.
Rgb blended(uint16_t from, uint16_t to, int w) {
  const Rgb f = channels(from), t = channels(to);
  return {(f[0] * (255 - w) + t[0] * w) / 255, (f[1] * (255 - w) + t[1] * w) / 255,
          (f[2] * (255 - w) + t[2] * w) / 255};
}

TEST_F(PartGpuTest, AFadingPartShowsTheBlendOfItsSets) {
  call::apply_palette_mode_to_part(rdram, part, palette_mode::kFadeBaseToSet2);
  for (int frame = 0; frame < 14; ++frame)
    draw_part();
  drawing_frame = true;
  render_frame([&] { draw_part(); });
  ASSERT_NE(drawn_palette, 0u);
  each_inside_pixel([&](uint32_t x, uint32_t y, int index) {
    const Rgb expected = blended(gpu_palette_colour(0, index), gpu_palette_colour(6, index), 128);
    ASSERT_EQ(channels(frame_pixel(x, y)), expected) << x << "," << y;
  });
  EXPECT_EQ(frame_pixel(60, 30), kBackground | 1) << "outside the quad the frame keeps its fill";
}

TEST_F(PartGpuTest, AFlashingPartIsDrawnWhite) {
  part.render().white() = 255;
  drawing_frame = true;
  render_frame([&] { draw_part(); });
  each_inside_pixel([&](uint32_t x, uint32_t y, int) {
    ASSERT_EQ(channels(frame_pixel(x, y)), (Rgb{31, 31, 31})) << x << "," << y;
  });
  part.render().white() = 0;
  render_frame([&] { draw_part(); });
  EXPECT_EQ(drawn_palette, 0u) << "unflashed, the sprite's own palettes";
}

}  // namespace
}  // namespace part_gpu_test
}  // namespace game
