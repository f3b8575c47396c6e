// Room hos_05's lift of NPC 9 and its picture callback, through the lookup with the room
// resident. The lift runs the room's own easing on the game's sine table, NPC 9's lookup
// a stand-in; the callback's two callees are recorded stand-ins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_shared_9/intro_messages.h"
#include "room_unique_2/hos_05.h"

namespace game {
namespace hos_05_lift_and_picture_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kNpc9 = 0x80330000;

bool npc_present = true;
std::vector<int32_t> npc_asked;
addr_t resolve_npc(guest::Rdram, ScriptInstance, int32_t id) {
  npc_asked.push_back(id);
  return npc_present ? kNpc9 : 0;
}

std::vector<std::string> drawn;
void draw_sprite(guest::Rdram) { drawn.push_back("picture"); }
void messages(guest::Rdram, addr_t lists) {
  char text[32];
  std::snprintf(text, sizeof text, "messages %08X", lists);
  drawn.push_back(text);
}

class Hos05Lift : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos05RoomSection.value));
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::resolve_script_npc.address, &guest::entry<&resolve_npc>);
    npc_present = true;
    npc_asked.clear();
  }
  int32_t lift(bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::hos_05_LiftNpc9.address,
                                                              ScriptInstance(rdram, kScript), initial);
  }
  // start + 500 (1 + sin(t / 40 x 180 - 90)) / 2, t capped at 40, on the game's sine.
  float eased(float start, float t) const {
    const float capped = t > 40.0f ? 40.0f : t;
    return start + 500.0f * ((1.0f + call::sine_degrees(rdram, 180.0f * capped / 40.0f - 90.0f)) * 0.5f);
  }
  NpcRecord npc() const { return NpcRecord(rdram, kNpc9); }
};

// From a count of 0 the lift takes 41 calls: the NPC is at start + 500 on the call that
// eases at 40, which returns 1 (the count is then 41). Halfway (t = 20) it is at start + 250.
TEST_F(Hos05Lift, FromACountOfZeroTheNpcRisesFiveHundredInFortyOneCalls) {
  data::hos_05_lift_elapsed(rdram) = 0.0f;
  npc().pos().y() = 100.0f;
  for (int call = 0; call <= 40; ++call) {
    EXPECT_EQ(lift(call == 0), call == 40 ? 1 : 0) << call;
    EXPECT_EQ(npc().pos().y(), eased(100.0f, static_cast<float>(call))) << call;
    EXPECT_EQ(npc().previous_pos().y(), npc().pos().y()) << call;
  }
  EXPECT_EQ(npc().pos().y(), 600.0f);
  EXPECT_EQ(eased(100.0f, 20.0f), 350.0f);
  EXPECT_EQ(data::hos_05_lift_start_height(rdram), 100.0f);
  EXPECT_EQ(data::hos_05_lift_elapsed(rdram), 41.0f);
  EXPECT_EQ(npc_asked, std::vector<int32_t>(41, 9));
}

// Only the first call takes the start height: later calls ease from it, not from where the
// NPC has been moved to in between.
TEST_F(Hos05Lift, OnlyTheFirstCallTakesTheStartHeight) {
  data::hos_05_lift_elapsed(rdram) = 0.0f;
  npc().pos().y() = 0.0f;
  lift(true);
  npc().pos().y() = -300.0f;
  lift(false);
  EXPECT_EQ(npc().pos().y(), eased(0.0f, 1.0f));
  EXPECT_EQ(data::hos_05_lift_start_height(rdram), 0.0f);
}

// A second lift in the same visit starts from the count the first left (41): the NPC goes
// to its new start + 500 at once and the call returns 1.
TEST_F(Hos05Lift, ASecondLiftStartsPastTheEndAndFinishesAtOnce) {
  data::hos_05_lift_elapsed(rdram) = 41.0f;
  npc().pos().y() = 50.0f;
  EXPECT_EQ(lift(true), 1);
  EXPECT_EQ(npc().pos().y(), 550.0f);
  EXPECT_EQ(npc().previous_pos().y(), 550.0f);
  EXPECT_EQ(data::hos_05_lift_elapsed(rdram), 42.0f);
}

// Without NPC 9 nothing of an NPC is read or written (the null record's fields lie outside
// guest memory, so a touch would end the test), but the count still runs to its end.
TEST_F(Hos05Lift, WithoutTheNpcTheCountStillRunsAndNothingIsWritten) {
  npc_present = false;
  data::hos_05_lift_elapsed(rdram) = 0.0f;
  data::hos_05_lift_start_height(rdram) = -7.0f;
  std::vector<int32_t> results;
  for (int call = 0; call <= 40; ++call)
    results.push_back(lift(call == 0));
  std::vector<int32_t> want(41, 0);
  want.back() = 1;
  EXPECT_EQ(results, want);
  EXPECT_EQ(data::hos_05_lift_elapsed(rdram), 41.0f);
  EXPECT_EQ(data::hos_05_lift_start_height(rdram), -7.0f);
}

// The callback draws the book's picture, then moves the intro's messages on with the
// room's lists, through the room's copy of the message step.
TEST_F(Hos05Lift, TheCallbackDrawsThePictureThenTheMessagesWithTheRoomsLists) {
  addr_t copy = 0;
  for (const auto& row : kUpdateIntroMessagesCopies)
    if (row.section == kHos05RoomSection.value)
      copy = row.address;
  ASSERT_NE(copy, 0u);
  recomp::overlays::replace_function(call::hos_05_draw_storybook_sprite.address, &guest::entry<&draw_sprite>);
  recomp::overlays::replace_function(copy, &guest::entry<&messages>);
  drawn.clear();
  guest::call_pointer<void()>(rdram, call::hos_05_draw_picture_and_messages.address);
  EXPECT_EQ(drawn, (std::vector<std::string>{"picture", "messages 8024DBCC"}));
}

}  // namespace
}  // namespace hos_05_lift_and_picture_test
}  // namespace game
