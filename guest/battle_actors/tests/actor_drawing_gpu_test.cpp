// An enemy drawn by the actor drawing and rendered by the renderer on the GPU: the part's
// sprite (a flat raster of one palette colour) lands where the placement rules put it,
// and a scaled actor covers the widened rectangle; pixels are read back from guest memory.
// The palette drawing of the part is stood in for by its plainest form: the part's matrix
// loaded and the raster drawn with its own palette.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "battle_actors/actor_drawing.h"
#include "battle_actors/palette_adjust.h"
#include "calls/battle_actors.h"
#include "calls/game_states.h"
#include "game_data/battle_record.h"
#include "game_data/display_list.h"
#include "recomp/rdram.h"
#include "sprite_fixture.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"
#include "textured_render_fixture.h"

namespace game {
namespace actor_drawing_gpu_test {
namespace {

constexpr uint32_t kWidth = 32, kHeight = 16;             // the raster, CI4
constexpr uint32_t kFrame = 0x200000, kDepth = 0x240000;  // physical
constexpr uint32_t kViewport = 0x300000, kProjection = 0x300040;
constexpr uint16_t kBackground = 0x0843;
constexpr uint16_t kColour = 31 << 11 | 16 << 6 | 4 << 1 | 1;

guest::addr_t raster_image = 0, raster_palette = 0;

// The part drawn with its own palette through the matrix the drawing built.
void draw_part_plain(uint8_t* rdram, recomp_context* ctx) {
  const guest::addr_t matrix = guest::abi::read_word(rdram, ctx, 3);
  const guest::addr_t fixed = take_matrix_slot(rdram);
  mtx_f_to_fixed(rdram, FloatMatrix(rdram, matrix), FixedMatrix(rdram, fixed));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fixed - 0x80000000));
  guest::Frame frame(rdram);
  const guest::Field<int32_t> hint(rdram, frame.bytes(4));
  hint = -1;
  const guest::addr_t quad = sprite_quad_for_size(rdram, hint.address(), kWidth, kHeight);
  sprite_draw_raster_flat(rdram, quad, raster_image, raster_palette, kWidth, kHeight, 0.0f, matrix, 255);
  gfx_append(rdram, gbi::pop_matrix(1));
  ctx->r2 = 0;
}
void nothing(uint8_t*, recomp_context* ctx) { ctx->r2 = 0; }

class ActorDrawingGpuTest : public testing::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    load_section(kBattleSection);
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    const SpriteRaster raster(rdram, place_raster(kWidth, kHeight, 0));
    raster_image = raster.image();
    for (uint32_t i = 0; i < kWidth * kHeight / 2; ++i)
      guest::store<uint8_t>(rdram, raster_image + i, 0x11);
    raster_palette = place(32);
    for (uint32_t e = 0; e < 16; ++e)
      guest::store<uint16_t>(rdram, raster_palette + 2 * e, e == 1 ? kColour : 0);
    stand_in(call::render_with_adjusted_palettes.address, draw_part_plain);
    for (const guest::addr_t a :
         {call::step_part_image_effect.address, call::step_part_flash.address, call::_add_part_decoration.address,
          call::apply_palette_mode_to_actor.address, call::apply_image_effect_to_actor.address,
          call::npc_sprite_animate.address, call::npc_sprite_get_signal.address, call::status_icon_set_position.address,
          call::status_icon_set_single_offset.address, call::status_icon_hide_group_a.address,
          call::status_icon_hide_group_b.address, call::status_icon_hide_group_c.address,
          call::status_icon_hide_group_d.address})
      stand_in(a, nothing);
    data::sprite_actor_sprite_scale(rdram) = 1.0;
    for (uint32_t i = 0; i < BattleRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, battle_record.address + i, 0);
    enemy = BattleActor(rdram, place(BattleActor::kSize));
    for (uint32_t i = 0; i < BattleActor::kSize; i += 4)
      guest::store<uint32_t>(rdram, enemy.address() + i, 0);
    const ActorBlueprint blueprint(rdram, place(ActorBlueprint::kSize));
    for (uint32_t i = 0; i < ActorBlueprint::kSize; i += 4)
      guest::store<uint32_t>(rdram, blueprint.address() + i, 0);
    enemy.blueprint_ptr() = blueprint.address();
    enemy.part_count() = 1;
    enemy.position().set(10.0f, -20.0f, 0.0f);
    enemy.scale().set(1.0f, 1.0f, 1.0f);
    enemy.second_scale().set(1.0f, 1.0f, 1.0f);
    enemy.size_factor() = 1.0f;
    enemy.status_display() = place_effect();
    const ActorPartRecord part(rdram, place(ActorPartRecord::kSize));
    for (uint32_t i = 0; i < ActorPartRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, part.address() + i, 0);
    enemy.first_part_ptr() = part.address();
    part.scale().set(1.0f, 1.0f, 1.0f);
    part.vertical_scale() = 1;
    part.anim_table() = place_words({1, 0x00010001, 0, 0});
    part.anim() = 0x00010001;
    part.sprite_instance() = 0;
    battle_record(rdram).enemy_actors(0) = enemy.address();
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    for (const auto& [address, original] : originals)
      recomp::overlays::replace_function(address, original);
    originals.clear();
    SpriteTest::TearDown();
  }

  // A stand-in for this test; what the program has at the address is put back after it.
  void stand_in(guest::addr_t address, recomp_func_t* replacement) {
    if (recomp_func_t* const original = recomp::overlays::find_function(address); original != nullptr)
      originals.emplace_back(address, original);
    recomp::overlays::replace_function(address, replacement);
  }
  std::vector<std::pair<guest::addr_t, recomp_func_t*>> originals;

  guest::addr_t place_effect() {
    const guest::addr_t instance = place(0x20), data = place(0x40);
    for (uint32_t i = 0; i < 0x40; i += 4)
      guest::store<uint32_t>(rdram, data + i, 0);
    guest::store<uint32_t>(rdram, instance + 0xC, data);
    return instance;
  }

  // The drawing appends into the guest's list; the renderer runs it after a list of its
  // own that clears the frame and sets a projection under which guest (x, y) is screen
  // (160 + x, 120 - y).
  void draw() {
    data::display_list_head(rdram) = kList;
    call::btl_draw_enemy_task(rdram, 0);
    gfx_append(rdram, gbi::end_list());
    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
    std::memcpy(memory.base() + 0x4000, rdram + 0x4000, recomp::kRamSize - 0x4000);
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; ++i)
      memory.half(kViewport + 2 * i, viewport[i]);
    const float projection[16] = {1.0f / 160, 0, 0, 0, 0, 1.0f / 120, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, 1};
    memory.matrix(kProjection, projection);
    auto& w = gpu->writer;
    w(0xED000000, (320u * 4) << 12 | 240u * 4);
    w(0xE3000A01, 3u << 20);
    w(0xFF10013F, kDepth);
    w(0xF7000000, 0xFFFCFFFC);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xFE000000, kDepth);
    w(0xFF10013F, kFrame);
    w(0xF7000000, uint32_t{kBackground} << 16 | kBackground);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xDC080008, kViewport);
    w(0xDA380007, kProjection);
    w(0xD9000000, 0x00200005);
    w(0xD7000002, 0xFFFFFFFF);
    w(0xE3000A11, 0x00088CF0);
    w(0xE200001C, 0x0F0A4000);
    w(0xFCFFFFFF, 0xFFFCFC7E);  // the texel's colour, opaque
    w(0xDE000000, kList);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
  }
  uint16_t pixel(uint32_t x, uint32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * (y * 320 + x));
  }
  // The rectangle [x0, x1) x [y0, y1) shows the sprite's colour a pixel inside its edges,
  // and the frame keeps its fill a few pixels outside.
  void expect_sprite_at(int x0, int x1, int y0, int y1) {
    for (int y = y0 + 1; y < y1 - 1; ++y)
      for (int x = x0 + 1; x < x1 - 1; ++x)
        ASSERT_EQ(pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFE, kColour & 0xFFFE)
            << x << "," << y;
    for (const auto& [x, y] : {std::pair{x0 - 3, (y0 + y1) / 2}, std::pair{x1 + 2, (y0 + y1) / 2},
                               std::pair{(x0 + x1) / 2, y0 - 3}, std::pair{(x0 + x1) / 2, y1 + 2}})
      EXPECT_EQ(pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), kBackground | 1) << x << "," << y;
  }

  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
  BattleActor enemy{nullptr, 0};
};

// The quad spans x -16..16 and y 0..16 about the part's point (10, -20): screen x 154..186
// and y 124..140.
TEST_F(ActorDrawingGpuTest, ThePartsSpriteLandsAtItsPlace) {
  draw();
  expect_sprite_at(154, 186, 124, 140);
}

// Twice as wide and raised by the part's draw offset of 8: x -22..42, y -12..4.
TEST_F(ActorDrawingGpuTest, AWidenedActorCoversTheWidenedRectangle) {
  enemy.scale().x() = 2.0f;
  enemy.first_part().draw_offset(1) = 8;
  draw();
  expect_sprite_at(138, 202, 116, 132);
}

}  // namespace
}  // namespace actor_drawing_gpu_test
}  // namespace game
