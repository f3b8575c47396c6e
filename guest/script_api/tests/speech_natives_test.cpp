// The speech and message natives through the interpreter, with the printer a record of
// the tests' own (opened by a stand-in that hands it out and keeps the completion word):
// the talk and idle animations, the bubble following the speaker, the facing modes, the
// restore at the end, the pause that ends the wait at once, and the chosen option left in
// local word 0.

#include "script_api/speech_natives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game_data/display_list.h"
#include "messages_items/message_printer.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace speech_natives_test {
namespace {

constexpr uint32_t kTalk = 0x00BB0002, kIdle = 0x00BB0001, kBefore = 0x00BB0000;
constexpr int32_t kMessage = 0x90001;

// The heading that looks from (x1, z1) toward (x2, z2): x grows with its sine, z falls
// with its cosine.
float heading(float x1, float z1, float x2, float z2) {
  const double h = std::atan2(x2 - x1, -(z2 - z1)) * 180.0 / std::numbers::pi;
  return static_cast<float>(h < 0 ? h + 360.0 : h);
}

class SpeechTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    zero(kPrinters, 2 * MessagePrinter::kSize);
    printer.flags() = MessagePrinter::kInUse | MessagePrinter::kTyping;
    speaker = make_npc(4, 100, 0, 50);
    speaker.yaw() = 45.7f;
    speaker.animation() = kBefore;
    player_record(rdram).facing_heading() = 30.0f;
    player_record(rdram).collision_height() = 37;
  }
  ScriptInstance start_speech(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
  void finish_message() { guest::store<int32_t>(rdram, answers().done_word, 1); }
  std::vector<std::pair<int32_t, int32_t>> origins() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Recorded& c : calls_to(at::msg_printer_set_origin))
      out.emplace_back(c.arg(1), c.arg(2));
    return out;
  }
  MessagePrinter printer{rdram, kPrinters};
  NpcRecord speaker{nullptr, 0};
};

TEST_F(SpeechTest, ASpeakerTalksWhileTypingAndGetsItsAnimationAndYawBack) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D02B0), 4, kTalk, kIdle, kSpeechRestoreYaw | 0, kMessage);
  const ScriptInstance script = start_speech(code);
  frames(1);
  ASSERT_EQ(calls_to(at::msg_open_printer).size(), 1u);
  EXPECT_EQ(calls_to(at::msg_open_printer)[0].arg(0), kMessage);
  EXPECT_EQ(answers().done_word, data::scriptMessageDone.address);
  EXPECT_EQ(data::scriptMessagePrinter(rdram), kPrinters);
  EXPECT_EQ(script.localWords(12), static_cast<int32_t>(speaker.address()));
  EXPECT_EQ(script.localWords(13), static_cast<int32_t>(kTalk));
  EXPECT_EQ(script.localWords(14), static_cast<int32_t>(kIdle));
  EXPECT_EQ(script.localWords(15), 45);
  EXPECT_EQ(script.scratch(3), kBefore);
  EXPECT_EQ(speaker.animation(), kTalk);
  // Facing mode 0: each faces the other.
  const float toward_player = heading(100, 50, 0, 0);
  EXPECT_NEAR(speaker.yaw(), toward_player, 0.1);
  EXPECT_NEAR(player_record(rdram).facing_heading(), std::fmod(toward_player + 180.0f, 360.0f), 0.1);
  // The bubble stands over the speaker's head (the stand-in projects (x, y) straight).
  EXPECT_EQ(origins(), (std::vector<std::pair<int32_t, int32_t>>{{100, 64}, {100, 64}}));

  printer.flags() = MessagePrinter::kInUse;  // the text has stopped printing
  speaker.pos().x() = 120.0f;
  frames(1);
  EXPECT_EQ(speaker.animation(), kIdle);
  EXPECT_EQ(origins().back(), (std::pair<int32_t, int32_t>{120, 64}));
  EXPECT_EQ(script.localWords(9), 0);

  const float listener_yaw = player_record(rdram).facing_heading();
  finish_message();
  frames(1);
  EXPECT_EQ(speaker.animation(), kBefore);
  EXPECT_EQ(speaker.yaw(), 45.0f);  // the start yaw as it was kept, whole degrees
  EXPECT_EQ(player_record(rdram).facing_heading(), listener_yaw);
  EXPECT_EQ(script.localWords(9), 0);  // finished with 1: the step ends
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(SpeechTest, APauseEndsTheWaitAtOnceAndTheResumeRestoresWhatItFound) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D02B0), 4, kTalk, kIdle, 5, kMessage)
      .op(op::ASSIGN, LW(8), 1)
      .op(op::CALL_NATIVE, ADDR(0x802D02CC), 4, kTalk, kIdle, 5);
  const ScriptInstance script = start_speech(code);
  frames(1);
  EXPECT_EQ(speaker.animation(), kTalk);
  printer.flags() = MessagePrinter::kInUse | MessagePrinter::kHeld | MessagePrinter::kTyping;
  frames(1);  // paused: reported 1 without a restore
  EXPECT_EQ(speaker.animation(), kTalk);
  EXPECT_EQ(script.localWords(8), 0);
  frames(1);  // the resume clears the pause and saves the talk animation as the one to give back
  EXPECT_EQ(script.localWords(8), 1);
  EXPECT_EQ(printer.flags() & MessagePrinter::kHeld, 0u);
  EXPECT_EQ(script.scratch(3), kTalk);
  printer.flags() = MessagePrinter::kInUse;
  finish_message();
  frames(1);
  EXPECT_EQ(speaker.animation(), kTalk);
  EXPECT_EQ(speaker.yaw(), 45.7f);  // facing mode 5 turns nobody; no restore asked
}

TEST_F(SpeechTest, FacingModesTurnTheSpeakerAndTheListener) {
  const NpcRecord listener = make_npc(6, 100, 0, 150);  // +z of the speaker: heading 180
  enum Who { kKeep, kA, kB };
  struct Case {
    uint32_t mode;
    Who speaker, listener;
  };
  const Case cases[] = {{0, kA, kB},    {1, kB, kB},       {2, kA, kA},      {3, kB, kA},
                        {4, kA, kKeep}, {5, kKeep, kKeep}, {9, kKeep, kKeep}};
  for (const Case& c : cases) {
    reset_game_state();
    speaker.yaw() = 10.0f;
    listener.yaw() = 20.0f;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(0x802D0304), 4, -1, -1, c.mode, 6, kMessage);
    start_speech(code);
    frames(1);
    const auto expected = [](Who who, float kept) { return who == kA ? 180.0f : who == kB ? 0.0f : kept; };
    EXPECT_NEAR(speaker.yaw(), expected(c.speaker, 10.0f), 0.1) << c.mode;
    EXPECT_NEAR(listener.yaw(), expected(c.listener, 20.0f), 0.1) << c.mode;
    EXPECT_EQ(player_record(rdram).facing_heading(), 30.0f);
    EXPECT_EQ(speaker.animation(), kBefore);  // talk animation -1: untouched
  }
}

TEST_F(SpeechTest, APlayerSpeakerTurnsNobodyAndOffsetsAndPlaceOnceMoveTheBubble) {
  player_record(rdram).pos_x() = 40.0f;
  player_record(rdram).anim_id() = 0x10002;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D02B0), kSpeakerPlayer, kTalk, kIdle,
          kSpeechOffsets | kSpeechPlaceOnce | kSpeechRestoreYaw, 7, -3, kMessage);
  const ScriptInstance script = start_speech(code);
  frames(1);
  EXPECT_EQ(calls_to(at::msg_open_printer)[0].arg(0), kMessage);  // after the two offsets
  EXPECT_EQ(data::speechOffsetX(rdram), 7);
  EXPECT_EQ(script.localWords(12), kSpeakerPlayer);
  EXPECT_EQ(player_record(rdram).anim_id(), kTalk);
  EXPECT_EQ(player_record(rdram).facing_heading(), 30.0f);
  player_record(rdram).pos_x() = 90.0f;
  player_record(rdram).facing_heading() = 200.0f;
  frames(1);
  EXPECT_EQ(origins(), (std::vector<std::pair<int32_t, int32_t>>{{47, 34}}));
  finish_message();
  frames(1);
  EXPECT_EQ(player_record(rdram).anim_id(), 0x10002u);
  EXPECT_EQ(player_record(rdram).facing_heading(), 30.0f);

  // Without the flag the offsets are 0 again.
  Bytecode plain = bytecode(0x200);
  plain.op(op::CALL_NATIVE, ADDR(0x802D02B0), kSpeakerPlayer, -1, -1, 0, kMessage);
  start_speech(plain);
  frames(1);
  EXPECT_EQ(data::speechOffsetX(rdram), 0);
  EXPECT_EQ(origins().back(), (std::pair<int32_t, int32_t>{90, 37}));
}

TEST_F(SpeechTest, MessageNativesLeaveTheChosenOptionInLocalWordZero) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D0894), kMessage, 20, 30);
  const ScriptInstance script = start_speech(code);
  frames(1);
  EXPECT_EQ(origins(), (std::vector<std::pair<int32_t, int32_t>>{{20, 30}}));
  printer.selected_option() = 2;
  frames(1);
  EXPECT_EQ(script.localWords(0), 0);  // still waiting: nothing copied
  finish_message();
  frames(1);
  EXPECT_EQ(script.localWords(0), 2);

  // A world point stands at its projection; a replaced message waits again.
  reset_game_state();
  recorded().clear();
  Bytecode world = bytecode();
  world.op(op::CALL_NATIVE, ADDR(0x802D095C), kMessage, 5, 6, 7).op(op::CALL_NATIVE, ADDR(0x802D0AFC), 0x90002);
  const ScriptInstance second = start_speech(world);
  frames(1);
  EXPECT_EQ(origins(), (std::vector<std::pair<int32_t, int32_t>>{{5, 6}}));
  finish_message();
  frames(2);  // the box reports 1; the next frame replaces its message, already finished
  ASSERT_EQ(calls_to(at::msg_printer_set_message).size(), 1u);
  EXPECT_EQ(calls_to(at::msg_printer_set_message)[0].arg(0), 0x90002);
  EXPECT_EQ(calls_to(at::msg_printer_set_message)[0].word[1], kPrinters);
  EXPECT_EQ(second.localWords(0), 2);
}

TEST_F(SpeechTest, AChoiceListCopiesTheHighlightedOptionOnEveryCall) {
  const MessagePrinter choice(rdram, kPrinters + MessagePrinter::kSize);
  choice.flags() = MessagePrinter::kInUse;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D0894), kMessage, 20, 30)
      .op(op::CALL_NATIVE, ADDR(0x802D0B6C), 0x90003)
      .op(op::CALL_NATIVE, ADDR(0x802D0BF8))
      .op(op::CALL_NATIVE, ADDR(0x802D0C20));
  const ScriptInstance script = start_speech(code);
  printer.flags() = MessagePrinter::kInUse | MessagePrinter::kHeld;  // the question waits
  frames(1);
  answers().next_printer = choice.address();
  frames(1);  // the question reported 1 at once; the list opens
  EXPECT_EQ(data::scriptChoicePrinter(rdram), choice.address());
  EXPECT_EQ(answers().done_word, script.scratch(1).address());
  for (const uint8_t option : {1, 3}) {
    choice.selected_option() = option;
    frames(1);
    EXPECT_EQ(script.localWords(0), option);
    EXPECT_EQ(printer.selected_option(), option);
  }
  choice.flags() = MessagePrinter::kInUse | MessagePrinter::kHeld;  // chosen: the list pauses
  choice.selected_option() = 2;
  frames(1);
  EXPECT_EQ(script.localWords(0), 2);
  frames(1);  // dismissed: the list may close
  EXPECT_EQ(choice.flags() & MessagePrinter::kHeld, 0u);
  frames(1);  // and the question is asked to close
  ASSERT_EQ(calls_to(at::msg_printer_close).size(), 1u);
  EXPECT_EQ(calls_to(at::msg_printer_close)[0].word[0], kPrinters);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(SpeechTest, WithoutAPrinterTheNativesFinishAndTouchNothing) {
  answers().next_printer = 0;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D02B0), 4, kTalk, kIdle, 0, kMessage)
      .op(op::CALL_NATIVE, ADDR(0x802D0A98))
      .op(op::CALL_NATIVE, ADDR(0x802D0C20));
  const ScriptInstance script = start_speech(code);
  frames(3);
  EXPECT_EQ(script.localWords(9), 1);
  EXPECT_TRUE(calls_to(at::msg_printer_set_origin).empty());
  EXPECT_TRUE(calls_to(at::msg_printer_close).empty());
  EXPECT_EQ(speaker.animation(), kBefore);
}

TEST_F(SpeechTest, SmallMessageNatives) {
  data::game_flags(rdram) = 0x11;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D0C94), 1)
      .op(op::CALL_NATIVE, ADDR(0x802D0C70), LW(3))
      .op(op::CALL_NATIVE, ADDR(0x802D0CEC), kMessage, 2)
      .op(op::CALL_NATIVE, ADDR(0x802D0D44), LW(4), 5);
  const ScriptInstance script = start_speech(code);
  script.localWords(4) = 1234;
  frames(1);
  EXPECT_EQ(data::game_flags(rdram), 0x01u);
  EXPECT_EQ(calls_to(at::msg_use_image_table)[0].arg(0), LW(3));  // the word itself
  EXPECT_EQ(calls_to(at::msg_var_store_text)[0].arg(0), kMessage);
  EXPECT_EQ(calls_to(at::msg_var_store_text)[0].arg(1), 2);
  EXPECT_EQ(calls_to(at::msg_var_store_number)[0].arg(0), 1234);
  EXPECT_EQ(calls_to(at::msg_var_store_number)[0].arg(1), 5);
  Bytecode set = bytecode(0x200);
  set.op(op::CALL_NATIVE, ADDR(0x802D0C94), 0);
  start_speech(set);
  frames(1);
  EXPECT_EQ(data::game_flags(rdram), 0x11u);
}

}  // namespace
}  // namespace speech_natives_test
}  // namespace game::testing
