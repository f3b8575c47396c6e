/*
 * Lets sprite code run on prepared guest memory and collects its effects in two places: a log of
 * calls to replaced entries and the display list. A replaced entry lands in record_call, which
 * cannot reach the fixture object, so the log and the preset results live in function-local
 * statics. SetUp resets these for each test, so a test presets results after it, and a derived
 * fixture calls it before its own set-up. appended() then reads the list from its start to the
 * current head.
 */
#pragma once

// A fixture for the sprite system: a fresh sprite heap, stand-ins at the image-effect
// entries the sprites call (recording each call with its argument words), a display list
// to append to, camera 0 current, and helpers that lay out sprite data in guest memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/hud_sprites.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprite_shading.h"
#include "hud_sprites/sprites.h"
#include "recomp/overlays.h"

namespace game::testing {

// words[k] is argument k, counted from 0, as raw 32 bits; a float needs a bit cast to be read
// back.
struct RecordedCall {
  uint32_t address;
  std::vector<uint32_t> words;  // a0..a3 and the stack words
};

inline std::vector<RecordedCall>& recorded_calls() {
  static std::vector<RecordedCall> calls;
  return calls;
}
// The number the next imgfx_alloc returns. SetUp puts it back to 1, so instance numbers do not
// depend on the tests run before.
inline int32_t& next_imgfx_instance() {
  static int32_t next = 1;
  return next;
}
inline int32_t& imgfx_render_result() {
  static int32_t result = 0;
  return result;
}

// Each entry gets its own instantiation, because the address is known to the recorder only through
// the template argument. kWords should match the entry's argument count.
template <uint32_t kAddress, int kWords>
void record_call(uint8_t* rdram, recomp_context* ctx) {
  RecordedCall call{kAddress, {}};
  const gpr registers[4] = {ctx->r4, ctx->r5, ctx->r6, ctx->r7};
  // By the MIPS o32 convention the first four words travel in a0 to a3 and the stack still
  // reserves room for them, so word i lies at sp + 4 * i: word 4 is at sp + 16.
  for (int i = 0; i < kWords; ++i)
    call.words.push_back(i < 4 ? static_cast<uint32_t>(registers[i])
                               : guest::load<uint32_t>(rdram, static_cast<uint32_t>(ctx->r29) + 4 * i));
  recorded_calls().push_back(call);
  ctx->r2 = 0;
  // The post-increment hands out 1, 2, 3 in turn. Entries other than this one and
  // imgfx_render_image return 0.
  if constexpr (kAddress == call::imgfx_alloc.address)
    ctx->r2 = static_cast<uint32_t>(next_imgfx_instance()++);
  if constexpr (kAddress == call::imgfx_render_image.address)
    ctx->r2 = static_cast<uint32_t>(imgfx_render_result());
}

class SpriteTest : public guest::testing::GuestTest {
 protected:
  static constexpr guest::addr_t kList = 0x80700000;  // the display list
  static constexpr guest::addr_t kData = 0x80600000;  // laid-out sprite data
  static constexpr guest::addr_t kPool = 0x80164000;  // the frame's graphics pool

  // The order counts: the base fixture comes first, and the sprite heap must exist before the quad
  // block is taken from it at the end.
  void SetUp() override {
    GuestTest::SetUp();
    for (const guest::SectionNumber section : {guest::kSection2, guest::kSection4})
      load_section(section);
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    status.in_battle() = 0;
    status.character_flags() = 0;
    general_heap_init(rdram);
    heap_create(rdram, data::kSpriteHeap, kSpriteHeapSize);
    imgfx_init(rdram);  // the frame's image-effect update runs with the raster cache's
    data::sprite_component_heap_switch(rdram) = 0;
    recorded_calls().clear();
    next_imgfx_instance() = 1;
    imgfx_render_result() = 0;
    recomp::overlays::replace_function(call::imgfx_init.address, &record_call<call::imgfx_init.address, 0>);
    recomp::overlays::replace_function(call::imgfx_alloc.address, &record_call<call::imgfx_alloc.address, 1>);
    recomp::overlays::replace_function(call::imgfx_free.address, &record_call<call::imgfx_free.address, 1>);
    recomp::overlays::replace_function(call::imgfx_update.address, &record_call<call::imgfx_update.address, 7>);
    recomp::overlays::replace_function(call::imgfx_render_image.address,
                                       &record_call<call::imgfx_render_image.address, 4>);
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    // The first matrix a draw allocates then lands in the pool's first slot, so a test can name
    // its address.
    data::matrix_slot_count(rdram) = 0;
    // Camera 0 current, looking along -z with an identity projection.
    const CameraRecord camera = cameras(rdram, 0);
    for (int i = 0; i < 16; ++i)
      camera.projection().entry(i) = i % 5 == 0 ? 1.0f : 0.0f;
    camera.yaw() = 0.0f;
    data::current_camera_id(rdram) = 0;
    data::active_camera_index(rdram) = 0;
    // Shading off.
    shading_profile_current.pointer(rdram) = data::kFieldShadingProfile;
    shading_profile_current(rdram).flags() = 0;
    for (int32_t i = 0; i < kNpcSpriteIds; ++i) {
      data::npc_sprite_table(rdram, i) = 0;
      data::npc_sprite_counts(rdram, i) = 0;
    }
    for (int32_t i = 0; i < kNpcSpriteInstances; ++i) {
      npc_sprite_instances(rdram, i).sprite_id() = 0;
      npc_sprite_instances(rdram, i).animation() = -1;
    }
    for (int32_t i = 0; i < kSpriteQuads; ++i)
      data::sprite_quad_keys(rdram, i) = -1;
    data::sprite_quad_block(rdram) = heap_alloc_best_fit(rdram, HeapBlockHeader(rdram, data::kSpriteHeap), 0x580);
  }

  // The commands appended since the list was set up, as word pairs.
  std::vector<gbi::Command> appended() const {
    // A command is 8 bytes, hence the step; with the head still at kList the result is empty.
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }

  // A bump allocator over the laid-out data.
  guest::addr_t place(uint32_t bytes) {
    const guest::addr_t at = cursor;
    // Sizes are rounded up to a multiple of 8, which keeps each block 8-byte aligned: 12 bytes
    // move the cursor by 16.
    cursor += (bytes + 7) & ~7u;
    return at;
  }
  guest::addr_t place_words(std::initializer_list<uint32_t> words) {
    const guest::addr_t at = place(4 * static_cast<uint32_t>(words.size()));
    guest::addr_t a = at;
    // (a += 4) - 4 stores at the old address and leaves a on the next word.
    for (const uint32_t w : words)
      guest::store<uint32_t>(rdram, (a += 4) - 4, w);
    return at;
  }
  guest::addr_t place_track(std::initializer_list<uint16_t> commands, int16_t x = 0, int16_t y = 0, int16_t z = 0) {
    const guest::addr_t list = place(2 * static_cast<uint32_t>(commands.size()));
    guest::addr_t a = list;
    for (const uint16_t c : commands)
      guest::store<uint16_t>(rdram, (a += 2) - 2, c);
    const SpriteAnimTrack track(rdram, place(SpriteAnimTrack::kSize));
    track.commands() = list;
    // The length is in bytes, two for each command: 3 commands give 6.
    track.length() = static_cast<int16_t>(2 * commands.size());
    track.base_x() = x;
    track.base_y() = y;
    track.base_z() = z;
    return track.address();
  }
  guest::addr_t place_raster(uint8_t width, uint8_t height, int8_t palette) {
    const SpriteRaster raster(rdram, place(SpriteRaster::kSize));
    // Texels are 4 bits, two to a byte, so 16 x 8 takes 64 bytes. Their values are left to the
    // test.
    raster.image() = place(static_cast<uint32_t>(width * height / 2));
    raster.width() = width;
    raster.height() = height;
    raster.default_palette() = palette;
    // No quad is remembered yet, so a draw has to go to the quad cache.
    raster.quad_hint() = -1;
    return raster.address();
  }
  // Sprite data with these rasters, palettes and animations (track lists).
  SpriteData place_sprite(std::initializer_list<guest::addr_t> rasters, std::initializer_list<guest::addr_t> palettes,
                          std::initializer_list<guest::addr_t> animations, int32_t components) {
    // A 0x10-byte header, one word for each animation and one for the end mark: two animations
    // take 28 bytes.
    const SpriteData data(rdram, place(0x10 + 4 * static_cast<uint32_t>(animations.size() + 1)));
    const auto list = [&](std::initializer_list<guest::addr_t> entries) {
      const guest::addr_t at = place(4 * static_cast<uint32_t>(entries.size() + 1));
      guest::addr_t a = at;
      for (const guest::addr_t e : entries)
        guest::store<uint32_t>(rdram, (a += 4) - 4, e);
      // The loop leaves a just past the last entry, where the extra word was reserved; an empty
      // list is the end mark alone.
      guest::store<uint32_t>(rdram, a, kSpriteListEnd);
      return at;
    };
    data.rasters() = list(rasters);
    data.palettes() = list(palettes);
    data.component_count() = components;
    data.palettes_per_set() = static_cast<int32_t>(palettes.size());
    int32_t i = 0;
    for (const guest::addr_t a : animations)
      data.animation(i++) = a;
    data.animation(i) = kSpriteListEnd;
    return data;
  }

  GameStatusRecord status{nullptr, 0};
  // GoogleTest builds a new fixture object for each test, so placement starts again at kData.
  guest::addr_t cursor = kData;
};

}  // namespace game::testing
