/*
 * Answers the guest's controller and rumble calls by asking the registered input callbacks and
 * writing the replies into guest records. controller_count bounds the loops over the pads and is
 * zero until controller_init or set_controller_count stores one, so until then a status or pad
 * read writes nothing. The two start calls post the SI message before they return, as no work is
 * left to wait for.
 */
#include "zuvududezi/controllers.h"

#include <algorithm>
#include <atomic>

#include "recomp/guest_memory.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/events.h"

namespace zuvududezi {

namespace {

std::atomic<int> controller_count{0};

constexpr uint32_t kStatusSize = 4;
constexpr uint32_t kPadSize = 6;
constexpr uint8_t kNoDevice = 8;

// Fills the status records of controllers 0 .. count - 1; returns one bit per
// controller that has a device.
uint8_t fill_statuses(uint8_t* rdram, uint32_t statuses, int count) {
  auto* describe = service_callbacks().input.describe_pad;
  uint8_t pattern = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t record = statuses + kStatusSize * static_cast<uint32_t>(i);
    // The low word is the kind of device (0 for none, as without a callback), the high word a
    // flag. A pad without a device gets only its last byte written and keeps the other three as
    // they were.
    const uint64_t description = describe ? describe(i) : 0;
    const auto kind = static_cast<uint32_t>(description);
    if (kind == 0) {
      guest::store<uint8_t>(rdram, record + 3, kNoDevice);
      continue;
    }
    guest::store<uint16_t>(rdram, record, kind == 1 ? 5 : 0);
    guest::store<uint8_t>(rdram, record + 2, (description >> 32) != 0 ? 1 : 0);
    guest::store<uint8_t>(rdram, record + 3, 0);
    // Controllers 0 and 2 present give 1 + 4 = 5.
    pattern = static_cast<uint8_t>(pattern | (1u << i));
  }
  return pattern;
}

void set_rumble(uint8_t* rdram, uint32_t record, bool on) {
  if (auto* rumble = service_callbacks().input.set_pad_rumble)
    rumble(guest::load<uint32_t>(rdram, record + 8), on);
}

}  // namespace

int8_t stick_byte(float value) {
  // Clamped first: a reading past full travel would otherwise wrap in the low byte.
  const float clamped = std::clamp(value, -1.0f, 1.0f);
  // Truncates toward zero: 0.5 gives 63, and full travel 127 or -127.
  return static_cast<int8_t>(static_cast<int32_t>(clamped * 127.0f));
}

int32_t controller_init(uint8_t* rdram, uint32_t pattern, uint32_t statuses) {
  controller_count.store(kMaxControllers);
  guest::store<uint8_t>(rdram, pattern, fill_statuses(rdram, statuses, kMaxControllers));
  return 0;
}

int32_t controller_get_status(uint8_t* rdram, uint32_t statuses) {
  fill_statuses(rdram, statuses, controller_count.load());
  return 0;
}

int32_t controller_start_query(uint8_t* rdram) {
  send_si_message(rdram);
  return 0;
}

int32_t controller_start_read(uint8_t* rdram) {
  if (auto* poll = service_callbacks().input.poll_pads)
    poll();
  send_si_message(rdram);
  return 0;
}

void controller_get_read_data(uint8_t* rdram, uint32_t pads) {
  auto* read_pad = service_callbacks().input.read_pad;
  if (read_pad == nullptr)
    return;
  const int count = controller_count.load();
  for (int i = 0; i < count; ++i) {
    uint16_t buttons = 0;
    float x = 0.0f;
    float y = 0.0f;
    // A pad that cannot be read keeps whatever its guest record held.
    if (!read_pad(i, buttons, x, y))
      continue;
    const uint32_t record = pads + kPadSize * static_cast<uint32_t>(i);
    guest::store<uint16_t>(rdram, record, buttons);
    guest::store<int8_t>(rdram, record + 2, stick_byte(x));
    guest::store<int8_t>(rdram, record + 3, stick_byte(y));
    guest::store<uint8_t>(rdram, record + 4, 0);
  }
}

int32_t controller_reset() { return 0; }

int32_t set_controller_count(uint32_t count) {
  // Only the low byte counts, and it is taken before the limit: 0x100 means no controllers.
  controller_count.store(std::min<int>(count & 0xFF, kMaxControllers));
  return 0;
}

int32_t rumble_init(uint8_t* rdram, uint32_t record, uint32_t channel) {
  // set_rumble reads the channel back from here, so a record must pass through rumble_init before
  // its rumble is switched.
  guest::store<uint32_t>(rdram, record + 8, channel);
  return 0;
}

int32_t rumble_set(uint8_t* rdram, uint32_t record, uint32_t on) {
  set_rumble(rdram, record, on != 0);
  return 0;
}

int32_t rumble_start(uint8_t* rdram, uint32_t record) { return rumble_set(rdram, record, 1); }

int32_t rumble_stop(uint8_t* rdram, uint32_t record) { return rumble_set(rdram, record, 0); }

}  // namespace zuvududezi
