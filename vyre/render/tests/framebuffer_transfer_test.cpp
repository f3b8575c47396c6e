// Framebuffer transfers on lavapipe: decoding with comparison, readback into guest
// memory in each format and dither pattern, and copies between colour and depth
// targets, each compared with a CPU model of the pixel rules.

#include "vyre/render/framebuffer_transfer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framebuffer_pixel_model.h"
#include "recomp/guest_byte_runs.h"
#include "shader_library_fixture.h"
#include "vyre/render/framebuffer_record.h"
#include "vyre/render/render_target.h"

namespace Vyre {
namespace {

struct FramebufferTransferTest : gputest::ShaderLibraryFixture {
  void TearDown() override {
    changes.reset();
    ShaderLibraryFixture::TearDown();
  }

  // Guest memory (host-order words) holding big-endian `bytes`.
  static std::vector<uint8_t> guestOrder(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> guest((bytes.size() + 3) & ~size_t{3});
    recomp::store_guest_bytes(guest.data(), 0, bytes.data(), bytes.size());
    return guest;
  }
  static uint16_t guestHalf(const std::vector<uint8_t>& guest, uint64_t offset) {
    return recomp::guest_half(guest.data(), static_cast<uint32_t>(offset));
  }

  // A target of `kind` holding a w x h guest image (big-endian bytes) decoded into it.
  std::unique_ptr<RenderTarget> targetWith(uint32_t kind, uint32_t w, uint32_t h, uint8_t siz, uint8_t fmt,
                                           const std::vector<uint8_t>& bigEndian) {
    auto target = std::make_unique<RenderTarget>(0x100, kind, RenderMultisampling{}, false);
    FramebufferRecord record;
    record.width = w;
    record.siz = siz;
    const std::vector<uint8_t> guest = guestOrder(bigEndian);
    GpuWorkerExecution execution(*worker);
    target->resize(*worker, w, h);
    if (kind == RenderTarget::kColor) {
      target->clearColorTarget(*worker);
    } else {
      target->clearDepthTarget(*worker);
    }
    const FramebufferChange* change =
        record.uploadChange(*worker, *changes, kind, fmt, guest.data(), guest.size(), h, *library);
    EXPECT_NE(change, nullptr);
    if (change != nullptr) {
      target->drawChanges(*worker, *change, w, h, 0, *library);
    }
    return target;
  }

  // Reads rows [first, end) of the target back as a w-wide image of siz and fmt into a
  // guest memory block with the image at `address`.
  std::vector<uint8_t> readBack(RenderTarget& target, uint32_t w, uint32_t first, uint32_t end, uint8_t siz,
                                uint8_t fmt, uint32_t pattern, uint32_t seed, uint32_t address = 0) {
    FramebufferRecord record;
    record.address = address;
    record.width = w;
    record.siz = siz;
    record.ditherPatternCounts[pattern] = 1;
    {
      GpuWorkerExecution execution(*worker);
      record.queueReadback(*worker, target, w, first, end, fmt, seed, *library);
    }
    std::vector<uint8_t> guest((address + record.rowBytes(w) * end + 3) & ~3u, 0xEE);
    EXPECT_TRUE(record.finishReadback(guest.data(), guest.size(), w, first, end));
    guest.erase(guest.begin(), guest.begin() + address);
    return guest;
  }

  std::unique_ptr<FramebufferChangePool> changes = std::make_unique<FramebufferChangePool>();
};

std::vector<uint8_t> patternBytes(size_t count, uint32_t multiplier) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; i++) {
    bytes[i] = static_cast<uint8_t>((i * multiplier) >> 5);
  }
  return bytes;
}

TEST_F(FramebufferTransferTest, ReadbackWritesTheGuestWordsOfEachDitherPattern) {
  constexpr uint32_t w = 37, h = 11;  // neither a multiple of 8
  const std::vector<uint8_t> rgba = patternBytes(w * h * 4, 2654435761u);
  const std::unique_ptr<RenderTarget> target = targetWith(RenderTarget::kColor, w, h, 3, 0, rgba);
  for (uint32_t pattern = 0; pattern < 4; pattern++) {
    const uint32_t seed = 0x1234 + pattern;
    const std::vector<uint8_t> guest = readBack(*target, w, 0, h, 2, 0, pattern, seed);
    for (uint32_t y = 0; y < h; y++) {
      for (uint32_t x = 0; x < w; x++) {
        const uint32_t i = y * w + x;
        const std::array<uint8_t, 4> c = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
        const uint16_t want = model::rgba5551(c, model::dither(pattern, x, y, seed, i));
        ASSERT_EQ(guestHalf(guest, i * 2), want) << "pattern " << pattern << " pixel " << x << "," << y;
      }
    }
  }
  // 32-bit images come back as they went in; 8-bit intensity images take red on even
  // columns and green on odd ones.
  const std::vector<uint8_t> words = readBack(*target, w, 0, h, 3, 0, 0, 0);
  for (uint32_t i = 0; i < w * h * 4; i++) {
    ASSERT_EQ(recomp::guest_byte(words.data(), i), rgba[i]) << i;
  }
  const std::vector<uint8_t> intensity = readBack(*target, w, 2, h, 1, 4, 0, 0);
  for (uint32_t i = 2 * w; i < w * h; i++) {
    ASSERT_EQ(recomp::guest_byte(intensity.data(), i), rgba[i * 4 + ((i % w) % 2)]) << i;
  }
  EXPECT_EQ(recomp::guest_byte(intensity.data(), 0), 0xEE) << "rows before the first are not written";
}

TEST_F(FramebufferTransferTest, DepthsTravelThroughTheirWordsAndAsColours) {
  // One depth word of every exponent, with mantissas of every bit.
  std::vector<uint16_t> table;
  for (uint32_t e = 0; e < 8; e++) {
    for (uint32_t m : {0u, 1u, 0x2AAu, 0x555u, 0x7FEu, 0x7FFu}) {
      table.push_back(static_cast<uint16_t>((e << 13) | (m << 2)));
    }
  }
  const uint32_t w = static_cast<uint32_t>(table.size()), h = 2;
  std::vector<uint8_t> bigEndian;
  for (uint32_t y = 0; y < h; y++) {
    for (uint16_t word : table) {
      bigEndian.push_back(static_cast<uint8_t>(word >> 8));
      bigEndian.push_back(static_cast<uint8_t>(word));
    }
  }
  const std::unique_ptr<RenderTarget> depth = targetWith(RenderTarget::kDepth, w, h, 2, 5, bigEndian);
  const std::vector<uint8_t> words = readBack(*depth, w, 0, h, 2, 5, 0, 0);
  for (uint32_t i = 0; i < w * h; i++) {
    ASSERT_EQ(guestHalf(words, i * 2), table[i % w]) << "depth word " << i;
  }

  RenderTarget colour(0x100, RenderTarget::kColor, RenderMultisampling{}, false);
  {
    GpuWorkerExecution execution(*worker);
    colour.resize(*worker, w, h);
    colour.clearColorTarget(*worker);
    colour.copyFromTarget(*worker, *depth, 0, 0, w, h, *library);
  }
  const std::vector<uint8_t> shown = readTexture(*colour.texture, w, h, colour.format);
  for (uint32_t i = 0; i < w * h; i++) {
    const uint16_t word = model::depthWordOf(static_cast<float>(model::depthBits(table[i % w])) / 262143.0f);
    const std::array<uint8_t, 4> want = model::bytesOf5551(word);
    for (int c = 0; c < 4; c++) {
      ASSERT_EQ(shown[i * 4 + c], want[c]) << "depth as colour, pixel " << i << " channel " << c;
    }
  }

  // And back: the colour's 16-bit word read as a depth word.
  RenderTarget back(0x100, RenderTarget::kDepth, RenderMultisampling{}, false);
  {
    GpuWorkerExecution execution(*worker);
    back.resize(*worker, w, h);
    back.clearDepthTarget(*worker);
    back.copyFromTarget(*worker, colour, 0, 0, w, h, *library);
  }
  const std::vector<uint8_t> backWords = readBack(back, w, 0, h, 2, 5, 0, 0);
  for (uint32_t i = 0; i < w * h; i++) {
    const std::array<uint8_t, 4> c = {shown[i * 4], shown[i * 4 + 1], shown[i * 4 + 2], shown[i * 4 + 3]};
    const float asDepth = static_cast<float>(model::depthBits(model::rgba5551(c, 0))) / 262144.0f;
    ASSERT_EQ(guestHalf(backWords, i * 2), model::depthWordOf(asDepth)) << "colour as depth, pixel " << i;
  }
}

TEST_F(FramebufferTransferTest, AComparingUploadCountsAndMarksOnlyChangedPixels) {
  constexpr uint32_t w = 40, h = 6;
  FramebufferRecord record;
  record.width = w;
  record.siz = 2;
  std::vector<uint8_t> bigEndian(w * h * 2, 0x42);
  FramebufferChange& change = changes->create(*worker, false, w, h, false);
  uint32_t first = 0, same = 0, changed = 0, shortSource = 0;
  {
    GpuWorkerExecution execution(*worker);
    std::vector<uint8_t> guest = guestOrder(bigEndian);
    first = record.compareAndUpload(*worker, change, guest.data(), guest.size(), h, 0, false, *library);
    same = record.compareAndUpload(*worker, change, guest.data(), guest.size(), h, 0, false, *library);
    bigEndian[2 * 7] ^= 0x80;            // pixel 7
    bigEndian[2 * (3 * w + 5) + 1] = 1;  // pixel (5, 3)
    guest = guestOrder(bigEndian);
    changed = record.compareAndUpload(*worker, change, guest.data(), guest.size(), h, 0, false, *library);
  }
  const std::vector<uint8_t> flags = readTexture(*change.booleanTexture, w, h, RenderPixelFormat::R8_UINT);
  EXPECT_EQ(first, w * h) << "nothing to compare the first upload with";
  EXPECT_EQ(same, 0u);
  EXPECT_EQ(changed, 2u);
  for (uint32_t i = 0; i < w * h; i++) {
    EXPECT_EQ(flags[i], i == 7 || i == 3 * w + 5 ? 1 : 0) << i;
  }
  {
    // A source that holds only two rows: the rest decode from zero bytes.
    GpuWorkerExecution execution(*worker);
    const std::vector<uint8_t> guest = guestOrder(bigEndian);
    shortSource = record.compareAndUpload(*worker, change, guest.data(), 2 * w * 2, h, 0, false, *library);
  }
  EXPECT_EQ(shortSource, (h - 2) * w);
}

// A comparing upload of a 4-bit image flags and counts the pixels whose own nibble
// changed, against a model over the image's guest bytes: rows start at whole bytes
// ((width << siz) / 2 of them), the pixel at an even x is its byte's high nibble, and a
// pixel whose byte lies past the image has none. The images go up from guest memory's
// host words; 10x3, 6x3 and 2x5 ones hold an odd count of bytes, so their last bytes sit
// at host places past that count and their pixels from the byte count on lie past it
// too, and 5x7 and 7x3 ones have rows that end inside a byte. Writes change the high
// nibble, the low one or both of the first byte, a middle one, each byte of the last
// word, and several at once.
TEST_F(FramebufferTransferTest, AComparingUploadOfFourBitPixelsFlagsEachChangedNibble) {
  struct Shape {
    uint32_t w, h;
  };
  const auto nibble = [](const std::vector<uint8_t>& bytes, uint32_t w, uint32_t x, uint32_t y) -> int {
    const uint32_t at = y * (w / 2) + x / 2;
    if (at >= bytes.size()) {
      return -1;
    }
    return x % 2 == 0 ? bytes[at] >> 4 : bytes[at] & 15;
  };
  for (const Shape& shape : {Shape{10, 3}, Shape{6, 3}, Shape{2, 5}, Shape{5, 7}, Shape{7, 3}}) {
    const uint32_t w = shape.w, h = shape.h, n = h * (w / 2);
    std::vector<std::vector<std::pair<uint32_t, uint8_t>>> writes;  // guest byte, mask
    for (const uint8_t mask : {0xF0, 0x0F, 0x96}) {
      for (uint32_t a = n & ~3u; a < n; a++) {
        writes.push_back({{a, mask}});
      }
      writes.push_back({{0, mask}});
      writes.push_back({{n / 2, mask}});
    }
    writes.push_back({{0, 0x10}, {n / 2, 0x01}, {n - 1, 0x11}});
    for (const auto& write : writes) {
      SCOPED_TRACE(::testing::Message() << "4-bit " << w << "x" << h << ", guest byte " << write[0].first
                                        << " masked with " << int{write[0].second} << ", " << write.size()
                                        << " written");
      FramebufferRecord record;
      record.width = w;
      record.siz = 0;
      std::vector<uint8_t> before(n);
      for (uint32_t i = 0; i < n; i++) {
        before[i] = static_cast<uint8_t>(i * 53 + 17);
      }
      std::vector<uint8_t> after = before;
      for (const auto& [a, mask] : write) {
        after[a] ^= mask;
      }
      FramebufferChange& change = changes->create(*worker, false, w, h, false);
      uint32_t counted = 0;
      {
        GpuWorkerExecution execution(*worker);
        const std::vector<uint8_t> guestBefore = guestOrder(before), guestAfter = guestOrder(after);
        record.uploadForComparison(*worker, guestBefore.data(), guestBefore.size(), h);
        counted = record.compareAndUpload(*worker, change, guestAfter.data(), guestAfter.size(), h, 0, false, *library);
      }
      const std::vector<uint8_t> flags = readTexture(*change.booleanTexture, w, h, RenderPixelFormat::R8_UINT);
      uint32_t want = 0;
      for (uint32_t y = 0; y < h; y++) {
        for (uint32_t x = 0; x < w; x++) {
          const bool changed = nibble(after, w, x, y) != nibble(before, w, x, y);
          want += changed ? 1 : 0;
          EXPECT_EQ(flags[y * w + x], changed ? 1 : 0) << "pixel " << x << "," << y;
        }
      }
      EXPECT_GT(want, 0u);
      EXPECT_EQ(counted, want);
    }
  }
}

TEST_F(FramebufferTransferTest, ReadbacksOfOneWorkloadKeepEarlierRowsAndStayInGuestMemory) {
  constexpr uint32_t w = 16, h = 24;
  const std::vector<uint8_t> rgba = patternBytes(w * h * 4, 40503u);
  const std::unique_ptr<RenderTarget> target = targetWith(RenderTarget::kColor, w, h, 3, 0, rgba);
  FramebufferRecord record;
  record.address = 0x40;
  record.width = w;
  record.siz = 3;
  {
    GpuWorkerExecution execution(*worker);
    record.queueReadback(*worker, *target, w, 0, 5, 0, 0, *library);
    record.queueReadback(*worker, *target, w, 5, h, 0, 0, *library);
  }
  EXPECT_GE(record.transfer.itemCursor, 2u) << "the second, longer readback moved to a fresh item";
  std::vector<uint8_t> guest(0x40 + w * h * 4, 0);
  ASSERT_TRUE(record.finishReadback(guest.data(), guest.size(), w, 0, 5));
  ASSERT_TRUE(record.finishReadback(guest.data(), guest.size(), w, 5, h));
  for (uint32_t i = 0; i < w * h * 4; i++) {
    ASSERT_EQ(recomp::guest_byte(guest.data(), 0x40 + i), rgba[i]) << i;
  }
  EXPECT_FALSE(record.finishReadback(guest.data(), guest.size(), w, 0, 5)) << "both slots are spent";

  // Rows that would end past guest memory are not written at all.
  record.transfer.startWorkload();
  {
    GpuWorkerExecution execution(*worker);
    record.queueReadback(*worker, *target, w, 0, h, 0, 0, *library);
  }
  std::vector<uint8_t> small(0x40 + w * h * 4 - 4, 0x77);
  EXPECT_FALSE(record.finishReadback(small.data(), small.size(), w, 0, h));
  EXPECT_EQ(small, std::vector<uint8_t>(small.size(), 0x77));
  record.address = 0xFFFFFFF0u;
  EXPECT_FALSE(record.finishReadback(small.data(), small.size(), w, 0, h)) << "no 32-bit wrap of the address";
}

}  // namespace
}  // namespace Vyre
