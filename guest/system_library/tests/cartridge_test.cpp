// Cartridge reads through the runtime's PI service on a synthetic cartridge image: the
// bytes that arrive, the transfers they come in, and code segments with their
// zero-initialised ranges. Each case installs its image in a child process.

#include "system_library/cartridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "calls/vivezuzor.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "recomp/rom.h"
#include "runtime_fixture.h"
#include "system_library/boot.h"
#include "system_library/sdk.h"

namespace game {
namespace cartridge_test {
namespace {

using guest::addr_t;

constexpr size_t kImageSize = 0x20000;

struct Transfer {
  uint32_t device;
  addr_t ram;
  uint32_t size;
  bool operator==(const Transfer&) const = default;
};
std::vector<Transfer> transfers;
std::vector<Transfer> cache_calls;  // {0 write-back / 1 invalidate, address, length}
recomp_func_t* real_dma = nullptr;
// Runs at the start of each transfer, before the copy.
void (*on_transfer)(guest::Rdram, size_t) = nullptr;

void logged_dma(uint8_t* rdram, recomp_context* ctx) {
  const recomp::PiRequest request(rdram, static_cast<uint32_t>(ctx->r5));
  transfers.push_back({request.device_address(), request.ram_address(), request.size()});
  if (on_transfer != nullptr)
    on_transfer(rdram, transfers.size());
  real_dma(rdram, ctx);
}
template <uint32_t Kind>
void logged_cache(uint8_t*, recomp_context* ctx) {
  cache_calls.push_back({Kind, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
}

class CartridgeTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    image = recomp::testing::make_image(kImageSize, "CARTTEST");
    transfers.clear();
    cache_calls.clear();
    on_transfer = nullptr;
  }

  // In the child: the image as the current cartridge, the handle, and the logging
  // stand-ins in front of the runtime's services.
  void install_cartridge() {
    recomp::set_config_folder(folder.path());
    recomp::register_game(recomp::testing::make_game("cart.test", image, "CARTTEST"));
    recomp::write_whole_file(recomp::installed_rom_path("cart.test"), image);
    ASSERT_TRUE(recomp::load_stored_rom("cart.test"));
    data::cart_handle(rdram) = call::osCartHandleInit_recomp(rdram);
    real_dma = get_function(static_cast<int32_t>(call::osStartPiDma_recomp.address));
    recomp::overlays::replace_function(call::osStartPiDma_recomp.address, logged_dma);
    recomp::overlays::replace_function(0x80061720, logged_cache<0>);
    recomp::overlays::replace_function(0x800617D0, logged_cache<1>);
  }

  void fill(addr_t address, uint32_t count, uint8_t value) {
    for (uint32_t i = 0; i < count; ++i)
      guest::store<uint8_t>(rdram, address + i, value);
  }
  // The guest bytes [address, address + count) equal the image's from `rom` on.
  void expect_image_bytes(addr_t address, uint32_t rom, uint32_t count) {
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < count; ++i)
      wrong += guest::load<uint8_t>(rdram, address + i) != image[rom + i] ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "of " << count << " bytes from cartridge 0x" << std::hex << rom;
  }
  void expect_bytes(addr_t address, uint32_t count, uint8_t value) {
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < count; ++i)
      wrong += guest::load<uint8_t>(rdram, address + i) != value ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "of " << count << " bytes at 0x" << std::hex << address;
  }

  recomp::testing::TempFolder folder;
  std::vector<uint8_t> image;
};

TEST_F(CartridgeTest, ReadsOfOddSizesAndOffsetsArriveWholeInTransfersOfAtMost16KiB) {
  EXPECT_CHILD_OK([&] {
    install_cartridge();
    struct Case {
      uint32_t rom;
      addr_t ram;
      uint32_t count;
      std::vector<uint32_t> pieces;
    } cases[] = {
        {0x2001, 0x80300003, 1, {1}},
        {0x2003, 0x80300001, 3, {3}},
        {0x3FFF, 0x80300000, 0x4000, {0x4000}},
        {0x2000, 0x80310002, 0x4001, {0x4000, 1}},
        {0x4567, 0x80320005, 0x9003, {0x4000, 0x4000, 0x1003}},
        {0x2000, 0x80330000, 0, {}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.count);
      fill(c.ram - 8, c.count + 16, 0xA5);
      transfers.clear();
      cache_calls.clear();
      rom_read(rdram, c.rom, c.ram, c.count);
      expect_image_bytes(c.ram, c.rom, c.count);
      expect_bytes(c.ram - 8, 8, 0xA5);
      expect_bytes(c.ram + c.count, 8, 0xA5);
      std::vector<Transfer> expected;
      uint32_t offset = 0;
      for (const uint32_t piece : c.pieces) {
        expected.push_back({c.rom + offset, c.ram + offset, piece});
        offset += piece;
      }
      EXPECT_EQ(transfers, expected);
      // Both cache calls come first, also when nothing is read.
      EXPECT_EQ(cache_calls, (std::vector<Transfer>{{0, c.ram, c.count}, {1, c.ram, c.count}}));
    }
  });
}

// The segment's zero-initialised range holds a pattern before the first transfer; the
// second transfer's start puts a marker in it, which must survive.
constexpr addr_t kZeroStart = 0x80380004, kZeroEnd = 0x80380107;
bool zeroed_at_first = true, zeroed_at_second = false;
void watch_zero_range(guest::Rdram rdram, size_t transfer) {
  if (transfer == 1)
    zeroed_at_first = guest::load<uint8_t>(rdram, kZeroStart) == 0;
  if (transfer == 2) {
    zeroed_at_second = guest::load<uint8_t>(rdram, kZeroStart) == 0 && guest::load<uint8_t>(rdram, kZeroEnd - 1) == 0;
    guest::store<uint8_t>(rdram, kZeroStart + 1, 0x77);
  }
}

TEST_F(CartridgeTest, ACodeSegmentLoadsInPiecesAndClearsItsZeroRangeOnceWhileTheFirstIsInFlight) {
  EXPECT_CHILD_OK([&] {
    install_cartridge();
    const SegmentDescriptor segment(rdram, 0x80370000);
    segment.rom_start() = 0x3001;
    segment.rom_end() = 0x3001 + 0x8005;
    segment.ram_start() = 0x80340000;
    segment.invalidate_start() = 0x80340000;
    segment.invalidate_end() = 0x80348005;
    segment.writeback_start() = 0x80360000;
    segment.writeback_end() = 0x80360040;
    segment.zero_start() = kZeroStart;
    segment.zero_end() = kZeroEnd;
    fill(kZeroStart - 4, kZeroEnd - kZeroStart + 8, 0x5A);
    on_transfer = watch_zero_range;
    load_code_segment(rdram, segment);
    expect_image_bytes(0x80340000, 0x3001, 0x8005);
    EXPECT_EQ(transfers, (std::vector<Transfer>{
                             {0x3001, 0x80340000, 0x4000}, {0x7001, 0x80344000, 0x4000}, {0xB001, 0x80348000, 5}}));
    EXPECT_EQ(cache_calls, (std::vector<Transfer>{{0, 0x80360000, 0x40}, {1, 0x80340000, 0x8005}}));
    EXPECT_FALSE(zeroed_at_first);
    EXPECT_TRUE(zeroed_at_second);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kZeroStart + 1), 0x77);  // cleared once only
    expect_bytes(kZeroStart + 2, kZeroEnd - kZeroStart - 2, 0);
    expect_bytes(kZeroStart - 4, 4, 0x5A);
    expect_bytes(kZeroEnd, 4, 0x5A);

    // An empty segment makes its cache calls only: its zero range stays as it was.
    transfers.clear();
    cache_calls.clear();
    segment.rom_end() = segment.rom_start();
    fill(kZeroStart, 4, 0x5A);
    load_code_segment(rdram, segment);
    EXPECT_TRUE(transfers.empty());
    EXPECT_EQ(cache_calls.size(), 2u);
    expect_bytes(kZeroStart, 4, 0x5A);
  });
}

}  // namespace
}  // namespace cartridge_test
}  // namespace game
