// The ROM loader's pieces over the cartridge reads, and its write-direction twin, with
// the PI service replaced by one that logs each transfer and copies a pattern.

#include "boot_core/rom_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "guest/testing/guest_test.h"
#include "recomp/sdk_records.h"
#include "system_library/boot.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace rom_loader_test {
namespace {

using guest::addr_t;

struct Transfer {
  uint32_t device;
  addr_t ram;
  uint32_t size;
  int32_t direction;
  bool operator==(const Transfer&) const = default;
};
std::vector<Transfer> transfers;

// The byte a read of device address d delivers.
uint8_t pattern(uint32_t d) { return static_cast<uint8_t>(d * 13 + (d >> 9)); }

void fake_pi_dma(uint8_t* rdram, recomp_context* ctx) {
  EXPECT_EQ(static_cast<uint32_t>(ctx->r4), recomp::kCartHandleAddress);
  const recomp::PiRequest request(rdram, static_cast<uint32_t>(ctx->r5));
  const auto direction = static_cast<int32_t>(ctx->r6);
  EXPECT_EQ(request.priority(), 0);
  transfers.push_back({request.device_address(), request.ram_address(), request.size(), direction});
  // Direction 0 reads from the device into RAM. For a write nothing is copied, and only the log
  // shows what was asked for.
  if (direction == 0) {
    for (uint32_t i = 0; i < request.size(); ++i)
      guest::store<uint8_t>(rdram, request.ram_address() + i, pattern(request.device_address() + i));
  }
  // The completion is posted before the service returns, so a wait on that queue finds its message
  // already there.
  zuvududezi::guest_queue_send(rdram, request.completion_queue(), 0, 0);
  ctx->r2 = 0;
}

class RomLoaderTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    transfers.clear();
    data::cart_handle(rdram) = recomp::kCartHandleAddress;
    recomp::overlays::replace_function(0x80060E20, fake_pi_dma);
  }
};

// The pieces a length comes in: whole pieces of 0x2000 while more than that remains,
// then the rest.
std::vector<uint32_t> pieces_of(uint32_t length) {
  std::vector<uint32_t> pieces;
  // An exact multiple leaves no empty last piece: 0x4000 gives offsets 0 and 0x2000 and then
  // stops.
  for (uint32_t offset = 0; offset < length; offset += 0x2000)
    pieces.push_back(std::min<uint32_t>(0x2000, length - offset));
  return pieces;
}

TEST_F(RomLoaderTest, TheLoaderReadsInPiecesOf0x2000WithTheRemainderLast) {
  struct Case {
    uint32_t length;
    size_t reads;
  } cases[] = {{0, 0}, {1, 1}, {0x2000, 1}, {0x2001, 2}, {0x4000, 2}, {0x4001, 3}, {0x7FFF, 4}};
  // Both addresses are odd, so the pieces must work without any alignment.
  const uint32_t start = 0x12345;
  const addr_t destination = 0x80300003;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    transfers.clear();
    // A marker just past the range, checked at the end, catches a read that runs over. For length
    // 0 it sits on the destination itself.
    guest::store<uint8_t>(rdram, destination + c.length, 0xA5);
    EXPECT_EQ(load_rom_range(rdram, start, start + c.length, destination), c.length);
    std::vector<Transfer> expected;
    uint32_t offset = 0;
    for (const uint32_t piece : pieces_of(c.length)) {
      expected.push_back({start + offset, destination + offset, piece, 0});
      offset += piece;
    }
    EXPECT_EQ(transfers.size(), c.reads);
    EXPECT_EQ(transfers, expected);
    // Wrong bytes are counted, so a bad copy gives one failure and not thousands.
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < c.length; ++i)
      wrong += guest::load<uint8_t>(rdram, destination + i) != pattern(start + i) ? 1 : 0;
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(guest::load<uint8_t>(rdram, destination + c.length), 0xA5);
  }
}

TEST_F(RomLoaderTest, TheStoreTwinWritesTheSamePiecesToTheDevice) {
  const addr_t start = 0x80310000;
  // Here the source range is in RAM and the last argument is the device address. 0x4001 bytes make
  // two whole pieces and one of a single byte, each logged with direction 1.
  EXPECT_EQ(store_rom_range(rdram, start, start + 0x4001, 0x08000100), 0x4001u);
  EXPECT_EQ(transfers, (std::vector<Transfer>{{0x08000100, start, 0x2000, 1},
                                              {0x08002100, start + 0x2000, 0x2000, 1},
                                              {0x08004100, start + 0x4000, 1, 1}}));
  // Cleared so that the check below sees only the empty range, which must start no transfer.
  transfers.clear();
  EXPECT_EQ(store_rom_range(rdram, start, start, 0x08000000), 0u);
  EXPECT_TRUE(transfers.empty());
}

}  // namespace
}  // namespace rom_loader_test
}  // namespace game
