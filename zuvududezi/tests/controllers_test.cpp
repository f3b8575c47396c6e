// Controller statuses, pad reads, the SI message and rumble.

#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/controllers.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;

// Runs the controller services against fake input callbacks and checks the bytes they leave in
// guest memory. The fakes answer from the global device table and log polls and rumble calls, so a
// test fills the table first, installs the callbacks, and only then calls the services.
TEST(Controllers, StickBytesAreClampedBeforeScaling) {
  // The scaled value is cut toward zero, not rounded: 0.999 x 127 = 126.87 gives 126, and 0.5 x
  // 127 = 63.5 gives 63.
  const std::pair<float, int8_t> cases[] = {{-1.0f, -127}, {0.999f, 126}, {0.0f, 0},
                                            {1.5f, 127},   {-3.0f, -127}, {0.5f, 63}};
  for (const auto& [value, byte] : cases)
    EXPECT_EQ(stick_byte(value), byte) << value;
}

// The low 32 bits hold the kind of device, 0 for none; a nonzero high half sets the status byte at
// offset 2 to 1.
uint64_t devices[kMaxControllers];
std::vector<std::pair<uint32_t, bool>> rumbles;
int polls = 0;

void install_input() {
  InputCallbackSet input{[] { ++polls; },
                         [](int index, uint16_t& buttons, float& x, float& y) {
                           if (static_cast<uint32_t>(devices[index]) == 0)
                             return false;
                           // The index in the low bits shows which pad filled a record.
                           buttons = static_cast<uint16_t>(0x1000 + index);
                           // Out of range on purpose, so the read path has to clamp too: 1.5 must
                           // arrive as 127.
                           x = 1.5f;
                           y = -0.5f;
                           return true;
                         },
                         [](uint32_t channel, bool on) { rumbles.emplace_back(channel, on); },
                         [](int index) { return devices[index]; }};
  register_service_callbacks({}, {}, {}, input, {}, {}, {}, {});
}

TEST(Controllers, StatusesAndPresencePattern) {
  struct Case {
    uint64_t devices[kMaxControllers];
    uint8_t pattern;
  };
  // Bit i of the pattern stands for port i: devices in ports 0 and 2 give 1 + 4 = 5.
  const Case cases[] = {
      {{1 | (1ull << 32), 0, 0, 0}, 1},
      {{1, 0, 2, 0}, 5},
  };
  for (const Case& c : cases) {
    EXPECT_CHILD_OK([&] {
      uint8_t* rdram = test_rdram();
      std::copy(std::begin(c.devices), std::end(c.devices), devices);
      install_input();
      // Four records of 4 bytes, filled so that a byte left unwritten still reads 0xEE.
      for (uint32_t i = 0; i < 16; ++i)
        guest::store<uint8_t>(rdram, kControllerStatuses + i, 0xEE);
      EXPECT_EQ(controller_init(rdram, kControllerPattern, kControllerStatuses), 0);
      EXPECT_EQ(guest::load<uint8_t>(rdram, kControllerPattern), c.pattern);
      for (uint32_t i = 0; i < kMaxControllers; ++i) {
        const uint32_t record = kControllerStatuses + 4 * i;
        const auto kind = static_cast<uint32_t>(c.devices[i]);
        if (kind == 0) {
          EXPECT_EQ(guest::load<uint8_t>(rdram, record + 3), 8u);
          EXPECT_EQ(guest::load<uint16_t>(rdram, record), 0xEEEEu);  // only the error byte is written
        } else {
          EXPECT_EQ(guest::load<uint16_t>(rdram, record), kind == 1 ? 5u : 0u);
          EXPECT_EQ(guest::load<uint8_t>(rdram, record + 2), (c.devices[i] >> 32) != 0 ? 1u : 0u);
          EXPECT_EQ(guest::load<uint8_t>(rdram, record + 3), 0u);
        }
      }
    });
  }
}

TEST(Controllers, ReadsRespectTheCountAndSendTheSiMessage) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    mark_game_thread();
    // Pad 2 is not set and must still be zero, since the last check relies on its absence.
    devices[0] = devices[1] = devices[3] = 1;
    install_input();
    const uint32_t si = make_queue(rdram, 0, 4).address();
    // Must precede the start calls, whose messages are counted in this queue.
    register_event_message(kEventSi, si, 0x5);
    controller_init(rdram, kControllerPattern, kControllerStatuses);
    EXPECT_EQ(controller_start_read(rdram), 0);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(controller_start_query(rdram), 0);
    EXPECT_EQ(guest_queue_count(rdram, si), 2);  // stored at once on the calling thread

    // Four pad records of 6 bytes: buttons at 0, stick x at 2, stick y at 3, error at 4.
    for (uint32_t i = 0; i < 24; ++i)
      guest::store<uint8_t>(rdram, kPadRecords + i, 0xEE);
    set_controller_count(2);
    controller_get_read_data(rdram, kPadRecords);
    EXPECT_EQ(guest::load<uint16_t>(rdram, kPadRecords), 0x1000u);
    EXPECT_EQ(guest::load<int8_t>(rdram, kPadRecords + 2), 127);
    EXPECT_EQ(guest::load<int8_t>(rdram, kPadRecords + 3), -63);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kPadRecords + 4), 0u);
    EXPECT_EQ(guest::load<uint16_t>(rdram, kPadRecords + 6), 0x1001u);
    EXPECT_EQ(guest::load<uint16_t>(rdram, kPadRecords + 18), 0xEEEEu);  // pad 3 is beyond the count

    set_controller_count(9);  // at most four
    controller_get_read_data(rdram, kPadRecords);
    EXPECT_EQ(guest::load<uint16_t>(rdram, kPadRecords + 18), 0x1003u);
    EXPECT_EQ(guest::load<uint16_t>(rdram, kPadRecords + 12), 0xEEEEu);  // pad 2 is absent

    rumble_init(rdram, kRumbleRecord, 3);
    // A value of 2 must reach the callback as plain true.
    rumble_set(rdram, kRumbleRecord, 2);
    rumble_stop(rdram, kRumbleRecord);
    rumble_start(rdram, kRumbleRecord);
    // Three entries for four calls: the init itself switches nothing.
    EXPECT_EQ(rumbles, (std::vector<std::pair<uint32_t, bool>>{{3, true}, {3, false}, {3, true}}));
  });
}

}  // namespace
}  // namespace zuvududezi
