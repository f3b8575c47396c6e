// Tile copies and reinterpretations of framebuffers the GPU drew, and CPU writes drawn
// into their targets, on lavapipe; texels are compared with the CPU pixel model.

#include "vyre/render/framebuffer_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "framebuffer_pixel_model.h"
#include "recomp/guest_byte_runs.h"
#include "shader_library_fixture.h"

namespace Vyre {
namespace {

struct FramebufferTilesTest : gputest::ShaderLibraryFixture {
  void TearDown() override {
    tiles.reset();
    pool.reset();
    records.clear();
    changes.reset();
    ShaderLibraryFixture::TearDown();
  }

  FramebufferRecord& record(uint32_t address, uint32_t width, uint32_t height, uint8_t siz, uint8_t format) {
    FramebufferRecord& r = records[address];
    r.address = address;
    r.width = width;
    r.height = height;
    r.siz = siz;
    r.format = format;
    r.addressEnd = address + height * r.rowBytes(width);
    r.targetKind = RenderTarget::kColor;
    r.ditherPatternCounts[3] = 1;  // no dither unless a test asks
    return r;
  }
  FramebufferRecordLookup lookup() {
    return [this](uint32_t address) {
      const auto it = records.find(address);
      return it == records.end() ? nullptr : &it->second;
    };
  }
  // Draws a record's image (big-endian guest bytes) into its colour target at `scale`;
  // the bytes are decoded as the image of `decoder` (of the record's size) where given.
  RenderTarget& drawIntoTarget(FramebufferRecord& r, const std::vector<uint8_t>& bigEndian, float scale,
                               FramebufferRecord* decoder = nullptr) {
    RenderTarget& target = pool->get({r.address, r.width, r.siz, RenderTarget::kColor}, false);
    std::vector<uint8_t> guest((bigEndian.size() + 3) & ~size_t{3});
    recomp::store_guest_bytes(guest.data(), 0, bigEndian.data(), bigEndian.size());
    GpuWorkerExecution execution(*worker);
    target.resize(*worker, static_cast<uint32_t>(r.width * scale), static_cast<uint32_t>(r.height * scale));
    target.resolutionScale = {scale, scale};
    target.clearColorTarget(*worker);
    FramebufferRecord& as = decoder != nullptr ? *decoder : r;
    FramebufferChange* change =
        as.uploadChange(*worker, *changes, 1, as.format, guest.data(), guest.size(), r.height, *library);
    EXPECT_NE(change, nullptr);
    target.drawChanges(*worker, *change, r.width, r.height, 0, *library);
    return target;
  }
  void run(const std::vector<FramebufferOperation>& operations, const std::array<float, 2>& scale,
           const FramebufferStorage& snapshots = {}, const PaletteLookup& palettes = {}) {
    std::vector<RenderTarget*> refresh;
    GpuWorkerExecution execution(*worker);
    tiles->prepareOperations(*worker, operations, scale, *pool, lookup(), refresh);
    tiles->executeOperations(*worker, operations, *pool, lookup(), snapshots, 0, palettes, 7, 0, *library);
    refreshed = refresh.size();
  }
  // A CPU write of a record's image as the tracker hands it over: guest memory's host
  // words after the write and, where `before` is given, before it, each in whole words
  // (where the image's byte count is no multiple of 4 its bytes end inside the last).
  void writeOver(FramebufferRecord& r, const std::vector<uint8_t>& after, const std::vector<uint8_t>* before,
                 float scale) {
    FramebufferStorage storage;
    storage.bytes = after;
    FramebufferOperation write;
    write.kind = FramebufferOperationKind::WriteChanges;
    write.address = r.address;
    write.uploadOffset = 0;
    write.uploadSize = r.height * r.rowBytes(r.width);
    if (before != nullptr) {
      write.previousOffset = static_cast<uint32_t>(storage.bytes.size());
      write.previousSize = write.uploadSize;
      storage.bytes.insert(storage.bytes.end(), before->begin(), before->end());
    }
    run({write}, {scale, scale}, storage);
  }
  static FramebufferOperation tileCopy(uint64_t id, const FramebufferRecord& r, int32_t left, int32_t top,
                                       int32_t right, int32_t bottom) {
    TileRegion region;
    region.address = r.address;
    region.siz = r.siz;
    region.fmt = r.format;
    region.left = left;
    region.top = top;
    region.right = right;
    region.bottom = bottom;
    return FramebufferTracker::makeTileCopyOperation(id, region);
  }
  std::vector<uint8_t> tileTexels(uint64_t id) {
    FramebufferTile* tile = tiles->find(id);
    EXPECT_NE(tile, nullptr);
    return readTexture(*tile->texture, tile->allocatedWidth, tile->allocatedHeight, RenderPixelFormat::R8G8B8A8_UNORM);
  }

  std::unique_ptr<FramebufferTiles> tiles = std::make_unique<FramebufferTiles>();
  std::unique_ptr<RenderTargetPool> pool = std::make_unique<RenderTargetPool>();
  std::unique_ptr<FramebufferChangePool> changes = std::make_unique<FramebufferChangePool>();
  std::map<uint32_t, FramebufferRecord> records;
  size_t refreshed = 0;
};

std::vector<uint8_t> rgba32Image(uint32_t count) {
  std::vector<uint8_t> bytes(count * 4);
  for (uint32_t i = 0; i < bytes.size(); i++) {
    bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  return bytes;
}

TEST_F(FramebufferTilesTest, ATileIsCopiedAtTheTargetsScaleAndANewTargetIsReloadedFromGuestBytes) {
  constexpr uint32_t w = 16, h = 8;
  const std::vector<uint8_t> image = rgba32Image(w * h);
  FramebufferRecord& drawn = record(0x1000, w, h, 3, 0);
  RenderTarget& target = drawIntoTarget(drawn, image, 2.0f);
  // Rows 2 to 5, columns 4 to 11 of the image, at scale 2.
  run({tileCopy(5, drawn, 4, 2, 12, 6)}, {2.0f, 2.0f});
  EXPECT_EQ(refreshed, 0u) << "the target was already large enough";
  const FramebufferTile& tile = *tiles->find(5);
  EXPECT_EQ(tile.left, 8u);
  EXPECT_EQ(tile.top, 4u);
  EXPECT_EQ(tile.width, 16u);
  EXPECT_EQ(tile.height, 8u);
  EXPECT_EQ(tile.allocatedWidth, 32u);
  const std::vector<uint8_t> texels = tileTexels(5);
  for (uint32_t y = 0; y < 8; y++) {
    for (uint32_t x = 0; x < 16; x++) {
      const uint32_t native = (2 + y / 2) * w + (4 + x / 2);
      for (uint32_t c = 0; c < 4; c++) {
        ASSERT_EQ(texels[(y * 32 + x) * 4 + c], image[native * 4 + c]) << "texel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(target.width, 32u);

  // A record whose target does not exist yet: the target is made, and loaded from the
  // guest bytes the display-list side kept before the copy reads it.
  FramebufferRecord& fresh = record(0x8000, 8, 4, 3, 0);
  const std::vector<uint8_t> freshImage = rgba32Image(8 * 4 + 5);
  FramebufferStorage snapshots;
  std::vector<uint8_t> guest(8 * 4 * 4);
  recomp::store_guest_bytes(guest.data(), 0, freshImage.data() + 20, guest.size());
  snapshots.entries.push_back({0, 0x8000, 0, static_cast<uint32_t>(guest.size())});
  snapshots.bytes = guest;
  run({tileCopy(6, fresh, 0, 0, 8, 4)}, {1.0f, 1.0f}, snapshots);
  EXPECT_EQ(refreshed, 1u);
  const std::vector<uint8_t> freshTexels = tileTexels(6);
  for (uint32_t y = 0; y < 4; y++) {
    for (uint32_t x = 0; x < 8; x++) {
      ASSERT_EQ(freshTexels[(y * 32 + x) * 4], freshImage[20 + (y * 8 + x) * 4]) << x << "," << y;
    }
  }
  // A copy of an image nobody tracks is marked invalid and copies nothing.
  FramebufferRecord unknown;
  unknown.address = 0x9000;
  run({tileCopy(7, unknown, 0, 0, 4, 4)}, {1.0f, 1.0f});
  EXPECT_TRUE(tiles->find(7)->invalid);
}

TEST_F(FramebufferTilesTest, ASixteenBitImageReadAsColourIndicesTakesItsPaletteEntries) {
  constexpr uint32_t w = 8, h = 4;
  std::vector<uint16_t> words(w * h);
  std::vector<uint8_t> bigEndian;
  for (uint32_t i = 0; i < w * h; i++) {
    words[i] = static_cast<uint16_t>(i * 0x0923 + 0x4101) | 1;  // opaque, so the alpha bit survives
    bigEndian.push_back(static_cast<uint8_t>(words[i] >> 8));
    bigEndian.push_back(static_cast<uint8_t>(words[i]));
  }
  FramebufferRecord& image = record(0x2000, w, h, 2, 0);
  drawIntoTarget(image, bigEndian, 1.0f);

  // TMEM with palette entry i at 2048 + 8 i: a word of the index's own bits.
  const auto paletteEntry = [](uint32_t i) { return static_cast<uint16_t>((i * 0x0101 + 0x3300) ^ 0x5A5A); };
  std::vector<uint8_t> tmem(4096, 0);
  for (uint32_t i = 0; i < 256; i++) {
    tmem[2048 + i * 8] = static_cast<uint8_t>(paletteEntry(i) >> 8);
    tmem[2049 + i * 8] = static_cast<uint8_t>(paletteEntry(i));
  }
  const std::unique_ptr<RenderTexture> palette = device->createTexture(
      RenderTextureDesc(RenderTextureDimension::TEXTURE_1D, 4096, 1, 1, 1, RenderPixelFormat::R8_UINT));
  uploadTexture(*palette, tmem, 4096, 1, RenderPixelFormat::R8_UINT, RenderTextureState::SHADER_READ);

  FramebufferOperation reinterpret;
  reinterpret.kind = FramebufferOperationKind::ReinterpretTile;
  reinterpret.tileId = 1;
  reinterpret.sourceSiz = 2;
  reinterpret.sourceFmt = 0;
  reinterpret.destinationTileId = 2;
  reinterpret.destinationSiz = 1;
  reinterpret.destinationFmt = 2;
  reinterpret.tlutHash = 0xABCD;
  reinterpret.tlutFormat = 0x8000;
  uint64_t askedFor = 0;
  const PaletteLookup palettes = [&](uint64_t hash, uint64_t stamp) {
    askedFor = hash;
    EXPECT_EQ(stamp, 7u);
    return palette.get();
  };
  run({tileCopy(1, image, 0, 0, w, h), reinterpret}, {1.0f, 1.0f}, {}, palettes);
  EXPECT_EQ(askedFor, 0xABCDu);
  const FramebufferTile& destination = *tiles->find(2);
  EXPECT_EQ(destination.width, 2 * w) << "two indices per 16-bit texel";
  EXPECT_FLOAT_EQ(destination.sampleScale, 0.5f);
  const std::vector<uint8_t> texels = tileTexels(2);
  for (uint32_t y = 0; y < h; y++) {
    for (uint32_t x = 0; x < 2 * w; x++) {
      const uint16_t word = words[y * w + x / 2];
      const uint32_t index = x % 2 == 0 ? word >> 8 : word & 0xFF;
      const std::array<uint8_t, 4> want = model::bytesOf5551(paletteEntry(index));
      for (uint32_t c = 0; c < 4; c++) {
        ASSERT_EQ(texels[(y * 32 + x) * 4 + c], want[c]) << "texel " << x << "," << y << " channel " << c;
      }
    }
  }
}

// The CPU writes guest words (RGBA32 pixels) into an image the GPU drew; the guest bytes
// are all zero before and after but for those words, so the GPU's image (which guest
// memory never held) must stay everywhere else, at the target's scale. The rows the
// writes fall in go up alone: first, middle and last rows, and rows far apart. Then
// images of 16, 8 and 4 bits whose bytes end inside a word, at scales 1, 2 and 4: a write
// of one byte, near the image's end or at its start, shows texel for texel what a full
// upload of the bytes after it shows over a target that held the image of the bytes
// before.
TEST_F(FramebufferTilesTest, ACpuWriteIsDrawnOverTheGpuImageOnlyWhereItChangedPixels) {
  struct Case {
    uint32_t width, height;
    float scale;
    std::vector<std::pair<uint32_t, uint32_t>> writes;  // pixel index, RGBA word
  };
  const Case cases[] = {
      {16, 4, 1.0f, {{5, 0x11223344u}, {2 * 16 + 9, 0xA0B0C0D0u}}},
      {16, 8, 2.0f, {{3 * 16 + 0, 0x01020304u}, {4 * 16 + 15, 0xF0E0D0C0u}}},
      {16, 8, 2.0f, {{7 * 16 + 6, 0x55667788u}}},
      {8, 40, 1.0f, {{1, 0x10203040u}, {38 * 8 + 2, 0x90A0B0C0u}}},
  };
  uint32_t address = 0x3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.scale << ", first pixel "
                                      << c.writes.front().first);
    address += 0x10000;
    FramebufferRecord& fb = record(address, c.width, c.height, 3, 0);
    const std::vector<uint8_t> gpuImage = rgba32Image(c.width * c.height);
    RenderTarget& target = drawIntoTarget(fb, gpuImage, c.scale);
    std::vector<uint8_t> before(c.width * c.height * 4, 0), after = before;
    std::map<uint32_t, uint32_t> written;
    for (const auto& [pixel, word] : c.writes) {
      recomp::set_guest_word(after.data(), 4 * pixel, word);
      written[pixel] = word;
    }
    writeOver(fb, after, &before, c.scale);
    const auto scaled = static_cast<uint32_t>(c.scale);
    const uint32_t tw = c.width * scaled, th = c.height * scaled;
    const std::vector<uint8_t> shown = readTexture(*target.texture, tw, th, target.format);
    for (uint32_t y = 0; y < th; y++) {
      for (uint32_t x = 0; x < tw; x++) {
        const uint32_t native = (y / scaled) * c.width + x / scaled;
        const auto it = written.find(native);
        for (uint32_t channel = 0; channel < 4; channel++) {
          const uint8_t want = it != written.end() ? static_cast<uint8_t>(it->second >> (24 - 8 * channel))
                                                   : gpuImage[native * 4 + channel];
          ASSERT_EQ(shown[(y * tw + x) * 4 + channel], want) << "texel " << x << "," << y << " channel " << channel;
        }
      }
    }
    // A record with nothing newer on the GPU takes no write.
    fb.targetKind = 0;
    writeOver(fb, std::vector<uint8_t>(after.size(), 0xFF), &before, c.scale);
    EXPECT_EQ(readTexture(*target.texture, tw, th, target.format), shown);
  }

  struct OddCase {
    uint8_t siz;
    uint32_t width, height;
  };
  const OddCase odd[] = {{2, 3, 1}, {2, 3, 3}, {2, 5, 7}, {1, 3, 1}, {1, 3, 3},
                         {1, 5, 7}, {0, 3, 1}, {0, 3, 3}, {0, 5, 7}};
  for (const OddCase& c : odd) {
    const uint32_t imageBytes = c.height * ((c.width << c.siz) / 2);
    for (const float scale : {1.0f, 2.0f, 4.0f}) {
      // The last byte, the first of the last word (the farthest from its host place) and
      // the first.
      for (const uint32_t writtenByte : std::set<uint32_t>{imageBytes - 1, imageBytes & ~3u, 0u}) {
        SCOPED_TRACE(::testing::Message() << (4u << c.siz) << "-bit " << c.width << "x" << c.height << " at " << scale
                                          << ", guest byte " << writtenByte << " written");
        // Guest memory as it holds the image: whole host words, the byte at a at a ^ 3.
        std::vector<uint8_t> imageBefore(imageBytes);
        for (uint32_t i = 0; i < imageBytes; i++) {
          imageBefore[i] = static_cast<uint8_t>(i * 77 + 29);
        }
        std::vector<uint8_t> before((imageBytes + 3) & ~3u, 0x6C);
        recomp::store_guest_bytes(before.data(), 0, imageBefore.data(), imageBytes);
        std::vector<uint8_t> after = before;
        recomp::set_guest_byte(after.data(), writtenByte, recomp::guest_byte(after.data(), writtenByte) ^ 0xB6);
        // The same image drawn twice: one target takes the write by the rows it changed,
        // the other its full upload.
        const auto scaled = static_cast<uint32_t>(scale);
        const uint32_t tw = c.width * scaled, th = c.height * scaled;
        address += 0x10000;
        FramebufferRecord& byRows = record(address, c.width, c.height, c.siz, 0);
        RenderTarget& rowsTarget = drawIntoTarget(byRows, imageBefore, scale);
        address += 0x10000;
        FramebufferRecord& whole = record(address, c.width, c.height, c.siz, 0);
        RenderTarget& wholeTarget = drawIntoTarget(whole, imageBefore, scale);
        const std::vector<uint8_t> shownBefore = readTexture(*wholeTarget.texture, tw, th, wholeTarget.format);
        writeOver(byRows, after, &before, scale);
        writeOver(whole, after, nullptr, scale);
        const std::vector<uint8_t> fullUpload = readTexture(*wholeTarget.texture, tw, th, wholeTarget.format);
        if (c.siz != 0) {  // a 4-bit image decodes to zero, whatever its bytes
          ASSERT_NE(fullUpload, shownBefore) << "the write shows in a full upload";
        }
        const std::vector<uint8_t> shown = readTexture(*rowsTarget.texture, tw, th, rowsTarget.format);
        for (uint32_t i = 0; i < tw * th * 4; i++) {
          ASSERT_EQ(shown[i], fullUpload[i]) << "texel " << i / 4 % tw << "," << i / 4 / tw << " channel " << i % 4;
        }
      }
    }
  }
}

// A 4-bit image decodes to zero, so its target holds a picture only where the GPU drew
// one: a CPU write into it clears the texels of the pixels whose nibble it changed, at
// the target's scale, and leaves the picture elsewhere. The images (10x3, 6x3, 14x1 and
// 2x5) hold an odd count of bytes, so their last bytes sit at host places past that
// count; the writes change the high nibble, the low one or both of the last byte, the
// first of the last word and the first byte.
TEST_F(FramebufferTilesTest, ACpuWriteIntoAFourBitImageClearsOnlyThePixelsItChanged) {
  struct Shape {
    uint32_t width, height;
  };
  uint32_t address = 0x3000;
  for (const Shape& c : {Shape{10, 3}, Shape{6, 3}, Shape{14, 1}, Shape{2, 5}}) {
    const uint32_t imageBytes = c.height * (c.width / 2);
    const std::vector<uint8_t> picture = rgba32Image(c.width * c.height);
    for (const float scale : {1.0f, 2.0f}) {
      for (const uint32_t writtenByte : std::set<uint32_t>{imageBytes - 1, imageBytes & ~3u, 0u}) {
        for (const uint8_t mask : {0xF0, 0x0F, 0x5A}) {
          SCOPED_TRACE(::testing::Message() << "4-bit " << c.width << "x" << c.height << " at " << scale
                                            << ", guest byte " << writtenByte << " masked with " << int{mask});
          std::vector<uint8_t> imageBefore(imageBytes);
          for (uint32_t i = 0; i < imageBytes; i++) {
            imageBefore[i] = static_cast<uint8_t>(i * 77 + 29);
          }
          std::vector<uint8_t> before((imageBytes + 3) & ~3u, 0x6C);
          recomp::store_guest_bytes(before.data(), 0, imageBefore.data(), imageBytes);
          std::vector<uint8_t> after = before;
          recomp::set_guest_byte(after.data(), writtenByte, recomp::guest_byte(after.data(), writtenByte) ^ mask);
          address += 0x10000;
          FramebufferRecord& fb = record(address, c.width, c.height, 0, 0);
          FramebufferRecord rgba;
          rgba.width = c.width;
          rgba.siz = 3;
          RenderTarget& target = drawIntoTarget(fb, picture, scale, &rgba);
          writeOver(fb, after, &before, scale);
          // The pixels of the written byte: the high nibble is the pixel at the even x.
          const uint32_t row = writtenByte / (c.width / 2), x0 = 2 * (writtenByte % (c.width / 2));
          const auto scaled = static_cast<uint32_t>(scale);
          const uint32_t tw = c.width * scaled, th = c.height * scaled;
          const std::vector<uint8_t> shown = readTexture(*target.texture, tw, th, target.format);
          for (uint32_t y = 0; y < th; y++) {
            for (uint32_t x = 0; x < tw; x++) {
              const uint32_t px = x / scaled, py = y / scaled;
              const bool cleared =
                  py == row && ((px == x0 && (mask & 0xF0) != 0) || (px == x0 + 1 && (mask & 0x0F) != 0));
              for (uint32_t channel = 0; channel < 4; channel++) {
                const uint8_t want = cleared ? 0 : picture[(py * c.width + px) * 4 + channel];
                ASSERT_EQ(shown[(y * tw + x) * 4 + channel], want)
                    << "texel " << x << "," << y << " channel " << channel;
              }
            }
          }
        }
      }
    }
  }
}

// A CPU write into an image at each byte of a word (16- and 32-bit images of 5x3 pixels at
// addresses 4k + 0 to 3), from guest memory through the tracker's check to the GPU and
// back: the image's guest bytes before the write are the GPU's picture, the game rewrites
// the first and the last pixel, the tracker's write is drawn over the target, and the
// target read back into guest memory (cleared beforehand) gives the picture with the two
// written pixels, the bytes just before and past the image untouched.
TEST_F(FramebufferTilesTest, AWriteIntoAnImageInsideAWordReadsBackAsItsGuestBytes) {
  constexpr uint32_t width = 5, height = 3;
  uint32_t base = 0x1000;
  for (const uint8_t siz : {uint8_t{2}, uint8_t{3}}) {
    for (uint32_t offset = 0; offset < 4; offset++) {
      const uint32_t address = (base += 0x1000) + offset;
      SCOPED_TRACE(::testing::Message() << (4u << siz) << "-bit image at 0x" << std::hex << address);
      FramebufferRecord& r = record(address, width, height, siz, 0);
      const uint32_t pixelBytes = siz == 2 ? 2 : 4;
      const uint32_t size = height * r.rowBytes(width);
      std::vector<uint8_t> picture(size);
      for (uint32_t i = 0; i < size; i++) {
        picture[i] = static_cast<uint8_t>(i * 53 + 17);
      }
      std::vector<uint8_t> rdram(address + size + 0x100, 0xEE);
      const auto rdramSize = static_cast<uint32_t>(rdram.size());
      recomp::store_guest_bytes(rdram.data(), address, picture.data(), size);
      RenderTarget& target = drawIntoTarget(r, picture, 1.0f);

      FramebufferTracker tracker;
      Framebuffer& fb = tracker.getFramebuffer(address, siz, width, height);
      fb.largestDrawnSize = size;
      FramebufferTracker::storeGuestBytes(rdram.data(), rdramSize, fb);
      std::vector<uint8_t> want = picture;
      for (const uint32_t pixel : {0u, width * height - 1}) {
        for (uint32_t i = 0; i < pixelBytes; i++) {
          want[pixel * pixelBytes + i] = static_cast<uint8_t>(0xC1 + 16 * i + pixel);
        }
        recomp::store_guest_bytes(rdram.data(), address + pixel * pixelBytes, want.data() + pixel * pixelBytes,
                                  pixelBytes);
      }
      std::vector<Framebuffer*> changed;
      tracker.collectChanged(rdram.data(), rdramSize, changed, true);
      ASSERT_EQ(changed.size(), 1u);
      FramebufferStorage storage;
      std::vector<FramebufferOperation> operations;
      std::vector<uint32_t> discarded;
      tracker.uploadChanged(changed, storage, rdram.data(), rdramSize, false, operations, discarded);
      ASSERT_EQ(operations.size(), 1u);
      EXPECT_EQ(fb.cpuModifiedBytes, 2 * pixelBytes);
      run(operations, {1.0f, 1.0f}, storage);

      const std::vector<uint8_t> cleared(size, 0);
      recomp::store_guest_bytes(rdram.data(), address, cleared.data(), size);
      {
        GpuWorkerExecution execution(*worker);
        r.queueReadback(*worker, target, width, 0, height, 0, 0, *library);
      }
      ASSERT_TRUE(r.finishReadback(rdram.data(), rdram.size(), width, 0, height));
      std::vector<uint8_t> shown(size);
      recomp::load_guest_bytes(rdram.data(), address, shown.data(), size);
      for (uint32_t i = 0; i < size; i++) {
        EXPECT_EQ(shown[i], want[i]) << "guest byte " << i << " of the image";
      }
      for (const uint32_t beside : {address - 2, address - 1, address + size, address + size + 1}) {
        EXPECT_EQ(recomp::guest_byte(rdram.data(), beside), 0xEE) << "guest byte 0x" << std::hex << beside;
      }
    }
  }
}

// The changed rows against a model from the guest's side: each guest byte of the image
// that differs marks its row (byte a of row a / rowBytes), and a span whose first row
// does not start a word starts at row 0. The copies hold the image as guest memory does,
// in whole host words (the byte at a at host place a ^ 3), with bytes past the image in
// its last word. Cases: equal copies, the first and last bytes, runs far apart, rows
// that end inside a word (6- and 10-byte rows, and an image of 3 bytes), bytes past the
// image alone, and random writes into images of several widths.
TEST(ChangedRowsTest, SpanHoldsEveryRowACpuWriteReachesAndNoMore) {
  const auto model = [](const std::vector<uint8_t>& now, const std::vector<uint8_t>& before, uint32_t rows,
                        uint32_t rowBytes) {
    uint32_t first = rows, end = 0;
    for (uint32_t a = 0; a < rows * rowBytes; a++) {
      if (recomp::guest_byte(now.data(), a) != recomp::guest_byte(before.data(), a)) {
        first = std::min(first, a / rowBytes);
        end = std::max(end, a / rowBytes + 1);
      }
    }
    if (end == 0) {
      return RowSpan{0, 0};
    }
    return RowSpan{(first * rowBytes) % 4 == 0 ? first : 0, end};
  };
  struct Case {
    uint32_t rows, rowBytes;
    std::vector<uint32_t> changed;  // guest byte addresses
  };
  std::vector<Case> cases = {
      {240, 640, {}},
      {240, 640, {0}},
      {240, 640, {240 * 640 - 1}},
      {240, 640, {15 * 640 + 3, 15 * 640 + 600}},
      {240, 640, {13 * 640, 26 * 640 + 639}},
      {10, 6, {16}},  // row 2's last bytes share a word with row 3's first
      {10, 6, {11}},  // row 1 starts inside a word: the span starts at row 0
      {10, 6, {18}},
      {10, 6, {59}},      // the last byte, at host place 56
      {10, 6, {58, 56}},  // the last word holds the image's last four bytes
      {1, 6, {4}},        // a 16-bit image of 3 pixels: its last pixel
      {1, 6, {5}},
      {1, 6, {6, 7}},  // past the image: nothing
      {7, 10, {69}},
      {7, 10, {70}},
      {1, 3, {2}},
      {1, 3, {3}},
      {3, 3, {8, 0}},
  };
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const uint32_t rowBytes : {1u, 2u, 3u, 4u, 5u, 6u, 10u, 12u, 640u, 1280u}) {
    for (int n = 0; n < 20; n++) {
      Case random{1 + next() % 50, rowBytes, {}};
      const uint32_t held = (random.rows * rowBytes + 3) & ~3u;
      for (uint32_t k = next() % 4; k > 0; k--) {
        random.changed.push_back(next() % held);
      }
      cases.push_back(random);
    }
  }
  for (const Case& c : cases) {
    std::vector<uint8_t> before((c.rows * c.rowBytes + 3) & ~3u);
    for (uint32_t i = 0; i < before.size(); i++) {
      before[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    std::vector<uint8_t> now = before;
    for (const uint32_t a : c.changed) {
      recomp::set_guest_byte(now.data(), a, recomp::guest_byte(now.data(), a) ^ 0x5A);
    }
    const RowSpan want = model(now, before, c.rows, c.rowBytes);
    const RowSpan got = changedRows(now.data(), before.data(), c.rows, c.rowBytes);
    const std::string what = std::to_string(c.rows) + " rows of " + std::to_string(c.rowBytes) + " bytes, " +
                             std::to_string(c.changed.size()) + " bytes changed, the first " +
                             std::to_string(c.changed.empty() ? 0 : c.changed[0]);
    EXPECT_EQ(got.first, want.first) << what;
    EXPECT_EQ(got.end, want.end) << what;
  }
}

}  // namespace
}  // namespace Vyre
