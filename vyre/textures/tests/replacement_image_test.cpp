#include "vyre/textures/replacement_image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "dds_test_files.h"
#include "gpu_fixture.h"
#include "texture_cache_fixture.h"

namespace Vyre {
namespace {

using Testing::DdsFile;
using Testing::randomBytes;

struct ReplacementImageTest : gputest::GpuFixture {
  // Records the creation into the fixture's list, runs it and leaves the texture readable.
  void run(Texture& record) {
    const RenderTextureTransition toRead{record.texture.get(), RenderTextureState::SHADER_READ};
    list->barriers(RenderStageMask::COPY, nullptr, 0, &toRead, 1);
    submitAndWait();
    list->begin();
  }
  void TearDown() override {
    upload.reset();
    GpuFixture::TearDown();
  }
  std::unique_ptr<RenderBuffer> upload;
};

void appendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST_F(ReplacementImageTest, BlockCompressedLevelsAreLaidOutForTheCopy) {
  // 6x5 DXT1 with three levels: 2x2, 1x1 and 1x1 blocks of 8 bytes.
  const std::vector<uint8_t> levels = randomBytes(32 + 8 + 8, 1);
  DdsFile file(6, 5, 3);
  file.fourCc(DdsFile::code("DXT1")).data(levels);
  Texture record;
  ASSERT_TRUE(createTextureFromDds(record, device.get(), list.get(), file.bytes.data(), file.bytes.size(), upload));
  EXPECT_EQ(record.width, 8u);
  EXPECT_EQ(record.height, 8u);
  EXPECT_EQ(record.mipmaps, 3u);
  EXPECT_EQ(record.format, RenderPixelFormat::BC1_UNORM);
  EXPECT_EQ(record.memorySize, 1280u);
  run(record);
  auto* mapped = static_cast<const uint8_t*>(upload->map());
  ASSERT_NE(mapped, nullptr);
  // Level 0: two block rows of 16 bytes, 256 apart; levels 1 and 2 at 512 and 1024.
  EXPECT_TRUE(std::equal(levels.begin(), levels.begin() + 16, mapped));
  EXPECT_TRUE(std::equal(levels.begin() + 16, levels.begin() + 32, mapped + 256));
  EXPECT_TRUE(std::equal(levels.begin() + 32, levels.begin() + 40, mapped + 512));
  EXPECT_TRUE(std::equal(levels.begin() + 40, levels.begin() + 48, mapped + 1024));
  EXPECT_EQ(mapped[16], 0);
  upload->unmap();
}

TEST_F(ReplacementImageTest, UncompressedLevelsReadBackAsTheFileHoldsThem) {
  for (const uint32_t width : {64u, 65u}) {
    SCOPED_TRACE(width);
    const uint32_t height = 3;
    const std::vector<uint8_t> level0 = randomBytes(width * height * 4, width);
    const std::vector<uint8_t> level1 = randomBytes((width / 2) * 1 * 4, width + 1);
    DdsFile file(width, height, 2);
    file.masks(0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000).data(level0).data(level1);
    Texture record;
    ASSERT_TRUE(createTextureFromDds(record, device.get(), list.get(), file.bytes.data(), file.bytes.size(), upload));
    run(record);
    EXPECT_EQ(readTexture(*record.texture, width, height, RenderPixelFormat::R8G8B8A8_UNORM), level0);
    EXPECT_EQ(readTexture(*record.texture, width / 2, 1, RenderPixelFormat::R8G8B8A8_UNORM, 1), level1);
  }
}

TEST_F(ReplacementImageTest, PngPixelsReadBack) {
  const uint32_t width = 100, height = 50;
  const std::vector<uint8_t> pixels = randomBytes(width * height * 4, 9);
  std::vector<uint8_t> png;
  ASSERT_NE(stbi_write_png_to_func(appendBytes, &png, width, height, 4, pixels.data(), width * 4), 0);
  Texture record;
  ASSERT_TRUE(createTextureFromPng(record, device.get(), list.get(), png.data(), png.size(), upload));
  EXPECT_EQ(record.memorySize, 25600u);
  EXPECT_EQ(record.format, RenderPixelFormat::R8G8B8A8_UNORM);
  run(record);
  EXPECT_EQ(readTexture(*record.texture, width, height, RenderPixelFormat::R8G8B8A8_UNORM), pixels);
}

TEST_F(ReplacementImageTest, ShortOrEmptyImagesAreRefusedBeforeAnythingIsMade) {
  DdsFile file(8, 8, 2);
  file.fourCc(DdsFile::code("DXT1")).data(randomBytes(32 + 7, 2));  // one byte short of level 1
  Texture record;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(createTextureFromDds(record, device.get(), list.get(), file.bytes.data(), file.bytes.size(), upload));
  const std::vector<uint8_t> pixels(16, 0);
  EXPECT_FALSE(createTextureFromRgba8(record, device.get(), list.get(), pixels.data(), pixels.size(), 0, 4, 0, upload));
  EXPECT_FALSE(
      createTextureFromRgba8(record, device.get(), list.get(), pixels.data(), pixels.size(), 4, 2, 16, upload));
  const std::vector<uint8_t> notPng = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(createTextureFromPng(record, device.get(), list.get(), notPng.data(), notPng.size(), upload));
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("shorter than its mip levels"), std::string::npos) << messages;
  EXPECT_NE(messages.find("no pixels"), std::string::npos) << messages;
  EXPECT_NE(messages.find("shorter than its size"), std::string::npos) << messages;
  EXPECT_EQ(record.texture, nullptr);
  EXPECT_EQ(upload, nullptr);
}

}  // namespace
}  // namespace Vyre
