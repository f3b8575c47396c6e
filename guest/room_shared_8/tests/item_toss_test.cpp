// Tossing an item entity to a point: every copy registered at its address in its section
// (battle areas and a room) with the size of its code and called through the lookup frame
// by frame; the item's positions against a model of the arc worked out with host
// trigonometry, the results, and the state's allocation and release (the item-entity
// lookup and the heap are recording stand-ins).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/item_entities.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/item_toss.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace item_toss_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kItem = 0x80381000, kState = 0x80382000;
constexpr int32_t kIndex = 0x11;

bool item_present = true;
std::vector<int32_t> looked_up;
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  looked_up.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = item_present ? static_cast<int32_t>(kItem) : 0;
}
std::vector<uint32_t> allocated, freed;
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  allocated.push_back(static_cast<uint32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kState);
}
void free_stand_in(uint8_t*, recomp_context* ctx) {
  freed.push_back(static_cast<uint32_t>(ctx->r4));
  ctx->r2 = 0;
}

int32_t fixed(float x) { return ScriptArgWord::encode(x); }

class ItemTossCopiesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the item entities
    load_section(guest::kSection3);  // the script interpreter's argument words
    test_data::install_trigonometry_tables(rdram);
    item_present = true;
    looked_up.clear();
    allocated.clear();
    freed.clear();
    recomp::overlays::replace_function(call::item_entity_lookup.address, lookup_stand_in);
    recomp::overlays::replace_function(call::game_alloc.address, alloc_stand_in);
    recomp::overlays::replace_function(call::game_free.address, free_stand_in);
  }
  int32_t step(addr_t address, bool initial) {
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  void toss(std::array<float, 3> from, std::array<float, 3> to, int32_t frames, float gravity) {
    item.position_x() = from[0];
    item.position_y() = from[1];
    item.position_z() = from[2];
    const std::array<int32_t, 6> words = {kIndex, fixed(to[0]), fixed(to[1]), fixed(to[2]), frames, fixed(gravity)};
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
  }

  const ScriptInstance script{rdram, kScript};
  const ItemEntity item{rdram, kItem};
};

TEST_F(ItemTossCopiesTest, EachCopyFliesTheItemAlongItsArcAndSetsItDownOnTheTarget) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      std::array<float, 3> from, to;
      int32_t frames;
      float gravity;
    };
    const Case cases[] = {
        {"arc", {0.0f, 0.0f, 0.0f}, {30.0f, 10.0f, -40.0f}, 10, 2.0f},
        {"straight line", {5.0f, 7.0f, 5.0f}, {5.0f, 7.0f, 65.0f}, 6, 0.0f},
        // Straight above: yaw 0 and no ground motion.
        {"straight above", {-8.0f, 0.0f, 12.0f}, {-8.0f, 40.0f, 12.0f}, 4, 1.5f},
        {"hop on the spot", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, 8, 1.0f},
        {"one frame", {0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, 1, 0.0f},
        {"no frames", {0.0f, 0.0f, 0.0f}, {20.0f, 5.0f, 0.0f}, 0, 1.0f},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kTossItemEntityToCopies);
    for (const auto& row : kTossItemEntityToCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&TossItemEntityTo>(row, sections, kTossItemEntityToSize));
      for (const Case& c : cases) {
        const std::string where =
            std::string(c.name) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        allocated.clear();
        freed.clear();
        looked_up.clear();
        toss(c.from, c.to, c.frames, c.gravity);
        // The model: the ground speed d / T along the bearing, the rise (dy / T + T g / 2)
        // less g each frame.
        const double dx = c.to[0] - c.from[0], dz = c.to[2] - c.from[2];
        const double d = std::hypot(dx, dz), yaw = std::atan2(dx, -dz);
        const double ground = c.frames ? d / c.frames : 0.0;
        double rise = c.frames ? (c.to[1] - c.from[1]) / c.frames + c.frames * c.gravity * 0.5 : 0.0;
        std::array<double, 3> at = {c.from[0], c.from[1], c.from[2]};
        for (int32_t frame = 0; frame <= c.frames; ++frame) {
          const std::string when = where + " frame " + std::to_string(frame);
          const int32_t result = step(row.address, frame == 0);
          if (frame < c.frames) {
            ASSERT_EQ(result, kScriptBlocked) << when;
            at[0] += std::sin(yaw) * ground;
            at[2] -= std::cos(yaw) * ground;
            at[1] += rise;
            rise -= c.gravity;
            // The game's bearing and sine tables are good to a small part of a degree: the
            // error grows a little each frame.
            const double within = 0.015 * (frame + 1);
            EXPECT_NEAR(item.position_x(), at[0], within) << when;
            EXPECT_NEAR(item.position_y(), at[1], 1e-3) << when;
            EXPECT_NEAR(item.position_z(), at[2], within) << when;
            EXPECT_TRUE(freed.empty()) << when;
          } else {
            ASSERT_EQ(result, kScriptDone) << when;
            EXPECT_EQ(item.position_x(), c.to[0]) << when;
            EXPECT_EQ(item.position_y(), c.to[1]) << when;
            EXPECT_EQ(item.position_z(), c.to[2]) << when;
          }
        }
        EXPECT_EQ(allocated, std::vector<uint32_t>{36}) << where;
        EXPECT_EQ(script.scratch(0), kState) << where;
        EXPECT_EQ(freed, std::vector<uint32_t>{kState}) << where;
        EXPECT_EQ(looked_up, std::vector<int32_t>(static_cast<size_t>(c.frames) + 2, kIndex)) << where;
      }
    }
  });
}

TEST_F(ItemTossCopiesTest, AnItemThatIsGoneEndsTheTossAtTheNextFrame) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kTossItemEntityToCopies);
    for (const auto& row : kTossItemEntityToCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&TossItemEntityTo>(row, sections));
      // Gone from the start.
      freed.clear();
      item_present = false;
      toss({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5, 1.0f);
      EXPECT_EQ(step(row.address, true), kScriptDoneGoOn) << row.section;
      EXPECT_EQ(freed, std::vector<uint32_t>{kState}) << row.section;
      // Gone during the flight: nothing moves any more.
      freed.clear();
      item_present = true;
      toss({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5, 0.0f);
      EXPECT_EQ(step(row.address, true), kScriptBlocked) << row.section;
      EXPECT_NEAR(item.position_x(), 2.0f, 1e-4f) << row.section;
      item_present = false;
      EXPECT_EQ(step(row.address, false), kScriptDoneGoOn) << row.section;
      EXPECT_NEAR(item.position_x(), 2.0f, 1e-4f) << row.section;
      EXPECT_EQ(freed, std::vector<uint32_t>{kState}) << row.section;
      item_present = true;
    }
  });
}

}  // namespace
}  // namespace item_toss_test
}  // namespace game
