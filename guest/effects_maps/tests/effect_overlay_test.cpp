// An effect spawned from the catalogue: its overlay comes from the cartridge into its
// slot's page, mapped at the link address its catalogue entry names (not one its id
// would give), its entry routine runs from there and creates its instance, and the
// frame passes run the routines it bound; a spawn of an effect without code gets an
// instance that does nothing.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/effects_maps.h"
#include "data/boot_core.h"
#include "effects_maps/effect_passes.h"
#include "effects_maps/effects.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "guest/testing/guest_test.h"
#include "recomp/memory.h"
#include "recomp/overlays.h"
#include "system_library/sdk.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace effect_overlay_test {
namespace {

using guest::addr_t;

// Effect 0x2F's overlay: linked where its catalogue entry says, 0x2000 x 0x2F bytes
// above 0xE0000000 being where its id alone would put it.
constexpr int32_t kId = 0x2F;
constexpr addr_t kLink = 0xE0124000;
constexpr addr_t kByItsId = 0xE0000000 + 0x2000 * kId;
constexpr uint32_t kOverlayRom = 0x03F60000, kOverlaySize = 0x100;
GUEST_TEST_SECTION(kEffectOverlaySection, 736, kOverlayRom, kLink, kOverlaySize);

std::vector<std::string> seen;
guest::addr_t made = 0;

void test_effect_init(guest::Rdram, EffectObject instance) {
  seen.push_back("init " + std::to_string(instance.effect_id()));
}
GUEST_FUNCTION(kEffectOverlaySection, kLink + 0xC0, test_effect_init)

// Counts its updates in the data's +0x10 and ends the instance at the third.
void test_effect_update(guest::Rdram rdram, EffectObject instance) {
  seen.push_back("update");
  const guest::addr_t count = instance.data() + 0x10;
  guest::store<int32_t>(rdram, count, guest::load<int32_t>(rdram, count) + 1);
  if (guest::load<int32_t>(rdram, count) == 3)
    call::free_effect_instance(rdram, instance);
}
GUEST_FUNCTION(kEffectOverlaySection, kLink + 0x40, test_effect_update)

void test_effect_render_world(guest::Rdram, EffectObject) { seen.push_back("world"); }
GUEST_FUNCTION(kEffectOverlaySection, kLink + 0x80, test_effect_render_world)

void test_effect_render_ui(guest::Rdram, EffectObject) { seen.push_back("ui"); }
GUEST_FUNCTION(kEffectOverlaySection, kLink + 0xA0, test_effect_render_ui)

// The entry routine, as effect code has it: a descriptor on its own stack, the
// instance, then its parts.
void test_effect_main(guest::Rdram rdram, int32_t variant, float x, float y, float z, float scale, int32_t parts,
                      guest::addr_t instance_word) {
  seen.push_back("main " + std::to_string(variant) + " " + std::to_string(x) + " " + std::to_string(z) + " " +
                 std::to_string(scale) + " " + std::to_string(parts));
  guest::Frame frame(rdram);
  const EffectDescriptor descriptor = frame.alloc<EffectDescriptor>();
  descriptor.effect_id() = kId;
  descriptor.init() = kLink + 0xC0;
  descriptor.update() = kLink + 0x40;
  descriptor.render_world() = kLink + 0x80;
  descriptor.render_ui() = kLink + 0xA0;
  const EffectObject instance = call::create_effect_object(rdram, descriptor);
  instance.part_count() = parts;
  instance.data() = general_heap_alloc(rdram, 0x20);
  guest::store<int32_t>(rdram, instance.data() + 0x10, 0);
  call::set_effect_data_xyz(rdram, instance, std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y),
                            std::bit_cast<uint32_t>(z));
  guest::store<uint32_t>(rdram, instance_word, instance.address());
  made = instance.address();
}
GUEST_FUNCTION(kEffectOverlaySection, kLink, test_effect_main)

constexpr addr_t kInstanceWord = 0x80500000;
constexpr addr_t kList = 0x80510000;

class EffectOverlay : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    testing::install_overlay_cartridge(rdram);
    test_data::install_game_status(rdram);
    // Garbage in the heap's memory shows what the code leaves unwritten.
    for (addr_t a = data::kGeneralHeap; a < data::kGeneralHeap + 0x8000; a += 4)
      guest::store<uint32_t>(rdram, a, 0xABABABAB);
    general_heap_init(rdram);
    data::game_flags(rdram) = 0;
    for (int32_t i = 0; i < kEffectCodeSlots; ++i)
      effect_code_slots(rdram, i).flags() = 0;
    for (int32_t i = 0; i < kEffectInstances; ++i)
      data::effect_instances(rdram, i) = 0;
    for (int32_t i = 0; i < kEffectCodeSlots; ++i)
      sdk::osUnmapRange_recomp(rdram, i);
    seen.clear();
    made = 0;
    data::display_list_head(rdram) = kList;
  }
  // Effect 0x2F spawned, resident and updated once, so that both passes draw it.
  void spawn_and_update() {
    catalogue(kId, kLink, kOverlayRom, kOverlaySize, kLink);
    effects::spawn_effect_2f(rdram, 3, 1.0f, 2.0f, 3.0f, 4.0f, 2, kInstanceWord);
    update_effects_frame(rdram);
    seen.clear();
  }
  void catalogue(int32_t id, addr_t entry, uint32_t rom, uint32_t size, addr_t link) {
    const EffectCatalogEntry c = effect_catalog(rdram, id);
    c.entry() = entry;
    c.code_rom_start() = rom;
    c.code_rom_end() = rom + size;
    c.code_address() = link;
    c.graphics_rom_start() = 0;
    c.graphics_rom_end() = 0;
  }
};

TEST_F(EffectOverlay, TheOverlayIsMappedWhereTheCatalogueSaysAndItsRoutinesRun) {
  for (uint32_t i = 0; i < kOverlaySize; i += 4)
    testing::put_cartridge_word(kOverlayRom + i, 0xC0DE0000 | i);
  catalogue(kId, kLink, kOverlayRom, kOverlaySize, kLink);
  // Slot 0 holds another kind: the overlay goes to slot 1 and its page.
  effect_code_slots(rdram, 0).flags() = kEffectSlotInUse;
  effect_code_slots(rdram, 0).effect_id() = 0x01;
  EXPECT_EQ(recomp::overlays::find_function(kLink), nullptr) << "callable only once copied";

  effects::spawn_effect_2f(rdram, 3, 1.0f, 2.0f, 3.0f, 4.0f, 2, kInstanceWord);

  const recomp::MappedRange& range = recomp::mapped_range_table()[1];
  EXPECT_EQ(range.valid, 1);
  EXPECT_EQ(range.virtual_start, kLink);
  EXPECT_EQ(range.physical_start, 0x198000u);
  EXPECT_EQ(range.size, 0x1000u);
  for (const recomp::MappedRange& r : recomp::mapped_range_table())
    EXPECT_FALSE(r.valid != 0 && kByItsId - r.virtual_start < r.size) << "nothing is mapped where the id points";
  for (uint32_t i = 0; i < kOverlaySize; i += 4) {
    ASSERT_EQ(guest::load<uint32_t>(rdram, 0x80198000 + i), 0xC0DE0000 | i) << i;
    ASSERT_EQ(guest::load<uint32_t>(rdram, kLink + i), 0xC0DE0000 | i) << i;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"main 3 1.000000 3.000000 4.000000 2", "init 47"}));
  ASSERT_NE(made, 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kInstanceWord), made);
  EXPECT_EQ(data::effect_instances(rdram, 0), made);
  const EffectObject instance(rdram, made);
  const EffectCodeSlot slot = effect_code_slots(rdram, 1);
  EXPECT_EQ(instance.flags(), kEffectLive);
  EXPECT_EQ(instance.effect_id(), kId);
  EXPECT_EQ(instance.part_count(), 2);
  EXPECT_EQ(instance.code_slot(), slot.address());
  EXPECT_EQ(guest::load<float>(rdram, instance.data() + 8), 2.0f);
  EXPECT_EQ(slot.effect_id(), kId);
  EXPECT_EQ(slot.instances_created(), 1);
  EXPECT_EQ(slot.update(), kLink + 0x40);
  EXPECT_EQ(slot.render_world(), kLink + 0x80);
  EXPECT_EQ(slot.render_ui(), kLink + 0xA0);

  // Not drawn before its first update; the third update ends it.
  seen.clear();
  draw_effects_world(rdram);
  draw_effects_ui(rdram);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(data::display_list_head(rdram), kList);
  update_effects_frame(rdram);
  EXPECT_EQ(instance.flags(), kEffectLive | kEffectUpdated);
  draw_effects_world(rdram);
  draw_effects_ui(rdram);
  EXPECT_EQ(seen, (std::vector<std::string>{"update", "world", "ui"}));
  EXPECT_NE(data::display_list_head(rdram), kList) << "the screen pass set the camera up";
  update_effects_frame(rdram);
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
  EXPECT_EQ(slot.flags(), kEffectSlotInUse) << "the code stays a few updates";

  // A second spawn finds the code resident: nothing is copied again.
  guest::store<uint32_t>(rdram, kLink + 0xF0, 0);
  seen.clear();
  effects::spawn_effect_2f(rdram, 1, 0.0f, 0.0f, 0.0f, 1.0f, 1, kInstanceWord);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kLink + 0xF0), 0u);
  EXPECT_EQ(slot.flags(), kEffectSlotInUse);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(data::effect_instances(rdram, 0), made);
}

// The screen pass sets the current camera up once, before the first instance that draws
// in screen space: its viewport, scissor and clip ratios, and for a perspective camera its
// perspective normalisation and projection.
TEST_F(EffectOverlay, TheScreenPassSetsTheCurrentCameraUpOnce) {
  constexpr addr_t kPool = 0x80164000;
  struct Case {
    int32_t camera;
    uint16_t flags;
    std::vector<uint32_t> words;
  };
  const Case cases[] = {
      {0, kCameraInUse, {0xE7000000, 0,          0xDC080008, 0x800B1E20,  0xD9000000, 0,
                         0xD9FFFFFF, 0x00200405, 0xED028050, 0x004D8370,  0xDB040004, 2,
                         0xDB04000C, 2,          0xDB040014, 0xFFFE,      0xDB04001C, 0xFFFE,
                         0xDB0E0000, 0x1234,     0xDA380007, kPool + 0x30}},
      {1,
       kCameraInUse | kCameraOrthographic,
       {0xE7000000, 0, 0xDC080008, 0x800B2378, 0xD9000000, 0, 0xD9FFFFFF, 0x00200405, 0xED028050, 0x004D8370,
        0xDB040004, 2, 0xDB04000C, 2, 0xDB040014, 0xFFFE, 0xDB04001C, 0xFFFE}},
  };
  spawn_and_update();
  data::display_list_pool(rdram) = kPool;
  for (const Case& c : cases) {
    const CameraRecord camera = cameras(rdram, c.camera);
    camera.flags() = c.flags;
    camera.screen_x() = 10;
    camera.screen_y() = 20;
    camera.screen_width() = 300;
    camera.screen_height() = 200;
    camera.perspective_norm() = 0x1234;
    data::current_camera_id(rdram) = c.camera;
    data::display_list_head(rdram) = kList;
    seen.clear();
    draw_effects_ui(rdram);
    EXPECT_EQ(seen, (std::vector<std::string>{"ui"}));
    std::vector<uint32_t> words;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    EXPECT_EQ(words, c.words) << "camera " << c.camera;
  }
  // A second instance of the kind draws without a second set-up.
  effects::spawn_effect_2f(rdram, 1, 0.0f, 0.0f, 0.0f, 1.0f, 1, kInstanceWord);
  update_effects_frame(rdram);
  data::display_list_head(rdram) = kList;
  seen.clear();
  draw_effects_ui(rdram);
  EXPECT_EQ(seen, (std::vector<std::string>{"ui", "ui"}));
  EXPECT_EQ(data::display_list_head(rdram), kList + 9 * 8);
}

TEST_F(EffectOverlay, ASpawnOfAnEffectWithoutCodeGetsAnInstanceThatDoesNothing) {
  // Effect 0x3B's overlay is on the cartridge, but its entry routine has no code here.
  catalogue(0x3B, 0xE0130000, 0x03F61000, 0x80, 0xE0130000);
  catalogue(0x52, 0xE0132000, 0x03F61000, 0x80, 0xE0132000);
  catalogue(0x20, 0xE0134000, 0x03F61000, 0x80, 0xE0134000);
  catalogue(0x2A, 0, 0, 0, 0);  // a catalogue entry that names no code at all
  guest::store<uint32_t>(rdram, kInstanceWord, 0);
  ::testing::internal::CaptureStderr();
  effects::spawn_effect_3b(rdram, 2, 1.0f, 2.0f, 3.0f, 4.0f, kInstanceWord);
  effects::spawn_effect_3b(rdram, 2, 1.0f, 2.0f, 3.0f, 4.0f, kInstanceWord + 4);
  const addr_t wave = effects::spawn_energy_orb_wave(rdram, 0, 1.0f, 2.0f, 3.0f, 0.4f, 0);
  effects::spawn_effect_20(rdram, 0, 1.0f, 2.0f, 3.0f, 4.0f, 0);  // no word for the instance
  guest::testing::GuestTest::run(effect_spawn_address(0x2A));
  const std::string reports = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reports,
            "[WARN] Effect 0x3B has no code: its spawns get instances that do nothing\n"
            "[WARN] Effect 0x52 has no code: its spawns get instances that do nothing\n"
            "[WARN] Effect 0x20 has no code: its spawns get instances that do nothing\n"
            "[WARN] Effect 0x2A has no code: its spawns get instances that do nothing\n");

  // Each spawn made its own live instance, handed back where the callers look for it.
  const addr_t first = guest::load<uint32_t>(rdram, kInstanceWord),
               second = guest::load<uint32_t>(rdram, kInstanceWord + 4);
  EXPECT_EQ(data::effect_instances(rdram, 0), first);
  EXPECT_EQ(data::effect_instances(rdram, 1), second);
  EXPECT_EQ(data::effect_instances(rdram, 2), wave);
  EXPECT_NE(data::effect_instances(rdram, 3), 0u);
  EXPECT_EQ(data::effect_instances(rdram, 4), static_cast<uint32_t>(ctx.r2));
  for (const addr_t address : {first, second, wave}) {
    const EffectObject instance(rdram, address);
    ASSERT_NE(address, 0u);
    EXPECT_EQ(instance.flags(), kEffectLive);
    ASSERT_NE(instance.data(), 0u);
    EXPECT_EQ(HeapBlockHeader(rdram, instance.data() - 16).size(), kEffectStandInDataSize);
    for (uint32_t i = 0; i < kEffectStandInDataSize; i += 4)
      ASSERT_EQ(guest::load<uint32_t>(rdram, instance.data() + i), 0u) << i;
    const EffectCodeSlot slot(rdram, instance.code_slot());
    EXPECT_EQ(slot.update(), call::effect_noop.address);
    EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
  }
  EXPECT_EQ(EffectObject(rdram, first).effect_id(), 0x3B);
  EXPECT_EQ(EffectObject(rdram, wave).effect_id(), 0x52);
  // The entry that names no code maps nothing for its slot.
  EXPECT_EQ(recomp::mapped_range_table()[3].valid, 0);

  // They update and draw as nothing, and free like any other instance.
  update_effects_frame(rdram);
  draw_effects_world(rdram);
  draw_effects_ui(rdram);
  EXPECT_EQ(data::display_list_head(rdram), kList);
  free_effect_instance(rdram, EffectObject(rdram, first));
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
  EXPECT_EQ(data::effect_instances(rdram, 1), second);
}

// The step dust ends itself and its callers keep nothing: without its code a spawn makes
// no instance, which would never end, and takes nothing from the heap.
TEST_F(EffectOverlay, ASpawnOfASelfEndingEffectWithoutCodeIsIgnored) {
  catalogue(0x07, 0, 0, 0, 0);
  const addr_t before = general_heap_alloc(rdram, 16);
  general_heap_free(rdram, before);
  ::testing::internal::CaptureStderr();
  for (int32_t step = 0; step < kEffectInstances + 1; ++step) {
    ctx.r2 = 1;
    effects::spawn_effect_07(rdram, 0, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f);
    ASSERT_EQ(ctx.r2, 0) << "spawn " << step;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[WARN] Effect 0x07 has no code: its spawns are ignored\n");
  for (int32_t i = 0; i < kEffectInstances; ++i)
    ASSERT_EQ(data::effect_instances(rdram, i), 0u) << i;
  const addr_t after = general_heap_alloc(rdram, 16);
  EXPECT_EQ(after, before) << "the spawns took heap memory";
  update_effects_frame(rdram);
  draw_effects_world(rdram);
  EXPECT_EQ(data::display_list_head(rdram), kList);
}

}  // namespace
}  // namespace effect_overlay_test
}  // namespace game
