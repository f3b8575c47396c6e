#pragma once

// String copy and comparison, byte fill, and the decoder of the game's LZ-compressed
// assets.

#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// The first 16 bytes of a compressed asset. The control words follow at +0x10, then
// the link stream, then the byte stream.
struct LzAssetHeader : guest::Record<LzAssetHeader, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, tag, 0x0);
  GUEST_FIELD(uint32_t, decoded_size, 0x4);
  GUEST_FIELD(uint32_t, link_offset, 0x8);  // from the header's start
  GUEST_FIELD(uint32_t, byte_offset, 0xC);  // from the header's start
};

// The 16-byte packet that `prepare_io_packet` fills.
struct IoPacket : guest::Record<IoPacket, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint8_t, counter, 0x4);
  GUEST_FIELD(uint8_t, first, 0x5);
  GUEST_FIELD(uint8_t, third, 0x6);
  GUEST_FIELD(uint8_t, fourth, 0x7);
  GUEST_FIELD(uint8_t, second, 0x8);
  GUEST_FIELD(uint8_t, flag, 0x9);
  GUEST_FIELD(uint32_t, uncached_address, 0xC);  // the address in the uncached view
};
inline constexpr guest::GlobalRecord<IoPacket> io_packet{0x800B0C70};

guest::addr_t copy_string(guest::Rdram rdram, guest::addr_t destination, guest::addr_t source);
// 0 when equal, else the unsigned difference of the first differing bytes.
int32_t compare_strings(guest::Rdram rdram, guest::addr_t first, guest::addr_t second);
guest::addr_t fill_bytes(guest::Rdram rdram, guest::addr_t destination, int32_t value, uint32_t count);
// Decodes the asset at `asset` into `destination`. Malformed input is reported on
// standard error and decoding stops there: nothing is written past the decoded size,
// no stream is read past the next one's start (the byte stream not past the end of
// guest RAM), and no reference reaches before the output's start.
void decode_lz_asset(guest::Rdram rdram, LzAssetHeader asset, guest::addr_t destination);
IoPacket prepare_io_packet(guest::Rdram rdram, int32_t a, int32_t b, int32_t c, int32_t d, guest::addr_t address);
void lib_nop(guest::Rdram rdram);
// The pre-reset call of the scheduler's retrace thread: the runtime's no-op service.
void reset_stub_call(guest::Rdram rdram);

}  // namespace game
