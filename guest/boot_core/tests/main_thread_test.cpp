// The game initialisation's fixed order and the time-freeze modes, with the systems
// they call replaced by logging stand-ins and the cartridge by a small image.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/boot.h"
#include "boot_core/time_freeze.h"
#include "boot_core_testing/game_data.h"
#include "call_log.h"
#include "game_data/display_list.h"
#include "guest/testing/guest_test.h"
#include "recomp/sdk_records.h"
#include "system_library/boot.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace main_thread_test {
namespace {

using guest::addr_t;
using testing::call_log;
using testing::LoggedCall;

constexpr addr_t kResumeScripts = 0x802C4648, kSuspendScripts = 0x802C45E8;
constexpr std::array<uint32_t, 2> kScriptGroups = {kResumeScripts, kSuspendScripts};

// Every system start-up of the initialisation, in the order it must call them, and
// the mode switch that ends it.
constexpr std::array<uint32_t, 34> kInits = {
    0x8002B84C, 0x80028838, 0x8002AC00, 0x8011D890, 0x801230B8, 0x802C31DC, 0x8002DEF4, 0x800DFC50, 0x802DD8F8,
    0x80120BB0, 0x8011E224, 0x80115D44, 0x80148040, 0x80145DF8, 0x80123660, 0x80123674, 0x80112B98, 0x800384BC,
    0x80141100, 0x80145680, 0x80110CB8, 0x800E73A0, 0x8003E338, 0x80138108, 0x80059C9C, 0x80145320, 0x80130FF0,
    0x8014A498, 0x80147230, 0x80149618, 0x801473F0, 0x8002BA40, 0x80028EE0, 0x800334F0,
};

struct Transfer {
  uint32_t device;
  uint32_t ram;
  uint32_t size;
};
std::vector<Transfer>& transfers() {
  static std::vector<Transfer> log;
  return log;
}

// The cartridge transfer service: logs the piece, copies a pattern derived from the
// device address (no code overlay is loaded, so the stand-ins stay in place), and
// posts the completion.
void fake_pi_dma(uint8_t* rdram, recomp_context* ctx) {
  const recomp::PiRequest request(rdram, static_cast<uint32_t>(ctx->r5));
  transfers().push_back({request.device_address(), request.ram_address(), request.size()});
  for (uint32_t i = 0; i < request.size(); i += 4)
    guest::store<uint32_t>(rdram, request.ram_address() + i, request.device_address() + i);
  zuvududezi::guest_queue_send(rdram, request.completion_queue(), 0, 0);
  ctx->r2 = 0;
}

class MainThreadTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    call_log().clear();
    transfers().clear();
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(MainThreadTest, GameInitCopiesTheBootCodeAndStartsEverySystemInItsOrder) {
  testing::log_calls_to<kInits>();
  recomp::overlays::replace_function(0x80060E20, fake_pi_dma);
  data::cart_handle(rdram) = recomp::kCartHandleAddress;
  status.save_count() = 7;
  status.music_enabled() = 0;
  status.intro_chapter() = 3;
  data::game_flags(rdram) = 0xFFFFFFFF;
  data::time_freeze_mode(rdram) = 2;

  game_init(rdram);

  // The six overlays, in the initialisation's order, in pieces of 0x2000 bytes.
  struct Overlay {
    uint32_t start, end;
    addr_t destination;
  } overlays[] = {{0xFEE30, 0x102610, 0x802DBD40},  {0x759B0, 0xA5DD0, 0x800DC500}, {0xE79B0, 0xFEE30, 0x802C3000},
                  {0x102610, 0x10CC10, 0x802E0D90}, {0xA5DD0, 0xE79B0, 0x8010F6D0}, {0x10CC10, 0x10F1B0, 0x802EB3D0}};
  std::vector<Transfer> expected;
  for (const Overlay& o : overlays) {
    for (uint32_t offset = 0; offset < o.end - o.start; offset += 0x2000)
      expected.push_back(
          {o.start + offset, o.destination + offset, std::min<uint32_t>(0x2000, o.end - o.start - offset)});
  }
  ASSERT_EQ(transfers().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(transfers()[i].device, expected[i].device) << i;
    EXPECT_EQ(transfers()[i].ram, expected[i].ram) << i;
    EXPECT_EQ(transfers()[i].size, expected[i].size) << i;
  }
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x802EB3D0 + 0x2590), 0x10CC10u + 0x2590);

  EXPECT_EQ(testing::logged_addresses(), std::vector<uint32_t>(kInits.begin(), kInits.end()));
  for (const LoggedCall& call : call_log()) {
    // Sprites, entities and the mode switch take 0.
    if (call.address == 0x802DD8F8 || call.address == 0x80110CB8 || call.address == 0x800334F0) {
      EXPECT_EQ(call.a0, 0u) << std::hex << call.address;
    }
  }

  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(status.repeat_delay(i), 12);
    EXPECT_EQ(status.repeat_interval(i), 3);
  }
  EXPECT_EQ(data::game_flags(rdram), kFlagDrawNothing);
  EXPECT_EQ(data::time_freeze_mode(rdram), 0u);
  EXPECT_EQ(data::step_skip_countdown(rdram), 5);
  EXPECT_EQ(status.save_count(), 0u);
  EXPECT_EQ(status.music_enabled(), 1);
  EXPECT_EQ(status.set_7c(), 1);
  EXPECT_EQ(status.intro_chapter(), -1);
  EXPECT_EQ(status.screen_offset_x(), -8);
  EXPECT_EQ(status.screen_offset_y(), 4);
}

TEST_F(MainThreadTest, TimeFreezeModesSetTheirBitsAndSuspendTheirScriptGroups) {
  testing::log_calls_to<kScriptGroups>();
  struct Case {
    int32_t mode;
    uint32_t flags_before, flags_after;
    std::vector<LoggedCall> calls;
  } cases[] = {
      {0, 0xFFFF, 0xF0FF, {{kResumeScripts, 3, 0}}},
      {1, 0xF0F0, 0xF1F0, {{kSuspendScripts, 1, 0}}},
      {1, 0x0F00, 0x0100, {{kSuspendScripts, 1, 0}}},
      {2, 0x0C00, 0x0300, {{kSuspendScripts, 2, 0}}},
      {3, 0x0F00, 0x0700, {{kSuspendScripts, 2, 0}}},  // after mode 4: 0x800 cleared, 0x700 set
      {4, 0x0001, 0x0F01, {}},
      {5, 0x0123, 0x0123, {}},
      {-1, 0x0123, 0x0123, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    call_log().clear();
    data::time_freeze_mode(rdram) = 9;
    data::game_flags(rdram) = c.flags_before;
    set_time_freeze_mode(rdram, c.mode);
    EXPECT_EQ(data::game_flags(rdram), c.flags_after);
    EXPECT_EQ(call_log(), c.calls);
    EXPECT_EQ(get_time_freeze_mode(rdram), c.mode >= 0 && c.mode < 5 ? c.mode : 9);
  }
}

// The modes one after another, as the game calls them: mode 3 after mode 4 takes back the
// 0x800 bit that 4 set and keeps 0x700; mode 0 then clears all four, other bits stay.
TEST_F(MainThreadTest, ModeThreeAfterModeFourClearsOnlyItsTopBit) {
  testing::log_calls_to<kScriptGroups>();
  data::game_flags(rdram) = 0x10000021;
  call_log().clear();
  set_time_freeze_mode(rdram, 4);
  EXPECT_EQ(data::game_flags(rdram), 0x10000F21u);
  EXPECT_EQ(get_time_freeze_mode(rdram), 4);
  set_time_freeze_mode(rdram, 3);
  EXPECT_EQ(data::game_flags(rdram), 0x10000721u);
  EXPECT_EQ(get_time_freeze_mode(rdram), 3);
  set_time_freeze_mode(rdram, 0);
  EXPECT_EQ(data::game_flags(rdram), 0x10000021u);
  EXPECT_EQ(call_log(), (std::vector<LoggedCall>{{kSuspendScripts, 2, 0}, {kResumeScripts, 3, 0}}));
}

// Each mode's two words read out whole: from no flags the result is the set word alone,
// from every flag the clear word's bits outside the set word are gone and nothing else.
TEST_F(MainThreadTest, EachFreezeModeClearsAndSetsExactlyItsWords) {
  testing::log_calls_to<kScriptGroups>();
  const struct {
    int32_t mode;
    uint32_t from_none, from_all;
  } cases[] = {
      {0, 0x000, ~0xF00u}, {1, 0x100, ~0xE00u}, {2, 0x300, ~0xC00u}, {3, 0x700, ~0x800u}, {4, 0xF00, ~0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    data::game_flags(rdram) = 0;
    set_time_freeze_mode(rdram, c.mode);
    EXPECT_EQ(data::game_flags(rdram), c.from_none);
    data::game_flags(rdram) = ~0u;
    set_time_freeze_mode(rdram, c.mode);
    EXPECT_EQ(data::game_flags(rdram), c.from_all);
  }
}

}  // namespace
}  // namespace main_thread_test
}  // namespace game
