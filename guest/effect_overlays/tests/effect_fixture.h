#pragma once

// A world for effect overlays: the test cartridge, the heap, the effect tables, the
// library's image naming the engine's own functions (and a scripted random integer),
// the trigonometry tables, camera 0 facing along z and an empty display list. A test
// puts its effect's overlay data on the cartridge and names it in the catalogue; the
// spawn function then brings the overlay in as the game does.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

#include "boot_core/camera.h"
#include "boot_core/display_list.h"
#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "effects_maps/effect_passes.h"
#include "effects_maps/effects.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "entities_models/render_queue.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "library_image.h"
#include "system_library/matrix.h"
#include "system_library/sdk.h"

namespace game::testing {

inline constexpr guest::addr_t kEffectList = 0x80500000;
inline constexpr guest::addr_t kEffectPool = 0x80164000;

// The engine's random integer as a scripted stand-in: it answers n / 2 + the number of
// earlier draws, at most n, and keeps the arguments it was asked for.
// It lies in the test section 732 (effect_fixture.cpp).
inline constexpr guest::addr_t kScriptedRand = 0x80610000;
inline constexpr size_t kScriptedRandSection = 732;
std::vector<int32_t>& rand_asked();
inline int32_t scripted_answer(int32_t n, size_t draw) {
  const int32_t v = n / 2 + static_cast<int32_t>(draw);
  return v > n ? n : v;
}

inline void put_double(uint32_t rom, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  put_cartridge_word(rom, static_cast<uint32_t>(bits >> 32));
  put_cartridge_word(rom + 4, static_cast<uint32_t>(bits));
}
inline void put_float(uint32_t rom, float value) { put_cartridge_word(rom, std::bit_cast<uint32_t>(value)); }

class EffectTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    install_overlay_cartridge(rdram);
    guest::testing::make_section_resident(kScriptedRandSection, kScriptedRand);
    load_section(guest::kSection2);
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    rotate_axis_radians_per_degree(rdram) = static_cast<float>(std::numbers::pi / 180.0);
    for (guest::addr_t a = kGeneralHeap; a < kGeneralHeap + 0x8000; a += 4)
      guest::store<uint32_t>(rdram, a, 0xABABABAB);
    general_heap_init(rdram);
    game_flags(rdram) = 0;
    for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
      effect_code_slots(rdram, i).flags() = 0;
      sdk::osUnmapRange_recomp(rdram, i);
    }
    for (int32_t i = 0; i < kEffectInstances; ++i)
      effect_instances(rdram, i) = 0;
    rand_asked().clear();

    LibraryImage library;
    library.forward[1 - 1] = call::mtx_f_rotate_axis.address;
    library.forward[2 - 1] = call::mtx_f_translate.address;
    library.forward[4 - 1] = call::mtx_f_scale.address;
    library.forward[5 - 1] = call::mtx_f_multiply.address;
    library.forward[6 - 1] = call::mtx_f_to_fixed.address;
    library.forward[8 - 1] = call::render_queue_push.address;
    library.forward[9 - 1] = call::create_effect_object.address;
    library.forward[10 - 1] = call::free_effect_instance.address;
    library.forward[11 - 1] = call::general_heap_alloc.address;
    library.forward[12 - 1] = call::fill_zero.address;
    library.forward[14 - 1] = kScriptedRand;
    library.forward[16 - 1] = call::sine_degrees.address;
    library.forward[17 - 1] = call::cosine_degrees.address;
    library.forward[21 - 1] = call::square_root_f.address;
    for (int32_t i = 0; i < kFxlibRandTableWords; ++i)
      library.table[static_cast<size_t>(i)] = i % 2 == 0 ? 7 * i + 3 : -(11 * i);
    put_library_image(library);
    reset_effect_system(rdram);

    render_queue_init(rdram);
    current_camera_id(rdram) = 0;
    cameras(rdram, 0).yaw() = 0.0f;
    display_list_pool(rdram) = kEffectPool;
    display_list_head(rdram) = kEffectList;
    matrix_slot_count(rdram) = 0;
  }

  // The effect's catalogue entry: its code on the cartridge at `rom`, linked and entered
  // at `link`, and graphics of 0x1000 bytes at `graphics`.
  void catalogue(int32_t id, guest::addr_t link, uint32_t rom, uint32_t size, uint32_t graphics) {
    const EffectCatalogEntry c = effect_catalog(rdram, id);
    c.entry() = link;
    c.code_rom_start() = rom;
    c.code_rom_end() = rom + size;
    c.code_address() = link;
    c.graphics_rom_start() = graphics;
    c.graphics_rom_end() = graphics + 0x1000;
  }

  std::vector<uint32_t> list_words() const {
    std::vector<uint32_t> words;
    for (guest::addr_t a = kEffectList; a < display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }
  float sin_deg(float a) { return call::sine_degrees(rdram, a); }
  float cos_deg(float a) { return call::cosine_degrees(rdram, a); }
  // The instance the spawn made (the first of the table).
  EffectObject spawned() const {
    const EffectObject effect(rdram, effect_instances(rdram, 0));
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
};

}  // namespace game::testing
