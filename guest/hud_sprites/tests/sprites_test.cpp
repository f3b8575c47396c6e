// NPC sprite instances: a release of an index outside the instance table touches nothing.

#include <gtest/gtest.h>

#include "guest/testing/guest_test.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace sprites_test {
namespace {

class SpritesTest : public guest::testing::GuestTest {};

TEST_F(SpritesTest, AReleaseOutsideTheInstancesIsRefusedWithItsIndex) {
  // The bytes around the table look like a live instance of sprite 5, counted once.
  const guest::addr_t table = npc_sprite_instances.address;
  for (guest::addr_t a = table - 0x20; a < table; a += 4)
    guest::store<uint32_t>(rdram, a, 0x00000005);
  for (guest::addr_t a = table + NpcSpriteInstance::kSize * kNpcSpriteInstances; a < table + 0x500; a += 4)
    guest::store<uint32_t>(rdram, a, 0x00000005);
  data::npc_sprite_counts(rdram, 5) = 1;
  for (const int32_t index : {-1, -2, kNpcSpriteInstances, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(npc_sprite_release(rdram, index), index);
    EXPECT_EQ(data::npc_sprite_counts(rdram, 5), 1);
    EXPECT_EQ(guest::load<uint32_t>(rdram, table - 0x14), 5u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, table + NpcSpriteInstance::kSize * kNpcSpriteInstances), 5u);
  }
  // A live instance inside the table is released.
  npc_sprite_instances(rdram, 3).sprite_id() = 5;
  EXPECT_EQ(npc_sprite_release(rdram, 3), 0);
  EXPECT_EQ(data::npc_sprite_counts(rdram, 5), 0);
}

}  // namespace
}  // namespace sprites_test
}  // namespace game
