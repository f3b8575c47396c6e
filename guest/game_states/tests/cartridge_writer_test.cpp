// The tests' cartridge writer, read back through the game's own code: assets found by
// name in the archive and unpacked by the game's LZ decoder, and section data copied to
// its load address by the game's cartridge loader. Malformed descriptions are refused
// with a message.

#include "guest/testing/cartridge_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <random>
#include <stdexcept>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "boot_core_testing/game_data.h"
#include "data/pause_file_menus.h"
#include "effects_maps/asset_archive.h"
#include "effects_maps/room_loading.h"
#include "guest/section_binding.h"
#include "guest/section_table.h"
#include "pause_file_menus/file_menu.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library/cartridge.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"
#include "system_library/rotation.h"
#include "system_library/string_lz.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace cartridge_writer_test {
namespace {

using guest::addr_t;
using guest::testing::ArchiveAsset;
using guest::testing::Bytes;
using guest::testing::CartridgeWriter;
using guest::testing::CodeSegment;

constexpr addr_t kName = 0x80600000;
constexpr addr_t kSizeWord = 0x80600020;
constexpr addr_t kOut = 0x80610000;
constexpr size_t kImageSize = 0x2000000;

// The nonzero bytes of the image on the test cartridge (it reads 0 elsewhere).
void serve(const Bytes& image) {
  for (uint32_t i = 0; i < image.size(); ++i) {
    if (image[i] != 0)
      test_cartridge()[i] = image[i];
  }
}

Bytes guest_bytes(guest::Rdram rdram, addr_t at, size_t size) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = guest::load<uint8_t>(rdram, at + static_cast<addr_t>(i));
  return out;
}

// Bytes with runs and repeats at every distance the packer reaches, from a seed.
Bytes sample(std::mt19937& random, size_t size) {
  Bytes out;
  while (out.size() < size) {
    const uint32_t kind = random() % 3;
    if (kind == 0 || out.empty()) {
      out.push_back(static_cast<uint8_t>(random()));
    } else if (kind == 1) {
      out.insert(out.end(), random() % 300, static_cast<uint8_t>(random()));
    } else {
      const size_t distance = 1 + random() % std::min<size_t>(out.size(), 5000);
      const size_t length = random() % 300;
      for (size_t i = 0; i < length; ++i)
        out.push_back(out[out.size() - distance]);
    }
  }
  out.resize(size);
  return out;
}

class CartridgeWriterTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    install_test_cartridge(rdram);
    general_heap_init(rdram);
  }

  // The asset as the game reads it: found by name, then unpacked when it is packed.
  Bytes read_asset(const ArchiveAsset& asset) {
    guest::write_string(rdram, kName, asset.name);
    const addr_t stored = read_asset_from_archive(rdram, kName, kSizeWord);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kSizeWord), asset.data.size()) << asset.name;
    Bytes out;
    if (asset.packed) {
      decode_lz_asset(rdram, LzAssetHeader(rdram, stored), kOut);
      out = guest_bytes(rdram, kOut, asset.data.size());
    } else {
      out = guest_bytes(rdram, stored, asset.data.size());
    }
    general_heap_free(rdram, stored);
    return out;
  }
};

TEST_F(CartridgeWriterTest, TheGameFindsAndUnpacksEveryAssetOfTheArchive) {
  std::mt19937 random(64);
  const std::vector<ArchiveAsset> assets = {
      {"title_data", sample(random, 0x3000), true},
      {"odd", Bytes{1, 2, 3, 4, 5}, false},  // an unpacked asset, and one that leaves the next misaligned
      {"title_bg", sample(random, 9000), true},
      {"fifteen_letters", Bytes(0x1234, 0xAB), true},
  };
  CartridgeWriter writer(kImageSize);
  writer.put_asset_archive(assets);
  serve(writer.image());
  for (const ArchiveAsset& asset : assets)
    EXPECT_EQ(read_asset(asset), asset.data) << asset.name;

  // Where each asset lies: the stored bytes the game would stream itself.
  for (const ArchiveAsset& asset : assets) {
    guest::write_string(rdram, kName, asset.name);
    const uint32_t rom = locate_asset_in_archive(rdram, kName, kSizeWord);
    const Bytes stored = asset.packed ? guest::testing::lz_pack(asset.data) : asset.data;
    ASSERT_EQ(guest::load<uint32_t>(rdram, kSizeWord), stored.size()) << asset.name;
    EXPECT_EQ(Bytes(writer.image().begin() + rom, writer.image().begin() + rom + stored.size()), stored) << asset.name;
    EXPECT_EQ(rom % 2, 0u) << asset.name << ": cartridge reads start on even offsets";
  }
}

// The game's decoder is the reference: every packed sample unpacks to itself, and the
// packer finds the references the sample is made of.
TEST_F(CartridgeWriterTest, PackedDataUnpacksToItselfThroughTheGamesDecoder) {
  std::mt19937 random(6401);
  for (const size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{4097}, size_t{20000}}) {
    const Bytes data = sample(random, size);
    const Bytes packed = guest::testing::lz_pack(data);
    for (size_t i = 0; i < packed.size(); ++i)
      guest::store<uint8_t>(rdram, 0x80500000 + static_cast<addr_t>(i), packed[i]);
    guest::store<uint8_t>(rdram, kOut + static_cast<addr_t>(size), 0x5A);
    decode_lz_asset(rdram, LzAssetHeader(rdram, 0x80500000), kOut);
    EXPECT_EQ(guest_bytes(rdram, kOut, size), data) << size;
    EXPECT_EQ(guest::load<uint8_t>(rdram, kOut + static_cast<addr_t>(size)), 0x5A) << size << ": nothing past the end";
    if (size >= 4097) {
      EXPECT_LT(packed.size(), size / 2) << size << ": the repeats became references";
    }
  }
}

// Section data goes where the section's cartridge range puts it, so that the game's
// copy of the section brings it to its guest address.
TEST_F(CartridgeWriterTest, SectionDataArrivesAtItsAddressWhenTheGameCopiesTheSection) {
  struct Case {
    size_t section;
    addr_t address;
    uint32_t word;
  } const cases[] = {
      {0, 0x8007419C, 0x80090000},                // the main section's data
      {0, 0x80025C00, 0x11223344},                // its first word
      {1, 0x800DC500 + 0x30420 - 4, 0x55667788},  // the last word of a boot-time copy
      {8, 0x8023E000 + 0x100, 0x99AABBCC},        // the battle code
      {14, 0x802BD100 + 0x40, 0xDDEEFF01},        // an overlay that shares its address with others
  };
  CartridgeWriter writer(kImageSize);
  for (const Case& c : cases)
    writer.put_section_word(c.section, c.address, c.word);
  writer.put_section_string(0, 0x80098390, "title_data");
  serve(writer.image());
  const auto rows = guest::code_section_rows();
  for (const Case& c : cases) {
    const guest::CodeSectionRow& row = rows[c.section];
    load_rom_range(rdram, row.rom, row.rom + row.size, row.address);
    EXPECT_EQ(guest::load<uint32_t>(rdram, c.address), c.word) << c.section;
  }
  EXPECT_EQ(guest::read_string(rdram, 0x80098390), "title_data");
}

// An image of the game holds the main section's read-only degrees-to-radians factors: the
// game's copy of the section brings them, and a quarter turn about z through the game's
// rotation then carries x onto y. An image too small to reach them is still written.
TEST_F(CartridgeWriterTest, TheMainSectionsCopyBringsTheFactorsTheRotationsTurnBy) {
  const float radians = static_cast<float>(std::numbers::pi / 180.0);
  for (const guest::Global<float>& factor :
       {data::rotate_axis_radians_per_degree, data::euler_radians_per_degree, data::xyz_radians_per_degree})
    factor(rdram) = 0.0f;
  for (const guest::Global<double>& factor :
       {data::float_perspective_radians_per_degree, data::fixed_perspective_radians_per_degree})
    factor(rdram) = 0.0;
  const CartridgeWriter writer(kImageSize);
  serve(writer.image());
  const guest::CodeSectionRow& main = guest::code_section_rows()[0];
  load_rom_range(rdram, main.rom, main.rom + main.size, main.address);
  for (const guest::Global<float>& factor :
       {data::rotate_axis_radians_per_degree, data::euler_radians_per_degree, data::xyz_radians_per_degree})
    EXPECT_EQ(factor(rdram), radians) << std::hex << factor.address;
  for (const guest::Global<double>& factor :
       {data::float_perspective_radians_per_degree, data::fixed_perspective_radians_per_degree})
    EXPECT_EQ(factor(rdram), std::numbers::pi / 180.0) << std::hex << factor.address;
  test_data::install_trigonometry_tables(rdram);
  const FloatMatrix turn(rdram, 0x80620000);
  mtx_f_rotate_axis(rdram, turn, 90.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(turn.m(0, 0), 0.0f, 1e-4f);
  EXPECT_NEAR(turn.m(0, 1), 1.0f, 1e-4f);
  EXPECT_NO_THROW(CartridgeWriter(0x2000));
}

// The catalogue as the game reads it once the main section is in memory: rooms found
// by name, and each entry's fields through the game's own records.
TEST_F(CartridgeWriterTest, TheGameFindsEveryRoomOfTheCatalogueByName) {
  const std::vector<guest::testing::AreaDescription> areas = {
      {{{"kmr_00", 0x80240A00, 0x8A0000, 0x8A4000, 0x80240000, "kmr_bg", 0x80240100, 2},
        {"kmr_01", 0x80241000, 0x8A4000, 0x8A9000, 0x80240000, "", 0, 1}}},
      {{{"mac_05", 0x80242000, 0x8B0000, 0x8B8000, 0x80240000, "mac_bg", 0, 0}}},
      {{{"tst_a", 0, 0, 0, 0, "", 0, 3}, {"tst_b", 0, 0, 0, 0, "", 0, 0}, {"tst_ab", 0, 0, 0, 0, "", 0, 0}}},
  };
  CartridgeWriter writer(kImageSize);
  writer.put_area_catalogue(areas, 0x80080000);
  serve(writer.image());
  const guest::CodeSectionRow& main = guest::code_section_rows()[0];
  load_rom_range(rdram, main.rom, main.rom + main.size, main.address);
  constexpr addr_t kArea = 0x80600040, kRoom = 0x80600044;
  for (size_t a = 0; a < areas.size(); ++a) {
    const AreaCatalogEntry area = area_table(rdram).at(static_cast<int32_t>(a));
    ASSERT_EQ(area.room_count(), static_cast<int32_t>(areas[a].rooms.size())) << a;
    for (size_t r = 0; r < areas[a].rooms.size(); ++r) {
      const guest::testing::RoomDescription& d = areas[a].rooms[r];
      guest::write_string(rdram, kName, d.name);
      find_map_indices_by_name(rdram, kName, kArea, kRoom);
      EXPECT_EQ(guest::load<int16_t>(rdram, kArea), static_cast<int16_t>(a)) << d.name;
      EXPECT_EQ(guest::load<int16_t>(rdram, kRoom), static_cast<int16_t>(r)) << d.name;
      const RoomCatalogEntry room = area.room(static_cast<int32_t>(r));
      EXPECT_EQ(guest::read_string(rdram, room.name()), d.name);
      EXPECT_EQ(room.setup_record(), d.setup_record) << d.name;
      EXPECT_EQ(room.overlay_rom_start(), d.overlay_rom_start) << d.name;
      EXPECT_EQ(room.overlay_rom_end(), d.overlay_rom_end) << d.name;
      EXPECT_EQ(room.overlay_address(), d.overlay_address) << d.name;
      EXPECT_EQ(room.background_name() == 0 ? std::string() : guest::read_string(rdram, room.background_name()),
                d.background)
          << d.name;
      EXPECT_EQ(room.init(), d.init) << d.name;
      EXPECT_EQ(room.flags(), d.flags) << d.name;
    }
  }
  EXPECT_EQ(area_table(rdram).at(static_cast<int32_t>(areas.size())).rooms().address(), 0u) << "the table's end";
}

// A menu's overlay as the game loads it through its descriptor: the segment's bytes at
// its load address, the range behind it cleared and the bytes past that untouched; the
// start-up binder takes the overlay's section from the same descriptor.
TEST_F(CartridgeWriterTest, AMenuOverlayLoadsThroughItsDescriptorAndBindsItsSection) {
  const CodeSegment segment{0x163400, 0x163400 + 0x94E0, 0x80242BA0, 0x8024C080, 0x8024C110};
  const Bytes first{1, 2, 3, 4}, last{5, 6, 7, 8};
  CartridgeWriter writer(kImageSize);
  writer.put_segment_descriptor(data::kFileMenuDescriptor, segment);
  writer.put_segment_data(segment, segment.address, first);
  writer.put_segment_data(segment, segment.zero_start - 4, last);
  serve(writer.image());
  const guest::CodeSectionRow& main = guest::code_section_rows()[0];
  load_rom_range(rdram, main.rom, main.rom + main.size, main.address);
  for (addr_t at = segment.zero_start; at < segment.zero_end + 8; ++at)
    guest::store<uint8_t>(rdram, at, 0xEE);
  load_code_segment(rdram, SegmentDescriptor(rdram, data::kFileMenuDescriptor));
  EXPECT_EQ(guest_bytes(rdram, segment.address, 4), first);
  EXPECT_EQ(guest_bytes(rdram, segment.zero_start - 4, 4), last);
  EXPECT_EQ(guest_bytes(rdram, segment.zero_start, segment.zero_end - segment.zero_start),
            Bytes(segment.zero_end - segment.zero_start, 0));
  EXPECT_EQ(guest_bytes(rdram, segment.zero_end, 8), Bytes(8, 0xEE));

  const guest::BindingResult bound = guest::read_catalogues(writer.image(), guest::code_section_rows());
  const auto file_menu = std::find_if(bound.bindings.begin(), bound.bindings.end(), [](const guest::SectionBinding& b) {
    return b.number == kFileMenuSection.value;
  });
  ASSERT_NE(file_menu, bound.bindings.end());
  EXPECT_EQ(file_menu->rom, segment.rom_start);
  EXPECT_EQ(file_menu->size, segment.rom_end - segment.rom_start);
  EXPECT_EQ(file_menu->address, segment.address);
}

TEST(CartridgeWriter, TheHeaderCarriesTheMarkNameAndEntry) {
  const CartridgeWriter writer(0x2000, {"TARVOLO", 0x80025C00});
  const Bytes& image = writer.image();
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 12),
            (Bytes{0x80, 0x37, 0x12, 0x40, 0, 0, 0, 0x0F, 0x80, 0x02, 0x5C, 0}));
  EXPECT_EQ(std::string(image.begin() + 0x20, image.begin() + 0x34), "TARVOLO             ");
}

TEST(CartridgeWriter, DescriptionsThatDoNotFitAreRefusedAndWriteNothing) {
  const Bytes word{1, 2, 3, 4};
  struct Case {
    const char* what;
    std::function<void(CartridgeWriter&)> write;
  } const cases[] = {
      {"past the image's end", [&](CartridgeWriter& w) { w.put(0x1FFFFFE, word); }},
      {"a section without a cartridge range", [&](CartridgeWriter& w) { w.put_section_data(6, 0x80242BA0, word); }},
      {"an address below its section", [&](CartridgeWriter& w) { w.put_section_data(8, 0x8023DFFC, word); }},
      {"a word that crosses its section's end",
       [&](CartridgeWriter& w) { w.put_section_data(4, 0x802DBD40 + 0x37E0 - 2, word); }},
      {"a section that does not exist", [&](CartridgeWriter& w) { w.put_section_data(732, 0x80000000, word); }},
      {"an asset name of 16 letters",
       [&](CartridgeWriter& w) {
         const ArchiveAsset assets[] = {{"sixteen_letters_", word, true}};
         w.put_asset_archive(assets);
       }},
      {"an empty archive", [&](CartridgeWriter& w) { w.put_asset_archive({}); }},
      {"an area without rooms",
       [&](CartridgeWriter& w) {
         const guest::testing::AreaDescription areas[] = {{}};
         w.put_area_catalogue(areas, 0x80080000);
       }},
      {"room names that run past the main section",
       [&](CartridgeWriter& w) {
         const guest::testing::AreaDescription areas[] = {{{{"kmr_00"}}}};
         w.put_area_catalogue(areas, 0x8009A5A0);
       }},
      {"boot code past 0x1000", [&](CartridgeWriter& w) { w.put_boot_code(Bytes(0xFC1, 1)); }},
      {"a code segment without a cartridge range",
       [&](CartridgeWriter& w) {
         w.put_segment_descriptor(0x8007798C, {0x163400, 0x163400, 0x80242BA0});
       }},
      {"a code segment past the image's end",
       [&](CartridgeWriter& w) {
         w.put_segment_descriptor(0x8007798C, {0x1FFF000, 0x2001000, 0x80242BA0});
       }},
      {"a cleared range that ends before it starts",
       [&](CartridgeWriter& w) {
         w.put_segment_descriptor(0x8007798C, {0x163400, 0x16C8E0, 0x80242BA0, 0x8024C110, 0x8024C080});
       }},
      {"a descriptor outside the main section",
       [&](CartridgeWriter& w) {
         w.put_segment_descriptor(0x8009A5A0, {0x163400, 0x16C8E0, 0x80242BA0});
       }},
      {"segment data below its load address",
       [&](CartridgeWriter& w) {
         w.put_segment_data({0x163400, 0x16C8E0, 0x80242BA0}, 0x80242B9C, word);
       }},
      {"segment data past its loaded range",
       [&](CartridgeWriter& w) {
         w.put_segment_data({0x163400, 0x16C8E0, 0x80242BA0}, 0x8024C07E, word);
       }},
      {"a logo of the wrong size",
       [&](CartridgeWriter& w) {
         w.put_logo_block({Bytes(128 * 112 * 2), Bytes(256 * 48 * 2), Bytes(16)});
       }},
  };
  for (const Case& c : cases) {
    CartridgeWriter writer(0x2000000);
    const Bytes before = writer.image();
    EXPECT_THROW(c.write(writer), std::invalid_argument) << c.what;
    EXPECT_TRUE(writer.image() == before) << c.what;
  }
  EXPECT_THROW(guest::testing::title_asset({Bytes(200 * 112 * 4), Bytes(144 * 32), Bytes(10)}), std::invalid_argument);
  EXPECT_THROW(CartridgeWriter(0x2000, {"A NAME OF TWENTY-ONE!"}), std::invalid_argument);
}

}  // namespace
}  // namespace cartridge_writer_test
}  // namespace game::testing
