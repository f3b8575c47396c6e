// The debug port's print: the room check of its ring and the word it reads for each
// byte it sends, with the port's word-read service replaced by a model of the device.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/boot.h"
#include "guest/testing/guest_test.h"
#include "system_library/boot.h"

namespace game {
namespace debug_port_test {
namespace {

using guest::addr_t;

constexpr addr_t kBuffer = 0x80300000;

struct Port {
  uint32_t magic = kDebugPortMagicWord;
  uint32_t read = 0;
  uint32_t write = 0;
  std::vector<uint32_t> ring_reads;  // bus addresses of the ring words read
} port;

void fake_read_word(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t bus = static_cast<uint32_t>(ctx->r5);
  uint32_t value = 0;
  if (bus == kDebugPortMagic)
    value = port.magic;
  else if (bus == kDebugPortReadOffset)
    value = port.read;
  else if (bus == kDebugPortWriteOffset)
    value = port.write;
  else
    port.ring_reads.push_back(bus);
  guest::store<uint32_t>(rdram, static_cast<addr_t>(ctx->r6), value);
  ctx->r2 = 0;
}

class DebugPortTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(0x80060DC0, fake_read_word);
    data::cart_handle(rdram) = 0x80800000;
    port = Port{};
  }
  int32_t print(const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
      guest::store<uint8_t>(rdram, kBuffer + static_cast<addr_t>(i), bytes[i]);
    port.ring_reads.clear();
    return debug_port_write(rdram, 0, kBuffer, static_cast<int32_t>(bytes.size()));
  }
};

TEST_F(DebugPortTest, BytesGoIntoTheRingWordByWordAndNulBytesAreSkipped) {
  port.write = 6;
  EXPECT_EQ(print({'a', 'b', 0, 'c'}), 1);
  EXPECT_EQ(port.ring_reads, (std::vector<uint32_t>{kDebugPortRing + 4, kDebugPortRing + 4, kDebugPortRing + 8}));
  EXPECT_EQ(print({0, 0}), 1);
  EXPECT_TRUE(port.ring_reads.empty());
}

TEST_F(DebugPortTest, APrintEndingAtTheRingsEndWrapsItsNextByte) {
  port.write = 0xFFDE;
  port.read = 0x10;
  EXPECT_EQ(print({'x', 'y', 'z'}), 1);
  EXPECT_EQ(port.ring_reads,
            (std::vector<uint32_t>{kDebugPortRing + 0xFFDC, kDebugPortRing + 0xFFDC, kDebugPortRing + 0}));
}

TEST_F(DebugPortTest, APrintWithoutRoomOrWithoutTheDeviceIsDroppedWhole) {
  struct Case {
    uint32_t read, write, length;
    bool sent;
  } cases[] = {
      {0x20, 0x10, 0x10, true},       // ends at the read offset exactly
      {0x20, 0x10, 0x11, false},      // would pass it
      {0x5, 0xFFD0, 0x20, false},     // wraps past the read offset
      {0x11, 0xFFD0, 0x20, true},     // wraps, and the read offset is beyond the end
      {0xFFF0, 0xFFD0, 0x20, false},  // wraps while the reader is ahead of the writer
      {0x0, 0x10, 0x30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    port.read = c.read;
    port.write = c.write;
    EXPECT_EQ(print(std::vector<uint8_t>(c.length, '.')), 1);
    EXPECT_EQ(port.ring_reads.size(), c.sent ? c.length : 0u);
  }
  port.magic = 0;
  port.read = 0;
  port.write = 0;
  EXPECT_EQ(print({'q'}), 1);
  EXPECT_TRUE(port.ring_reads.empty());
}

}  // namespace
}  // namespace debug_port_test
}  // namespace game
