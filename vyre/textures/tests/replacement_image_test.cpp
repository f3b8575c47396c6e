#include "vyre/textures/replacement_image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <zlib.h>

#include <atomic>
#include <thread>
#include <vector>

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

// A PNG file laid out chunk by chunk: the header, one data chunk of `rows` deflated by
// zlib at its best, the end, and `padding` bytes after it.
std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                             const std::vector<uint8_t>& rows, size_t padding = 0) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<uint8_t>(v >> shift));
  };
  const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    put32(static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
  };
  std::vector<uint8_t> header;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      header.push_back(static_cast<uint8_t>(v >> shift));
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  chunk("IHDR", header);
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> deflated(size);
  compress2(deflated.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
  deflated.resize(size);
  chunk("IDAT", deflated);
  chunk("IEND", {});
  out.resize(out.size() + padding, 0);
  return out;
}

// zlib at its best on the most compressible rows stays within the bound: such a file
// decodes; a file that states more rows than that, or more pixels than the decoding
// budget, is refused before it is decoded, with one message naming it.
TEST_F(ReplacementImageTest, PngSizesAreBoundedByTheirFilesAndTheDecodingBudget) {
  const uint32_t side = 2048;
  const std::vector<uint8_t> zeros(size_t{side} * (side + 1), 0);  // grey, 8 bits, filter 0
  const std::vector<uint8_t> best = pngFile(side, side, 8, 0, zeros);
  uint64_t rowBytes = 0;
  EXPECT_EQ(pngDecodeCost(best.data(), best.size(), rowBytes), zeros.size() + uint64_t{side} * side * 12);
  EXPECT_EQ(rowBytes, zeros.size());
  Texture record;
  ASSERT_TRUE(createTextureFromPng(record, device.get(), list.get(), best.data(), best.size(), upload, "best.png"))
      << best.size() << " bytes";
  EXPECT_EQ(record.width, side);
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;
  };
  const std::vector<uint8_t> tiny(1 + 4, 0);
  // A small image whose data chunk states nearly 2 GB: the file's 33 bytes of signature
  // and header, then the data chunk's length.
  std::vector<uint8_t> lyingData = pngFile(4, 4, 8, 6, std::vector<uint8_t>(4 * 17, 0));
  for (int i = 0; i < 4; ++i)
    lyingData[33 + static_cast<size_t>(i)] = static_cast<uint8_t>(0x7FFFFFF0u >> (24 - 8 * i));
  std::vector<uint8_t> noEnd = pngFile(4, 4, 8, 6, std::vector<uint8_t>(4 * 17, 0));
  noEnd.resize(noEnd.size() - 12);
  const Row rows[] = {
      {"data_chunk_lies.png", lyingData, "a chunk of the PNG file runs past its end"},
      {"no_end_chunk.png", noEnd, "a chunk of the PNG file runs past its end"},
      {"lying.png", pngFile(16384, 16384, 8, 6, tiny), "the image states more pixels than its file can hold"},
      // Rows a 1.1 MB file can hold, RGBA pixels the budget cannot: 4.3 GB to decode.
      {"huge.png", pngFile(16384, 16384, 8, 6, tiny, 1100000),
       "the image needs more memory to decode than replacement images may take"},
  };
  for (const Row& row : rows) {
    Texture refused;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(createTextureFromPng(refused, device.get(), list.get(), row.file.data(), row.file.size(), upload,
                                      row.name));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, std::string("Replacement image ") + row.name + " refused: " + row.reason + ".\n");
    EXPECT_EQ(refused.texture, nullptr);
  }
}

// However many threads take shares of one budget, what they hold together never
// exceeds it, and a share larger than the whole budget is refused at once.
TEST(DecodeBudgetTest, SharesTakenTogetherStayWithinTheBudget) {
  DecodeBudget budget(100);
  EXPECT_FALSE(budget.reserve(101));
  std::atomic<uint64_t> held{0}, most{0};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (uint32_t i = 0; i < 500; ++i) {
        const uint64_t bytes = 1 + (t * 37 + i * 11) % 60;
        ASSERT_TRUE(budget.reserve(bytes));
        const uint64_t now = held += bytes;
        uint64_t seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        held -= bytes;
        budget.release(bytes);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_LE(most.load(), 100u);
  EXPECT_TRUE(budget.reserve(100)) << "everything was given back";
}

}  // namespace
}  // namespace Vyre
