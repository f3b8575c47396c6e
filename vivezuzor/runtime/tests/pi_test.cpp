/*
 * Drives transfers between guest memory and the cartridge and save windows, and checks the bytes
 * moved, the return value or the message the process ends with. A device address selects the
 * target: offsets count from 0x10000000 for the cartridge image and from 0x08000000 for the save
 * buffer, and direction 0 fills guest memory while 1 reads from it. The scenarios run in child
 * processes, because the loaded image, the registered overlays and the save type belong to the
 * process and some transfers end it.
 */
#include "recomp/pi.h"

#include <ostream>

#include <gtest/gtest.h>

#include "recomp/overlays.h"
#include "recomp/save_medium.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::testing;

// Returns the first word of the section through r2, so one call shows both that the lookup found
// this function and that the section's bytes are in guest memory.
void overlay_function(uint8_t* rdram, recomp_context* ctx) {
  // The code it stands for was copied before it could be called.
  ctx->r2 = load<uint32_t>(rdram, sign_extend32(0x80400000));
}

FuncEntry overlay_functions[] = {{overlay_function, 0, 0x10}};
// Cartridge offset 0x2000, guest address 0x80400000 and 0x100 bytes: the transfer in the first
// test uses these same numbers, so the two must change together.
SectionTableEntry sections[] = {{0x2000, 0x80400000, 0x100, overlay_functions, 1, nullptr, 0, 1}};

// A cartridge image registered and loaded as the current one.
void load_image(const TempFolder& folder, const std::vector<uint8_t>& image) {
  set_config_folder(folder.path());
  // The digest in the record is computed from these same bytes, so the copy written next matches
  // it. A copy that differed would be refused by load_stored_rom.
  register_game(make_game("pi.test", image));
  write_whole_file(installed_rom_path("pi.test"), image);
  ASSERT_TRUE(load_stored_rom("pi.test"));
}

TEST(Pi, ACartridgeReadLoadsTheOverlayBeforeCopying) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    const std::vector<uint8_t> image = make_image(0x4000);
    load_image(folder, image);
    overlays::register_overlays(sections, 1, 2, {});
    overlays::init_overlays();
    uint8_t* rdram = test_rdram();
    EXPECT_TRUE(pi_transfer(rdram, 0x80400000, 0x10002000, 0x100, 0));
    for (uint32_t i = 0; i < 0x100; ++i)
      EXPECT_EQ(load<uint8_t>(rdram, sign_extend32(0x80400000 + i)), image[0x2000 + i]);
    recomp_context ctx{};
    get_function(static_cast<int32_t>(0x80400000))(rdram, &ctx);
    // The word is put together high byte first, as the guest reads it. By make_image's pattern the
    // bytes at 0x2000 are 0x20, 0x27, 0x2E and 0x35, so r2 holds 0x20272E35.
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), uint32_t{image[0x2000]} << 24 | uint32_t{image[0x2001]} << 16 |
                                                 uint32_t{image[0x2002]} << 8 | image[0x2003]);
  });
}

TEST(Pi, ReadsAndWritesOfTheSramWindowUseTheSaveBuffer) {
  EXPECT_CHILD_OK([] {
    set_save_type(SaveType::Sram);
    uint8_t* rdram = test_rdram();
    for (uint32_t i = 0; i < 8; ++i)
      store<uint8_t>(rdram, sign_extend32(0x80100000 + i), static_cast<uint8_t>(0xA0 + i));
    EXPECT_TRUE(pi_transfer(rdram, 0x80100000, 0x08000010, 8, 1));
    EXPECT_EQ(save_buffer_copy()[0x10], 0xA0);
    EXPECT_EQ(save_buffer_copy()[0x17], 0xA7);
    // An odd guest address and a length of 3 show that transfers need not line up with words: save
    // bytes 0x11 to 0x13 land at 0x80200001 to 0x80200003.
    EXPECT_TRUE(pi_transfer(rdram, 0x80200001, 0x08000011, 3, 0));
    EXPECT_EQ(load<uint8_t>(rdram, sign_extend32(0x80200001)), 0xA1);
    EXPECT_EQ(load<uint8_t>(rdram, sign_extend32(0x80200003)), 0xA3);
  });
}

TEST(Pi, UnknownRegionsWarnAndSendNoCompletion) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    // The address lies below both windows. Unlike the fatal cases further down, the call returns
    // false and the process goes on.
    EXPECT_FALSE(pi_transfer(rdram, 0x80100000, 0x05000000, 4, 0));
    EXPECT_FALSE(pi_transfer(rdram, 0x80100000, 0x05000000, 4, 1));
  });
}

struct FatalCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  SaveType type;
  uint32_t device, size, direction;
  const char* message;
};
// By its name: the test's name in CTest stays the same from build to build.
void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class PiFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(PiFatal, EndsTheProcessWithItsMessage) {
  const FatalCase& c = GetParam();
  TempFolder folder;  // the child ends without running destructors
  const auto result = platform::testing::run_in_child([&] {
    load_image(folder, make_image(0x4000));
    set_save_type(c.type);
    pi_transfer(test_rdram(), 0x80100000, c.device, c.size, c.direction);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
}

// The range cases sit close to the limits: 0x3FFC + 8 ends 4 bytes past the 0x4000-byte image, and
// 0x7FFF + 2 ends one byte past the 0x8000-byte SRAM. In FarPastTheImage the offset plus the size
// does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Pi, PiFatal,
    ::testing::Values(
        FatalCase{"SramWithFlash", SaveType::Flash, 0x08000000, 4, 0,
                  "Attempted to use SRAM saving with other save type"},
        FatalCase{"SramWriteWithFlash", SaveType::Flash, 0x08000000, 4, 1, "Attempted to use SRAM saving"},
        FatalCase{"RomWrite", SaveType::Flash, 0x10000000, 4, 1, "ROM DMA write unimplemented"},
        FatalCase{"PastTheImage", SaveType::Flash, 0x10003FFC, 8, 0,
                  "0x8 bytes from cartridge address 0x10003FFC to 0x80100000, image of 0x4000 bytes"},
        FatalCase{"FarPastTheImage", SaveType::Flash, 0x1FFFFFFF, 0xFFFFFFFF, 0, "Cartridge read out of range"},
        FatalCase{"PastTheSram", SaveType::Sram, 0x08007FFF, 2, 0, "Save medium access out of range"}),
    [](const ::testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });

TEST(Pi, RomReadCopiesWithoutOverlaysAndIsChecked) {
  TempFolder folder;  // the child ends without running destructors
  const auto result = platform::testing::run_in_child([&] {
    const std::vector<uint8_t> image = make_image(0x4000);
    load_image(folder, image);
    rom_read(test_rdram(), 0x80300000, 0x10000020, 8);
    EXPECT_EQ(load<uint8_t>(test_rdram(), sign_extend32(0x80300000)), 'T');
    // Offset 0x4000 is the first one past the image, so even one byte is refused. This call ends
    // the child and has to stay last.
    rom_read(test_rdram(), 0x80300000, 0x10004000, 1);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Cartridge read out of range"), std::string::npos) << result.err;
}

}  // namespace
