// The background image state and the loading of a background from the asset archive.

#include <map>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/fatal_halt.h"
#include "data/script_interpreter.h"
#include "effects_maps/asset_archive.h"
#include "effects_maps_testing/asset_archive_fixture.h"
#include "script_interpreter/background.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace background_test {
namespace {

// Builds a small archive of three named images and marks the image buffer, so that the tests can
// load by name and see exactly which bytes were written.
class Background : public ScriptTest {
 protected:
  static constexpr guest::addr_t kName = 0x80640000;

  void SetUp() override {
    ScriptTest::SetUp();
    install_test_cartridge(rdram);
    guest::write_string(rdram, 0x8014F120, "bg_day");
    guest::write_string(rdram, 0x8014F128, "bg_dusk");
    // "bg_dayx" begins with the whole of "bg_day", so a comparison that stopped at the shorter
    // name would pick the wrong entry.
    build_asset_archive({{"bg_day", {1, 2, 3, 4, 5}}, {"bg_dusk", {9, 8, 7}}, {"bg_dayx", {6, 6, 6}}});
    // Marks the buffer with a byte none of the images holds; a load that writes past its image's
    // end overwrites a mark.
    for (guest::addr_t i = 0; i < 16; ++i)
      guest::store<uint8_t>(rdram, data::kBackgroundImage + i, 0xEE);
  }
  std::vector<uint8_t> image(uint32_t n) {
    std::vector<uint8_t> out(n);
    for (uint32_t i = 0; i < n; ++i)
      out[i] = guest::load<uint8_t>(rdram, data::kBackgroundImage + i);
    return out;
  }
};

TEST_F(Background, StateFieldsAndBlend) {
  const BackgroundDescriptor d(rdram, 0x80640100);
  d.raster() = 0x80300000;
  d.palette() = 0x80301000;
  d.x() = 1;
  d.y() = 2;
  d.width() = 320;
  d.height() = 240;
  status.background_flags() = 0x00A2;
  background_set_image(rdram, d);
  // Setting an image turns on bit 0 and keeps the other flags: 0xA2 becomes 0xA3.
  EXPECT_EQ(status.background_flags(), 0x00A3);
  EXPECT_EQ(status.background_pixels(), 0x80300000u);
  EXPECT_EQ(status.background_palette(), 0x80301000u);
  EXPECT_EQ(status.background_x(), 1);
  EXPECT_EQ(status.background_y(), 2);
  EXPECT_EQ(status.background_width(), 320);
  EXPECT_EQ(status.background_height(), 240);
  // Setting the layout turns bit 0 off again but leaves the raster address alone. Positions are
  // kept in 16 bits, so 0x10007 becomes 7.
  background_set_layout(rdram, 100, 50, -3, 0x10007);  // width, height, x, y
  EXPECT_EQ(status.background_flags(), 0x00A2);
  EXPECT_EQ(status.background_pixels(), 0x80300000u);
  EXPECT_EQ(status.background_width(), 100);
  EXPECT_EQ(status.background_height(), 50);
  EXPECT_EQ(status.background_x(), -3);
  EXPECT_EQ(status.background_y(), 7);
  data::background_last_scroll(rdram) = 5.0f;
  data::background_wave_enabled(rdram) = 5;
  status.background_flags() = 0xFFFF;
  background_clear(rdram);
  // Of the sixteen flags set above, clearing keeps bits 4 to 7.
  EXPECT_EQ(status.background_flags(), 0x00F0);
  EXPECT_EQ(status.background_status(), 180);
  EXPECT_EQ(data::background_last_scroll(rdram), 0.0f);
  EXPECT_EQ(data::background_wave_enabled(rdram), 0);

  struct Blend {
    int32_t from, to, weight;
    uint16_t result;
  };
  // The weight counts in 256ths: 100 + (300 - 100) * 128 / 256 = 200. Inputs are cut to 16 bits,
  // so 0x10064 counts as 100. The step is truncated toward zero, so 200 to 0 at weight 1 moves by
  // -200 / 256, which is 0, and stays 200.
  for (const Blend b : {Blend{100, 300, 128, 200}, Blend{300, 100, 128, 200}, Blend{65535, 0, 256, 0},
                        Blend{0x10064, 300, 128, 200}, Blend{0, 255, 1, 0}, Blend{200, 0, 1, 200}}) {
    EXPECT_EQ(blend_u16_by_256(rdram, b.from, b.to, b.weight), b.result) << b.from << " " << b.to;
  }
}

TEST_F(Background, LoadUnpacksTheNamedImageAndFreesItsBuffers) {
  guest::write_string(rdram, kName, "bg_day");
  // Notes where a block of this size lands while the heap is untouched; getting the same address
  // after the load shows that its buffers were freed.
  const guest::addr_t probe = general_heap_alloc(rdram, 0x80);
  general_heap_free(rdram, probe);
  save_byte_set(rdram, 0, 52);
  background_load(rdram, kName);
  EXPECT_EQ(image(6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0xEE}));
  EXPECT_EQ(general_heap_alloc(rdram, 0x80), probe);  // nothing left allocated

  // With save byte 0 at 53 instead of 52, the same name "bg_day" loads the bytes of "bg_dusk".
  save_byte_set(rdram, 0, 53);
  background_load(rdram, kName);
  // The image is three bytes long, so the fourth is still the 4 left by the first load.
  EXPECT_EQ(image(4), (std::vector<uint8_t>{9, 8, 7, 4}));
  guest::write_string(rdram, kName, "bg_dayx");  // another name stays itself
  background_load(rdram, kName);
  EXPECT_EQ(image(4), (std::vector<uint8_t>{6, 6, 6, 4}));

  background_load(rdram, 0);  // no name: nothing
  EXPECT_EQ(image(1), std::vector<uint8_t>{6});
}

TEST_F(Background, ArchiveComparesWholeNamesAndReportsAMissingOne) {
  const guest::addr_t size = 0x80640200;
  guest::write_string(rdram, kName, "bg_dusk");
  const guest::addr_t block = read_asset_from_archive(rdram, kName, size);
  ASSERT_NE(block, 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, size), 3u);       // the unpacked size
  EXPECT_EQ(guest::load<uint32_t>(rdram, block + 4), 3u);  // the stored asset, as it is
  EXPECT_EQ(guest::load<uint8_t>(rdram, block + 20), 9);
  // The block belongs to the caller, who must free it.
  general_heap_free(rdram, block);

  // A prefix of two names matches neither: the search ends after the table's last
  // entry, says so once and stops the thread.
  guest::write_string(rdram, kName, "bg_da");
  // The plus signs turn both lambdas into plain function pointers of one type, which the list
  // needs to hold them together.
  for (const auto& read :
       {+[](guest::Rdram r, guest::addr_t n, guest::addr_t s) { read_asset_from_archive(r, n, s); },
        +[](guest::Rdram r, guest::addr_t n, guest::addr_t s) { locate_asset_in_archive(r, n, s); }}) {
    const auto result = test_data::run_until_parked(ctx, [&] { read(rdram, kName, size); });
    EXPECT_EQ(result.exit_code, 0) << "the read came back";
    // The whole output is compared, so a second warning would fail as well.
    EXPECT_EQ(result.err, "[WARN] The asset archive holds no asset named \"bg_da\"\n");
  }
}

}  // namespace
}  // namespace background_test
}  // namespace game::testing
