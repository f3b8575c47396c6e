// The pickup query: busy while a pickup sequence runs or a collection is pending.

#include <gtest/gtest.h>

#include "guest/testing/guest_test.h"
#include "messages_items/item_entities.h"
#include "messages_items/messages.h"

namespace game {
namespace item_pickup_test {
namespace {

class ItemPickupTest : public guest::testing::GuestTest {};

TEST_F(ItemPickupTest, BusyWhileEitherStateIsSet) {
  for (const auto& [active, pending, busy] : {std::tuple{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, 0x100, 1}}) {
    data::item_pickup_active(rdram) = static_cast<int16_t>(active);
    data::item_pending_collect(rdram) = static_cast<int16_t>(pending);
    EXPECT_EQ(item_pickup_busy(rdram) != 0, busy != 0) << active << " " << pending;
  }
}

}  // namespace
}  // namespace item_pickup_test
}  // namespace game
