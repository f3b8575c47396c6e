#include "vyre/textures/low_mip_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Vyre;

struct RecordSpec {
  uint32_t magic = kLowMipMagic, version = 3, width = 16, height = 16, format = 71;
  std::vector<uint32_t> sizes{1024, 512}, pitches{256, 256};
  std::string path = "textures/0123456789.dds";
};

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(v >> (8 * i)));
}

// Appends one record as the file lays it out: header, tables, path, then each level at a
// 512-byte boundary of the file, filled with its level number.
void appendRecord(std::string& file, const RecordSpec& r) {
  put32(file, r.magic);
  put32(file, r.version);
  put32(file, r.width);
  put32(file, r.height);
  put32(file, r.format);
  put32(file, static_cast<uint32_t>(r.sizes.size()));
  put32(file, static_cast<uint32_t>(r.path.size()));
  for (uint32_t size : r.sizes)
    put32(file, size);
  for (uint32_t pitch : r.pitches)
    put32(file, pitch);
  file += r.path;
  for (size_t i = 0; i < r.sizes.size(); ++i) {
    file.resize((file.size() + 511) / 512 * 512, '\0');
    file.append(r.sizes[i], static_cast<char>('0' + i));
  }
}

std::optional<std::vector<LowMipRecord>> parse(const std::string& file) {
  return parseLowMipCache({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
}

TEST(LowMipCache, ReadsRecordsAtTheirPlaces) {
  std::string file;
  appendRecord(file, {});
  EXPECT_EQ(file.size(), 2048u);  // levels at 512 and 1536, as the format lays them out
  RecordSpec second;
  second.width = 8;
  second.height = 4;
  second.sizes = {64};
  second.pitches = {256};
  second.path = "a\\b.png";
  appendRecord(file, second);
  const auto records = parse(file);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  const LowMipRecord& first = (*records)[0];
  EXPECT_EQ(first.path, "textures/0123456789.dds");
  EXPECT_EQ(first.format, 71u);
  ASSERT_EQ(first.levels.size(), 2u);
  EXPECT_EQ(first.levels[0].offset, 512u);
  EXPECT_EQ(first.levels[1].offset, 1536u);
  EXPECT_EQ(first.levels[1].size, 512u);
  EXPECT_EQ(file[first.levels[1].offset], '1');
  const LowMipRecord& next = (*records)[1];
  EXPECT_EQ(next.path, "a/b.png");
  EXPECT_EQ(next.levels[0].offset, 2560u);  // 2048 + header, tables and path, padded
  EXPECT_EQ(parse("")->size(), 0u);
}

// A record that is not one, or that reaches past the file, refuses the whole file.
TEST(LowMipCache, RefusesBrokenFilesWhole) {
  struct Case {
    const char* what;
    RecordSpec record;
    size_t cut = 0;  // bytes removed from the end
  };
  std::vector<Case> cases(9);
  cases[0].what = "bad magic";
  cases[0].record.magic = 0x12345678;
  cases[1].what = "version 4";
  cases[1].record.version = 4;
  cases[2].what = "level past the end";
  cases[2].cut = 1;
  cases[3].what = "zero width";
  cases[3].record.width = 0;
  cases[4].what = "huge height";
  cases[4].record.height = 1u << 20;
  cases[5].what = "too many levels";
  cases[5].record.sizes.assign(64, 1);
  cases[5].record.pitches.assign(64, 1);
  cases[6].what = "level size past the end";  // the second level's stated size, patched below
  cases[7].what = "header cut";
  cases[7].cut = 2048 - 20;
  cases[8].what = "path past the end";
  cases[8].record.path = std::string(5000, 'p');
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    std::string file;
    appendRecord(file, RecordSpec());  // a good record first
    const size_t second = file.size();
    appendRecord(file, c.record);
    if (i == 6) {
      for (int k = 0; k < 4; ++k)
        file[second + 32 + k] = static_cast<char>(0xFFFFFFF0u >> (8 * k));
    }
    file.resize(file.size() - std::min(c.cut, file.size()));
    EXPECT_FALSE(parse(file).has_value()) << c.what;
  }
}

}  // namespace
