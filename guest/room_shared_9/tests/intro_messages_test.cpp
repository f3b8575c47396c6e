// Story-book intro messages: both placements called through the lookup with their
// section resident, frame by frame, the captions drawn (seen by a stand-in for the
// message drawing) against the game's timings, and the room's
// statics read back at the addresses its row names.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calls/messages_items.h"
#include "game_states/state_intro.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/screen_overlays.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/intro_messages.h"

namespace game {
namespace intro_messages_test {
namespace {

using guest::addr_t;

constexpr addr_t kLists = 0x80440000, kList = 0x80440100, kDecoy = 0x80440200;
constexpr int32_t kOneLine = 0x100, kTwoLines = 0x200;

struct Draw {
  int32_t message, x, y, opacity, palette, flags;
  bool operator==(const Draw&) const = default;
};
std::vector<Draw> draws;

void draw_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  draws.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6),
                   static_cast<int32_t>(ctx->r7), guest::load<int32_t>(rdram, sp + 16),
                   guest::load<int32_t>(rdram, sp + 20)});
}
void count_lines_stand_in(uint8_t*, recomp_context* ctx) { ctx->r2 = ctx->r4 == kTwoLines ? 2 : 1; }

class IntroMessages : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
  }
  // In the child: the stand-ins, both rooms bound, and `row`'s room resident with its
  // statics at 0 and the list of intro 1 written.
  void enter(const guest::CopyRow<IntroMessagesCopy>& row, const std::vector<std::pair<int32_t, int32_t>>& list) {
    recomp::overlays::replace_function(call::msg_draw_immediate.address, draw_stand_in);
    recomp::overlays::replace_function(call::msg_count_lines.address, count_lines_stand_in);
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<IntroMessagesCopy>>(kUpdateIntroMessagesCopies));
    ASSERT_TRUE(guest::testing::expect_copy_entry<&hos_05_UpdateIntroMessages>(row, sections));
    for (const addr_t at : {row.values.state, row.values.alpha, row.values.entry, row.values.timer})
      guest::store<int32_t>(rdram, at, 0);
    data::intro_variant(rdram) = 1;
    guest::store<uint32_t>(rdram, kLists, kDecoy);
    guest::store<uint32_t>(rdram, kLists + 4, kList);
    guest::store<int32_t>(rdram, kDecoy, 0x999);
    for (size_t i = 0; i < list.size(); ++i) {
      guest::store<int32_t>(rdram, kList + 8 * static_cast<addr_t>(i), list[i].first);
      guest::store<int32_t>(rdram, kList + 8 * static_cast<addr_t>(i) + 4, list[i].second);
    }
    overlays(0.0f, 0.0f);
    draws.clear();
  }
  void overlays(float front, float back) {
    data::screen_overlay_front_amount(rdram) = front;
    data::screen_overlay_back_amount(rdram) = back;
  }
  // The opacities drawn over `count` frames, 0 where nothing was drawn.
  std::vector<int32_t> run(const guest::CopyRow<IntroMessagesCopy>& row, int count, int32_t y = 196) {
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) {
      draws.clear();
      guest::call_copy<&hos_05_UpdateIntroMessages>(rdram, row.address, kLists);
      EXPECT_LE(draws.size(), 1u);
      out.push_back(draws.empty() ? 0 : draws[0].opacity);
      if (!draws.empty()) {
        EXPECT_EQ(draws[0], (Draw{draws[0].message, 0, y, draws[0].opacity, -1, 0})) << "frame " << i;
      }
    }
    return out;
  }
  int32_t statics(addr_t at) { return guest::load<int32_t>(rdram, at); }
};

// The frames of one caption held h frames: 26 of fade in, h + 1 of hold, 25 of fade out
// drawn, then the frame that reaches 0 and moves on.
std::vector<int32_t> caption(int hold) {
  std::vector<int32_t> out;
  for (int a = 10; a <= 250; a += 10)
    out.push_back(a);
  out.push_back(255);
  out.insert(out.end(), static_cast<size_t>(hold + 1), 255);
  for (int a = 245; a > 0; a -= 10)
    out.push_back(a);
  out.push_back(0);
  return out;
}

TEST_F(IntroMessages, EachRoomRunsOneCaptionThroughItsOwnStatics) {
  for (const auto& row : kUpdateIntroMessagesCopies) {
    EXPECT_CHILD_OK([&] {
      enter(row, {{kOneLine, 2}, {0, 0}});
      std::vector<int32_t> want = caption(2);
      want.insert(want.end(), 5, 0);  // finished: nothing more is drawn
      EXPECT_EQ(run(row, static_cast<int>(want.size())), want) << "section " << row.section;
      EXPECT_EQ(statics(row.values.state), 3);
      EXPECT_EQ(statics(row.values.alpha), 0);
      EXPECT_EQ(static_cast<addr_t>(statics(row.values.entry)), kList + 8);  // the list of intro 1
      EXPECT_EQ(statics(row.values.timer), 0);
    });
  }
}

TEST_F(IntroMessages, PausesOverlaysLinesAndHoldsAsDescribed) {
  const auto& row = kUpdateIntroMessagesCopies[0];
  EXPECT_CHILD_OK([&] {
    // A pause of 3 first: nothing for 5 frames, then the caption of two lines, drawn
    // higher, held 0 frames: it fades out right after the hold saw its timer at 0.
    enter(row, {{-1, 3}, {kTwoLines, 0}, {0, 0}});
    std::vector<int32_t> want(5, 0);
    const std::vector<int32_t> held0 = caption(0);
    want.insert(want.end(), held0.begin(), held0.end());
    EXPECT_EQ(run(row, static_cast<int>(want.size()), 189), want);
    EXPECT_EQ(statics(row.values.state), 3);
  });
  EXPECT_CHILD_OK([&] {
    // The front overlay opaque: nothing drawn while the caption fades in and holds.
    enter(row, {{kOneLine, 4}, {0, 0}});
    overlays(255.0f, 0.0f);
    EXPECT_EQ(run(row, 30), std::vector<int32_t>(30, 0));
    EXPECT_EQ(statics(row.values.state), 1);
    EXPECT_EQ(statics(row.values.alpha), 255);
    // Both overlays part-way: the opacity as the game sets it, truncated.
    overlays(64.0f, 128.0f);
    const float want = (255.0f - 64.0f) * (255.0f * (255.0f - 128.0f)) / 255.0f / 255.0f;
    EXPECT_EQ(run(row, 1), std::vector<int32_t>{static_cast<int32_t>(want)});
    EXPECT_EQ(static_cast<int32_t>(want), 95);
  });
  EXPECT_CHILD_OK([&] {
    // A state no step knows changes nothing but is still drawn.
    enter(row, {{kOneLine, 4}, {0, 0}});
    guest::store<int32_t>(rdram, row.values.state, 7);
    guest::store<int32_t>(rdram, row.values.alpha, 100);
    guest::store<uint32_t>(rdram, row.values.entry, kList);
    EXPECT_EQ(run(row, 3), (std::vector<int32_t>{100, 100, 100}));
    EXPECT_EQ(statics(row.values.state), 7);
    EXPECT_EQ(draws.at(0).message, kOneLine);
  });
}

}  // namespace
}  // namespace intro_messages_test
}  // namespace game
