#pragma once

// The image effects set up on a sprite heap of their own, with the game data they read
// (the vertex budget, the alpha divisors) planted with values of the tests' choosing, a
// current-image record, a display list of their own and a stand-in for the sprite
// shading that records what it is asked to shade.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/hud_sprites.h"
#include "data/hud_sprites.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/imgfx.h"
#include "recomp/overlays.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

using guest::addr_t;

// One call of the sprite shading: the matrix, the texel rectangle, opacity and mode.
struct ShadingCall {
  uint32_t matrix;
  int32_t left, top, right, bottom, opacity;
  uint32_t render_mode;
  bool operator==(const ShadingCall&) const = default;
};

inline std::vector<ShadingCall>& shading_calls() {
  static std::vector<ShadingCall> calls;
  return calls;
}

inline void record_shading(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  shading_calls().push_back({static_cast<uint32_t>(ctx->r4), static_cast<int32_t>(ctx->r5),
                             static_cast<int32_t>(ctx->r6), static_cast<int32_t>(ctx->r7),
                             guest::load<int32_t>(rdram, sp + 16), guest::load<int32_t>(rdram, sp + 20),
                             guest::load<uint32_t>(rdram, sp + 24)});
}

class ImgFxTest : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kCurrentImage = 0x80600000;
  static constexpr addr_t kImage = 0x80600100;
  static constexpr addr_t kProfile = 0x80600200;
  static constexpr addr_t kMatrix = 0x80600300;
  static constexpr addr_t kPool = 0x80620000;
  static constexpr addr_t kList = 0x80640000;
  static constexpr uint16_t kBudget = 0x100;

  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    install_test_cartridge(rdram);
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    general_heap_init(rdram);
    heap_create(rdram, data::kSpriteHeap, 0x40000);
    data::imgfx_vertex_budget(rdram) = kBudget;
    data::display_list_pool_index(rdram) = 0;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
    imgfx_current_image.pointer(rdram) = kCurrentImage;
    data::imgfx_color_alpha_divisor(rdram) = 255.0;
    data::imgfx_image_alpha_divisor(rdram) = 255.0;
    guest::store<uint16_t>(rdram, kProfile, 0);
    shading_profile_current.pointer(rdram) = kProfile;
    imgfx_init(rdram);
    data::display_list_head(rdram) = kList;
    shading_calls().clear();
    recomp::overlays::replace_function(call::sprite_shading_apply.address, record_shading);
  }

  // The image handed to imgfx_render_image.
  ImgFxImage image(uint16_t width, uint16_t height, int16_t x, int16_t y, uint8_t alpha = 255) const {
    const ImgFxImage i(rdram, kImage);
    i.raster() = 0x80500000;
    i.palette() = 0x80501000;
    i.width() = width;
    i.height() = height;
    i.x() = x;
    i.y() = y;
    i.alpha() = alpha;
    return i;
  }
  // Makes the image current, as imgfx_render_image does before it builds a mesh.
  void make_current(uint16_t width, uint16_t height, int16_t x, int16_t y, uint8_t alpha = 255) const {
    const ImgFxCurrentImage c = imgfx_current_image(rdram);
    c.raster() = 0x80500000;
    c.palette() = 0x80501000;
    c.width() = width;
    c.height() = height;
    c.x() = x;
    c.y() = y;
    c.alpha() = alpha;
  }

  ImgFxVertex vertex(uint32_t index) const {
    return ImgFxVertex(rdram, data::imgfx_vertex_buffer(rdram) + index * ImgFxVertex::kSize);
  }

  // The commands appended since the set-up.
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }

  GameStatusRecord status{nullptr, 0};
};

}  // namespace game::testing
