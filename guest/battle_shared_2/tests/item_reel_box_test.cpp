// The item reel box: every copy registered at its address in its item overlay's section,
// the section brought in just before it is called through the lookup, and what it draws
// (the box's arguments, the scissor command it appends and each icon's place and draw,
// in order, seen by stand-ins) compared with the layout worked out by hand.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <variant>
#include <vector>

#include "battle_shared_2/item_reel_box.h"
#include "calls/hud_sprites.h"
#include "game_data/display_list.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"

namespace game {
namespace item_reel_box_test {
namespace {

using guest::addr_t;

constexpr addr_t kList = 0x80390000;

// What was drawn, in order: a box (its twenty argument words), an icon placed (id, x,
// y) or an icon drawn (id).
struct Box {
  std::array<uint32_t, 20> args;
  bool operator==(const Box&) const = default;
};
struct Placed {
  int32_t id, x, y;
  bool operator==(const Placed&) const = default;
};
struct Drawn {
  int32_t id;
  bool operator==(const Drawn&) const = default;
};
using Event = std::variant<Box, Placed, Drawn>;
std::vector<Event> events;

void box_stand_in(uint8_t* rdram, recomp_context* ctx) {
  Box box{};
  for (size_t i = 0; i < 4; ++i)
    box.args[i] = static_cast<uint32_t>((&ctx->r4)[i]);
  for (size_t i = 4; i < 20; ++i)
    box.args[i] = guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 4 * static_cast<addr_t>(i));
  events.emplace_back(box);
  ctx->r2 = 0;
}
void place_stand_in(uint8_t*, recomp_context* ctx) {
  events.emplace_back(
      Placed{static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6)});
}
void draw_stand_in(uint8_t*, recomp_context* ctx) { events.emplace_back(Drawn{static_cast<int32_t>(ctx->r4)}); }

class ItemReelBox : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::ui_box_render.address, box_stand_in);
    recomp::overlays::replace_function(call::hud_element_set_screen_pos.address, place_stand_in);
    recomp::overlays::replace_function(call::hud_element_draw_keep_scissor.address, draw_stand_in);
  }
};

TEST_F(ItemReelBox, EveryCopyDrawsTheBoxTheScissorAndItsIconsScrolledInPhasesOneToFive) {
  EXPECT_CHILD_OK([&] {
    // flags 0, style 7, x 106, y 86, z 0, 36 by 36, opacity 255, zeros, 320 by 240, 0.
    const Box box{{0, 7, 106, 86, 0, 36, 36, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 320, 240, 0}};
    struct Case {
      const char* name;
      int32_t state, scroll;
      std::vector<int32_t> ys;  // of icons 0 to N - 1 and then of icon 0 again; empty: nothing drawn
    };
    const std::vector<Case> seven = {
        {"state 0", 0, 0, {}},
        {"state 6", 6, 0, {}},
        {"state -1", -1, 0, {}},
        {"scroll 0", 1, 0, {104, 130, 156, 182, 208, 234, 260, 286}},
        {"scroll 1299", 5, 1299, {92, 118, 144, 170, 196, 222, 248, 274}},
        {"scroll 18199", 3, 18199, {-77, -51, -25, 1, 27, 53, 79, 105}},
        {"scroll -150", 2, -150, {105, 131, 157, 183, 209, 235, 261, 287}},
    };
    const std::vector<Case> five = {
        {"state 0", 0, 0, {}},
        {"scroll 0", 1, 0, {104, 130, 156, 182, 208, 234}},
        {"scroll 1250", 4, 1250, {92, 118, 144, 170, 196, 222}},
    };
    const auto sections = guest::testing::bind_copy_sections<ItemReelBoxCopy>(kDrawItemReelBoxCopies);
    for (const auto& row : kDrawItemReelBoxCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&draw_item_reel_box>(row, sections, kDrawItemReelBoxSize));
      ASSERT_EQ(row.values.icon_count, row.section == 253 ? 7u : 5u);
      for (const Case& c : row.section == 253 ? seven : five) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        for (uint32_t i = 0; i < row.values.icon_count; ++i)
          guest::store<int32_t>(rdram, row.values.icon_list + 4 * i, 40 + static_cast<int32_t>(i));
        guest::store<int32_t>(rdram, row.values.state, c.state);
        guest::store<int32_t>(rdram, row.values.scroll, c.scroll);
        data::display_list_head(rdram) = kList;
        guest::store<uint32_t>(rdram, kList, 0);
        events.clear();
        guest::call_copy<&draw_item_reel_box>(rdram, row.address);
        std::vector<Event> want;
        if (!c.ys.empty()) {
          want.emplace_back(box);
          for (size_t i = 0; i < c.ys.size(); ++i) {
            const int32_t id = 40 + static_cast<int32_t>(i < row.values.icon_count ? i : 0);
            want.emplace_back(Placed{id, 124, c.ys[i]});
            want.emplace_back(Drawn{id});
          }
        }
        EXPECT_EQ(events, want) << where;
        if (c.ys.empty()) {
          EXPECT_EQ(data::display_list_head(rdram), kList) << where;
        } else {
          EXPECT_EQ(data::display_list_head(rdram), kList + 8) << where;
          EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xED1B0168u) << where;
          EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), 0x0022C1D8u) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace item_reel_box_test
}  // namespace game
