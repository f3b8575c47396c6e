// The save point: its list's callbacks in the order a list of the test's own strings
// them (pause, first-use message, question and choice, save, resume), its emblem's turn
// and its drawing, and the hit-from-below test beside it.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entity_kinds.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entity_kinds/blocks.h"
#include "entity_kinds/save_point.h"
#include "game_data/display_list.h"
#include "game_data/message_printer.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace save_point_test {
namespace {

// Two different addresses, so that the checks below can tell which printer a call was given.
constexpr addr_t kQuestionPrinter = 0x80461000, kChoicePrinter = 0x80462000;

class SavePoint : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // The answer depends on the message id alone: the yes/no message gets the choice printer, and
    // any other id, the first-use message included, gets the question printer.
    results()[kMessageOpen] = [](const Recorded& r) {
      return r.ia(0) == kMessageYesNo ? kChoicePrinter : kQuestionPrinter;
    };
  }
  // The list: pause, first message, wait for it, the question, wait, the choice (the
  // decline list on option 1), saved, save, resume.
  Entity save_point() {
    // A kCall is followed by one word, its function; a kWait by a count, 0 here, and the callback
    // that decides when to go on. The closing kWait has 0 for its callback, so the list rests
    // there once test_function(1) has been called.
    const addr_t commands = list(0, {kCall,
                                     call::entity_save_point_begin_pause.address,
                                     kCall,
                                     call::entity_save_point_show_first_message.address,
                                     kWait,
                                     0,
                                     call::entity_save_point_await_message.address,
                                     kCall,
                                     call::entity_save_point_open_prompt.address,
                                     kWait,
                                     0,
                                     call::entity_save_point_await_prompt.address,
                                     kWait,
                                     0,
                                     call::entity_save_point_handle_choice.address,
                                     kCall,
                                     call::entity_save_point_show_saved.address,
                                     kCall,
                                     call::entity_save_point_save_game.address,
                                     kCall,
                                     call::entity_save_point_end_pause.address,
                                     kCall,
                                     test_function(1),
                                     kWait,
                                     0,
                                     0});
    return create(blueprint(0, {.type = 12, .init = call::entity_save_point_init.address, .commands = commands}));
  }
  // Flags are packed 32 to a word: byte offset 8 is word 2, and bit 31 of it is flag 2 * 32 + 31 =
  // 95.
  bool first_use_shown() { return (guest::load<uint32_t>(rdram, 0x800DBC70 + 8) & (1u << 31)) != 0; }
};

TEST_F(SavePoint, AFirstSaveShowsTheMessageAsksAndWritesTheSave) {
  const Entity e = save_point();
  EXPECT_EQ(e.render_setup(), call::entity_save_point_setup_render.address);
  EXPECT_EQ(block_data(rdram, e).emblem_angle(), 8);
  // The fractions tell truncation toward zero from rounding down: -10.7 must be saved as -10,
  // where a floor would give -11, and 300.9 as 300.
  player().pos_x() = -10.7f;
  player().pos_y() = 0.2f;
  player().pos_z() = 300.9f;
  // A speed other than 0 is needed here, or the later check for 0 would not show that the pause
  // stops the player.
  player().speed() = 2.0f;
  status.save_slot() = 2;
  start(e);
  ASSERT_EQ(count(kTimeFreeze), 1u);
  EXPECT_EQ(calls_to(kTimeFreeze)[0].ia(0), 1);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(player().speed(), 0.0f);
  ASSERT_EQ(count(kMessageOpen), 1u);
  EXPECT_EQ(calls_to(kMessageOpen)[0].ia(0), kMessageSavePointFirstUse);
  // The second argument is the address of the word that marks the message as done. No real printer
  // runs here, so the test sets that word by hand.
  EXPECT_EQ(calls_to(kMessageOpen)[0].a[1], data::save_point_done_a.address);
  EXPECT_TRUE(first_use_shown());

  // Waits run their callback each frame; each resumes when its done word is set.
  const auto frame = [&] { guest::call_pointer<void(Entity)>(rdram, e.update_function(), e); };
  // The done word is still 0, so this frame must leave the list in its wait and open nothing more.
  frame();
  EXPECT_EQ(count(kMessageOpen), 1u);
  // One set word carries the list through two steps in the same frame: the wait ends and the
  // prompt opens both the question and the choice, which brings the count from 1 to 3.
  data::save_point_done_a(rdram) = 1;
  frame();
  ASSERT_EQ(count(kMessageOpen), 3u);
  EXPECT_EQ(calls_to(kMessageOpen)[1].ia(0), kMessageSaveQuestion);
  EXPECT_EQ(calls_to(kMessageOpen)[1].a[1], data::save_point_done_b.address);
  EXPECT_EQ(calls_to(kMessageOpen)[2].ia(0), kMessageYesNo);
  EXPECT_EQ(data::save_point_question_printer(rdram), kQuestionPrinter);
  EXPECT_EQ(data::save_point_choice_printer(rdram), kChoicePrinter);
  // The choice waits on the same word as the first message did. Opening the prompt has to clear
  // it, or the 1 left over from that message would count as a choice already made.
  EXPECT_EQ(data::save_point_done_a(rdram), 0u);
  // The question has its own word, b. It ends the wait for the prompt and brings the list to the
  // choice, which still waits for word a.
  data::save_point_done_b(rdram) = 1;
  frame();
  frame();  // the choice is not made yet: nothing changes
  EXPECT_EQ(count(kMessageClear40), 0u);
  // The option is put in place before the done word is set, because the next frame acts on both.
  // Option 0 is the one that saves.
  MessagePrinter(rdram, kChoicePrinter).selected_option() = 0;
  data::save_point_done_a(rdram) = 1;
  frame();
  ASSERT_EQ(count(kMessageClear40), 1u);
  // The saved message goes into the question's printer through kMessageSet, so the printer cleared
  // here and the one written below must be the same.
  EXPECT_EQ(calls_to(kMessageClear40)[0].a[0], kQuestionPrinter);
  ASSERT_EQ(count(kMessageSet), 1u);
  EXPECT_EQ(calls_to(kMessageSet)[0].ia(0), kMessageSaved);
  EXPECT_EQ(calls_to(kMessageSet)[0].a[1], kQuestionPrinter);
  ASSERT_EQ(count(kSoundStart), 1u);
  EXPECT_EQ(calls_to(kSoundStart)[0].ia(0), 16);
  // The halfword is cast to a signed type before comparing: -10 is stored as 0xFFF6, which would
  // read as 65526 unsigned.
  EXPECT_EQ(static_cast<int16_t>(status.saved_halfword(0)), -10);
  EXPECT_EQ(status.saved_halfword(1), 0);
  EXPECT_EQ(status.saved_halfword(2), 300);
  ASSERT_EQ(count(kWriteSave), 1u);
  EXPECT_EQ(calls_to(kWriteSave)[0].ia(0), 2);
  // The freeze and the input lock are taken in pairs: the last freeze call passes 0 after the
  // first passed 1, and the lock count is back at 0. A step that skipped the resume would leave
  // the player locked.
  EXPECT_EQ(calls_to(kTimeFreeze).back().ia(0), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(count(test_function(1)), 1u);
}

TEST_F(SavePoint, ALaterVisitSkipsTheMessageAndOptionOneDeclines) {
  guest::store<uint32_t>(rdram, 0x800DBC70 + 8, 1u << 31);  // flag 95
  const Entity e = save_point();
  start(e);
  // With the flag set no message opens and the wait after it does not hold, so the two openings
  // are the question and the choice.
  EXPECT_EQ(count(kMessageOpen), 2u) << "the list ran past the message wait in the same frame";
  data::save_point_done_b(rdram) = 1;
  guest::call_pointer<void(Entity)>(rdram, e.update_function(), e);
  MessagePrinter(rdram, kChoicePrinter).selected_option() = 1;
  data::save_point_done_a(rdram) = 1;
  guest::call_pointer<void(Entity)>(rdram, e.update_function(), e);
  // Declining moves the entity to another command list, so the steps that follow the choice in the
  // test's own list, the save among them, are not reached.
  EXPECT_EQ(e.command_position(), data::kSavePointDeclineList);
  EXPECT_EQ(e.wait_counter(), 1);
  EXPECT_EQ(count(kMessageClear40), 1u);
  EXPECT_EQ(count(kWriteSave), 0u);
}

TEST_F(SavePoint, TheEmblemTurnsSixDegreesAFrame) {
  floor_at(0.0f);
  const Entity e = create(blueprint(0, {.type = 12, .init = call::entity_save_point_init.address}), 0, 0, 0);
  std::vector<int> angles;
  for (int i = 0; i < 60; ++i) {
    call::entity_save_point_idle(rdram, e);
    angles.push_back(block_data(rdram, e).emblem_angle());
  }
  // The angle starts at 8 and wraps at 360: i = 57 gives 356, i = 58 gives 362 - 360 = 2, and i =
  // 59 is back at 8 after a full turn of 60 calls.
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(angles[static_cast<size_t>(i)], (8 + 6 * (i + 1)) % 360) << i;
}

TEST_F(SavePoint, TheEmblemIsDrawnSpinningAndStillInThirteenCommands) {
  const addr_t kind_data = 0x80464000, head = 0x80466000, pool = 0x80470000;
  const Entity e = create(blueprint(0, {.type = 12, .init = call::entity_save_point_init.address}));
  e.kind_data() = kind_data;
  block_data(rdram, e).emblem_angle() = 90;
  // The emblem's matrix: the identity with a translation (2, 3, 4), in 16.16.
  const FixedMatrix m(rdram, kind_data + 0x3260);
  // All sixteen words are cleared first, since the lines below write only the integer words that
  // are not zero. Each word packs two neighbouring elements, the first in its high half.
  for (int i = 0; i < 8; ++i) {
    m.integer_word(i) = 0;
    m.fraction_word(i) = 0;
  }
  m.integer_word(0) = 0x00010000;  // [0][0] = 1, [0][1] = 0
  m.integer_word(2) = 0x00000001;  // [1][1]
  m.integer_word(5) = 0x00010000;  // [2][2]
  m.integer_word(6) = 0x00020003;  // [3][0] = 2, [3][1] = 3
  m.integer_word(7) = 0x00040001;  // [3][2] = 4, [3][3] = 1
  data::display_list_head(rdram) = head;
  data::display_list_pool(rdram) = pool;
  // Starting at 3 rather than 0 shows that the matrices go to the next free slots, 3 and 4, and
  // that the count ends at 5.
  data::matrix_slot_count(rdram) = 3;
  call::entity_save_point_setup_render(rdram, e.slot());
  ASSERT_EQ(data::display_list_head(rdram), head + 13 * 8);
  std::vector<uint32_t> words;
  for (addr_t a = head; a < head + 13 * 8; a += 4)
    words.push_back(guest::load<uint32_t>(rdram, a));
  const addr_t slot3 = pool + 0x11630 + 3 * 64, slot4 = slot3 + 64;
  // Each part takes six commands, from its matrix to the pop that undoes it, with one command
  // between the parts: 6 + 1 + 6 = 13. The spinning part comes first, in slot 3, and the still
  // part uses slot 4.
  EXPECT_EQ(words, (std::vector<uint32_t>{
                       0xDA380000, slot3,      0xE200001C,         0x00504B50, 0xFCFFB3FF, 0xFF2CFE7F, 0xFA000000,
                       0x80,       0xDE000000, 0x0A0034E0,         0xD8380002, 0x40,       0xE7000000, 0,
                       0xDA380000, slot4,      0xE200001C,         0x005041D8, 0xFCFFB3FF, 0xFF2CFE7F, 0xFA000000,
                       0x80,       0xDE000000, kind_data + 0x34F0, 0xD8380002, 0x40}));
  EXPECT_EQ(data::matrix_slot_count(rdram), 5);
  // The still part: the translation lifted by 12.5; the spinning part turned a quarter
  // about y first (x goes to -z), then placed the same way.
  FloatMatrix f(rdram, 0x80468000);
  call::mtx_fixed_to_f(rdram, f, FixedMatrix(rdram, slot4));
  EXPECT_NEAR(f.entry(12), 2.0f, 1e-4);
  // The lift applies to y alone: 3 + 12.5 = 15.5, while x and z keep their 2 and 4.
  EXPECT_NEAR(f.entry(13), 15.5f, 1e-4);
  EXPECT_NEAR(f.entry(14), 4.0f, 1e-4);
  call::mtx_fixed_to_f(rdram, f, FixedMatrix(rdram, slot3));
  // At 90 degrees the cosine in entry 0 is 0 and the sine in entry 2 gives -1. The tolerance is
  // wider here than for the translation.
  EXPECT_NEAR(f.entry(0), 0.0f, 1e-3);
  EXPECT_NEAR(f.entry(2), -1.0f, 1e-3);
  EXPECT_NEAR(f.entry(13), 15.5f, 1e-4);
}

TEST_F(SavePoint, BumpedFromBelowNeedsTheContactAndAJumpingPlayer) {
  const Entity e = create(blueprint(0, {.type = 12}));
  const struct {
    uint8_t contact;
    uint32_t flags;
    int32_t result;
  } cases[] = {{0x04, 0x2, 1}, {0x04, 0x0, 0}, {0x01, 0x2, 0}, {0x05, 0x3, 1}};
  for (const auto& c : cases) {
    e.contact_set() = c.contact;
    player().flags() = c.flags;
    EXPECT_EQ(call::entity_is_bumped_from_below(rdram, e), c.result) << int{c.contact} << c.flags;
  }
  const Shadow shadow(rdram, 0x80469000);
  call::shadow_init_scale_tenth(rdram, shadow);
  EXPECT_EQ(shadow.scale().x(), 0.1f);
  EXPECT_EQ(shadow.scale().y(), 0.1f);
  EXPECT_EQ(shadow.scale().z(), 0.1f);
}

}  // namespace
}  // namespace save_point_test
}  // namespace game::kind_testing
