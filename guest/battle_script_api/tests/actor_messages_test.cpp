// Messages at actors, frame by frame: the box opens over the named part and follows the
// actor, the part switches between talk and idle animation as the printer types, the
// status bar is held while the message is up, a held message hands control back, and a
// choice's option reaches the script and the open message.

#include "battle_script_api/actor_messages.h"

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "game_data/message_printer.h"

namespace game::battle_testing {
namespace actor_messages_test {
namespace {

using testing::ADDR;
using testing::LW;

constexpr addr_t kPrinter = 0x801A8000, kChoicePrinter = 0x801A9000;
constexpr int32_t kScreenX = 160, kScreenY = 100;

// What the next open returns. The first open of a test gets kPrinter and later ones
// kChoicePrinter. It outlives a single test, so SetUp has to rewind it.
addr_t next_printer = kPrinter;

void stand_in_open(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::msg_open_printer.address);
  // The result goes back in r2, the MIPS return register. A 32-bit value sits sign-extended in the
  // 64-bit register, which matters here because 0x801A8000 has its top bit set.
  ctx->r2 = recomp::sign_extend32(next_printer);
  next_printer = kChoicePrinter;
}
// A point projects to (kScreenX + x, kScreenY - y), truncated.
void stand_in_project(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::project_to_screen.address);
  // The call just recorded is the last entry, so this must follow record() with nothing recorded
  // in between.
  const Recorded& c = recorded().back();
  // Words 4 to 6 are the guest addresses of the three results. Screen y grows downward, so a world
  // height of 53 lands at 100 - 53 = 47.
  guest::store<int32_t>(rdram, c.word[4], kScreenX + static_cast<int32_t>(c.farg(1)));
  guest::store<int32_t>(rdram, c.word[5], kScreenY - static_cast<int32_t>(c.farg(2)));
  guest::store<int32_t>(rdram, c.word[6], 0);
}

class ActorMessagesTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    next_printer = kPrinter;
    clear(kPrinter, MessagePrinter::kSize);
    clear(kChoicePrinter, MessagePrinter::kSize);
    // An unrelated bit that is already set, so the tests can tell that opening only adds 0x10
    // (giving 0x110) and closing only removes it.
    data::game_flags(rdram) = 0x100;
    stand_in(call::msg_printer_set_origin.address, record_only<call::msg_printer_set_origin.address>);
    stand_in(call::msg_printer_clear_flag_40.address, record_only<call::msg_printer_clear_flag_40.address>);
    stand_in(call::status_bar_suspend.address, record_only<call::status_bar_suspend.address>);
    stand_in(call::status_bar_resume.address, record_only<call::status_bar_resume.address>);
    stand_in(call::change_part_anim.address, record_only<call::change_part_anim.address>);
    stand_in(call::msg_open_printer.address, stand_in_open);
    stand_in(call::project_to_screen.address, stand_in_project);
    // Part ids are 1 and 2, while part() counts from zero: script part 2 is part(speaker, 1).
    speaker = add_actor(kOwner, {1, 2});
    speaker.position().set(10.0f, 20.0f, 30.0f);
    speaker.draw_offset(0) = 1;
    speaker.draw_offset(1) = 2;
    speaker.draw_offset(2) = -3;
    // An odd height, so halving shows its rounding: the anchor is 20 + 2 + 31 = 53 at full height
    // and 20 + 2 + 15 = 37 at half.
    speaker.size_y() = 31;
  }

  int count(addr_t address) { return static_cast<int>(calls_to(address).size()); }
  // Animation numbers in call order. It also expects each call to name the speaker's second part,
  // so it can't be used once a message has moved to another actor.
  std::vector<int32_t> anims() {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(call::change_part_anim.address)) {
      EXPECT_EQ(c.word[0], speaker.address());
      EXPECT_EQ(c.word[1], part(speaker, 1).address());
      out.push_back(c.arg(2));
    }
    return out;
  }
  MessagePrinter printer() { return MessagePrinter(rdram, kPrinter); }

  // An empty handle until SetUp assigns the real actor, because guest memory is needed to make
  // one.
  BattleActor speaker{nullptr, 0};
};

// The anchor over the actor: its position plus draw offset, lifted by its height.
struct Origin {
  int32_t x, y;
};
// Box positions in call order, each expected to be for kPrinter: the choice's printer must not be
// placed over an actor.
std::vector<Origin> origins() {
  std::vector<Origin> out;
  for (const Recorded& c : calls_to(call::msg_printer_set_origin.address)) {
    EXPECT_EQ(c.word[0], kPrinter);
    out.push_back({c.arg(1), c.arg(2)});
  }
  return out;
}

TEST_F(ActorMessagesTest, TheMessageFollowsItsActorAndSwitchesTalkAndIdleUntilItEnds) {
  // The words are the message, the actor (-127 for the script's owner), the part id, the talk
  // animation and the idle animation.
  const ScriptInstance script = call_script(call::ShowMessageAtActor.address, {0x1D0012, -127, 2, 5, 6});
  frames(1);
  // Opened with the done word, anchored 31 above (10 + 1, 20 + 2, 30 - 3).
  ASSERT_EQ(count(call::msg_open_printer.address), 1);
  EXPECT_EQ(calls_to(call::msg_open_printer.address)[0].arg(0), 0x1D0012);
  EXPECT_EQ(calls_to(call::msg_open_printer.address)[0].word[1], data::btl_message_done.address);
  const Recorded projected = calls_to(call::project_to_screen.address).at(0);
  EXPECT_EQ(projected.arg(0), 1);
  EXPECT_EQ(projected.farg(1), 11.0f);
  EXPECT_EQ(projected.farg(2), 53.0f);
  EXPECT_EQ(projected.farg(3), 27.0f);
  EXPECT_EQ(data::btl_message_printer(rdram), kPrinter);
  // The 0x10 bit is set for as long as the message is open; the 0x100 set beforehand stays.
  EXPECT_EQ(data::game_flags(rdram), 0x110u);
  EXPECT_EQ(count(call::status_bar_suspend.address), 1);
  EXPECT_EQ(anims(), (std::vector<int32_t>{5, 6}));  // talk at the opening, idle while not typing
  EXPECT_EQ(script.localWords(kAfterCall), 0);

  // The printer types while the actor walks on: the box follows the same frame.
  printer().flags() = MessagePrinter::kTyping;
  // Only x moves: 40 plus the draw offset of 1 gives 41, while the height stays at 53. The new
  // place must show in this very frame, not one later.
  speaker.position().x() = 40.0f;
  frames(1);
  EXPECT_EQ(origins().back().x, kScreenX + 41);
  EXPECT_EQ(origins().back().y, kScreenY - 53);
  EXPECT_EQ(anims().back(), 5);
  EXPECT_EQ(script.localWords(kAfterCall), 0);

  // The message ends: idle again, the bar and the flag restored, the step ends.
  printer().flags() = 0;
  // No real printer runs here, so the test writes the done word that was passed at the opening.
  data::btl_message_done(rdram) = 1;
  frames(1);
  EXPECT_EQ(anims(), (std::vector<int32_t>{5, 6, 5, 6}));
  EXPECT_EQ(count(call::status_bar_resume.address), 1);
  EXPECT_EQ(data::game_flags(rdram), 0x100u);
  // The frame that closes the message does not go on to the next command; the marker is set one
  // frame later.
  EXPECT_EQ(script.localWords(kAfterCall), 0);
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  // The extra frame must not open, suspend or resume a second time.
  EXPECT_EQ(count(call::msg_open_printer.address), 1);
  EXPECT_EQ(count(call::status_bar_suspend.address), 1);
  EXPECT_EQ(count(call::status_bar_resume.address), 1);
}

TEST_F(ActorMessagesTest, TheAnchorUsesHalfTheHeightForHalfHeightActors) {
  const struct {
    uint32_t flags;
    float y;
  } cases[] = {{0, 53.0f}, {BattleActor::kHalfHeightAnchors, 37.0f}};
  for (const auto& c : cases) {
    // Each case looks at the first projection recorded, so calls from the case before must be
    // gone.
    recorded().clear();
    speaker.flags() = c.flags;
    call_script(call::ShowMessageAtActor.address, {1, -127, 1, -1, -1});
    frames(1);
    ASSERT_FALSE(calls_to(call::project_to_screen.address).empty());
    EXPECT_EQ(calls_to(call::project_to_screen.address)[0].farg(2), c.y) << c.flags;
    EXPECT_TRUE(calls_to(call::change_part_anim.address).empty());  // -1: the animation is left alone
  }
}

TEST_F(ActorMessagesTest, AHeldMessageHandsBackAndContinuesAtAnotherActorWithAChoice) {
  const BattleActor other = add_actor(actor_id::enemy(4), {1});
  other.position().set(-20.0f, 0.0f, 0.0f);
  // Each assignment after a call is a marker: local 1, 2 or 3 turning 1 shows which call the
  // script has got past. The long pause keeps the script from ending while its locals are read.
  const ScriptInstance script =
      start(bytecode()
                .op(testing::op::CALL_NATIVE, ADDR(call::ShowMessageAtActor.address), 7, -127, 2, 5, 6)
                .op(testing::op::ASSIGN, LW(1), 1)
                .op(testing::op::CALL_NATIVE, ADDR(call::AskChoiceInMessage.address), 8)
                .op(testing::op::ASSIGN, LW(2), 1)
                .op(testing::op::CALL_NATIVE, ADDR(call::ContinueMessageAtActor.address), actor_id::enemy(4), 1, -1, 9)
                .op(testing::op::ASSIGN, LW(3), 1)
                .op(testing::op::PAUSE_FRAMES, 1000)
                .end());
  // start() is given only the bytecode here, so the owner that -127 refers to is set by hand.
  script.ownerActorId() = kOwner;
  printer().flags() = MessagePrinter::kHeld;
  frames(1);  // opens, finds the printer waiting: hands back at once
  EXPECT_EQ(count(call::status_bar_resume.address), 1);
  EXPECT_EQ(data::game_flags(rdram), 0x110u);  // still open
  // Only the talk animation was set: the hand-back comes before the switch to idle that a printer
  // at rest would otherwise bring.
  EXPECT_EQ(anims(), (std::vector<int32_t>{5}));
  frames(1);  // the choice opens and waits
  EXPECT_EQ(script.localWords(1), 1);
  ASSERT_EQ(count(call::msg_open_printer.address), 2);
  EXPECT_EQ(calls_to(call::msg_open_printer.address)[1].arg(0), 8);
  // The choice waits on a word in the script's own scratch space, not on the shared
  // btl_message_done, so the message beneath it can stay open with its own done word untouched.
  EXPECT_EQ(calls_to(call::msg_open_printer.address)[1].word[1], script.scratch(1).address());
  EXPECT_EQ(data::btl_choice_printer(rdram), kChoicePrinter);
  // Without the done word the choice keeps waiting, however many frames pass.
  frames(2);
  EXPECT_EQ(script.localWords(2), 0);
  MessagePrinter(rdram, kChoicePrinter).selected_option() = 2;
  script.scratch(1) = 1;  // the choice's done word
  frames(1);
  // The selected option goes two ways: into local 0 for the script, and into the message's printer
  // so the text can go on from it.
  EXPECT_EQ(script.localWords(0), 2);
  EXPECT_EQ(printer().selected_option(), 2);
  EXPECT_EQ(script.localWords(2), 0);
  // The wait is lifted by hand, because the recorded clear call leaves the printer's flags as they
  // are and a held printer would hand back again.
  printer().flags() = 0;
  frames(1);  // continued at the other actor: the wait cleared, the bar held again
  EXPECT_EQ(script.localWords(2), 1);
  ASSERT_EQ(count(call::msg_printer_clear_flag_40.address), 1);
  EXPECT_EQ(calls_to(call::msg_printer_clear_flag_40.address)[0].word[0], kPrinter);
  EXPECT_EQ(count(call::status_bar_suspend.address), 2);
  EXPECT_EQ(data::btl_message_actor(rdram), other.address());
  EXPECT_EQ(origins().back().x, kScreenX - 20);
  // Read straight from the record, since anims() expects the speaker. The talk animation is -1
  // here, so 9 is the idle one.
  const Recorded last_anim = calls_to(call::change_part_anim.address).back();
  EXPECT_EQ(last_anim.word[0], other.address());
  EXPECT_EQ(last_anim.arg(2), 9);  // idle
  data::btl_message_done(rdram) = 1;
  // One frame closes the message and the next reaches the last marker.
  frames(2);
  EXPECT_EQ(script.localWords(3), 1);
  EXPECT_EQ(count(call::status_bar_resume.address), 2);
  EXPECT_EQ(data::game_flags(rdram), 0x100u);
}

TEST_F(ActorMessagesTest, StatusBarUpdatingSuspendsForZeroAndResumesOtherwise) {
  run(call::SetStatusBarUpdating.address, {0});
  // The argument is evaluated: the variable holds zero, so this suspends like the literal before
  // it, although its word is not zero.
  run(call::SetStatusBarUpdating.address, {LW(4)});
  EXPECT_EQ(count(call::status_bar_suspend.address), 2);
  // Any value other than zero resumes, negative ones included.
  run(call::SetStatusBarUpdating.address, {-3});
  EXPECT_EQ(count(call::status_bar_resume.address), 1);
}

TEST_F(ActorMessagesTest, AMessageAtNoActorIsIgnored) {
  // No actor was added under this id, so the call finishes without opening a box, holding the bar
  // or touching the flags.
  const ScriptInstance script = call_script(call::ShowMessageAtActor.address, {1, actor_id::enemy(12), 1, 5, 6});
  frames(2);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(count(call::msg_open_printer.address), 0);
  EXPECT_EQ(count(call::status_bar_suspend.address), 0);
  EXPECT_EQ(data::game_flags(rdram), 0x100u);
}

}  // namespace
}  // namespace actor_messages_test
}  // namespace game::battle_testing
