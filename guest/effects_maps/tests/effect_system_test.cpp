// The effect system's code slots: an effect kind's code is copied from the cartridge into
// its slot's page through the TLB entry of the slot, its graphics into a general-heap
// block; a slot no live instance uses is evicted on the fourth frame update; the reset
// frees every slot and maps the shared effect library.

#include <gtest/gtest.h>

#include "boot_core/heap.h"
#include "boot_core_testing/fatal_halt.h"
#include "boot_core_testing/game_data.h"
#include "calls/effects_maps.h"
#include "effects_maps/effect_passes.h"
#include "effects_maps/effects.h"
#include "game_data/display_list.h"
#include "guest/testing/guest_test.h"
#include "recomp/memory.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace effect_system_test {
namespace {

using guest::addr_t;

constexpr uint32_t kCodeRom = 0x03F40000, kGraphicsRom = 0x03F48000;

class EffectSystemTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    testing::install_test_cartridge(rdram);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::game_flags(rdram) = 0;
    for (int32_t i = 0; i < kEffectCodeSlots; ++i)
      effect_code_slots(rdram, i).flags() = 0;
    for (int32_t i = 0; i < kEffectInstances; ++i)
      data::effect_instances(rdram, i) = 0;
  }
  // Effect `id`: 0x40 bytes of code linked at `address`, and `graphics` bytes of graphics.
  void catalogue(int32_t id, addr_t address, uint32_t graphics) {
    const EffectCatalogEntry c = effect_catalog(rdram, id);
    const uint32_t code = kCodeRom + 0x100 * static_cast<uint32_t>(id);
    for (uint32_t i = 0; i < 0x40; i += 4)
      testing::put_cartridge_word(code + i, 0xC0DE0000 | static_cast<uint32_t>(id) << 8 | i);
    c.entry() = address;
    c.code_rom_start() = code;
    c.code_rom_end() = code + 0x40;
    c.code_address() = address;
    const uint32_t art = kGraphicsRom + 0x100 * static_cast<uint32_t>(id);
    for (uint32_t i = 0; i < graphics; i += 4)
      testing::put_cartridge_word(art + i, 0xA7700000 | i);
    c.graphics_rom_start() = graphics == 0 ? 0 : art;
    c.graphics_rom_end() = graphics == 0 ? 0 : art + graphics;
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(EffectSystemTest, CodeAndGraphicsBecomeResidentOncePerKind) {
  catalogue(0x20, 0xE0042000, 0x80);
  catalogue(0x21, 0xE0044000, 0);
  EXPECT_EQ(load_effect_code(rdram, 0x20), 1);
  EXPECT_EQ(load_effect_code(rdram, 0x21), 1);

  const EffectCodeSlot first = effect_code_slots(rdram, 0), second = effect_code_slots(rdram, 1);
  EXPECT_EQ(first.flags(), kEffectSlotInUse);
  EXPECT_EQ(first.effect_id(), 0x20);
  EXPECT_EQ(second.effect_id(), 0x21);
  EXPECT_EQ(second.graphics(), 0u);
  // The code reads at its link address and lies in the slot's own page.
  const recomp::MappedRange& range = recomp::mapped_range_table()[1];
  EXPECT_EQ(range.valid, 1);
  EXPECT_EQ(range.virtual_start, 0xE0044000u);
  EXPECT_EQ(range.physical_start, 0x198000u);
  for (addr_t i = 0; i < 0x40; i += 4) {
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0xE0042000 + i), 0xC0DE2000 | i);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80197000 + i), 0xC0DE2000 | i);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80198000 + i), 0xC0DE2100 | i);
  }
  const addr_t art = first.graphics();
  ASSERT_NE(art, 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, art - 16).in_use(), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, art + 0x7C), 0xA770007Cu);

  // A second request finds the slot: nothing is copied or allocated again, and the count
  // of instances made since the request starts over.
  first.instances_created() = 5;
  first.flags() |= kEffectSlotEvictionPending;
  guest::store<uint32_t>(rdram, 0xE0042000, 0);
  EXPECT_EQ(load_effect_code(rdram, 0x20), 1);
  EXPECT_EQ(first.flags(), kEffectSlotInUse);
  EXPECT_EQ(first.instances_created(), 0);
  EXPECT_EQ(first.graphics(), art);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0xE0042000), 0u);
  EXPECT_EQ(effect_code_slots(rdram, 2).flags(), 0u);
}

TEST_F(EffectSystemTest, AnUnusedSlotIsEvictedOnTheFourthUpdate) {
  catalogue(0x30, 0xE0050000, 0x40);
  load_effect_code(rdram, 0x30);
  const EffectCodeSlot slot = effect_code_slots(rdram, 0);
  const addr_t art = slot.graphics();
  for (int update = 1; update <= 3; ++update) {
    update_effects_frame(rdram);
    EXPECT_EQ(slot.flags(), kEffectSlotInUse | kEffectSlotEvictionPending) << update;
  }
  // Frozen updates do not count.
  data::game_flags(rdram) = 0x800;
  update_effects_frame(rdram);
  data::game_flags(rdram) = 0;
  EXPECT_EQ(slot.flags(), kEffectSlotInUse | kEffectSlotEvictionPending);
  update_effects_frame(rdram);
  EXPECT_EQ(slot.flags(), 0u);
  EXPECT_EQ(slot.graphics(), 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, art - 16).in_use(), 0);
  EXPECT_EQ(recomp::mapped_range_table()[0].valid, 0);

  // A request between the updates cancels the eviction.
  load_effect_code(rdram, 0x30);
  update_effects_frame(rdram);
  update_effects_frame(rdram);
  load_effect_code(rdram, 0x30);
  for (int update = 1; update <= 3; ++update)
    update_effects_frame(rdram);
  EXPECT_EQ(slot.flags(), kEffectSlotInUse | kEffectSlotEvictionPending);
}

TEST_F(EffectSystemTest, ASixteenthKindStopsTheThread) {
  for (int32_t id = 0; id < kEffectCodeSlots; ++id) {
    catalogue(id, 0xE0000000 + 0x2000 * static_cast<addr_t>(id), 0);
    load_effect_code(rdram, id);
  }
  catalogue(0x40, 0xE0080000, 0);
  test_data::expect_parks(ctx, [&] { load_effect_code(rdram, 0x40); });
}

TEST_F(EffectSystemTest, TheResetFreesEverySlotAndMapsTheLibrary) {
  for (uint32_t i = 0; i < 0x940; i += 4)
    testing::put_cartridge_word(kEffectLibraryRomStart + i, 0x11B00000 | i);
  catalogue(0x22, 0xE0046000, 0);
  load_effect_code(rdram, 0x22);
  data::effect_instances(rdram, 7) = 0x80300000;
  reset_effect_system(rdram);
  EXPECT_EQ(effect_code_slots(rdram, 0).flags(), 0u);
  EXPECT_EQ(effect_code_slots(rdram, 0).effect_id(), 0x22) << "only the flags are cleared";
  EXPECT_EQ(data::effect_instances(rdram, 7), 0u);
  const recomp::MappedRange& library = recomp::mapped_range_table()[16];
  EXPECT_EQ(library.valid, 1);
  EXPECT_EQ(library.virtual_start, 0xE0200000u);
  EXPECT_EQ(library.physical_start, 0x1A6000u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0xE0200000 + 0x93C), 0x11B0093Cu);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x801A6000), 0x11B00000u);
}

// An init routine that notes the instance it was given.
constexpr addr_t kInit = 0xE0146000;
addr_t initialised = 0;
void note_init(uint8_t*, recomp_context* ctx) { initialised = static_cast<addr_t>(ctx->r4); }

TEST_F(EffectSystemTest, InstancesTakeTheLowestFreeEntryAndTheirSlotsRoutinesFromTheFirstDescriptor) {
  recomp::overlays::replace_function(kInit, note_init);
  catalogue(0x24, 0xE0048000, 0);
  load_effect_code(rdram, 0x24);
  const EffectCodeSlot slot = effect_code_slots(rdram, 0);
  const EffectDescriptor d(rdram, 0x80500000);
  d.effect_id() = 0x24;
  d.init() = kInit;
  d.update() = 0;  // no update and no UI drawing: the empty routine stands in
  d.render_world() = 0xE0048100;
  d.render_ui() = 0;
  data::effect_instances(rdram, 0) = 0x80300000;  // taken
  initialised = 0;
  const EffectObject first = create_effect_object(rdram, d);
  EXPECT_EQ(data::effect_instances(rdram, 1), first.address());
  EXPECT_EQ(initialised, first.address());
  EXPECT_EQ(first.flags(), kEffectLive);
  EXPECT_EQ(first.effect_id(), 0x24);
  EXPECT_EQ(first.code_slot(), slot.address());
  EXPECT_EQ(slot.update(), call::effect_noop.address);
  EXPECT_EQ(slot.render_world(), 0xE0048100u);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
  EXPECT_EQ(slot.instances_created(), 1);
  // A second instance without a new load request keeps the slot's routines; in battle
  // it is a battle instance.
  d.update() = 0xE0048200;
  d.init() = 0;
  status.in_battle() = 1;
  const EffectObject second = create_effect_object(rdram, d);
  status.in_battle() = 0;
  EXPECT_EQ(data::effect_instances(rdram, 2), second.address());
  EXPECT_EQ(second.flags(), kEffectLive | kEffectInBattle);
  EXPECT_EQ(slot.update(), call::effect_noop.address);
  EXPECT_EQ(slot.instances_created(), 2);
  // An id without a resident slot stops the thread.
  d.effect_id() = 0x25;
  test_data::expect_parks(ctx, [&] { create_effect_object(rdram, d); });
}

TEST_F(EffectSystemTest, ThePurgeFreesTheBattleInstancesOnly) {
  const addr_t battle = general_heap_alloc(rdram, EffectObject::kSize), data = general_heap_alloc(rdram, 0x40);
  const addr_t field = general_heap_alloc(rdram, EffectObject::kSize);
  EffectObject(rdram, battle).flags() = kEffectInBattle;  // not live any more: purged all the same
  EffectObject(rdram, battle).data() = data;
  EffectObject(rdram, field).flags() = kEffectLive;
  EffectObject(rdram, field).data() = 0;
  data::effect_instances(rdram, 3) = battle;
  data::effect_instances(rdram, 4) = field;
  purge_battle_effects(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 3), 0u);
  EXPECT_EQ(data::effect_instances(rdram, 4), field);
  EXPECT_EQ(HeapBlockHeader(rdram, battle - 16).in_use(), 0);
  EXPECT_EQ(HeapBlockHeader(rdram, data - 16).in_use(), 0);
  EXPECT_EQ(HeapBlockHeader(rdram, field - 16).in_use(), 1);
}

// An update routine that ends its instance and spawns the follow-up from the descriptor
// at kFollowUp, as a chain of effects does; a world routine that counts its draws.
constexpr addr_t kFreeAndFollow = 0xE0146100, kCountDraw = 0xE0146200, kFollowUp = 0x80500100;
int draws = 0;
void free_and_follow(uint8_t* rdram, recomp_context* ctx) {
  free_effect_instance(rdram, EffectObject(rdram, static_cast<addr_t>(ctx->r4)));
  create_effect_object(rdram, EffectDescriptor(rdram, kFollowUp));
}
void count_draw(uint8_t*, recomp_context*) { ++draws; }

TEST_F(EffectSystemTest, AFollowUpInTheRecordOfTheInstanceThatFreedItselfWaitsForItsOwnUpdate) {
  recomp::overlays::replace_function(kFreeAndFollow, free_and_follow);
  recomp::overlays::replace_function(kCountDraw, count_draw);
  catalogue(0x24, 0xE0048000, 0);
  load_effect_code(rdram, 0x24);
  for (const addr_t at : {addr_t{0x80500000}, kFollowUp}) {
    const EffectDescriptor d(rdram, at);
    d.effect_id() = 0x24;
    d.init() = 0;
    d.update() = kFreeAndFollow;
    d.render_world() = kCountDraw;
    d.render_ui() = 0;
  }
  const EffectObject first = create_effect_object(rdram, EffectDescriptor(rdram, 0x80500000));
  update_effects_frame(rdram);
  const EffectObject follow_up(rdram, data::effect_instances(rdram, 0));
  ASSERT_EQ(follow_up.address(), first.address()) << "the heap hands the follow-up the same record";
  EXPECT_EQ(follow_up.flags(), kEffectLive);
  draws = 0;
  draw_effects_world(rdram);
  EXPECT_EQ(draws, 0);
  // An instance that stays is marked and drawn after its update.
  EffectCodeSlot(rdram, follow_up.code_slot()).update() = call::effect_noop.address;
  update_effects_frame(rdram);
  EXPECT_EQ(follow_up.flags(), kEffectLive | kEffectUpdated);
  draw_effects_world(rdram);
  EXPECT_EQ(draws, 1);
}

}  // namespace
}  // namespace effect_system_test
}  // namespace game
