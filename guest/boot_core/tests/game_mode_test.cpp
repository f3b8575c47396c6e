/*
 * Drives the game-mode switch in emulated guest memory and checks what it leaves in two 24-byte
 * slots. A test first writes a mode record and its table entry, then switches by a direct C++ call
 * or by running a guest address with arguments in registers. The routines it installs append to
 * the shared log, so the log shows both that they ran and what state they saw. The log and both
 * slots outlive a single call and are reset before each test.
 */
#include "boot_core/game_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/fatal_halt.h"
#include "calls/entities_models.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "entities_models/game_mode_stub.h"
#include "game_states/game_mode_slots.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace game_mode_test {
namespace {

using guest::addr_t;

constexpr addr_t kSlots = 0x80151700;
constexpr addr_t kRecords = 0x80140000;

// The tests' own mode routines, in a section of their own: each logs its name and
// what it sees of the mode id and slot 0.
constexpr addr_t kRoutines = 0x80410000;
constexpr addr_t kInit = kRoutines, kStep = kRoutines + 0x10, kDraw = kRoutines + 0x20;
// The last three values are the ones SetUp passes to load_overlays, so the routines registered
// below are found at kRoutines once that range is loaded.
GUEST_TEST_SECTION(kModeTestSection, 732, 0x03F10000, kRoutines, 0x100);
std::vector<std::string> calls;

// Reads the id and flags at the moment of the call, so an entry such as "init mode 3 flags 3"
// proves that both were written before the init routine ran.
void log_call(guest::Rdram rdram, const char* name) {
  calls.push_back(std::string(name) + " mode " + std::to_string(get_game_mode(rdram)) + " flags " +
                  std::to_string(guest::load<uint16_t>(rdram, kSlots)));
}
void test_init(guest::Rdram rdram) { log_call(rdram, "init"); }
void test_step(guest::Rdram rdram) { log_call(rdram, "step"); }
void test_draw(guest::Rdram rdram) { log_call(rdram, "draw"); }
GUEST_FUNCTION(kModeTestSection, kInit, test_init)
GUEST_FUNCTION(kModeTestSection, kStep, test_step)
GUEST_FUNCTION(kModeTestSection, kDraw, test_draw)

class GameModeTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Covers 0x8010F6D0 up to 0x801512B0, which includes 0x80112CA8, the slot installer that the
    // last test runs by address.
    recomp::overlays::load_overlays(0xA5DD0, static_cast<int32_t>(0x8010F6D0), 0x41BE0);
    recomp::overlays::load_overlays(0x03F10000, static_cast<int32_t>(kRoutines), 0x100);
    calls.clear();
    // Fills both slots with ones, so a field the code leaves alone reads 0xFFFF or 0xFFFFFFFF and
    // cannot pass for a written zero.
    for (addr_t a = kSlots; a < kSlots + 48; a += 4)
      guest::store<uint32_t>(rdram, a, 0xFFFFFFFF);
  }
  // Mode `id`'s record: init, step, draw at +4, +8, +0x10; +0 and +0xC are not read.
  void set_mode(int32_t id, uint32_t init, uint32_t step, uint32_t draw) {
    const addr_t record = kRecords + 0x20 * static_cast<addr_t>(id & 0xFF);
    guest::store<uint32_t>(rdram, data::kGameModeTable + 4 * static_cast<addr_t>(id), record);
    // The two 0xDEAD words are markers: if the installer copied +0 or +0xC, one would show up in
    // the slot comparison.
    const uint32_t words[5] = {0xDEAD0000, init, step, 0xDEAD000C, draw};
    for (addr_t k = 0; k < 5; ++k)
      guest::store<uint32_t>(rdram, record + 4 * k, words[k]);
  }
  // Returns the flags halfword followed by the five words at +4 to +20. The halfword at +2 is not
  // compared.
  std::array<uint32_t, 6> slot(int i) const {
    const addr_t s = kSlots + 24 * static_cast<addr_t>(i);
    return {guest::load<uint16_t>(rdram, s),      guest::load<uint32_t>(rdram, s + 4),
            guest::load<uint32_t>(rdram, s + 8),  guest::load<uint32_t>(rdram, s + 12),
            guest::load<uint32_t>(rdram, s + 16), guest::load<uint32_t>(rdram, s + 20)};
  }
};

TEST_F(GameModeTest, TheSwitchRecordsTheIdAndRunsTheNewModesInitAtOnce) {
  set_mode(3, kInit, kStep, kDraw);
  ctx.r4 = 0x10003;  // taken as s16
  run(0x800334F0);   // switch_game_mode
  EXPECT_EQ(calls, (std::vector<std::string>{"init mode 3 flags 3"}));
  EXPECT_EQ(slot(0), (std::array<uint32_t, 6>{3, kInit, kStep, call::game_mode_stub.address, kDraw,
                                              call::game_mode_stub.address}));
  EXPECT_EQ(slot(1)[0], 0xFFFFu);  // slot 1 untouched
  EXPECT_EQ(guest::load<int16_t>(rdram, 0x800A08F0), 3);

  // the same mode again reinstalls and runs the init again
  guest::store<uint16_t>(rdram, kSlots, 0x0021);
  switch_game_mode(rdram, 3);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(slot(0)[0], 3u);
}

TEST_F(GameModeTest, MissingRoutinesBecomeTheEmptyOne) {
  set_mode(17, 0, 0, kDraw);
  switch_game_mode(rdram, 17);  // the empty init runs through the lookup
  EXPECT_TRUE(calls.empty());
  // The flags are 3 for mode 17 as well, so the 3 seen after switching to mode 3 is a fixed value
  // and not the mode id.
  EXPECT_EQ(slot(0), (std::array<uint32_t, 6>{3, call::game_mode_stub.address, call::game_mode_stub.address,
                                              call::game_mode_stub.address, kDraw, call::game_mode_stub.address}));
  EXPECT_EQ(get_game_mode(rdram), 17);
}

TEST_F(GameModeTest, TheCurrentIdIsReadSignExtended) {
  guest::store<int16_t>(rdram, 0x800A08F0, -2);
  // The result is compared at full 64-bit register width: a zero-extended halfword would give
  // 0xFFFE instead of -2.
  EXPECT_EQ(run(0x80033528), static_cast<uint64_t>(-2));  // get_game_mode
  run(0x800334E8);                                        // game_mode_noop
  EXPECT_EQ(guest::load<int16_t>(rdram, 0x800A08F0), -2);
}

TEST_F(GameModeTest, SlotOneCanBeFilledAndOtherSlotsHalt) {
  set_mode(5, kInit, kStep, kDraw);
  ctx.r4 = 1;
  // Offset 20 is entry 5 of the four-byte table. The cast to int32_t sign-extends the record's
  // address into the 64-bit register.
  ctx.r5 = static_cast<int32_t>(guest::load<uint32_t>(rdram, data::kGameModeTable + 20));
  EXPECT_EQ(static_cast<uint32_t>(run(0x80112CA8)), kSlots + 24);  // install_game_mode_in_slot
  EXPECT_EQ(slot(1), (std::array<uint32_t, 6>{3, kInit, kStep, call::game_mode_stub.address, kDraw,
                                              call::game_mode_stub.address}));
  EXPECT_EQ(slot(0)[0], 0xFFFFu);

  // These are the nearest indexes outside 0 and 1, one on either side.
  for (const int32_t index : {2, -1}) {
    SCOPED_TRACE(index);
    test_data::expect_parks(ctx, [&] { install_game_mode_in_slot(rdram, index, GameModeRecord(rdram, kRecords)); });
  }
}

}  // namespace
}  // namespace game_mode_test
}  // namespace game
