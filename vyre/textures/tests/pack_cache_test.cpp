// Replacement packs in the texture cache on lavapipe: packs built by the test (folders
// and a zip with PNG images and a low-mip cache) replace cached textures, and the
// replacement images read back with the pixels the pack holds.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "pack_fixture.h"
#include "platform/testing/eventually.h"
#include "platform/testing/temp_folder.h"
#include "texture_cache_fixture.h"
#include "vyre/textures/database_file.h"

namespace Vyre {
namespace {

using platform::testing::TempFolder;

// A PNG of one colour.
std::string pngOf(uint32_t width, uint32_t height, uint32_t rgba) {
  std::vector<uint32_t> pixels(size_t{width} * height, rgba);
  std::string bytes;
  stbi_write_png_to_func([](void* context, void* data,
                            int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &bytes, static_cast<int>(width), static_cast<int>(height), 4, pixels.data(),
                         static_cast<int>(width * 4));
  return bytes;
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(v >> (8 * i)));
}

// A low-mip cache of one RGBA8 record with one level of one colour.
std::string lowMipOf(const std::string& path, uint32_t width, uint32_t height, uint32_t rgba) {
  std::string file;
  for (uint32_t v : {0x434D4F4Cu, 3u, width, height, 28u, 1u, static_cast<uint32_t>(path.size())})
    put32(file, v);
  put32(file, 256 * height);
  put32(file, 256);
  file += path;
  file.resize(512, '\0');
  for (uint32_t row = 0; row < height; ++row) {
    std::string line;
    for (uint32_t x = 0; x < width; ++x)
      put32(line, rgba);
    line.resize(256, '\0');
    file += line;
  }
  return file;
}

std::string databaseOf(const char* operation, const std::vector<std::pair<uint64_t, std::string>>& entries) {
  std::string text = R"({"configuration": {"configurationVersion": 3, "hashVersion": 5, "defaultOperation": ")" +
                     std::string(operation) + R"("}, "textures": [)";
  for (size_t i = 0; i < entries.size(); ++i)
    text += std::string(i ? "," : "") + R"({"path": ")" + entries[i].second + R"(", "hashes": {"vyre": ")" +
            formatHash64(entries[i].first) + "\"}}";
  return text + "]}";
}

constexpr uint64_t kHash = 0x1234567890abcdefull;
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;

struct PackCacheTest : Testing::TextureCacheFixture {
  void upload(uint64_t hash, uint64_t stamp = 1) {
    TileDescriptor tile;
    tile.line = 2;
    const std::vector<uint8_t> tmem = Testing::randomBytes(4096, static_cast<uint32_t>(hash));
    cache->requestUpload(hash, stamp, tmem.data(), 4096, 4, 4, 0, tile, true);
    cache->waitForUploads();
  }
  TextureLookup lookup(uint64_t hash) {
    TextureLookup found;
    EXPECT_TRUE(cache->lookupTexture(hash, 1, found));
    return found;
  }
  Texture* replacementOf(uint64_t hash) {
    const TextureLookup found = lookup(hash);
    return found.hasReplacement ? cache->replacementInSlot(found.index) : nullptr;
  }
  // Waits (up to a deadline only a hang reaches) until the texture of `hash` shows a
  // replacement of `width`.
  bool waitForReplacementWidth(uint64_t hash, uint32_t width) {
    return platform::testing::eventually([&] {
      cache->waitForUploads();
      const TextureLookup found = lookup(hash);
      return found.hasReplacement && found.size[0] == width;
    });
  }
  uint32_t firstPixel(Texture& texture) {
    const std::vector<uint8_t> pixels =
        readTexture(*texture.texture, texture.width, texture.height, RenderPixelFormat::R8G8B8A8_UNORM);
    uint32_t value = 0;
    std::memcpy(&value, pixels.data(), 4);
    return value;
  }
  TempFolder temp;
};

// A preloaded image reaches a texture cached before the load and one cached after it.
TEST_F(PackCacheTest, PreloadedReplacementsApply) {
  upload(kHash);
  pack_testing::writeFolder(temp / "pack", {{"vyre.json", databaseOf("preload", {{kHash, "tex/a"}, {kHash + 1, "b"}})},
                                            {"tex/a.png", pngOf(8, 4, kRed)},
                                            {"b.png", pngOf(2, 2, kBlue)}});
  ASSERT_TRUE(cache->loadPacks({{temp / "pack", ""}}));
  ASSERT_TRUE(waitForReplacementWidth(kHash, 8));
  const TextureLookup found = lookup(kHash);
  EXPECT_EQ(found.size[1], 4u);
  EXPECT_EQ(found.scale[0], 2.0f);
  EXPECT_TRUE(found.halfShift);  // the default shift
  EXPECT_EQ(firstPixel(*replacementOf(kHash)), kRed);
  upload(kHash + 1);
  ASSERT_TRUE(waitForReplacementWidth(kHash + 1, 2));
  EXPECT_EQ(firstPixel(*replacementOf(kHash + 1)), kBlue);
  const TextureMemoryStatistics memory = cache->memoryStatistics();
  EXPECT_GT(memory.usedBytes, 0u);
  EXPECT_EQ(memory.usedBytes, memory.cachedBytes);  // preloaded images are never evicted

  cache->dropPacks();
  EXPECT_FALSE(lookup(kHash).hasReplacement);
  EXPECT_EQ(cache->memoryStatistics().cachedBytes, 0u);
}

// A streamed image shows its low-mip stand-in first, then the full image; a later pack
// wins over an earlier one for the same hash.
TEST_F(PackCacheTest, StreamedImagesAndPrecedence) {
  pack_testing::writeFolder(temp / "base", {{"vyre.json", databaseOf("stream", {{kHash, "a"}})},
                                            {"a.png", pngOf(8, 4, kRed)},
                                            {"vyre-low-mip-cache.bin", lowMipOf("a.png", 2, 1, kBlue)}});
  ASSERT_TRUE(pack_testing::writePythonZip(
      temp / "user.vyz", {{"vyre.json", databaseOf("stream", {{kHash, "g"}})}, {"g.png", pngOf(16, 8, kGreen)}}));
  ASSERT_TRUE(cache->loadPacks({{temp / "base", ""}}));
  upload(kHash);
  Texture* lowMip = cache->readReplacements([](const ReplacementMap& map) {
    // Attached in the texture's own pass, before the stream result came.
    EXPECT_TRUE(map.lowMipTextures.at("a.png").transitioned);
    return map.lowMipTextures.at("a.png").texture.get();
  });
  EXPECT_EQ(lowMip->width, 2u);
  EXPECT_EQ(firstPixel(*lowMip), kBlue);  // the level's rows at the pitch the file gives
  ASSERT_TRUE(waitForReplacementWidth(kHash, 8));
  EXPECT_EQ(firstPixel(*replacementOf(kHash)), kRed);
  EXPECT_GE(cache->memoryStatistics().cachedBytes, 8u * 4 * 4);

  ASSERT_TRUE(cache->loadPacks({{temp / "base", ""}, {temp / "user.vyz", ""}}));
  ASSERT_TRUE(waitForReplacementWidth(kHash, 16));
  EXPECT_EQ(firstPixel(*replacementOf(kHash)), kGreen);
  ASSERT_TRUE(cache->loadPacks({{temp / "user.vyz", ""}, {temp / "base", ""}}));
  ASSERT_TRUE(waitForReplacementWidth(kHash, 8));

  // A low-mip cache that cannot be read is reported and the load goes on.
  pack_testing::writeFolder(temp / "broken", {{"vyre-low-mip-cache.bin", "LOMX" + std::string(60, '\0')}});
  testing::internal::CaptureStderr();
  EXPECT_TRUE(cache->loadPacks({{temp / "broken", ""}, {temp / "base", ""}}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load low mip cache.\n");
  ASSERT_TRUE(waitForReplacementWidth(kHash, 8));

  testing::internal::CaptureStderr();
  EXPECT_FALSE(cache->loadPacks({{temp / "base", ""}, {temp / "missing", ""}}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to identify what type of filesystem the path is.\n");
  EXPECT_FALSE(lookup(kHash).hasReplacement);
}

// With no budget, a streamed image that no texture uses any more is evicted at the end
// of the next pass, and streams again when a texture asks for it.
TEST_F(PackCacheTest, BudgetEvictsUnusedStreamedImages) {
  cache->setMemoryBudget(0);
  pack_testing::writeFolder(temp / "pack",
                            {{"vyre.json", databaseOf("stream", {{kHash, "a"}})}, {"a.png", pngOf(8, 4, kRed)}});
  ASSERT_TRUE(cache->loadPacks({{temp / "pack", ""}}));
  upload(kHash, 100);
  ASSERT_TRUE(waitForReplacementWidth(kHash, 8));
  EXPECT_GT(cache->memoryStatistics().cachedBytes, 0u);  // in use: kept over the budget
  std::vector<uint64_t> evicted;
  ASSERT_TRUE(cache->evictStaleTextures(1000, evicted));
  upload(kHash + 5, 1000);  // a pass, which evicts over the budget at its end
  EXPECT_EQ(cache->memoryStatistics().cachedBytes, 0u);
  EXPECT_TRUE(cache->readReplacements([](const ReplacementMap& map) { return map.loadedReplacements.empty(); }));
  upload(kHash, 1001);
  EXPECT_TRUE(waitForReplacementWidth(kHash, 8));
}

// One folder pack alone is edited and saved through ".new" and ".old"; with two packs
// nothing can be edited.
TEST_F(PackCacheTest, EditingAndSaving) {
  pack_testing::writeFolder(temp / "pack",
                            {{"vyre.json", databaseOf("stall", {})}, {"sub/x.png", pngOf(4, 8, kGreen)}});
  const std::string original = pack_testing::readFile(temp / "pack" / "vyre.json");
  ASSERT_TRUE(cache->loadPacks({{temp / "pack", ""}, {temp / "pack", ""}}));
  EXPECT_FALSE(cache->addReplacement(kHash, "sub/x.png", ReplacementShift::None));
  EXPECT_FALSE(cache->saveDatabase());

  ASSERT_TRUE(cache->loadPackFolder({temp / "pack", ""}));
  upload(kHash);
  EXPECT_FALSE(cache->addReplacement(kHash, "sub/missing.png", ReplacementShift::None));
  EXPECT_FALSE(cache->addReplacement(kHash, "../pack/sub/x.png", ReplacementShift::None));
  ASSERT_TRUE(cache->addReplacement(kHash, "sub\\x.png", ReplacementShift::None));
  ASSERT_TRUE(waitForReplacementWidth(kHash, 4));
  EXPECT_FALSE(lookup(kHash).halfShift);
  EXPECT_EQ(firstPixel(*replacementOf(kHash)), kGreen);
  cache->setReplacementOperation(kHash, ReplacementOperation::Preload);
  ASSERT_TRUE(cache->saveDatabase());
  EXPECT_EQ(pack_testing::readFile(temp / "pack" / "vyre.json.old"), original);
  EXPECT_FALSE(std::filesystem::exists(temp / "pack" / "vyre.json.new"));
  const std::string saved = pack_testing::readFile(temp / "pack" / "vyre.json");
  const TextureDatabase database = parseDatabase({reinterpret_cast<const uint8_t*>(saved.data()), saved.size()});
  ASSERT_EQ(database.textures.size(), 1u);
  EXPECT_EQ(database.textures[0].path, "sub/x");
  EXPECT_EQ(database.textures[0].hashes.vyre, formatHash64(kHash));
  EXPECT_EQ(database.textures[0].operation, ReplacementOperation::Preload);
  EXPECT_EQ(database.textures[0].shift, ReplacementShift::None);
  EXPECT_EQ(database.configuration.defaultOperation, ReplacementOperation::Stall);

  // The cached texture keeps its replacement when the same image is given again; the
  // database keeps one entry.
  ASSERT_TRUE(cache->addReplacement(kHash, "sub/x.png", ReplacementShift::Auto));
  cache->waitForUploads();
  EXPECT_TRUE(lookup(kHash).hasReplacement);
  EXPECT_EQ(cache->readReplacements([](const ReplacementMap& map) { return map.database.textures.size(); }), 1u);
}

// A changed default of the folder pack re-resolves its entries and re-matches the cached
// textures; a zip pack cannot be edited.
TEST_F(PackCacheTest, DefaultsOfTheFolderPack) {
  pack_testing::writeFolder(temp / "pack", {{"vyre.json", databaseOf("preload", {{kHash, "a"}, {kHash + 1, ""}})},
                                            {"a.png", pngOf(8, 4, kRed)}});
  ASSERT_TRUE(pack_testing::writePythonZip(
      temp / "p.vyz", {{"vyre.json", databaseOf("preload", {{kHash, "a"}})}, {"a.png", pngOf(8, 4, kRed)}}));
  ASSERT_TRUE(cache->loadPackFolder({temp / "pack", ""}));
  upload(kHash);
  ASSERT_TRUE(waitForReplacementWidth(kHash, 8));
  EXPECT_TRUE(lookup(kHash).halfShift);
  cache->setDefaultShift(ReplacementShift::None);
  platform::testing::eventually([&] {
    cache->waitForUploads();
    return !lookup(kHash).halfShift;
  });
  EXPECT_FALSE(lookup(kHash).halfShift);
  cache->removeUnusedEntries();
  // The entry without a path went.
  EXPECT_EQ(cache->readReplacements([](const ReplacementMap& map) { return map.database.textures.size(); }), 1u);

  ASSERT_TRUE(cache->loadPackFolder({temp / "p.vyz", ""}));
  cache->setDefaultOperation(ReplacementOperation::Stall);
  cache->readReplacements([](const ReplacementMap& map) {
    EXPECT_FALSE(map.editable);
    EXPECT_EQ(map.database.configuration.defaultOperation, ReplacementOperation::Stream);
  });
}

// An image decoded for a pack load that has been replaced since is let go, not registered.
TEST_F(PackCacheTest, ResultsOfDroppedPacksAreLetGo) {
  pack_testing::writeFolder(temp / "pack",
                            {{"vyre.json", databaseOf("stream", {{kHash, "a"}})}, {"a.png", pngOf(8, 4, kRed)}});
  ASSERT_TRUE(cache->loadPacks({{temp / "pack", ""}}));
  const uint64_t generation = cache->readReplacements([](const ReplacementMap& map) { return map.packGeneration; });
  cache->deliverStreamResult({std::make_unique<Texture>(), 0, "a.png", false, generation - 1});
  upload(kHash);  // a pass after the stale result was taken
  cache->waitForUploads();
  // Only the pack's own stream of it.
  EXPECT_TRUE(cache->readReplacements([](const ReplacementMap& map) {
    const Texture* loaded = map.findLoaded(0, "a.png");
    return loaded == nullptr || loaded->texture != nullptr;
  }));
}

}  // namespace
}  // namespace Vyre
