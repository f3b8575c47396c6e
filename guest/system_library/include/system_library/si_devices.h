#pragma once

// The serial-interface device library: the list of devices the SI manager serves, the
// controller device (which polls every controller on each retrace into a shared table
// the game copies from under a lock), the pak device (whose services all fail here)
// the rumble device (a timed vibration per controller, its strength a duty cycle out of
// 256 retraces) and the requests the game sends to them.

#include "data/system_library.h"
#include "game_data/si_manager.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// One controller's reading: {u16 buttons, s8 stick x, s8 stick y, error byte}.
struct ControllerData : guest::Record<ControllerData, 0x6> {
  using Record::Record;
  GUEST_FIELD(uint16_t, buttons, 0x0);
  GUEST_FIELD(int8_t, stick_x, 0x2);
  GUEST_FIELD(int8_t, stick_y, 0x3);
  GUEST_FIELD(uint8_t, error, 0x4);  // 0 read, 8 no controller
};
inline constexpr uint8_t kControllerAbsent = 8;
// A standard controller is present when its type, masked so, reads 5.
inline constexpr uint16_t kControllerTypeMask = 0x1F07;
inline constexpr uint16_t kStandardController = 5;

// The device records, game data; their handler tables and codes come with it.
inline constexpr guest::GlobalRecord<SiDevice> controller_device{0x80093D38};  // code 0x0100
inline constexpr guest::GlobalRecord<SiDevice> pak_device{0x80093CD0};
inline constexpr guest::GlobalRecord<SiDevice> rumble_device{0x80093D00};  // code 0x0300

// The controller device's tables and words.
inline constexpr guest::GlobalRecordArray<ControllerData, 4> controller_data{0x800B1D68};  // the retrace poll's
inline constexpr guest::GlobalRecordArray<ControllerStatus, 4> controller_statuses{0x800B1B7C};
GUEST_DATA(guest::kNoSection, 0x800DC040, kControllerDataLock,
           guest::addr_t)  // one slot at 0x800AE6D4: held while full
GUEST_DATA(guest::kNoSection, 0x800AE6D4, kControllerDataLockSlot, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800B0EB8, kSiAccessQueue, guest::addr_t)  // one slot at 0x800AE6D0
GUEST_DATA(guest::kNoSection, 0x800AE6D0, kSiAccessSlot, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8009A5E0, controller_polling_suspended, guest::Global<uint32_t>)
// A routine called after each poll with the request's code; game data, 0 for none.
GUEST_DATA(guest::kMainSection, 0x80093D20, controller_read_hook, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A614, controllers_found, guest::Global<uint32_t>)

// One controller's rumble state, at 0x800B1D40 + 10 * controller.
struct RumbleState : guest::Record<RumbleState, 0xA> {
  using Record::Record;
  GUEST_FIELD(uint16_t, strength, 0x0);  // duty out of 256
  GUEST_FIELD(uint16_t, duration, 0x2);  // retraces left while running
  // Duty accumulator while running, off-retraces left while stopping, probe counter
  // while waiting for a pak.
  GUEST_FIELD(uint16_t, counter, 0x4);
  GUEST_FIELD(uint8_t, phase, 0x6);
  GUEST_FIELD(uint8_t, mode, 0x7);       // kRumbleServiced..., with kRumbleSuspended
  GUEST_FIELD(uint8_t, pak_ok, 0x8);     // 1: the pak answered its initialisation
  GUEST_FIELD(uint8_t, pak_state, 0x9);  // kRumblePakPresent or 0
};
inline constexpr uint8_t kRumbleStopping = 1, kRumbleIdle = 2, kRumbleRunning = 3, kRumbleReinitialise = 4;
inline constexpr uint8_t kRumbleNotServiced = 0, kRumbleServiced = 1, kRumbleTracked = 2;  // tracked: pak tracking
inline constexpr uint8_t kRumbleSuspended = 0x80;
inline constexpr uint8_t kRumblePakPresent = 2;

// What rumble requests carry: the controller, and for a start the run's parameters.
struct RumbleRequestArgs : guest::Record<RumbleRequestArgs, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint8_t, controller, 0x0);
  GUEST_FIELD(uint32_t, run, 0x8);  // RumbleRun
};
struct RumbleRun : guest::Record<RumbleRun, 0x8> {
  using Record::Record;
  GUEST_FIELD(uint16_t, strength, 0x0);
  GUEST_FIELD(uint16_t, duration, 0x2);
  GUEST_FIELD(uint8_t, phase, 0x6);
};

inline constexpr guest::GlobalRecordArray<RumbleState, 4> rumble_states{0x800B1D40};
// The runtime's rumble handles, 104 bytes each; the runtime keeps the controller in them.
inline constexpr uint32_t kRumbleHandleSize = 0x68;
GUEST_DATA(guest::kNoSection, 0x800DAAD8, kRumbleHandles, guest::addr_t)
// While no pak is known, it is probed on the retraces whose probe counter is a
// multiple of this (game data, non-zero).
GUEST_DATA(guest::kMainSection, 0x80093CE0, rumble_probe_period, guest::Global<uint32_t>)

// The request codes the game sends.
inline constexpr int32_t kRequestControllerStatus = 0x103;
inline constexpr int32_t kRequestRumbleProbe = 0x301;
inline constexpr int32_t kRequestRumbleStart = 0x302;
inline constexpr int32_t kRequestRumbleStop = 0x303;
inline constexpr int32_t kRequestRumbleSuspendAll = 0x304;
inline constexpr int32_t kRequestRumbleResumeAll = 0x305;

// Device list.
void si_register_device(guest::Rdram rdram, SiDevice device);
void si_unregister_device(guest::Rdram rdram, SiDevice device);

// Controller device and its clients.
void controller_device_init(guest::Rdram rdram);
void controller_device_remove(guest::Rdram rdram);
void lock_controller_data(guest::Rdram rdram);
void unlock_controller_data(guest::Rdram rdram);
void get_controller_data(guest::Rdram rdram, guest::addr_t destination, int32_t n);
uint32_t request_controller_status(guest::Rdram rdram);
int32_t controller_device_retrace(guest::Rdram rdram, SiRequest request);
int32_t controller_device_read_into(guest::Rdram rdram, SiRequest request);
int32_t controller_device_read_now(guest::Rdram rdram, SiRequest request);
int32_t controller_device_query_status(guest::Rdram rdram, SiRequest request);
void controller_device_suspend_polling(guest::Rdram rdram);
void controller_device_resume_polling(guest::Rdram rdram);

// Pak device.
void pak_device_add(guest::Rdram rdram);
void pak_device_remove(guest::Rdram rdram);
int32_t pak_handler_open(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_2(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_3(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_4(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_5(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_6(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_7(guest::Rdram rdram, SiRequest request);
int32_t pak_handler_8(guest::Rdram rdram, SiRequest request);
uint16_t byte_sum16(guest::Rdram rdram, guest::addr_t address, int32_t count);
int32_t pak_id_checksums(guest::Rdram rdram, guest::addr_t block, guest::addr_t sum, guest::addr_t inverted_sum);

// The pak's page table: 128 halfword entries, kPakPageFree, kPakPageChainEnd or a link
// (bank << 8 | next page). Pages below the pak record's first data page hold the file
// system itself in bank 0; every other bank's data starts at page 1.
struct PakRecord : guest::Record<PakRecord, 0x64> {
  using Record::Record;
  GUEST_FIELD(int32_t, first_data_page, 0x60);
};
inline constexpr int32_t kPakPages = 128;
inline constexpr uint16_t kPakPageFree = 3, kPakPageChainEnd = 1;
// Links up to `wanted` free pages of `bank` into a chain ending in kPakPageChainEnd,
// lowest first; stores the first page (-1 when none is free) at `first_out` and the count
// at `count_out` (words); answers 1 when the count is `wanted`, else 0.
int32_t pak_alloc_pages(guest::Rdram rdram, PakRecord pak, guest::addr_t table, int32_t bank, int32_t wanted,
                        guest::addr_t first_out, guest::addr_t count_out);
// Frees the chain from `first` in `bank` and answers the link that leaves it (the chain's
// end mark, or a link below the first data page or into another bank).
int32_t pak_free_pages(guest::Rdram rdram, PakRecord pak, guest::addr_t table, int32_t bank, int32_t first);

// Rumble device: its handlers run on the SI manager thread, its clients on the game's.
void rumble_device_init(guest::Rdram rdram);
void rumble_device_remove(guest::Rdram rdram);
int32_t rumble_device_retrace(guest::Rdram rdram, SiRequest request);
int32_t rumble_device_probe(guest::Rdram rdram, SiRequest request);
int32_t rumble_device_start(guest::Rdram rdram, SiRequest request);
int32_t rumble_device_stop(guest::Rdram rdram, SiRequest request);
int32_t rumble_device_suspend_all(guest::Rdram rdram, SiRequest request);
int32_t rumble_device_resume_all(guest::Rdram rdram, SiRequest request);
int32_t rumble_step(guest::Rdram rdram, RumbleState state, int32_t controller);
int32_t rumble_probe(guest::Rdram rdram, int32_t controller);
void rumble_start(guest::Rdram rdram, int32_t controller, int32_t strength, int32_t duration);
void rumble_set_mode(guest::Rdram rdram, int32_t controller, int32_t mode);
uint32_t si_post_reset_request(guest::Rdram rdram);  // suspends all rumble
uint32_t rumble_resume_all(guest::Rdram rdram);

}  // namespace game
