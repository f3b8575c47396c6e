/*
 * Guest-memory string and byte helpers, a decoder for LZ-packed assets and the setup of an I/O
 * packet, each registered at a fixed guest address. The decoder reads three streams of one asset
 * side by side: control bits choose between a literal from the byte stream and a back reference
 * from the link stream, which may take an extra length byte from the byte stream. Every stream
 * read first passes a limit check, and the first failure is reported and ends decoding, leaving
 * the output written so far in place.
 */
#include "system_library/string_lz.h"

#include <cstdio>
#include <string>

#include "calls/vivezuzor.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "recomp/memory.h"

namespace game {

using guest::addr_t;
using guest::load;
using guest::store;

addr_t copy_string(guest::Rdram rdram, addr_t destination, addr_t source) {
  // The terminator is stored before it is tested, so the copy is always terminated and an empty
  // source still writes one byte.
  for (addr_t i = 0;; ++i) {
    const uint8_t c = load<uint8_t>(rdram, source + i);
    store<uint8_t>(rdram, destination + i, c);
    if (c == 0)
      return destination;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8006ED40, copy_string)

int32_t compare_strings(guest::Rdram rdram, addr_t first, addr_t second) {
  for (addr_t i = 0;; ++i) {
    const uint8_t a = load<uint8_t>(rdram, first + i), b = load<uint8_t>(rdram, second + i);
    // Bytes compare unsigned, and a string that ends first sorts lower: "ab" against "abc" gives 0
    // - 99 = -99.
    if (a != b)
      return int32_t{a} - int32_t{b};
    if (a == 0)
      return 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8006ED70, compare_strings)

addr_t fill_bytes(guest::Rdram rdram, addr_t destination, int32_t value, uint32_t count) {
  // Only the low 8 bits of value are stored, so 0x1FF fills with 0xFF; a count of 0 writes
  // nothing.
  for (uint32_t i = 0; i < count; ++i)
    store<uint8_t>(rdram, destination + i, static_cast<uint8_t>(value));
  return destination;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006EDB0, fill_bytes)

namespace {

// The end of the guest RAM view that holds `address`; streams never run past it.
uint64_t ram_view_end(addr_t address) {
  const addr_t view = address & 0xE0000000u;
  // The result is 64-bit because an address outside both RAM views gets 2^32 as its end, which
  // addr_t could not hold.
  if ((view == 0x80000000u || view == 0xA0000000u) && address - view < recomp::kRamSize) {
    return uint64_t{view} + recomp::kRamSize;
  }
  return uint64_t{1} << 32;
}

// The three streams, in header order. Each runs from its start to the next start in
// address order (or to the end of the RAM view), whatever order the header gives them in.
enum Stream { kControl, kLinks, kBytes, kStreamCount };
constexpr const char* kRunsInto[kStreamCount] = {"the control words run", "the links run", "the byte stream runs"};
constexpr const char* kStreamName[kStreamCount] = {"the control words", "the link stream", "the byte stream"};

class LzDecoder {
 public:
  LzDecoder(guest::Rdram rdram, LzAssetHeader asset, addr_t destination)
      : rdram_(rdram),
        asset_(asset),
        start_(destination),
        out_(destination),
        end_(uint64_t{destination} + asset.decoded_size()),
        next_{uint64_t{asset.address()} + LzAssetHeader::kSize, uint64_t{asset.address()} + asset.link_offset(),
              uint64_t{asset.address()} + asset.byte_offset()} {
    const uint64_t ram_end = ram_view_end(asset.address());
    // This must run before any take(), while next_ still holds the stream starts. With starts at
    // 0x10, 0x40 and 0x30, the control words stop at 0x30, the bytes at 0x40 and the links at the
    // end of the view. Streams with equal starts do not bound each other.
    for (int s = 0; s < kStreamCount; ++s) {
      limit_[s] = ram_end;
      bounded_by_[s] = kStreamCount;
      for (int other = 0; other < kStreamCount; ++other) {
        if (next_[other] > next_[s] && next_[other] < limit_[s]) {
          limit_[s] = next_[other];
          bounded_by_[s] = other;
        }
      }
    }
  }

  void run() {
    // An end of exactly 2^32 is allowed; positions are kept in 64 bits so that this sum and the
    // later comparisons cannot wrap.
    if (end_ > (uint64_t{1} << 32))
      return fail("the decoded size runs past the end of the address space");
    uint32_t control_word = 0;
    int bits_left = 0;
    // Testing for equality is enough because copy_reference() clamps its length, so out_ never
    // passes end_. A decoded size of 0 reads no stream at all.
    while (out_ != end_) {
      // A control word is fetched only when another bit is needed, so output that ends on a word's
      // last bit does not read a further word.
      if (bits_left == 0) {
        if (!take(kControl, 4))
          return;
        control_word = load<uint32_t>(rdram_, static_cast<addr_t>(next_[kControl] - 4));
        bits_left = 32;
      }
      // Bits are used from the top down: 1 is a literal byte, 0 a back reference.
      if ((control_word & 0x80000000u) != 0) {
        if (!take(kBytes, 1))
          return;
        // take() has already moved past the byte, hence the - 1.
        store<uint8_t>(rdram_, static_cast<addr_t>(out_++),
                       load<uint8_t>(rdram_, static_cast<addr_t>(next_[kBytes] - 1)));
      } else if (!copy_reference()) {
        return;
      }
      control_word <<= 1;
      --bits_left;
    }
  }

 private:
  // Steps over `size` bytes of a stream; false (reported) when they pass its limit.
  bool take(Stream s, uint32_t size) {
    // Ending exactly at the limit is allowed; on failure next_ stays where it was.
    if (next_[s] + size > limit_[s]) {
      const std::string reason = std::string(kRunsInto[s]) +
                                 (bounded_by_[s] == kStreamCount ? " past the end of RAM"
                                                                 : std::string(" into ") + kStreamName[bounded_by_[s]]);
      fail(reason.c_str());
      return false;
    }
    next_[s] += size;
    return true;
  }

  // The top 4 bits of a link give the length and the low 12 the distance less one. 0x3004 copies 3
  // + 2 = 5 bytes from 5 back; 0x0004 followed by the extra byte 0x02 copies 2 + 18 = 20 bytes
  // from 5 back.
  bool copy_reference() {
    if (!take(kLinks, 2))
      return false;
    const uint16_t link = load<uint16_t>(rdram_, static_cast<addr_t>(next_[kLinks] - 2));
    uint32_t length = link >> 12;
    if (length != 0) {
      length += 2;
    } else {
      if (!take(kBytes, 1))
        return false;
      length = uint32_t{load<uint8_t>(rdram_, static_cast<addr_t>(next_[kBytes] - 1))} + 18;
    }
    const uint64_t distance = uint64_t{link & 0xFFFu} + 1;
    // An asset that opens with a reference fails here, since nothing has been written yet and the
    // distance is at least 1.
    if (out_ - start_ < distance)
      return fail("a reference reaches before the output's start"), false;
    const bool crosses_end = out_ + length > end_;
    if (crosses_end)
      length = static_cast<uint32_t>(end_ - out_);
    // The copy must go forward one byte at a time: when the distance is shorter than the length it
    // reads bytes it has just written, so a distance of 1 repeats the last byte.
    for (uint32_t i = 0; i < length; ++i, ++out_) {
      store<uint8_t>(rdram_, static_cast<addr_t>(out_), load<uint8_t>(rdram_, static_cast<addr_t>(out_ - distance)));
    }
    // The bytes that fit are written before the failure is reported, so the output is full even
    // though the warning appears.
    if (crosses_end)
      return fail("its last reference crosses the decoded size"), false;
    return true;
  }

  void fail(const char* reason) const {
    std::fprintf(stderr, "[WARN] LZ asset at 0x%08X stopped after %u of %u bytes: %s\n", asset_.address(),
                 static_cast<uint32_t>(out_ - start_), asset_.decoded_size().get(), reason);
  }

  guest::Rdram rdram_;
  LzAssetHeader asset_;
  uint64_t start_, out_, end_;
  uint64_t next_[kStreamCount];   // the next unread byte of each stream
  uint64_t limit_[kStreamCount];  // where each stream must stop
  int bounded_by_[kStreamCount];  // the stream that starts there, or kStreamCount for the end of RAM
};

}  // namespace

void decode_lz_asset(guest::Rdram rdram, LzAssetHeader asset, addr_t destination) {
  LzDecoder(rdram, asset, destination).run();
}
GUEST_FUNCTION(guest::kMainSection, 0x8006EDF0, decode_lz_asset)

IoPacket prepare_io_packet(guest::Rdram rdram, int32_t a, int32_t b, int32_t c, int32_t d, addr_t address) {
  const IoPacket packet = io_packet(rdram);
  // Setting these bits turns a cached address such as 0x80100000 into its uncached view,
  // 0xA0100000.
  packet.uncached_address() = address | 0xA0000000u;
  packet.counter() += 1;
  packet.first() = static_cast<uint8_t>(a);
  packet.second() = static_cast<uint8_t>(b);
  packet.third() = static_cast<uint8_t>(c);
  packet.fourth() = static_cast<uint8_t>(d);
  packet.flag() = 1;
  return packet;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006EEA0, prepare_io_packet)

void lib_nop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8006A9E0, lib_nop)

void reset_stub_call(guest::Rdram rdram) { call::os_noop_pre_reset(rdram, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x8006A630, reset_stub_call)

}  // namespace game
