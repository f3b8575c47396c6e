/*
 * Checks the texture cache by reading its textures back and comparing them with a CPU decode of
 * the same TMEM bytes, then checks the tracker that feeds it. Requests are worked off in the
 * background, so waitForUploads has to come between a request and a look at its entry. Stamps
 * passed with requests, lookups and evictions serve as the clock that decides an entry's age.
 * TextureRequestTracker remembers which hashes it has requested, so evicted hashes must be handed
 * back to it before they can be uploaded again.
 */
#include "vyre/textures/guest_texture_cache.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <fstream>
#include <random>

#include "platform/testing/temp_folder.h"
#include "texture_cache_fixture.h"
#include "vyre/textures/texture_dumper.h"
#include "vyre/textures/texture_request_tracker.h"
#include "vyre/textures/tmem_decode.h"
#include "vyre/textures/tmem_hash.h"

namespace Vyre {
namespace {

using Testing::randomBytes;
using TextureCacheTest = Testing::TextureCacheFixture;

// What the GPU decode gives where the dumper's conversion differs: intensity in alpha for
// 4-bit RGBA and I and for 8-bit RGBA, CI and I; palette * 16 + nibble for 4-bit CI
// without a palette.
Rgba8 gpuDecodeOf(const uint8_t* tmem, const TileDescriptor& tile, uint32_t width, uint32_t x, uint32_t y,
                  uint32_t tlut) {
  // Starts from the CPU conversion and changes only what differs, so the test pins the differences
  // as well as the matches. With a TLUT there are none.
  Rgba8 texel = decodeTmemTexel(tmem, tile, width, x, y, tlut);
  if (tlut != 0) {
    return texel;
  }
  // Format 1 comes out opaque black whatever the CPU conversion gives.
  if (tile.fmt == 1) {
    return {0, 0, 0, 255};
  }
  if (tile.siz == 0 && tile.fmt == 2) {
    // The CPU conversion spreads a nibble over 0 to 255 by multiplying by 17, and the division
    // undoes that. With palette 4, a texel of 153 is nibble 9 and gives 4 * 16 + 9 = 73 in all
    // four channels.
    const uint8_t value = static_cast<uint8_t>(tile.palette * 16 + texel[0] / 17);
    return {value, value, value, value};
  }
  // 4-bit CI and format 1 have returned above. Format 3 is left out because it carries an alpha of
  // its own.
  if ((tile.siz == 0 && (tile.fmt == 0 || tile.fmt == 4)) || (tile.siz == 1 && tile.fmt != 3)) {
    texel[3] = texel[0];
  }
  return texel;
}

TEST_F(TextureCacheTest, GpuDecodeEqualsTheCpuConversionForEveryFormatAndSize) {
  // The fixed seed gives the same sizes, lines and addresses on every run, so a failing case can
  // be repeated.
  std::mt19937 random(5);
  struct Case {
    uint64_t hash;
    TileDescriptor tile;
    uint32_t width, height, tlut;
    std::vector<uint8_t> tmem;
  };
  std::vector<Case> textures;
  const uint32_t tluts[] = {0, 0x8000, 0xC000};
  uint64_t hash = 1;
  for (uint8_t fmt = 0; fmt < 5; ++fmt) {
    for (uint8_t siz = 0; siz < 4; ++siz) {
      for (const uint32_t tlut : tluts) {
        // Initializers in braces run left to right, so the width is drawn before the height with
        // any compiler. The hash is a plain counter that doubles as the seed of the TMEM bytes;
        // the cache takes it as given.
        Case t{hash,
               {},
               uint32_t(1 + random() % 37),
               uint32_t(1 + random() % 19),
               tlut,
               randomBytes(4096, uint32_t(hash))};
        ++hash;
        t.tile.fmt = fmt;
        t.tile.siz = siz;
        // 32-bit RGBA counts as 2 bytes per texel in a line, because TMEM splits such texels over
        // its two halves.
        const uint32_t sizEff = (fmt == 0 && siz == 3) ? 2 : siz;
        const uint32_t rowBytes = std::max<uint32_t>((t.width << sizEff) >> 1, 1);
        // A line counts 8-byte words. At siz 2 a width of 37 makes 74 bytes, so 10 words, and up
        // to two words of padding are added to tell the line from the width.
        t.tile.line = static_cast<uint16_t>((rowBytes + 7) / 8 + random() % 3);
        // Any of the 512 words may be the start, so later rows can run past byte 4096, where both
        // decoders have to agree as well.
        t.tile.tmem = static_cast<uint16_t>(random() % 512);
        t.tile.palette = static_cast<uint8_t>(random() % 16);
        textures.push_back(t);
      }
    }
  }
  // All in one batch: one copy, one decode submission.
  for (const Case& t : textures) {
    cache->requestUpload(t.hash, 3, t.tmem.data(), 4096, t.width, t.height, t.tlut, t.tile, true);
  }
  cache->waitForUploads();
  for (const Case& t : textures) {
    SCOPED_TRACE(testing::Message() << "fmt " << int(t.tile.fmt) << " siz " << int(t.tile.siz) << " tlut " << t.tlut
                                    << " " << t.width << "x" << t.height << " line " << t.tile.line);
    const std::vector<uint8_t> pixels = decodedPixels(t.hash);
    ASSERT_EQ(pixels.size(), size_t{t.width} * t.height * 4);
    uint32_t mismatches = 0;
    for (uint32_t y = 0; y < t.height; ++y) {
      for (uint32_t x = 0; x < t.width; ++x) {
        const Rgba8 expected = gpuDecodeOf(t.tmem.data(), t.tile, t.width, x, y, t.tlut);
        const uint8_t* got = &pixels[(size_t{y} * t.width + x) * 4];
        // The count rises only on a mismatch, because && stops before it otherwise. Three reports
        // per texture are enough; a wrong format could otherwise print up to 37 * 19 = 703 of
        // them.
        if (!std::equal(expected.begin(), expected.end(), got) && mismatches++ < 3) {
          ADD_FAILURE() << "texel " << x << "," << y << ": got " << int(got[0]) << " " << int(got[1]) << " "
                        << int(got[2]) << " " << int(got[3]) << ", expected " << int(expected[0]) << " "
                        << int(expected[1]) << " " << int(expected[2]) << " " << int(expected[3]);
        }
      }
    }
  }
}

TEST_F(TextureCacheTest, EntriesCarryTheRequestAndTheirTmemTexture) {
  const std::vector<uint8_t> tmem = randomBytes(4096, 2);
  TileDescriptor tile;
  tile.fmt = 0;
  tile.siz = 2;
  tile.line = 2;
  cache->requestUpload(0x11, 40, tmem.data(), 4096, 8, 4, 0, tile, true);
  cache->requestUpload(0x22, 41, tmem.data(), 4096, 8, 4, 0, TileDescriptor{}, false);  // raw TMEM
  cache->requestUpload(0x33, 42, nullptr, 0, 16, 16, 0, TileDescriptor{}, false);       // a known hash
  cache->requestUpload(0x44, 43, tmem.data(), 4096, 0, 4, 0, tile, true);               // no texels
  cache->waitForUploads();

  TextureLookup found;
  ASSERT_TRUE(cache->lookupTexture(0x11, 40, found));
  const Texture* decoded = cache->entryAt(found.index);
  EXPECT_EQ(decoded->creationStamp, 40u);
  EXPECT_EQ(decoded->format, RenderPixelFormat::R8G8B8A8_UNORM);
  EXPECT_EQ(decoded->tile, tile);
  EXPECT_EQ(found.size[0], 8u);
  EXPECT_EQ(found.size[1], 4u);
  EXPECT_NE(decoded->texture, nullptr);
  // The TMEM texture is a strip of 4096 by 1 bytes that holds the upload unchanged, next to the
  // decoded texture.
  EXPECT_EQ(readTexture(*decoded->tmemTexture, 4096, 1, RenderPixelFormat::R8_UINT), tmem);

  ASSERT_TRUE(cache->lookupTexture(0x22, 41, found));
  const Texture* raw = cache->entryAt(found.index);
  // Without decoding, the entry has no colour texture. Its format describes the raw bytes, which
  // the entry also keeps in CPU memory.
  EXPECT_EQ(raw->texture, nullptr);
  EXPECT_EQ(raw->format, RenderPixelFormat::R8_UINT);
  EXPECT_EQ(raw->tmemBytes, tmem);
  EXPECT_EQ(readTexture(*raw->tmemTexture, 4096, 1, RenderPixelFormat::R8_UINT), tmem);

  ASSERT_TRUE(cache->lookupTexture(0x33, 42, found));
  const Texture* known = cache->entryAt(found.index);
  EXPECT_EQ(known->texture, nullptr);
  EXPECT_TRUE(known->tmemBytes.empty());
  // A request without bytes still gets a TMEM texture, of a single texel.
  EXPECT_EQ(readTexture(*known->tmemTexture, 1, 1, RenderPixelFormat::R8_UINT).size(), 1u);

  // A texture without texels is never created; its entry keeps the TMEM texture.
  ASSERT_TRUE(cache->lookupTexture(0x44, 43, found));
  EXPECT_EQ(cache->entryAt(found.index)->texture, nullptr);
  // A miss sets the index to 0, although `found` was filled by the lookup before it.
  EXPECT_FALSE(cache->lookupTexture(0x55, 43, found));
  EXPECT_EQ(found.index, 0u);
}

TEST_F(TextureCacheTest, ATileWithoutALineDecodesRowZeroOnEveryRow) {
  const std::vector<uint8_t> tmem = randomBytes(4096, 6);
  TileDescriptor tile;
  tile.fmt = 4;  // I8
  tile.siz = 1;
  tile.line = 0;
  tile.tmem = 3;
  cache->requestUpload(0x99, 1, tmem.data(), 4096, 8, 4, 0, tile, true);
  cache->waitForUploads();
  const std::vector<uint8_t> pixels = decodedPixels(0x99);
  ASSERT_EQ(pixels.size(), 8u * 4 * 4);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 8; ++x) {
      // The tile starts at word 3, which is byte 24. A line of 0 adds nothing per row, so all four
      // rows read bytes 24 to 31 in plain order.
      EXPECT_EQ(pixels[(y * 8 + x) * 4], tmem[24 + x]) << x << "," << y;
    }
  }
}

TEST_F(TextureCacheTest, EvictedRecordsWaitForTheLastUse) {
  const std::vector<uint8_t> tmem = randomBytes(4096, 3);
  cache->requestUpload(0x77, 10, tmem.data(), 4096, 4, 4, 0, TileDescriptor{}, false);
  cache->waitForUploads();
  cache->acquireUse();
  cache->acquireUse();
  std::vector<uint64_t> evicted;
  // The entry is stamped 10, so at 18 it is 8 old and goes. Its hash is reported at once, but the
  // record only moves to the deletion queue while uses are held.
  ASSERT_TRUE(cache->evictStaleTextures(18, evicted));
  EXPECT_EQ(evicted, std::vector<uint64_t>{0x77});
  EXPECT_EQ(cache->deletionQueueSize(), 1u);
  // One of two uses is still held, so the record must stay until the second release.
  cache->releaseUse();
  EXPECT_EQ(cache->deletionQueueSize(), 1u);
  cache->releaseUse();
  EXPECT_EQ(cache->deletionQueueSize(), 0u);
}

TEST_F(TextureCacheTest, ACacheTornDownAtOnceStopsItsThread) {
  // The fixture's cache is destroyed before the new one is built on the same objects. No
  // waitForUploads follows the request, so that destruction can meet unfinished work.
  cache.reset();
  cache = std::make_unique<GuestTextureCache>(direct.get(), copy.get(), 1, shaders.get());
  cache->requestUpload(1, 0, nullptr, 0, 1, 1, 0, TileDescriptor{}, false);
  cache.reset();  // with a request perhaps still queued: the pass in progress ends first
}

TEST(TextureCacheSizing, StreamThreadsAndBudget) {
  // The pairs fit a quarter of the hardware threads, rounded down, with at least one: 3 gives 1, 7
  // gives 1 and 16 gives 4.
  const uint32_t threads[][2] = {{1, 1}, {3, 1}, {4, 1}, {7, 1}, {8, 2}, {16, 4}};
  for (const auto& [hardware, streams] : threads) {
    EXPECT_EQ(GuestTextureCache::streamThreadCountFor(hardware), streams) << hardware;
  }
  // Both budgets stay below the memory given: 600 MiB yields 512 MiB, and 3 GiB yields 2 GiB.
  EXPECT_EQ(GuestTextureCache::memoryBudgetFor(600ull << 20), 536870912ull);
  EXPECT_EQ(GuestTextureCache::memoryBudgetFor(3ull << 30), 2147483648ull);
}

struct TextureRequestTest : TextureCacheTest {
  uint32_t slots() { return cache->slotCount(); }
  std::vector<uint8_t> tmem = randomBytes(4096, 8);
  // A 4-bit CI tile whose line of one word holds 16 texels, the width most requests below use.
  TileDescriptor tile = [] {
    TileDescriptor t;
    t.fmt = 2;
    t.siz = 0;
    t.line = 1;
    t.palette = 4;
    return t;
  }();
  TextureRequestTracker tracker;
};

TEST_F(TextureRequestTest, EachHashIsRequestedOnceUntilEvicted) {
  const uint64_t hash = tracker.requestTmemTexture(tmem.data(), tile, *cache, 5, 16, 4, 0x8000);
  // The last 5 is the hash version and not the stamp 5 of the request above; the next request,
  // stamped 6, returns the same hash.
  EXPECT_EQ(hash, computeTmemHash(tmem.data(), tile, 16, 4, 0x8000, 5));
  EXPECT_EQ(tracker.requestTmemTexture(tmem.data(), tile, *cache, 6, 16, 4, 0x8000), hash);
  cache->waitForUploads();
  EXPECT_EQ(slots(), 1u);
  tracker.requestKnownTexture(*cache, 7, 16, 4, hash);  // still requested: nothing
  cache->waitForUploads();
  EXPECT_EQ(slots(), 1u);

  std::vector<uint64_t> evicted;
  // The repeats at 6 and 7 never reached the cache, so the age counts from the first request: 13 -
  // 5 = 8.
  ASSERT_TRUE(cache->evictStaleTextures(13, evicted));
  // Without this the tracker would still hold the hash as requested, and the request at 20 would
  // upload nothing.
  tracker.forgetEvicted(evicted);
  EXPECT_TRUE(tracker.requestedHashes.empty());
  tracker.requestTmemTexture(tmem.data(), tile, *cache, 20, 16, 4, 0x8000);
  cache->waitForUploads();
  TextureLookup found;
  ASSERT_TRUE(cache->lookupTexture(hash, 20, found));
  EXPECT_EQ(cache->entryAt(found.index)->creationStamp, 20u);
}

TEST_F(TextureRequestTest, RawRangesHashTheirBytesAndUploadTheWholeImage) {
  // 2048 and 256 are the start and length of the range in bytes. Both numbers are hashed after the
  // bytes, so equal bytes at another place give another hash.
  const uint64_t hash = tracker.requestRawTmemTexture(tmem.data(), tile, *cache, 1, 2048, 256, 0, 0, 0);
  std::vector<uint8_t> input(tmem.begin() + 2048, tmem.begin() + 2304);
  input.insert(input.end(), {0x00, 0x08, 0x00, 0x01});  // 2048 and 256, little-endian
  EXPECT_EQ(hash, XXH3_64bits(input.data(), input.size()));
  cache->waitForUploads();
  TextureLookup found;
  ASSERT_TRUE(cache->lookupTexture(hash, 1, found));
  EXPECT_EQ(cache->entryAt(found.index)->tmemBytes.size(), 4096u);
}

TEST_F(TextureRequestTest, DumpingNumbersOnFromTheFilesInTheFolder) {
  platform::testing::TempFolder temp;
  std::ofstream(temp / "000012_00000000000000ab.v5.png") << "x";
  std::ofstream(temp / "000007_00000000000000cd.v3.png") << "x";
  std::ofstream(temp / "000099_00000000000000ef.v5.txt") << "x";
  tracker.startDumping(temp.path());
  // The highest number among the .png names counts, whatever their version; 99 belongs to a .txt
  // file and is passed over.
  EXPECT_EQ(tracker.dumpCounter, 12u);
  EXPECT_EQ(tracker.dumpedHashes, (std::set<uint64_t>{0xab, 0xcd}));
  const uint64_t hash = tracker.requestTmemTexture(tmem.data(), tile, *cache, 1, 16, 4, 0x8000);
  EXPECT_TRUE(std::filesystem::exists(temp / dumpFileName(13, hash)));
  EXPECT_EQ(tracker.dumpsWritten, 1u);
  // Drawn again, or requested again after eviction: not dumped again.
  tracker.requestedHashes.clear();
  tracker.requestTmemTexture(tmem.data(), tile, *cache, 2, 16, 4, 0x8000);
  EXPECT_EQ(tracker.dumpCounter, 13u);
  // A size the dumper refuses consumes its number; raw ranges of no size never dump.
  tracker.requestTmemTexture(tmem.data(), tile, *cache, 3, 0, 4, 0x8000);
  EXPECT_EQ(tracker.dumpCounter, 14u);
  EXPECT_EQ(tracker.dumpsWritten, 1u);
  tracker.requestRawTmemTexture(tmem.data(), tile, *cache, 3, 2048, 256, 0, 0, 0);
  EXPECT_EQ(tracker.dumpCounter, 14u);
  tracker.stopDumping();
  // The new width changes the hash, so this texture would have taken number 15 if dumping were
  // still on.
  tracker.requestTmemTexture(tmem.data(), tile, *cache, 4, 32, 4, 0x8000);
  EXPECT_EQ(tracker.dumpCounter, 14u);
  cache->waitForUploads();
}

}  // namespace
}  // namespace Vyre
