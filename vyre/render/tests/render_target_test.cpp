// Render targets, their pool and framebuffer cache, framebuffer changes and their
// upload, on lavapipe; decoded pixels are compared with the CPU conversions.

#include "vyre/render/render_target.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shader_library_fixture.h"
#include "vyre/render/framebuffer_record.h"
#include "vyre/render/pixel_conversions.h"
#include "vyre/render/render_target_pool.h"
#include "vyre/shaders/multisampling.h"

namespace Vyre {
namespace {

// Runs guest pixels through the renderer's decode and draw steps and checks the read-back result
// against values computed on the CPU. The helpers lay pixels out as guest memory holds them, and
// decodeIntoTarget takes such bytes through upload, clear and draw to a read-back buffer of four
// bytes per pixel. GPU steps are recorded inside a GpuWorkerExecution block, and textures are read
// only after that block has closed. The later tests cover object reuse instead: when the pool, the
// framebuffer cache, the change pool and the transfer hand back what they already hold and when
// they build anew.
struct RenderTargetTest : gputest::ShaderLibraryFixture {
  // Guest memory order (host-order words) for a run of 16-bit pixels.
  static std::vector<uint8_t> guestHalfwords(const std::vector<uint16_t>& pixels) {
    // The size is rounded up to whole words because the swap below can place the last pixel of an
    // odd run beyond its own two bytes. Three pixels take 6 bytes, but pixel 2 is written at
    // offset 4 ^ 2 = 6, so 8 are needed.
    std::vector<uint8_t> bytes((pixels.size() * 2 + 3) & ~size_t{3});
    for (size_t i = 0; i < pixels.size(); i++) {
      // The two pixels of each word change places: pixel 0 goes to bytes 2 and 3, pixel 1 to bytes
      // 0 and 1. On a little-endian host the first pixel is then the upper half of the word.
      std::memcpy(bytes.data() + ((i * 2) ^ 2), &pixels[i], 2);
    }
    return bytes;
  }
  static std::vector<uint8_t> guestWords(const std::vector<uint32_t>& pixels) {
    // A 32-bit pixel is one whole word already in host order, so a plain copy gives the guest
    // layout and no swap is needed.
    std::vector<uint8_t> bytes(pixels.size() * 4);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    return bytes;
  }

  // Decodes `rows` rows of a width-w image of pixel size siz and format fmt into a new
  // target of `kind` at scale 1 and reads the target back: through the decoded change
  // images and their draw, or (whereDrawn, colour only) decoded where it is drawn.
  std::vector<uint8_t> decodeIntoTarget(uint32_t w, uint32_t rows, uint8_t siz, uint8_t fmt,
                                        const std::vector<uint8_t>& guest, uint32_t kind = RenderTarget::kColor,
                                        bool whereDrawn = false) {
    RenderTarget target(0x1000, kind, RenderMultisampling{}, false);
    FramebufferRecord record;
    record.width = w;
    record.siz = siz;
    FramebufferChangePool pool;
    {
      // Target, record and pool are declared before this block, so they outlive the execution
      // whose commands use them. The block must close before readTexture is called below.
      GpuWorkerExecution execution(*worker);
      target.resize(*worker, w, rows);
      if (whereDrawn) {
        RenderDescriptorSet* input = record.uploadForDraw(*worker, guest.data(), guest.size(), rows);
        // EXPECT with a null check stands in for ASSERT, which returns without a value and so does
        // not compile in a function that returns a vector.
        EXPECT_NE(input, nullptr);
        if (input != nullptr) {
          target.clearAndDrawDecoded(*worker, input, fmt, siz, w, rows, *library);
        }
      } else {
        // This path clears in a step of its own before the change is drawn, with the clear that
        // fits the target's kind; the other path does both in one call.
        if (kind == RenderTarget::kColor) {
          target.clearColorTarget(*worker);
        } else {
          target.clearDepthTarget(*worker);
        }
        const FramebufferChange* change =
            record.uploadChange(*worker, pool, kind, fmt, guest.data(), guest.size(), rows, *library);
        EXPECT_NE(change, nullptr);
        if (change != nullptr) {
          target.drawChanges(*worker, *change, w, rows, 0, *library);
        }
      }
    }
    return readTexture(*target.texture, w, rows, target.format);
  }
};

TEST_F(RenderTargetTest, TargetsOnlyGrowAndCountTheirGenerations) {
  RenderTarget target(0, RenderTarget::kDepth, RenderMultisampling{}, false);
  EXPECT_TRUE(target.isEmpty());
  EXPECT_EQ(target.format, RenderPixelFormat::D32_FLOAT);
  EXPECT_TRUE(target.resize(*worker, 320, 240));
  EXPECT_EQ(target.generation, 1u);
  EXPECT_FALSE(target.resize(*worker, 320, 240));
  EXPECT_FALSE(target.resize(*worker, 100, 100));
  EXPECT_EQ(target.generation, 1u);
  // Each dimension grows on its own: asking a 320x240 target for 640x200 widens it and keeps the
  // height, giving 640x240. One dimension growing is enough for a new generation.
  EXPECT_TRUE(target.resize(*worker, 640, 200));
  EXPECT_EQ(target.width, 640u);
  EXPECT_EQ(target.height, 240u);
  EXPECT_EQ(target.generation, 2u);
  // The last argument, true here, selects the format with 16 bits per channel. The decoding tests
  // pass false and read one byte per channel.
  RenderTarget colour(0x100, RenderTarget::kColor, RenderMultisampling{}, true);
  colour.resize(*worker, 8, 8);
  EXPECT_EQ(colour.format, RenderPixelFormat::R16G16B16A16_UNORM);
  EXPECT_EQ(colour.getResolvedTexture(), colour.texture.get()) << "one sample: no resolved copy";
  // The mark has to be set before resolve runs, or the flag checked afterwards would not show that
  // resolve left it alone.
  colour.markForResolve();
  {
    GpuWorkerExecution execution(*worker);
    colour.resolve(*worker, *library);
  }
  EXPECT_TRUE(colour.needsResolve) << "nothing to resolve with one sample";
}

// Both ways of decoding a colour upload: the change images drawn, and the decode where
// the pixels are drawn.
TEST_F(RenderTargetTest, DecodedColoursMatchTheCpuConversions) {
  constexpr uint32_t w = 38, rows = 9;  // not multiples of 8 or 32
  std::vector<uint16_t> rgba16(w * rows);
  std::vector<uint32_t> rgba32(w * rows);
  for (uint32_t i = 0; i < w * rows; i++) {
    // The unsigned product wraps and scatters its bits over all channels, so neighbouring pixels
    // differ widely. Pixel 1 is 0x9E3779B1 as a 32-bit colour; shifted right by 7 and cut to 16
    // bits it is 0x6EF3.
    rgba16[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    rgba32[i] = i * 2654435761u;
  }
  std::vector<uint8_t> bytes(40 * 4);
  for (uint32_t i = 0; i < bytes.size(); i++) {
    // XOR with 3 reverses the bytes within each word, so pixel 0 lands in byte 3. The 160 bytes
    // are whole words, which keeps every index in range. Values wrap at 256: pixel 37 holds 259 -
    // 256 = 3.
    bytes[i ^ 3] = static_cast<uint8_t>(i * 7);
  }
  for (const bool whereDrawn : {false, true}) {
    SCOPED_TRACE(whereDrawn ? "decoded where drawn" : "change images");
    const auto decode = [&](uint32_t width, uint32_t height, uint8_t siz, uint8_t fmt,
                            const std::vector<uint8_t>& guest) {
      return decodeIntoTarget(width, height, siz, fmt, guest, RenderTarget::kColor, whereDrawn);
    };
    const std::vector<uint8_t> got16 = decode(w, rows, 2, 0, guestHalfwords(rgba16));
    const std::vector<uint8_t> got32 = decode(w, rows, 3, 0, guestWords(rgba32));
    for (uint32_t i = 0; i < w * rows; i++) {
      const auto want16 = unpackRGBA5551(rgba16[i]);
      const auto want32 = unpackRGBA8(rgba32[i]);
      for (int c = 0; c < 4; c++) {
        // Adding 0.5 before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The
        // comparison is exact, so the GPU has to round to the same byte.
        ASSERT_EQ(got16[i * 4 + c], static_cast<uint8_t>(want16[c] * 255.0f + 0.5f)) << "16-bit pixel " << i;
        ASSERT_EQ(got32[i * 4 + c], static_cast<uint8_t>(want32[c] * 255.0f + 0.5f)) << "32-bit pixel " << i;
      }
    }
    // 8-bit images of any format give the value in all four channels.
    const std::vector<uint8_t> got8 = decode(40, 4, 1, 4, bytes);
    for (uint32_t i = 0; i < 160; i++) {
      EXPECT_EQ(got8[i * 4], static_cast<uint8_t>(i * 7)) << i;
      EXPECT_EQ(got8[i * 4 + 3], static_cast<uint8_t>(i * 7)) << i;
    }
    // Other formats of 16 bits read as zero.
    const std::vector<uint8_t> ia16 = decode(8, 8, 2, 3, guestHalfwords(std::vector<uint16_t>(64, 0xFFFF)));
    EXPECT_EQ(ia16[0], 0);
    EXPECT_EQ(ia16[3], 0);
    // Rows past the bytes the source holds decode from zero bytes.
    const std::vector<uint8_t> half = decode(8, 4, 3, 0, guestWords(std::vector<uint32_t>(16, 0xFFFFFFFF)));
    for (uint32_t y = 0; y < 4; y++) {
      EXPECT_EQ(half[y * 8 * 4], y < 2 ? 255 : 0) << "row " << y;
      EXPECT_EQ(half[y * 8 * 4 + 3], y < 2 ? 255 : 0) << "row " << y;
    }
  }
}

TEST_F(RenderTargetTest, DecodedDepthsMatchTheCpuConversion) {
  constexpr uint32_t w = 64, rows = 4;
  std::vector<uint16_t> depths(w * rows);
  for (uint32_t i = 0; i < depths.size(); i++) {
    // The product wraps past 16 bits about four times over the 256 pixels, which spreads the
    // samples across the range of depth words. As 1031 is odd, no word occurs twice.
    depths[i] = static_cast<uint16_t>(i * 1031);
  }
  const std::vector<uint8_t> got = decodeIntoTarget(w, rows, 2, 5, guestHalfwords(depths), RenderTarget::kDepth);
  for (uint32_t i = 0; i < depths.size(); i++) {
    float depth;
    // The read-back depth is a 32-bit float held in a byte buffer; copying it out avoids reading
    // the bytes through a float pointer.
    std::memcpy(&depth, got.data() + i * 4, 4);
    EXPECT_NEAR(depth, decodeCompressedDepth(depths[i]), 1e-6f) << i;
  }
}

TEST_F(RenderTargetTest, AWideTargetCentresTheNativeImage) {
  for (const bool whereDrawn : {false, true}) {
    SCOPED_TRACE(whereDrawn ? "decoded where drawn" : "change images");
    RenderTarget target(0, RenderTarget::kColor, RenderMultisampling{}, false);
    FramebufferRecord record;
    record.width = 320;
    record.siz = 3;
    FramebufferChangePool pool;
    const std::vector<uint8_t> white = guestWords(std::vector<uint32_t>(320 * 2, 0xFFFFFFFF));
    {
      GpuWorkerExecution execution(*worker);
      target.resize(*worker, 960, 4);
      // The two scales differ on purpose. At the horizontal scale of 3 the image would fill all
      // 960 columns; drawn at the vertical scale it is 320 * 2 = 640 wide, leaving (960 - 640) / 2
      // = 160 on each side.
      target.resolutionScale = {3.0f, 2.0f};
      if (whereDrawn) {
        RenderDescriptorSet* input = record.uploadForDraw(*worker, white.data(), white.size(), 2);
        ASSERT_NE(input, nullptr);
        target.clearAndDrawDecoded(*worker, input, 0, 3, 320, 2, *library);
      } else {
        target.clearColorTarget(*worker);
        const FramebufferChange* change =
            record.uploadChange(*worker, pool, 1, 0, white.data(), white.size(), 2, *library);
        ASSERT_NE(change, nullptr);
        target.drawChanges(*worker, *change, 320, 2, 0, *library);
      }
    }
    const std::vector<uint8_t> pixels = readTexture(*target.texture, 960, 4, target.format);
    // At vertical scale 2 the 320 columns take 640 target columns from x = 160.
    for (const auto& [x, lit] : {std::pair{159u, false}, {160u, true}, {799u, true}, {800u, false}}) {
      for (uint32_t y = 0; y < 4; y++) {
        EXPECT_EQ(pixels[(y * 960 + x) * 4] == 255, lit) << x << ", " << y;
      }
    }
  }
}

TEST_F(RenderTargetTest, DownsamplingAveragesBoxesOfTheFactor) {
  RenderTarget target(0, RenderTarget::kColor, RenderMultisampling{}, false);
  constexpr uint32_t w = 64, h = 32;
  std::vector<uint32_t> colours(w * h);
  for (uint32_t i = 0; i < colours.size(); i++) {
    // Red, green and blue advance at different rates, so swapped channels or a box taken from the
    // wrong place would show. Alpha stays at 255.
    colours[i] = ((i * 37) & 0xFF) << 24 | ((i * 11) & 0xFF) << 16 | ((i / 3) & 0xFF) << 8 | 0xFF;
  }
  FramebufferRecord record;
  record.width = w;
  record.siz = 3;
  FramebufferChangePool pool;
  const std::vector<uint8_t> guest = guestWords(colours);
  const std::vector<uint8_t> rgba = [&] {
    std::vector<uint8_t> bytes;
    for (uint32_t c : colours) {
      // Splits each word from the top byte down into red, green, blue and alpha, the channel order
      // of the read-back.
      bytes.insert(bytes.end(), {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    return bytes;
  }();
  for (const uint32_t misalignment : {0u, 1u}) {
    SCOPED_TRACE(misalignment);
    {
      GpuWorkerExecution execution(*worker);
      target.resize(*worker, w, h);
      target.clearColorTarget(*worker);
      const FramebufferChange* change =
          record.uploadChange(*worker, pool, 1, 0, guest.data(), guest.size(), h, *library);
      target.drawChanges(*worker, *change, w, h, 0, *library);
      target.downsampleFactor = 2;
      target.downsampleMisalignment = misalignment;
      target.downsample(*worker, *library);
    }
    // Frees the change for the second pass, and only after the execution that drew it has closed.
    pool.reset();
    const std::vector<uint8_t> small = readTexture(*target.downsampledTexture, w / 2, h / 2, target.format);
    for (uint32_t y = 0; y < h / 2; y++) {
      for (uint32_t x = 0; x < w / 2; x++) {
        for (uint32_t c = 0; c < 4; c++) {
          float sum = 0;
          for (uint32_t j = 0; j < 2; j++) {
            for (uint32_t i = 0; i < 2; i++) {
              // Misalignment moves the boxes one column to the right, and the last box is clamped
              // at the edge: for x = 31 the columns are 63 and 64, so column 63 counts twice. The
              // row clamp never takes effect, as y stops at 15 * 2 + 1 = 31.
              const uint32_t sx = std::min(x * 2 + i + misalignment, w - 1), sy = std::min(y * 2 + j, h - 1);
              sum += rgba[(sy * w + sx) * 4 + c];
            }
          }
          // Rounding an average to a byte can be off by 0.5; the extra 0.01 leaves room for float
          // error.
          EXPECT_NEAR(small[(y * (w / 2) + x) * 4 + c], sum / 4, 0.51) << x << "," << y << " channel " << c;
        }
      }
    }
  }
  EXPECT_EQ(target.downsampledFactor, 2u);
}

TEST_F(RenderTargetTest, ThePoolHandsOutOneTargetPerWholeKey) {
  RenderTargetPool pool;
  pool.setMultisampling(RenderMultisampling{});
  RenderTarget& a = pool.get({0x100, 320, 2, 1}, false);
  EXPECT_EQ(&pool.get({0x100, 320, 2, 1}, false), &a);
  EXPECT_NE(&pool.get({0x100, 320, 2, 2}, false), &a) << "kind is part of the key";
  EXPECT_NE(&pool.get({0x100, 640, 2, 1}, false), &a);
  RenderTarget other(0, 1, RenderMultisampling{}, false);
  pool.setOverride({0x100, 320, 2, 1}, &other);
  EXPECT_EQ(&pool.get({0x100, 320, 2, 1}, false), &other);
  // Passing true looks past the override, which shows that the pool kept its own target while
  // another stood in for it.
  EXPECT_EQ(&pool.get({0x100, 320, 2, 1}, true), &a);
  pool.removeOverride({0x100, 320, 2, 1});
  EXPECT_EQ(&pool.get({0x100, 320, 2, 1}, false), &a);
  RenderMultisampling four;
  four.sampleCount = 4;
  pool.setMultisampling(four);
  pool.destroyAll();
  EXPECT_EQ(pool.size(), 0u);
  // The new sample count is checked on a target made after destroyAll. The reference a is not used
  // again, since the pool has let go of its targets.
  RenderTarget& fresh = pool.get({0x100, 320, 2, 1}, false);
  EXPECT_TRUE(fresh.isEmpty());
  EXPECT_EQ(fresh.multisampling.sampleCount, 4u);
  EXPECT_NE(hashRenderTargetKey({1, 2, 3, 4}), hashRenderTargetKey({1, 2, 3, 5}));
}

TEST_F(RenderTargetTest, TheFramebufferCacheRebuildsForNewTextures) {
  RenderTarget colour(0x100, RenderTarget::kColor, RenderMultisampling{}, false);
  RenderTarget depth(0x200, RenderTarget::kDepth, RenderMultisampling{}, false);
  colour.resize(*worker, 64, 64);
  depth.resize(*worker, 64, 64);
  FramebufferCache cache(device.get());
  FramebufferCacheKey withDepth{{0x100, 64, 2, 1}, {0x200, 64, 2, 2}, 0};
  FramebufferCacheKey colourOnly{{0x100, 64, 2, 1}, {}, 0};
  FramebufferCacheEntry& both = cache.get(withDepth, &colour, &depth);
  EXPECT_NE(both.framebuffer, nullptr);
  EXPECT_NE(both.readOnlyDepthFramebuffer, nullptr);
  FramebufferCacheEntry& single = cache.get(colourOnly, &colour, nullptr);
  EXPECT_EQ(single.readOnlyDepthFramebuffer, nullptr);
  EXPECT_EQ(cache.size(), 2u);
  const RenderFramebuffer* first = cache.get(withDepth, &colour, &depth).framebuffer.get();
  EXPECT_EQ(cache.get(withDepth, &colour, &depth).framebuffer.get(), first) << "unchanged targets: the same";
  RenderTarget stranger(0x300, RenderTarget::kColor, RenderMultisampling{}, false);
  stranger.resize(*worker, 64, 64);
  // The key is unchanged and stranger is at generation 1, just as colour is, so neither reveals
  // the swap; the entry has to compare the targets themselves.
  EXPECT_EQ(cache.get(withDepth, &stranger, &depth).colourTarget, &stranger) << "other targets: rebuilt on them";
  colour.resize(*worker, 128, 64);
  FramebufferCacheEntry& rebuilt = cache.get(withDepth, &colour, &depth);
  EXPECT_EQ(rebuilt.colourGeneration, 2u) << "built anew on the grown texture";
  EXPECT_EQ(rebuilt.depthGeneration, 1u);
  // Only the entry built on depth goes; the colour-only one stays, hence one left. The references
  // taken from the dropped entry are not used after this.
  cache.forgetTarget(&depth);
  EXPECT_EQ(cache.size(), 1u);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(RenderTargetTest, ChangesAreReusedByKindAndRoundedSize) {
  FramebufferChangePool pool;
  // Sizes are rounded up before they are matched, so 33x17, 60x30 and 50x20 all come to 64x32 and
  // can share one change.
  FramebufferChange& first = pool.create(*worker, false, 33, 17, false);
  EXPECT_EQ(first.width, 64u);
  EXPECT_EQ(first.height, 32u);
  const uint64_t firstId = first.id;
  FramebufferChange& second = pool.create(*worker, false, 60, 30, false);
  EXPECT_NE(second.id, firstId) << "the first is still in use";
  FramebufferChange& depth = pool.create(*worker, true, 60, 30, false);
  EXPECT_NE(depth.id, second.id);
  pool.reset();
  EXPECT_EQ(pool.create(*worker, false, 50, 20, false).id, firstId) << "the lower id is reused";
  EXPECT_EQ(pool.create(*worker, true, 64, 32, false).id, depth.id) << "depth only with depth";
  // Releasing an id that no change has is harmless. The count below stays at three, two colour
  // changes and one depth, because both requests after the reset were met by reuse.
  pool.release(12345);
  EXPECT_EQ(pool.find(12345), nullptr);
  EXPECT_EQ(pool.size(), 3u);
}

TEST_F(RenderTargetTest, TheTransferKeepsItsItemsAndRemakesViewsForAnotherSize) {
  EXPECT_EQ(transferViewFormat(5), RenderPixelFormat::UNKNOWN);
  EXPECT_EQ(transferViewFormat(0), RenderPixelFormat::R8_UINT);
  FramebufferTransfer transfer;
  FramebufferChangePool pool;
  std::vector<uint8_t> bytes(32 * 8 * 4, 0x55);
  FramebufferChange& change = pool.create(*worker, false, 32, 8, false);
  {
    GpuWorkerExecution execution(*worker);
    EXPECT_EQ(transfer.upload(*worker, change, 32, 8, 3, 0, bytes.data(), true, *library), 32u * 8);
    EXPECT_EQ(transfer.items[0].decodeViewSiz, 3);
    EXPECT_EQ(transfer.upload(*worker, change, 32, 8, 2, 0, bytes.data(), true, *library), 32u * 8);
    EXPECT_EQ(transfer.items[1].decodeViewSiz, 2);
    // An empty upload takes no item, so the cursor below stands at 2 after three calls.
    EXPECT_EQ(transfer.upload(*worker, change, 0, 8, 2, 0, bytes.data(), true, *library), 0u) << "nothing to decode";
  }
  EXPECT_EQ(transfer.itemCursor, 2u);
  const RenderBuffer* last = transfer.items[1].data.get();
  transfer.startWorkload();
  // The most recent item moves to the front and counts as taken, which is why the cursor restarts
  // at 1 and not 0.
  EXPECT_EQ(transfer.itemCursor, 1u);
  EXPECT_EQ(transfer.items[0].data.get(), last) << "the last upload leads the next workload";
}

TEST(FramebufferRecord, RowBytesDitherPatternsAndTargetKinds) {
  FramebufferRecord record;
  // Bytes per row for 320 pixels: siz 0 takes half a byte per pixel, and each step up doubles
  // that, to four bytes at siz 3.
  const uint32_t rows[] = {160, 320, 640, 1280};
  for (uint8_t siz = 0; siz < 4; siz++) {
    record.siz = siz;
    EXPECT_EQ(record.rowBytes(320), rows[siz]);
  }
  // In b, patterns 1 and 2 tie at three and the lower index wins. A record without counts also
  // answers 0.
  const uint32_t a[4] = {4, 0, 0, 1}, b[4] = {1, 3, 3, 0};
  record.addDitherPatternCounts(a);
  EXPECT_EQ(record.dominantDitherPattern(), 0u);
  FramebufferRecord other;
  other.addDitherPatternCounts(b);
  EXPECT_EQ(other.dominantDitherPattern(), 1u);
  EXPECT_EQ(FramebufferRecord{}.dominantDitherPattern(), 0u);
  record.address = 0x100;
  record.addressEnd = 0x200;
  // The end address is exclusive: a range starting at 0x1FF shares the record's last byte, one
  // starting at 0x200 shares nothing.
  EXPECT_TRUE(record.overlaps(0x1FF, 0x300));
  EXPECT_FALSE(record.overlaps(0x200, 0x300));
  // A target kind of 0 means none has been set, so it differs from no kind; clearTarget returns
  // the record to that state.
  EXPECT_FALSE(record.targetKindDiffers(2));
  record.targetKind = 1;
  EXPECT_TRUE(record.targetKindDiffers(2));
  EXPECT_FALSE(record.targetKindDiffers(1));
  record.drawArea = FixedRect(0, 0, 8, 8);
  record.clearTarget();
  EXPECT_EQ(record.targetKind, 0);
  EXPECT_TRUE(record.drawArea.isEmpty());
}

}  // namespace
}  // namespace Vyre
