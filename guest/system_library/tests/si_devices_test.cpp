// The device list, the rumble device's per-retrace service and the controller device's
// handlers, called as the SI manager calls them. The runtime's rumble services are
// stand-ins that log each call; the controller services answer from input callbacks
// (process-wide, so those cases run in child processes).

#include "data/game_data.h"
#include "system_library/si_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/boot_core.h"
#include "data/system_library.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "system_library/sdk.h"
#include "system_library_testing/si_device_data.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace si_devices_test {
namespace {

using guest::addr_t;

constexpr addr_t kRequest = 0x80300000;  // an SiRequest, then its argument record
constexpr addr_t kArgs = 0x80300010;
constexpr addr_t kRun = 0x80300020;

// What the runtime's rumble services were asked, in order.
struct MotorCall {
  char kind;  // 'i' initialisation, '1' on, '0' off
  int32_t controller;
  bool operator==(const MotorCall&) const = default;
};
std::vector<MotorCall> motor_calls;
int32_t init_result = 0;
int32_t set_result = 0;

int32_t controller_of_handle(uint32_t handle) {
  return static_cast<int32_t>((handle - data::kRumbleHandles) / kRumbleHandleSize);
}

void fake_rumble_init(uint8_t*, recomp_context* ctx) {
  motor_calls.push_back({'i', controller_of_handle(static_cast<uint32_t>(ctx->r5))});
  ctx->r2 = init_result;
}
void fake_rumble_set(uint8_t*, recomp_context* ctx) {
  motor_calls.push_back({ctx->r5 != 0 ? '1' : '0', controller_of_handle(static_cast<uint32_t>(ctx->r4))});
  ctx->r2 = set_result;
}

class SiDevicesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    data::si_devices(rdram) = 0;
    test_data::install_si_device_data(rdram);
    for (addr_t i = 0; i < 4 * RumbleState::kSize; ++i)
      guest::store<uint8_t>(rdram, rumble_states.address + i, 0);
    motor_calls.clear();
    init_result = 0;
    set_result = 0;
    recomp::overlays::replace_function(0x80067F44, fake_rumble_init);
    recomp::overlays::replace_function(0x80067E00, fake_rumble_set);
  }

  SiRequest request(int32_t code, addr_t argument) {
    const SiRequest r(rdram, kRequest);
    r.code() = static_cast<int16_t>(code);
    r.argument() = argument;
    return r;
  }
  // The argument of a rumble request for controller c; with a run for starts.
  addr_t rumble_args(int32_t c, uint16_t strength = 0, uint16_t duration = 0) {
    const RumbleRequestArgs args(rdram, kArgs);
    args.controller() = static_cast<uint8_t>(c);
    args.run() = kRun;
    const RumbleRun run(rdram, kRun);
    run.strength() = strength;
    run.duration() = duration;
    run.phase() = kRumbleRunning;
    return args.address();
  }
  // Controller c with a present pak, serviced in mode 1.
  void serviced(int32_t c) {
    rumble_states(rdram, c).pak_state() = kRumblePakPresent;
    rumble_set_mode(rdram, c, kRumbleServiced);
  }
  // The motor calls one retrace of the rumble service makes.
  std::vector<MotorCall> retrace() {
    motor_calls.clear();
    EXPECT_EQ(rumble_device_retrace(rdram, request(1, 0)), 0);
    return motor_calls;
  }
};

std::vector<SiDevice> listed(guest::Rdram rdram) {
  std::vector<SiDevice> devices;
  for (SiDevice d(rdram, data::si_devices(rdram)); !d.is_null(); d = SiDevice(rdram, d.next()))
    devices.push_back(d);
  return devices;
}

TEST_F(SiDevicesTest, RegistrationCountsHandlersToTheFirstGapAndIgnoresAKnownCode) {
  // Three records of the test's own: {0, A, B, 0, D}, a second record with the first
  // one's code, and a third code.
  const addr_t table = 0x80310000;
  const uint32_t handlers[] = {0, 0x80400000, 0x80400010, 0, 0x80400020};
  for (addr_t i = 0; i < 5; ++i)
    guest::store<uint32_t>(rdram, table + 4 * i, handlers[i]);
  const SiDevice first(rdram, 0x80320000), twin(rdram, 0x80320010), second(rdram, 0x80320020);
  for (const SiDevice d : {first, twin, second}) {
    d.next() = 0xDEAD0000;
    d.handlers() = table;
    d.handler_count() = 0xEE;
  }
  first.code() = 0x0500;
  twin.code() = 0x0500;
  second.code() = 0x0600;
  si_register_device(rdram, first);
  si_register_device(rdram, twin);
  si_register_device(rdram, second);
  ASSERT_EQ(listed(rdram).size(), 2u);
  EXPECT_EQ(listed(rdram)[0].address(), first.address());
  EXPECT_EQ(listed(rdram)[1].address(), second.address());
  EXPECT_EQ(first.handler_count(), 3);
  EXPECT_EQ(second.next(), 0u);
  EXPECT_EQ(twin.handler_count(), 0xEE);  // untouched

  // The list's first device cannot be removed; a later one can, once.
  si_unregister_device(rdram, first);
  EXPECT_EQ(listed(rdram).size(), 2u);
  si_unregister_device(rdram, second);
  ASSERT_EQ(listed(rdram).size(), 1u);
  EXPECT_EQ(first.next(), 0u);
  si_unregister_device(rdram, second);
  EXPECT_EQ(listed(rdram).size(), 1u);
}

TEST_F(SiDevicesTest, TheGameDevicesRegisterInTheirOrderWithTheirHandlerCounts) {
  call::osCreateMessageQueue_recomp(rdram, data::kSiEventQueue, 0x80330000, 8);
  pak_device_add(rdram);
  rumble_device_init(rdram);
  si_register_device(rdram, controller_device(rdram));
  const std::vector<SiDevice> devices = listed(rdram);
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].address(), pak_device.address);
  EXPECT_EQ(devices[1].address(), rumble_device.address);
  EXPECT_EQ(devices[2].address(), controller_device.address);
  EXPECT_EQ(pak_device(rdram).handler_count(), 9);  // its retrace entry 0 is not looked at
  EXPECT_EQ(rumble_device(rdram).handler_count(), 6);
  EXPECT_EQ(controller_device(rdram).handler_count(), 6);
  for (int32_t c = 0; c < 4; ++c) {
    EXPECT_EQ(rumble_states(rdram, c).phase(), kRumbleIdle);
    EXPECT_EQ(rumble_states(rdram, c).mode(), kRumbleNotServiced);
    EXPECT_EQ(rumble_states(rdram, c).counter(), c);
  }
}

TEST_F(SiDevicesTest, AHalfStrengthRunAlternatesThenStopsWithTwoOffRetraces) {
  rumble_device_init(rdram);
  serviced(0);
  ASSERT_EQ(rumble_device_start(rdram, request(kRequestRumbleStart, rumble_args(0, 128, 8))), 0);
  const std::string expected = "01010101000";  // retraces 1 to 11; 12 makes no call
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(retrace(), (std::vector<MotorCall>{{expected[i], 0}})) << "retrace " << i + 1;
  }
  EXPECT_TRUE(retrace().empty());
  EXPECT_EQ(rumble_states(rdram, 0).phase(), kRumbleIdle);
  EXPECT_EQ(rumble_states(rdram, 0).mode(), kRumbleServiced);
}

TEST_F(SiDevicesTest, AStrengthSwitchesTheMotorOnInThatShareOfEach256Retraces) {
  // The accumulator's model: after k running retraces the motor has been on
  // floor(s * k / 256) times; the run then adds one retrace off and two more stopping.
  const uint16_t strengths[] = {0, 1, 37, 128, 200, 255, 256};
  const uint16_t durations[] = {1, 7, 256, 600};
  for (const uint16_t s : strengths) {
    for (const uint16_t d : durations) {
      rumble_device_init(rdram);
      serviced(2);
      rumble_device_start(rdram, request(kRequestRumbleStart, rumble_args(2, s, d)));
      int on = 0, calls = 0;
      for (int r = 0; r < d + 4; ++r) {
        for (const MotorCall& call : retrace()) {
          EXPECT_EQ(call.controller, 2);
          ++calls;
          on += call.kind == '1' ? 1 : 0;
          if (r >= d) {
            EXPECT_EQ(call.kind, '0') << s << " " << d;
          }
        }
        const uint32_t shown = std::min<uint32_t>(r + 1, d);
        if (r < d) {
          EXPECT_EQ(on, static_cast<int>(uint32_t{s} * shown / 256)) << "strength " << s << " retrace " << r;
        }
      }
      EXPECT_EQ(calls, d + 3) << s << " " << d;
      EXPECT_EQ(rumble_states(rdram, 2).phase(), kRumbleIdle);
    }
  }
}

TEST_F(SiDevicesTest, ModesAndTheSuspensionDecideWhichControllersAreServiced) {
  rumble_device_init(rdram);
  serviced(0);
  serviced(1);
  rumble_device_start(rdram, request(kRequestRumbleStart, rumble_args(0, 256, 100)));
  rumble_device_start(rdram, request(kRequestRumbleStart, rumble_args(1, 256, 100)));
  rumble_device_start(rdram, request(kRequestRumbleStart, rumble_args(3, 256, 100)));  // mode 0
  EXPECT_EQ(retrace(), (std::vector<MotorCall>{{'1', 0}, {'1', 1}}));
  rumble_device_stop(rdram, request(kRequestRumbleStop, rumble_args(1)));
  EXPECT_EQ(retrace(), (std::vector<MotorCall>{{'1', 0}, {'0', 1}}));

  // Suspending re-initialises every present pak on the next retrace and stops it; the
  // suspended controllers are serviced without their modes being served anew.
  rumble_device_suspend_all(rdram, request(kRequestRumbleSuspendAll, 0));
  for (int32_t c = 0; c < 4; ++c)
    EXPECT_EQ(rumble_states(rdram, c).mode() & kRumbleSuspended, kRumbleSuspended);
  EXPECT_EQ(retrace(), (std::vector<MotorCall>{{'i', 0}, {'0', 0}, {'i', 1}, {'0', 1}}));
  EXPECT_EQ(retrace(), (std::vector<MotorCall>{{'0', 0}, {'0', 1}}));
  EXPECT_EQ(retrace(), (std::vector<MotorCall>{{'0', 0}, {'0', 1}}));
  EXPECT_TRUE(retrace().empty());
  // A set mode keeps the suspension; resuming clears it on every controller.
  rumble_set_mode(rdram, 0, kRumbleTracked);
  EXPECT_EQ(rumble_states(rdram, 0).mode(), kRumbleSuspended | kRumbleTracked);
  rumble_device_resume_all(rdram, request(kRequestRumbleResumeAll, 0));
  EXPECT_EQ(rumble_states(rdram, 0).mode(), kRumbleTracked);
  EXPECT_EQ(rumble_states(rdram, 1).mode(), kRumbleServiced);
}

TEST_F(SiDevicesTest, SettingAModeFollowsThePakState) {
  struct Case {
    uint8_t mode_before, pak_state;
    int32_t mode;
    uint8_t mode_after, pak_ok_after;
  } cases[] = {
      {0x81, 0, 0, 0x80, 9}, {0x00, 0, 1, 0x00, 9}, {0x00, 2, 1, 0x01, 9},     {0x82, 0, 2, 0x82, 0},
      {0x00, 2, 2, 0x02, 1}, {0x02, 2, 3, 0x02, 9}, {0x01, 2, 0x100, 0x00, 9},  // the low byte counts
  };
  for (const Case& c : cases) {
    const RumbleState state = rumble_states(rdram, 1);
    state.mode() = c.mode_before;
    state.pak_state() = c.pak_state;
    state.pak_ok() = 9;
    rumble_set_mode(rdram, 1, c.mode);
    EXPECT_EQ(state.mode(), c.mode_after) << c.mode;
    EXPECT_EQ(state.pak_ok(), c.pak_ok_after) << c.mode;
  }
}

TEST_F(SiDevicesTest, ALostPakIsProbedEveryPeriodOnRetracesApartPerController) {
  rumble_device_init(rdram);
  init_result = 1;  // no pak answers
  for (int32_t c = 0; c < 4; ++c)
    rumble_set_mode(rdram, c, kRumbleTracked);  // pak state 0: pak-ok 0
  std::vector<std::vector<int>> probed(4);
  for (int r = 0; r < 70; ++r) {
    for (const MotorCall& call : retrace()) {
      EXPECT_EQ(call.kind, 'i');
      probed[call.controller].push_back(r);
    }
  }
  // Controller c's counter starts at c, so it is probed when c + r is a multiple of 30.
  EXPECT_EQ(probed[0], (std::vector<int>{0, 30, 60}));
  EXPECT_EQ(probed[1], (std::vector<int>{29, 59}));
  EXPECT_EQ(probed[3], (std::vector<int>{27, 57}));

  // A pak that answers is serviced from then on; a motor call that fails loses it
  // again and its counter restarts at the controller's number.
  init_result = 0;
  for (int r = 70; r < 90 && rumble_states(rdram, 1).pak_ok() == 0; ++r)
    retrace();
  ASSERT_EQ(rumble_states(rdram, 1).pak_ok(), 1);
  EXPECT_EQ(rumble_states(rdram, 1).pak_state(), kRumblePakPresent);
  rumble_device_start(rdram, request(kRequestRumbleStart, rumble_args(1, 256, 10)));
  set_result = 1;
  retrace();
  EXPECT_EQ(rumble_states(rdram, 1).pak_ok(), 0);
  EXPECT_EQ(rumble_states(rdram, 1).pak_state(), 0);
  EXPECT_EQ(rumble_states(rdram, 1).counter(), 1);
}

TEST_F(SiDevicesTest, AProbePeriodOfZeroEndsAtTheGuestBreak) {
  const platform::testing::ChildResult result = platform::testing::run_in_child([&] {
    data::rumble_probe_period(rdram) = 0;
    rumble_set_mode(rdram, 0, kRumbleTracked);
    rumble_device_retrace(rdram, request(1, 0));
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE((result.out + result.err).find("Encountered break at original vram 0x8005FB10"), std::string::npos)
      << result.err;
}

TEST_F(SiDevicesTest, ThePakDevicesRequestsAllFailAndHandlerSevenClearsItsTwoWords) {
  const addr_t a = 0x80340000, p = 0x80340100;
  guest::store<uint32_t>(rdram, a, p);
  guest::store<uint32_t>(rdram, a + 4, 0x80340200);
  guest::store<uint32_t>(rdram, a + 8, 0x80340204);
  guest::store<uint32_t>(rdram, a + 12, 7);
  guest::store<uint32_t>(rdram, 0x80340200, 0x11111111);
  guest::store<uint32_t>(rdram, 0x80340204, 0x22222222);
  const SiRequest r = request(0x0201, a);
  for (auto* handler : {pak_handler_open, pak_handler_2, pak_handler_3, pak_handler_4, pak_handler_5, pak_handler_6,
                        pak_handler_7, pak_handler_8})
    EXPECT_EQ(handler(rdram, r), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, a + 12), 0u);  // the open did not succeed
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80340200), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80340204), 0u);
}

TEST_F(SiDevicesTest, PakChecksumsSumBytesAndHalfwords) {
  const addr_t block = 0x80350000;
  uint32_t bytes = 0;
  uint16_t sum = 0, inverted = 0;
  for (addr_t i = 0; i < 28; ++i) {
    const auto b = static_cast<uint8_t>(i * 37 + 201);
    guest::store<uint8_t>(rdram, block + i, b);
    bytes += b;
  }
  for (addr_t i = 0; i < 14; ++i) {
    const auto h = static_cast<uint16_t>(guest::load<uint8_t>(rdram, block + 2 * i) << 8 |
                                         guest::load<uint8_t>(rdram, block + 2 * i + 1));
    sum = static_cast<uint16_t>(sum + h);
    inverted = static_cast<uint16_t>(inverted + static_cast<uint16_t>(~h));
  }
  EXPECT_EQ(byte_sum16(rdram, block, 28), static_cast<uint16_t>(bytes));
  EXPECT_EQ(byte_sum16(rdram, block, 0), 0);
  EXPECT_EQ(byte_sum16(rdram, block, -5), 0);
  EXPECT_EQ(pak_id_checksums(rdram, block, 0x80350100, 0x80350102), 0);
  EXPECT_EQ(guest::load<uint16_t>(rdram, 0x80350100), sum);
  EXPECT_EQ(guest::load<uint16_t>(rdram, 0x80350102), inverted);
}

// The pak's page table: allocation links the lowest free pages of a bank into a chain that
// ends in 1, freeing walks the chain back to free entries (3) until a link leaves the bank.
TEST_F(SiDevicesTest, PakPagesAreChainedAndFreedWithinTheirBank) {
  const addr_t table = 0x80350000, out = 0x80350200;
  const PakRecord pak(rdram, 0x80350300);
  pak.first_data_page() = 5;
  auto fill = [&](std::initializer_list<std::pair<int, uint16_t>> used) {
    for (int page = 0; page < kPakPages; ++page)
      guest::store<uint16_t>(rdram, table + 2 * page, 3);
    for (const auto& [page, entry] : used)
      guest::store<uint16_t>(rdram, table + 2 * page, entry);
  };
  auto entry = [&](int page) { return guest::load<uint16_t>(rdram, table + 2 * page); };
  auto alloc = [&](int32_t bank, int32_t wanted) {
    const int32_t reached = pak_alloc_pages(rdram, pak, table, bank, wanted, out, out + 4);
    return std::array<int32_t, 3>{guest::load<int32_t>(rdram, out), guest::load<int32_t>(rdram, out + 4), reached};
  };

  // Bank 0 starts at the first data page and passes the used pages 6 and 7.
  fill({{6, 1}, {7, 1}});
  EXPECT_EQ(alloc(0, 3), (std::array<int32_t, 3>{5, 3, 1}));
  EXPECT_EQ(entry(4), 3);
  EXPECT_EQ(entry(5), 0x0008);
  EXPECT_EQ(entry(8), 0x0009);
  EXPECT_EQ(entry(9), 1);
  EXPECT_EQ(entry(10), 3);
  EXPECT_EQ(pak_free_pages(rdram, pak, table, 0, 5), 1);
  for (const int page : {5, 8, 9})
    EXPECT_EQ(entry(page), 3) << page;
  EXPECT_EQ(entry(6), 1);

  // Another bank starts at page 1; links carry the bank in their high byte.
  fill({{1, 1}});
  EXPECT_EQ(alloc(2, 2), (std::array<int32_t, 3>{2, 2, 1}));
  EXPECT_EQ(entry(2), 0x0203);
  EXPECT_EQ(entry(3), 1);

  // Too few free pages: all of them are chained and the shortfall is reported.
  fill({});
  for (int page = 0; page < kPakPages; ++page)
    if (page != 100 && page != 120)
      guest::store<uint16_t>(rdram, table + 2 * page, 1);
  EXPECT_EQ(alloc(0, 4), (std::array<int32_t, 3>{100, 2, 0}));
  EXPECT_EQ(entry(100), 120);
  EXPECT_EQ(entry(120), 1);
  // None free: first page -1, nothing written.
  EXPECT_EQ(alloc(0, 1), (std::array<int32_t, 3>{-1, 0, 0}));
  EXPECT_EQ(entry(100), 120);

  // A link into another bank or below the data pages ends the walk and is reported.
  fill({{1, 0x0204}, {4, 0x0305}, {5, 0x0109}});
  EXPECT_EQ(pak_free_pages(rdram, pak, table, 2, 1), 0x0305);
  EXPECT_EQ(entry(1), 3);
  EXPECT_EQ(entry(4), 3);
  EXPECT_EQ(entry(5), 0x0109);
  fill({{6, 0x0007}, {7, 0x0002}});
  EXPECT_EQ(pak_free_pages(rdram, pak, table, 0, 6), 0x0002);
  EXPECT_EQ(entry(7), 3);
  // A chain that runs back into itself ends at the entry it freed.
  fill({{6, 0x0007}, {7, 0x0006}});
  EXPECT_EQ(pak_free_pages(rdram, pak, table, 0, 6), 3);
  EXPECT_EQ(entry(6), 3);
  EXPECT_EQ(entry(7), 3);
}

// The controller device's handlers against the runtime's controller services, whose
// pads come from input callbacks that the child registers.
struct FrontEnd {
  static inline uint16_t buttons = 0;
  static inline bool present = true;
  static inline int polls = 0;
  static void install() {
    zuvududezi::InputCallbackSet input{[] { ++polls; },
                                       [](int index, uint16_t& b, float& x, float& y) {
                                         if (index != 0 || !present)
                                           return false;
                                         b = buttons;
                                         x = 0.5f;
                                         y = -1.0f;
                                         return true;
                                       },
                                       nullptr, [](int index) -> uint64_t { return index == 0 && present ? 1 : 0; }};
    zuvududezi::register_service_callbacks({}, {}, {}, input, {}, {}, {}, {});
  }
};

class ControllerDeviceTest : public SiDevicesTest {
 protected:
  void SetUp() override {
    SiDevicesTest::SetUp();
    call::osCreateMessageQueue_recomp(rdram, data::kSiEventQueue, 0x80330000, 8);
    call::osSetEventMessage_recomp(rdram, 5, data::kSiEventQueue, 0);
    call::osCreateMessageQueue_recomp(rdram, data::kSiAccessQueue, data::kSiAccessSlot, 1);
    call::osCreateMessageQueue_recomp(rdram, data::kControllerDataLock, data::kControllerDataLockSlot, 1);
    for (addr_t i = 0; i < 24; ++i)
      guest::store<uint8_t>(rdram, controller_data.address + i, 0xEE);
  }
  // The front end's callbacks, and the runtime's controller start-up that the SI
  // manager's set-up makes.
  void start_front_end() {
    FrontEnd::install();
    call::osControllerInit_recomp(rdram, data::kSiEventQueue, 0x80330100, 0x80330110);
  }
  void expect_pad(ControllerData pad, uint16_t buttons) {
    EXPECT_EQ(pad.buttons(), buttons);
    EXPECT_EQ(pad.stick_x(), 63);
    EXPECT_EQ(pad.stick_y(), -127);
    EXPECT_EQ(pad.error(), 0);
  }
};

TEST_F(ControllerDeviceTest, TheRetracePollFillsTheTableUnlessSuspended) {
  EXPECT_CHILD_OK([&] {
    start_front_end();
    FrontEnd::buttons = 0x9001;
    EXPECT_EQ(controller_device_retrace(rdram, request(1, 0)), 0);
    EXPECT_EQ(FrontEnd::polls, 1);
    expect_pad(controller_data(rdram, 0), 0x9001);
    for (addr_t i = 0; i < ControllerData::kSize; ++i)  // absent: not written
      EXPECT_EQ(guest::load<uint8_t>(rdram, controller_data(rdram, 1).address() + i), 0xEE);
    // The access token is back and the lock free (this thread's sends arrive as host
    // messages).
    zuvududezi::deliver_host_messages(rdram);
    EXPECT_EQ(zuvududezi::guest_queue_count(rdram, data::kSiAccessQueue), 1);
    EXPECT_EQ(zuvududezi::guest_queue_count(rdram, data::kControllerDataLock), 0);

    // Suspended: no poll, the table keeps the last reading, and the copy still works.
    controller_device_suspend_polling(rdram);
    FrontEnd::buttons = 0x0002;
    controller_device_retrace(rdram, request(1, 0));
    EXPECT_EQ(FrontEnd::polls, 1);
    get_controller_data(rdram, 0x80360000, 0);
    expect_pad(ControllerData(rdram, 0x80360000), 0x9001);
    controller_device_resume_polling(rdram);
    controller_device_retrace(rdram, request(1, 0));
    expect_pad(controller_data(rdram, 0), 0x0002);

    // Controller n's copy is the table's n-th entry.
    guest::store<uint32_t>(rdram, controller_data(rdram, 2).address(), 0x12345678);
    get_controller_data(rdram, 0x80360000, 2);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80360000), 0x12345678u);
  });
}

uint32_t hook_argument = 0;
void read_hook(uint8_t*, recomp_context* ctx) { hook_argument = static_cast<uint32_t>(ctx->r4); }

TEST_F(ControllerDeviceTest, ReadRequestsFillTheirBuffersAndTheHookSeesTheCode) {
  EXPECT_CHILD_OK([&] {
    start_front_end();
    recomp::overlays::replace_function(0x80410000, read_hook);
    data::controller_read_hook(rdram) = 0x80410000;
    FrontEnd::buttons = 0x0040;
    EXPECT_EQ(controller_device_read_into(rdram, request(0x101, 0x80360000)), 0);
    expect_pad(ControllerData(rdram, 0x80360000), 0x0040);
    EXPECT_EQ(guest::load<uint8_t>(rdram, controller_data(rdram, 0).address()), 0xEE);
    EXPECT_EQ(hook_argument, 0u);
    EXPECT_EQ(controller_device_read_now(rdram, request(0x102, 0)), 0);
    expect_pad(controller_data(rdram, 0), 0x0040);
    EXPECT_EQ(hook_argument, 0x102u);
    controller_device_retrace(rdram, request(1, 0));
    EXPECT_EQ(hook_argument, 1u);
  });
}

TEST_F(ControllerDeviceTest, TheStatusQueryFillsTheStatusTableAndInitCountsControllers) {
  EXPECT_CHILD_OK([&] {
    start_front_end();
    EXPECT_EQ(controller_device_query_status(rdram, request(0x103, 0)), 0);
    EXPECT_EQ(controller_statuses(rdram, 0).type(), kStandardController);
    EXPECT_EQ(controller_statuses(rdram, 0).error(), 0);
    EXPECT_EQ(controller_statuses(rdram, 1).error(), kControllerAbsent);
  });
}

}  // namespace
}  // namespace si_devices_test
}  // namespace game
