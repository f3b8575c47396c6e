// The entity data area: split data relocated, the field list reloaded into the area in
// list order by the placement rule, and the top blueprint's space released.

#include <gtest/gtest.h>

#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "entities_models/entity_data.h"
#include "entity_fixture.h"

namespace game::entity_testing {
namespace entity_data_test {
namespace {

// A cartridge of the test's own in guest memory: cartridge address c is at kCartridge + c.
constexpr addr_t kCartridge = 0x80600000, kChunks = 0x80440000;

struct Load {
  uint32_t start, end;
  addr_t destination;
  bool operator==(const Load&) const = default;
};
std::vector<Load>& loads() {
  static std::vector<Load> log;
  return log;
}
int32_t& in_use() {
  static int32_t value = 0;
  return value;
}

class EntityDataTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    loads().clear();
    in_use() = 0;
    recomp::overlays::replace_function(call::load_rom_range.address, [](uint8_t* mem, recomp_context* ctx) {
      const auto start = static_cast<uint32_t>(ctx->r4), end = static_cast<uint32_t>(ctx->r5);
      const auto destination = static_cast<addr_t>(ctx->r6);
      for (uint32_t i = 0; i < end - start; ++i)
        guest::store<uint8_t>(mem, destination + i, guest::load<uint8_t>(mem, kCartridge + start + i));
      loads().push_back({start, end, destination});
      ctx->r2 = static_cast<int32_t>(end - start);
    });
    recomp::overlays::replace_function(call::entity_kind_data_in_use.address,
                                       [](uint8_t*, recomp_context* ctx) { ctx->r2 = in_use(); });
  }

  void TearDown() override {
    recomp::overlays::replace_function(call::load_rom_range.address, &guest::entry<&load_rom_range>);
    EntityTest::TearDown();
  }

  // A split blueprint whose chunk 2 holds a part table at `parts` listing part records
  // at offsets 0x10 and 0x40.
  EntityKindDescriptor split_blueprint(addr_t at, addr_t bounds, uint32_t start1, uint32_t size1, uint32_t start2,
                                       uint32_t size2, uint8_t type) {
    const EntityKindDescriptor b =
        write_blueprint(rdram, at, {.flags = kEntityAnimatorModel, .data_start = bounds, .type = type});
    b.split_parts() = 0x80;
    const EntitySplitData chunks(rdram, bounds);
    chunks.start1() = start1;
    chunks.end1() = start1 + size1;
    chunks.start2() = start2;
    chunks.end2() = start2 + size2;
    const addr_t chunk2 = kCartridge + start2;
    write_words(rdram, chunk2 + 0x80, {0x00010010, 0x40, 0xFFFFFFFF});
    write_words(rdram, chunk2 + 0x10, {0x00020008, 0, 0, 0, 0, 0, 0x30, 0xFFFFFFFF, 0, 0x000F1234});
    write_words(rdram, chunk2 + 0x40, {0xFFFFFFFF, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0x44, 0, 0xFFFFFFFF});
    return b;
  }
};

TEST_F(EntityDataTest, SplitDataOffsetsBecomeAddressesAndTheTableEndsWithZero) {
  const EntityKindDescriptor b = split_blueprint(kBlueprints, kBlueprints + 0x40, 0x1000, 0x20, 0x2000, 0x100, 5);
  const addr_t chunk1 = 0x80450000, chunk2 = kCartridge + 0x2000;
  entity_split_data_relocate(rdram, b, chunk2, chunk1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, chunk2 + 0x80), chunk2 + 0x10);
  EXPECT_EQ(guest::load<uint32_t>(rdram, chunk2 + 0x84), chunk2 + 0x40);
  EXPECT_EQ(guest::load<uint32_t>(rdram, chunk2 + 0x88), 0u);
  const EntityDataPart first(rdram, chunk2 + 0x10), second(rdram, chunk2 + 0x40);
  EXPECT_EQ(first.chunk1_data(), chunk1 + 0x0008);  // 16 bits of offset
  EXPECT_EQ(first.chunk2_data_a(), chunk2 + 0x30);
  EXPECT_EQ(first.chunk2_data_b(), 0u);
  EXPECT_EQ(first.chunk1_far_data(), chunk1 + 0xF1234);  // 20 bits
  EXPECT_EQ(second.chunk1_data(), 0u);
  EXPECT_EQ(second.chunk2_data_a(), 0u);
  EXPECT_EQ(second.chunk2_data_b(), chunk2 + 0x44);
  EXPECT_EQ(second.chunk1_far_data(), 0u);
  // The same word at +0x00 keeps 16 bits only.
  write_words(rdram, chunk2 + 0x80, {0x10, 0xFFFFFFFF});
  first.chunk1_data() = 0x000F1234;
  first.chunk2_data_a() = first.chunk2_data_b() = first.chunk1_far_data() = 0xFFFFFFFF;
  entity_split_data_relocate(rdram, b, chunk2, chunk1);
  EXPECT_EQ(first.chunk1_data(), chunk1 + 0x1234);
}

// The reload applies the placement rule from an empty area: plain and split data from
// the top down, a type-67 split blueprint at the bottom without moving the others.
TEST_F(EntityDataTest, TheReloadPlacesTheFieldListTopDownInListOrder) {
  const addr_t end = data::entity_data_area_end(rdram), start = data::entity_data_area_start(rdram);
  const EntityKindDescriptor plain = write_blueprint(rdram, kBlueprints, {.data_start = 0x100, .data_end = 0x202});
  const EntityKindDescriptor bottom = split_blueprint(kBlueprints + 0x100, kBlueprints + 0x140, 0x3000, 0x46, 0x4000,
                                                      0x100, kEntityTypeBottomSplitData);
  const EntityKindDescriptor split =
      split_blueprint(kBlueprints + 0x200, kBlueprints + 0x240, 0x5000, 0x30, 0x6000, 0x100, 9);
  const EntityKindDescriptor last =
      write_blueprint(rdram, kBlueprints + 0x300, {.data_start = 0x7000, .data_end = 0x7010});
  const addr_t list[] = {plain.address(), bottom.address(), split.address(), last.address(), 0, last.address()};
  for (int32_t i = 0; i < 6; ++i)
    data::field_kind_blueprints(rdram, i) = list[i];
  data::field_kind_words_used(rdram) = 1234;
  entity_data_reload_all(rdram);

  // 0x102 bytes: placed at a multiple of 4 below the top, 0x40 words counted.
  const addr_t plain_at = end - 0x100;
  const addr_t split1 = plain_at - 0x30, split2 = split1 - 0x100;
  const std::vector<Load> expected = {
      {0x100, 0x202, plain_at}, {0x3000, 0x3046, start},  {0x4000, 0x4100, start + 0x44},
      {0x5000, 0x5030, split1}, {0x6000, 0x6100, split2}, {0x7000, 0x7010, split2 - 0x10},
  };
  EXPECT_EQ(loads(), expected);
  EXPECT_EQ(data::field_kind_words_used(rdram), 1234);
  // Both split blueprints were relocated where they landed.
  EXPECT_EQ(guest::load<uint32_t>(rdram, start + 0x44 + 0x80), start + 0x44 + 0x10);
  EXPECT_EQ(guest::load<uint32_t>(rdram, split2 + 0x80), split2 + 0x10);
  EXPECT_EQ(guest::load<uint32_t>(rdram, split2 + 0x10), split1 + 0x0008);
}

TEST_F(EntityDataTest, OnlyTheLastBlueprintNotInUseGivesItsSpaceBack) {
  const EntityKindDescriptor a = write_blueprint(rdram, kBlueprints, {.data_start = 0x100, .data_end = 0x202});
  const EntityKindDescriptor s =
      split_blueprint(kBlueprints + 0x100, kBlueprints + 0x140, 0x3000, 0x46, 0x4000, 0x100, 9);
  data::field_kind_blueprints(rdram, 0) = a.address();
  data::field_kind_blueprints(rdram, 1) = s.address();
  data::field_kind_words_used(rdram) = 500;
  entity_data_release(rdram, a);  // not the last
  EXPECT_EQ(data::field_kind_blueprints(rdram, 0), a.address());
  in_use() = 1;
  entity_data_release(rdram, s);  // still in use
  EXPECT_EQ(data::field_kind_blueprints(rdram, 1), s.address());
  EXPECT_EQ(data::field_kind_words_used(rdram), 500);
  in_use() = 0;
  entity_data_release(rdram, s);
  EXPECT_EQ(data::field_kind_blueprints(rdram, 1), 0u);
  EXPECT_EQ(data::field_kind_words_used(rdram), 500 - (0x46 >> 2) - (0x100 >> 2));
  entity_data_release(rdram, a);
  EXPECT_EQ(data::field_kind_blueprints(rdram, 0), 0u);
  EXPECT_EQ(data::field_kind_words_used(rdram), 500 - 17 - 64 - (0x102 >> 2));
  entity_data_release(rdram, a);  // an empty list
  EXPECT_EQ(data::field_kind_words_used(rdram), 500 - 17 - 64 - 64);

  // A full list keeps its last blueprint's space.
  for (int32_t i = 0; i < 30; ++i)
    data::field_kind_blueprints(rdram, i) = a.address();
  entity_data_release(rdram, a);
  EXPECT_EQ(data::field_kind_blueprints(rdram, 29), a.address());
}

}  // namespace
}  // namespace entity_data_test
}  // namespace game::entity_testing
