#pragma once

// The guest operating system's records that the services read and write. Only the
// fields the services use are named; the guest SDK's records are larger.

#include <cstdint>

#include "recomp/guest_record.h"

namespace zuvududezi {

struct GuestThreadRecord : guest::Record<GuestThreadRecord, 0x2C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, next, 0x00);     // next thread in the same wait list, 0 at the end
  GUEST_FIELD(int32_t, priority, 0x04);  // larger runs first
  GUEST_FIELD(uint32_t, queue, 0x08);    // wait list id: list-head address, kRunQueue, 0 for none
  GUEST_FIELD(uint16_t, started, 0x10);  // 1 once made ready; never cleared
  GUEST_FIELD(int32_t, id, 0x14);
  GUEST_FIELD(uint64_t, context, 0x20);  // the host context's handle; 0 once ended or destroyed
  GUEST_FIELD(uint32_t, stack, 0x28);    // initial stack pointer
};

struct MessageQueueRecord : guest::Record<MessageQueueRecord, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, receivers, 0x00);  // wait list of blocked receivers; its id is the record
  GUEST_FIELD(uint32_t, senders, 0x04);    // wait list of blocked senders; its id is record + 4
  GUEST_FIELD(int32_t, valid, 0x08);
  GUEST_FIELD(int32_t, first, 0x0C);
  GUEST_FIELD(int32_t, capacity, 0x10);
  GUEST_FIELD(uint32_t, messages, 0x14);  // array of `capacity` words

  guest::Field<uint32_t> message_slot(int32_t i) const {
    return guest::Field<uint32_t>(rdram(), messages() + 4u * static_cast<uint32_t>(i));
  }
};

// The 64-bit fields are kept as one host value each: the low word at the field's
// offset and the high word after it. Only the timer services read them.
struct GuestTimerRecord : guest::Record<GuestTimerRecord, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, interval_low, 0x08);
  GUEST_FIELD(uint32_t, interval_high, 0x0C);
  GUEST_FIELD(uint32_t, expiry_low, 0x10);
  GUEST_FIELD(uint32_t, expiry_high, 0x14);
  GUEST_FIELD(uint32_t, queue, 0x18);
  GUEST_FIELD(uint32_t, message, 0x1C);

  uint64_t interval() const { return (uint64_t{interval_high()} << 32) | interval_low(); }
  uint64_t expiry() const { return (uint64_t{expiry_high()} << 32) | expiry_low(); }
  void set_interval(uint64_t v) const {
    interval_low() = static_cast<uint32_t>(v);
    interval_high() = static_cast<uint32_t>(v >> 32);
  }
  void set_expiry(uint64_t v) const {
    expiry_low() = static_cast<uint32_t>(v);
    expiry_high() = static_cast<uint32_t>(v >> 32);
  }
};

// The guest's video-mode record; only the first of its two field records is used.
struct ViFieldRecord : guest::Record<ViFieldRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, origin, 0x00);
  GUEST_FIELD(uint32_t, y_scale, 0x04);
  GUEST_FIELD(uint32_t, v_start, 0x08);
  GUEST_FIELD(uint32_t, v_burst, 0x0C);
  GUEST_FIELD(uint32_t, v_intr, 0x10);
};

struct ViModeRecord : guest::Record<ViModeRecord, 0x50> {
  using Record::Record;
  GUEST_FIELD(uint32_t, control, 0x04);
  GUEST_FIELD(uint32_t, width, 0x08);
  GUEST_FIELD(uint32_t, burst, 0x0C);
  GUEST_FIELD(uint32_t, v_sync, 0x10);
  GUEST_FIELD(uint32_t, h_sync, 0x14);
  GUEST_FIELD(uint32_t, leap, 0x18);
  GUEST_FIELD(uint32_t, h_start, 0x1C);
  GUEST_FIELD(uint32_t, x_scale, 0x20);
  GUEST_SUBRECORDS(ViFieldRecord, fields, 0x28, 2)
};

}  // namespace zuvududezi
