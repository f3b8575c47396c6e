// Script values, waits and room words: every placement run by scripts through the
// interpreter's call command with its section resident, each against the game's
// outcomes.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/script_values.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace script_values_test {
namespace {

using guest::addr_t;
using namespace game::testing;

// The watcher test stores a signed halfword here before each frame, so the height it plants is the
// one that frame works from.
constexpr addr_t kPlayerSavedHeight = 0x8010EFC8 + 0x18;

// Each test calls placed() before resident(), because resident() looks the row's section up in the
// map that placed() fills.
class ScriptValues : public ScriptTest {
 protected:
  // Body is the function whose entry is checked at each row's address. The rows come back as a
  // vector by value, so a test can loop straight over the call's result.
  template <auto Body, class Values, size_t N>
  std::vector<guest::CopyRow<Values>> placed(const guest::CopyRow<Values> (&rows)[N]) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    // A row that does not match is reported and the loop goes on, so one run names all the bad
    // placements.
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
    // This replaces the map of an earlier call. A test with two families must therefore finish the
    // rows of the first before it places the second.
    addresses = sections;
    return {std::begin(rows), std::end(rows)};
  }
  template <class Values>
  void resident(const guest::CopyRow<Values>& row) {
    // at() throws for a section that the last placed() call did not bind, rather than adding an
    // entry with address 0.
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
  }
  int32_t word_of(ScriptInstance script, int32_t word) { return evt_resolve_int(rdram, script, word); }
  // Calls the copy directly instead of through the script's bytecode, so a test can set local
  // words and scratch just before the call and read the returned status.
  int32_t call_native(addr_t address, ScriptInstance script) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, false);
  }

  // Maps a section's number to the address it was bound at.
  std::map<size_t, addr_t> addresses;
};

TEST_F(ScriptValues, SetRoomWordWritesItsOwnRoomsWord) {
  EXPECT_CHILD_OK([&] {
    const auto rows = placed<&SetRoomWord>(kSetRoomWordCopies);
    for (const auto& row : rows) {
      resident(row);
      // The room's other copy (rooms with two) keeps its word.
      for (const auto& other : rows)
        if (other.section == row.section)
          guest::store<int32_t>(rdram, other.values.room_word, -5);
      // The value differs by section (section 3 writes 21) and arrives through a local word, so
      // the argument has to be resolved as a script variable. It is a multiple of 7 and so can't
      // be confused with the planted -5.
      start(bytecode()
                .op(op::ASSIGN, LW(2), static_cast<int32_t>(row.section) * 7)
                .op(op::CALL_NATIVE, ADDR(row.address), LW(2))
                .op(op::PAUSE_FRAMES, 100)
                .end());
      frames(1);
      // The section picks out the words that are resident now, and the address tells the copy that
      // ran from its sibling.
      for (const auto& other : rows) {
        if (other.section == row.section) {
          EXPECT_EQ(guest::load<int32_t>(rdram, other.values.room_word),
                    other.address == row.address ? static_cast<int32_t>(row.section) * 7 : -5)
              << "section " << row.section << " at " << row.address;
        }
      }
      reset_game_state();
    }
  });
}

TEST_F(ScriptValues, WaitWhileScriptLiveHoldsUntilTheOtherScriptEnds) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&WaitWhileScriptLive>(kWaitWhileScriptLiveCopies)) {
      resident(row);
      const ScriptInstance other = start(bytecode(0x800).op(op::PAUSE_FRAMES, 3).op(op::FINISH).end());
      const ScriptInstance waiter = start(bytecode().op(op::CALL_NATIVE, ADDR(row.address), LW(0))
                                              .op(op::ASSIGN, LW(5), 1)
                                              .op(op::CALL_NATIVE, ADDR(row.address), 9999)  // no script has it
                                              .op(op::ASSIGN, LW(6), 1)
                                              .op(op::PAUSE_FRAMES, 100)
                                              .end());
      // The id is filled in before the first frame runs, since the call reads LW(0) only when the
      // script reaches it.
      waiter.localWords(0) = other.scriptId().get();
      int frames_waited = 0;
      // LW(5) turns 1 once the first wait lets go. The limit of 20 keeps a wait that never ends
      // from hanging the test, and the check below then fails on it.
      while (waiter.localWords(5) == 0 && frames_waited < 20) {
        frames(1);
        ++frames_waited;
      }
      // The other script pauses for 3 frames, so an earlier end would mean the wait did not hold.
      EXPECT_GE(frames_waited, 3) << "section " << row.section;
      EXPECT_LT(frames_waited, 20) << "section " << row.section;
      // No frame runs after LW(5) was seen set, so the second wait must have passed in that same
      // frame.
      EXPECT_EQ(waiter.localWords(6), 1) << "an id without a script ends the wait at once";
      reset_game_state();
    }
  });
}

TEST_F(ScriptValues, WatchPlayerSavedHeightKeepsGlobalWord0InStep) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&WatchPlayerSavedHeight>(kWatchPlayerSavedHeightCopies)) {
      resident(row);
      const ScriptInstance watcher =
          start(bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(5), 1).op(op::FINISH).end());
      // Height 5 leaves the planted 77 alone, 0 gives 0 and -200 gives 1. At -199 the word is
      // already 1, so that step shows only that it stays. The repeated 0 and the second -200 show
      // that the word can go back and forth.
      for (const auto& [height, word] : std::vector<std::pair<int16_t, int32_t>>{
               {5, 77}, {0, 0}, {-200, 1}, {-199, 1}, {0, 0}, {0, 0}, {-200, 1}}) {
        // 77 is neither of the values the watcher is expected to write, so finding it after the
        // frame proves the word was left untouched.
        if (height == 5)
          evt_store_int(rdram, watcher, CW(0), 77);
        guest::store<int16_t>(rdram, kPlayerSavedHeight, height);
        frames(1);
        EXPECT_EQ(word_of(watcher, CW(0)), word) << "section " << row.section << " height " << height;
      }
      EXPECT_EQ(watcher.localWords(5), 0) << "it never finishes";
      reset_game_state();
    }
  });
}

TEST_F(ScriptValues, WanderTowardRoomTargetsStepsByTenAndDrawsAfresh) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&WanderTowardRoomTargets>(kWanderTowardRoomTargetsCopies)) {
      resident(row);
      // Four halfwords, two bytes apart. With all of them equal, the target is 100 whichever one
      // is drawn.
      for (int k = 0; k < 4; ++k)
        guest::store<int16_t>(rdram, row.values.targets + 2 * static_cast<addr_t>(k), 100);
      // This script only lends its local words and scratch to the direct calls below; no frame is
      // run on it.
      const ScriptInstance script =
          start(bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::PAUSE_FRAMES, 100).end());
      struct Step {
        int32_t value, countdown, target;  // before
        int32_t value_after, countdown_after, target_after;
      };
      // A countdown of 0 draws from the room's table (all 100 here) and a countdown of
      // 30 to 80, less the step; otherwise the scratch target stands.
      for (const Step& s : {Step{95, 0, 0, 100, -1, 100}, Step{100, 5, 100, 100, 4, 100},
                            Step{200, 5, 100, 190, 4, 100}, Step{-50, 2, -45, -45, 1, -45},
                            Step{7, 1, 3, 3, 0, 3}}) {
        script.localWords(0) = s.value;
        script.localWords(1) = s.countdown;
        script.scratch(2) = static_cast<uint32_t>(s.target);
        // The step is at most 10 and stops at the target: 95 goes to 100 and not 105, 200 goes to
        // 190, and -50 goes to -45. Each call also takes 1 off the countdown.
        EXPECT_EQ(call_native(row.address, script), kScriptDoneGoOn);
        EXPECT_EQ(script.localWords(0), s.value_after) << "section " << row.section << " from " << s.value;
        // A countdown_after of -1 marks a drawn countdown, which can only be checked as a range:
        // 30 to 80 less 1 is 29 to 79.
        if (s.countdown_after >= 0)
          EXPECT_EQ(script.localWords(1), s.countdown_after);
        else
          EXPECT_TRUE(script.localWords(1) >= 29 && script.localWords(1) <= 79) << script.localWords(1);
        EXPECT_EQ(static_cast<int32_t>(script.scratch(2)), s.target_after);
      }
      reset_game_state();
    }
  });
}

TEST_F(ScriptValues, RoomVectorAndTenthOfDifference) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&SetOrAddRoomVector>(kSetOrAddRoomVectorCopies)) {
      resident(row);
      start(bytecode()
                .op(op::CALL_NATIVE, ADDR(row.address), 0, FX(2.9), FX(-2.9), FX(0.5))
                .op(op::CALL_NATIVE, ADDR(row.address), 1, FX(2.9), FX(-2.9), FX(10.75))
                .op(op::PAUSE_FRAMES, 100)
                .end());
      frames(1);
      // Each argument loses its fraction toward zero before it is set or added: 2 + 2 = 4, -2 - 2
      // = -4 and 0 + 10 = 10. Adding first would give 5.8, -5.8 and 11.25. The results are whole
      // numbers, so exact comparison works.
      EXPECT_EQ(guest::load<float>(rdram, row.values.x), 4.0f) << "section " << row.section;
      EXPECT_EQ(guest::load<float>(rdram, row.values.y), -4.0f);
      EXPECT_EQ(guest::load<float>(rdram, row.values.z), 10.0f);
      reset_game_state();
    }
    for (const auto& row : placed<&TenthOfDifference>(kTenthOfDifferenceCopies)) {
      resident(row);
      const ScriptInstance script = start(
          bytecode().op(op::CALL_NATIVE, ADDR(row.address), FX(5.0), FX(1.0), LW(3)).op(op::PAUSE_FRAMES, 9).end());
      frames(1);
      // (1.0 - 5.0) / 10 = -0.4, so the first argument is subtracted from the second. The value
      // has no exact binary form, hence the tolerance.
      EXPECT_NEAR(evt_resolve_float(rdram, script, LW(3)), -0.4f, 1.0f / 1024.0f) << "section " << row.section;
      reset_game_state();
    }
  });
}

}  // namespace
}  // namespace script_values_test
}  // namespace game
