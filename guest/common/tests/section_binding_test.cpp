#include "data/game_data.h"
#include "guest/section_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/effects_maps.h"
#include "guest/section.h"
#include "platform/testing/child_process.h"

namespace section_binding_test {
namespace {

using namespace guest;
using enum SectionFamily;
using enum SectionCatalogue;

// A small table of the game's shape: the main section and the battle code hold the
// catalogues; every catalogued family has a few rows, some with facts of their own.
constexpr uint32_t kBattleRom = 0x80000;
std::vector<CodeSectionRow> small_table() {
  return {
      {0, kMain, 0x1000, 0x749B0, 0x80025C00, 0, kNone, ""},
      {1, kMenu, kUnknown, kUnknown, 0x80242BA0, kNoIndex, kSegmentDescriptors, ""},
      {2, kMenu, 0x78000, kUnknown, 0x80242BA0, kNoIndex, kSegmentDescriptors, ""},
      {3, kBattle, kBattleRom, 0x5FA30, 0x8023E000, kNoIndex, kNone, ""},
      {4, kEffect, 0x100000, 0x800, 0xE0002000, 10, kEffectCatalogue, ""},
      {5, kEffect, kUnknown, kUnknown, 0xE000C000, kNoIndex, kEffectCatalogue, ""},
      {6, kEffect, kUnknown, kUnknown, kUnknown, 12, kEffectCatalogue, ""},  // placed by the catalogue alone
      {7, kBattleArea, kUnknown, kUnknown, 0x80218000, kNoIndex, kBattleAreaTable, ""},
      {8, kBattleArea, 0x121000, kUnknown, 0x80218000, kNoIndex, kBattleAreaTable, ""},
      {9, kBattleArea, kUnknown, kUnknown, 0x80231000, kNoIndex, kBattleAreaTable,
       ""},  // one of the three loaded apart
      {10, kBattleMove, kUnknown, kUnknown, 0x802A1000, kNoIndex, kBattleMoveTables, ""},
      {11, kBattleMove, kUnknown, kUnknown, 0x802A1000, kNoIndex, kBattleMoveTables, ""},
      {12, kBattleMove, 0x142000, 0x1000, 0x802A1000, kNoIndex, kBattleMoveTables, ""},
      {13, kBattleMove, kUnknown, kUnknown, 0x802A1000, kNoIndex, kBattleMoveTables, ""},
      {14, kRoom, kUnknown, kUnknown, 0x80240000, kNoIndex, kRoomTable, ""},
      {15, kRoom, 0x161000, kUnknown, 0x80240000, kNoIndex, kRoomTable, ""},
      {16, kRoom, 0x162000, 0x800, 0x80240000, kNoIndex, kRoomTable, ""},
      {17, kRoom, kUnknown, kUnknown, 0x80240000, kNoIndex, kRoomTable, ""},
  };
}

// The cartridge image, with guest addresses of the main section and the battle code
// written where the image holds them.
class Cartridge {
 public:
  explicit Cartridge(const std::vector<CodeSectionRow>& rows, size_t size = 0x200000) : rows_(rows), bytes_(size, 0) {}

  void word(addr_t address, uint32_t value) {
    for (const CodeSectionRow& row : rows_) {
      if (row.catalogue == kNone && address >= row.address && address - row.address < row.size) {
        const size_t at = row.rom + (address - row.address);
        for (int i = 0; i < 4; ++i)
          bytes_.at(at + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
        return;
      }
    }
    FAIL() << "no section holds 0x" << std::hex << address;
  }

  void words(addr_t address, std::initializer_list<uint32_t> values) {
    for (uint32_t value : values) {
      word(address, value);
      address += 4;
    }
  }

  std::span<const uint8_t> bytes() const { return bytes_; }
  void truncate(size_t size) { bytes_.resize(size); }

 private:
  std::vector<CodeSectionRow> rows_;
  std::vector<uint8_t> bytes_;
};

constexpr addr_t kRoomLists = 0x80094000;

// Catalogues that agree with the small table. The overlays of one family appear out of
// cartridge order and some more than once, as the game's catalogues name them.
void lay_out(Cartridge& c) {
  c.words(0x8007795C, {0x78000, 0x79000, 0x80242BA0});  // pause menu
  c.words(0x8007798C, {0x76000, 0x77800, 0x80242BA0});  // file select, earlier on the cartridge
  // Effect ids 0 and 2 have no code; ids 1, 3 and 4 are sections 4 to 6.
  c.words(data::kEffectCatalogTable + 24 * 1, {0xE0002100, 0x100000, 0x100900, 0xE0002000});  // data past its code
  c.words(data::kEffectCatalogTable + 24 * 3, {0xE0006100, 0x102000, 0x102A00, 0xE000C000});
  c.words(data::kEffectCatalogTable + 24 * 4, {0xE0026100, 0x104000, 0x104400, 0xE0026000});
  // Battle areas: area 1 has no overlay, area 3 reuses area 0's.
  c.words(data::kBattleAreaTable + 32 * 0, {0, 0x122000, 0x123000, 0x80231000});
  c.words(data::kBattleAreaTable + 32 * 2, {0, 0x121000, 0x121800, 0x80218000});
  c.words(data::kBattleAreaTable + 32 * 3, {0, 0x122000, 0x123000, 0x80231000});
  c.words(data::kBattleAreaTable + 32 * 4, {0, 0x120000, 0x120400, 0x80218000});
  // Two items with overlays of their own; a move table with a gap; one star power.
  c.words(data::kOwnOverlayItems, {0x80, 0x81, 0});
  c.words(data::kItemOverlayTable, {0x140000, 0x140800, 0x802A1000, 0});
  c.words(data::kItemOverlayTable + 16, {0x141000, 0x141400, 0x802A1000, 0});
  c.words(data::kMoveOverlayTable + 16 * 2, {0x142000, 0x143000, 0x802A1000, 0});
  c.words(data::kMoveOverlayTable + 16 * 3, {0x140000, 0x140800, 0x802A1000, 0});
  c.words(data::kMoveOverlayTable + 16 * 4, {0x1234, 0x1235, 0x80100000, 0});  // not an overlay: the table ends
  c.words(data::kMoveOverlayTable + 16 * 5, {0x150000, 0x150800, 0x802A1000, 0});
  c.words(data::kStarPowerOverlayTable, {0x143000, 0x144000, 0x802A1000, 0});
  // Two areas; a room without an overlay and two rooms sharing one.
  c.words(data::kAreaTable, {3, kRoomLists, 0, 0});
  c.words(data::kAreaTable + 16, {3, kRoomLists + 0x100, 0, 0});
  c.words(kRoomLists + 32 * 0 + 8, {0x162000, 0x162800, 0x80240000});
  c.words(kRoomLists + 32 * 1 + 8, {0, 0, 0});
  c.words(kRoomLists + 32 * 2 + 8, {0x160000, 0x160C00, 0x80240000});
  c.words(kRoomLists + 0x100 + 8, {0x163000, 0x163100, 0x80240000});
  c.words(kRoomLists + 0x100 + 32 + 8, {0x161000, 0x161200, 0x80240000});
  c.words(kRoomLists + 0x100 + 64 + 8, {0x160000, 0x160C00, 0x80240000});
}

std::map<size_t, std::pair<uint32_t, uint32_t>> by_number(const BindingResult& result) {
  std::map<size_t, std::pair<uint32_t, uint32_t>> out;
  for (const SectionBinding& b : result.bindings)
    out[b.number] = {b.rom, b.size};
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines)
    out += line + "\n";
  return out;
}

// The catalogues of lay_out with one change, read; the change makes one report that
// says `report`.
BindingResult read_changed(void (*change)(Cartridge&), const char* report) {
  const std::vector<CodeSectionRow> rows = small_table();
  Cartridge c(rows);
  lay_out(c);
  change(c);
  BindingResult result = read_catalogues(c.bytes(), rows);
  EXPECT_EQ(result.reports.size(), 1u) << joined(result.reports);
  if (!result.reports.empty()) {
    EXPECT_NE(result.reports[0].find(report), std::string::npos) << result.reports[0];
  }
  return result;
}

TEST(SectionBinding, CataloguesBindEveryFamilyInCartridgeOrder) {
  const std::vector<CodeSectionRow> rows = small_table();
  Cartridge c(rows);
  lay_out(c);
  const BindingResult result = read_catalogues(c.bytes(), rows);
  EXPECT_TRUE(result.reports.empty()) << joined(result.reports);
  const std::map<size_t, std::pair<uint32_t, uint32_t>> expected = {
      {1, {0x76000, 0x1800}},  {2, {0x78000, 0x1000}},   {5, {0x102000, 0xA00}},  {6, {0x104000, 0x400}},
      {7, {0x120000, 0x400}},  {8, {0x121000, 0x800}},   {9, {0x122000, 0x1000}}, {10, {0x140000, 0x800}},
      {11, {0x141000, 0x400}}, {13, {0x143000, 0x1000}}, {14, {0x160000, 0xC00}}, {15, {0x161000, 0x200}},
      {17, {0x163000, 0x100}},
  };
  EXPECT_EQ(by_number(result), expected);
  EXPECT_EQ(result.checked, 16u);  // every catalogued row, those the table binds whole included
  for (const SectionBinding& b : result.bindings) {
    if (b.number == 6) {
      EXPECT_EQ(b.address, 0xE0026000u);  // the load address the table leaves to the catalogue
    }
  }
}

// A catalogue that disagrees with a fact of the table: only that row stays unbound.
TEST(SectionBinding, ADisagreeingEntryLeavesItsRowUnbound) {
  struct Case {
    const char* name;
    void (*change)(Cartridge&);
    size_t unbound;
    const char* report;
  };
  const Case cases[] = {
      {"room start", [](Cartridge& c) { c.word(kRoomLists + 0x100 + 32 + 8, 0x161100); }, 15,
       "area and room table disagrees with section 15: it starts it at 0x00161100, the table at 0x00161000"},
      {"room size", [](Cartridge& c) { c.word(kRoomLists + 32 * 0 + 12, 0x162700); }, 16,
       "area and room table disagrees with section 16: it gives it 0x700 bytes, the table 0x800"},
      {"room load address", [](Cartridge& c) { c.word(kRoomLists + 0x100 + 16, 0x80250000); }, 17,
       "area and room table disagrees with section 17: it loads it at 0x80250000, the table at 0x80240000"},
      {"effect address", [](Cartridge& c) { c.word(data::kEffectCatalogTable + 24 * 3 + 12, 0xE0010000); }, 5,
       "effect catalogue disagrees with section 5: it loads it at 0xE0010000, the table at 0xE000C000"},
      {"effect address off its boundary",
       [](Cartridge& c) { c.word(data::kEffectCatalogTable + 24 * 4 + 12, 0xE0026100); }, 6,
       "effect catalogue disagrees with section 6: it loads it at 0xE0026100, where its family does not load"},
      {"battle area load address", [](Cartridge& c) { c.word(data::kBattleAreaTable + 32 * 4 + 12, 0x80231000); }, 7,
       "battle-area table disagrees with section 7: it loads it at 0x80231000, the table at 0x80218000"},
      {"past the image", [](Cartridge& c) { c.word(data::kBattleAreaTable + 32 * 4 + 8, 0x300000); }, 7,
       "names 0x00120000 to 0x00300000, which is not a range of the image"},
      {"menu start", [](Cartridge& c) { c.word(0x8007795C, 0x78100); }, 2,
       "segment descriptors disagrees with section 2: it starts it at 0x00078100, the table at 0x00078000"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const BindingResult result = read_changed(test.change, test.report);
    EXPECT_EQ(by_number(result).count(test.unbound), 0u);
    EXPECT_EQ(result.checked, 15u);
  }
}

// Faults of a whole catalogue leave its family unbound: another number of overlays
// than rows, one start named with two ranges, a catalogue the image does not hold.
TEST(SectionBinding, AFaultyCatalogueLeavesItsFamilyUnbound) {
  struct Case {
    const char* name;
    void (*change)(Cartridge&);
    std::vector<size_t> unbound;
    const char* report;
  };
  const Case cases[] = {
      {"an extra room",
       [](Cartridge& c) { c.word(kRoomLists + 32 * 1 + 8, 0x164000); },
       {14, 15, 17},
       "area and room table names 5 overlays where the table has 4 sections (14 to 17)"},
      {"a missing battle area",
       [](Cartridge& c) { c.word(data::kBattleAreaTable + 32 * 4 + 4, 0); },
       {7, 8, 9},
       "battle-area table names 2 overlays where the table has 3 sections (7 to 9)"},
      {"two ranges at one start",
       [](Cartridge& c) { c.word(data::kMoveOverlayTable + 16 * 3 + 4, 0x140900); },
       {10, 11, 13},
       "the overlay at 0x00140000 is named with two ranges"},
      {"an effect without code",
       [](Cartridge& c) {
         c.words(data::kEffectCatalogTable + 24 * 3 + 4, {0, 0});
       },
       {5, 6},
       "effect catalogue names 2 overlays where the table has 3 sections (4 to 6)"},
      {"an area table without end",
       [](Cartridge& c) {
         for (addr_t area = 2; area < 300; ++area)
           c.words(data::kAreaTable + 16 * area, {0, kRoomLists, 0, 0});
       },
       {14, 15, 17},
       "area table at 0x800934F0 does not end within 256 areas"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto bound = by_number(read_changed(test.change, test.report));
    for (size_t number : test.unbound)
      EXPECT_EQ(bound.count(number), 0u) << number;
    EXPECT_EQ(bound.size(), 13u - test.unbound.size());
  }
}

TEST(SectionBinding, AnImageWithoutTheCataloguesBindsNothing) {
  const std::vector<CodeSectionRow> rows = small_table();
  Cartridge c(rows);
  lay_out(c);
  c.truncate(0x50000);  // ends inside the main section, before its catalogues
  const BindingResult result = read_catalogues(c.bytes(), rows);
  EXPECT_TRUE(result.bindings.empty());
  EXPECT_EQ(result.reports.size(), 5u) << joined(result.reports);
  for (const std::string& report : result.reports)
    EXPECT_NE(report.find("cannot read the catalogue at"), std::string::npos) << report;
}

// The game's own table: every catalogued family is one run of rows with one load
// address rule, so that numbering a catalogue's overlays in order fits it.
TEST(SectionBinding, TheGameTableHasOneRunOfRowsPerCatalogue) {
  std::map<SectionCatalogue, std::vector<size_t>> runs;
  for (const CodeSectionRow& row : code_section_rows()) {
    if (row.catalogue != kNone)
      runs[row.catalogue].push_back(row.number);
  }
  EXPECT_EQ(runs.size(), kSectionCatalogueCount - 1);
  for (const auto& [catalogue, numbers] : runs) {
    SCOPED_TRACE(catalogue_name(catalogue));
    EXPECT_EQ(numbers.back() - numbers.front() + 1, numbers.size());
  }
  EXPECT_EQ(runs[kRoomTable].front(), 306u);
  EXPECT_EQ(runs[kBattleAreaTable].front(), 178u);
  EXPECT_EQ(runs[kBattleMoveTables].front(), 229u);
  EXPECT_EQ(runs[kEffectCatalogue].size(), 127u);
}

// The game's own effect rows against an effect catalogue whose overlays lie where the
// effects' code and data put them: ids in order, each at 0xE0000000 + 0x2000 x id but
// for 0x77 to 0x86, 14 pages higher. Every row the table leaves open is bound, and no
// row disagrees with its entry.
TEST(SectionBinding, TheEffectCatalogueBindsEveryEffectRowOfTheGameTable) {
  std::vector<CodeSectionRow> rows = {code_section_rows()[0]};
  for (const CodeSectionRow& row : code_section_rows()) {
    if (row.family == kEffect)
      rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 128u);
  constexpr uint32_t kFirstOpenRom = 0x400000;  // past every effect the table places
  Cartridge c(rows, kFirstOpenRom + 0x100000);
  uint32_t open_rom = kFirstOpenRom;
  size_t row = 1, open_rows = 0;
  for (uint32_t id = 0; id < 135; ++id) {
    if (id == 0x00 || (id >= 0x02 && id <= 0x05) || id == 0x2A || id == 0x6A || id == 0x76)
      continue;  // ids without code
    ASSERT_LT(row, rows.size());
    const CodeSectionRow& r = rows[row++];
    const addr_t address = 0xE0000000 + 0x2000 * (id >= 0x77 ? id + 14 : id);
    uint32_t start = r.rom, size = r.size;
    if (start == kUnknown) {
      ASSERT_EQ(size, kUnknown) << r.number;
      start = open_rom;
      size = 0x800;
      open_rom += 0x1000;
      ++open_rows;
    }
    ASSERT_LE(start + size, kFirstOpenRom + 0x100000) << r.number;
    c.words(data::kEffectCatalogTable + 24 * id + 4, {start, start + size, address});
  }
  EXPECT_EQ(row, rows.size());
  const BindingResult result = read_catalogues(c.bytes(), rows);
  EXPECT_TRUE(result.reports.empty()) << joined(result.reports);
  EXPECT_EQ(result.bindings.size(), open_rows);
  EXPECT_EQ(result.checked, 127u);
  for (const SectionBinding& b : result.bindings) {
    if (b.number == 138) {
      EXPECT_EQ(b.address, 0xE010A000u);  // effect 0x77
    }
    if (b.number == 153) {
      EXPECT_EQ(b.address, 0xE0128000u);  // effect 0x86
    }
  }
}

// Two rooms share a load address; the one a cartridge transfer brings in answers the
// lookup there, whether the table or a catalogue gave its range.
void room_a(uint8_t*, recomp_context* ctx) { ctx->r2 = 0xA; }
void room_b(uint8_t*, recomp_context* ctx) { ctx->r2 = 0xB; }
void room_b_later(uint8_t*, recomp_context* ctx) { ctx->r2 = 0xB2; }

TEST(SectionBinding, ATransferIntoASharedAddressSelectsItsRow) {
  EXPECT_CHILD_OK([] {
    const std::vector<CodeSectionRow> rows = small_table();
    Cartridge c(rows);
    lay_out(c);
    std::vector<SectionRow> table_rows;
    for (const CodeSectionRow& row : rows) {
      table_rows.push_back(SectionRow{row.number, row.rom == kUnknown ? kNoRomAddress : row.rom, row.address, row.size,
                                      row.index == kNoIndex ? kNoSectionIndex : row.index});
    }
    const std::vector<FunctionRow> functions = {
        {14, 0x80240000, "room_a", room_a, kSizeFromLayout},
        {16, 0x80240000, "room_b", room_b, 0x100},
        {16, 0x80240100, "room_b_later", room_b_later, kSizeFromLayout},
    };
    static SectionTable table = assemble_section_table(table_rows, functions);
    ASSERT_TRUE(table.errors.empty());
    recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), 20, {});
    const BindingResult result = read_catalogues(c.bytes(), rows);
    for (const SectionBinding& b : result.bindings)
      ASSERT_TRUE(recomp::overlays::bind_section_rom(b.number, b.rom, b.size, b.address)) << b.number;
    recomp::overlays::init_overlays();
    auto call = [](addr_t address) {
      recomp_context ctx{};
      get_function(static_cast<int32_t>(address))(nullptr, &ctx);
      return ctx.r2;
    };
    recomp::overlays::load_overlays(0x162000, static_cast<int32_t>(0x80240000), 0x800);
    EXPECT_EQ(call(0x80240000), 0xBu);
    EXPECT_EQ(call(0x80240100), 0xB2u);
    recomp::overlays::load_overlays(0x160000, static_cast<int32_t>(0x80240000), 0x800);  // bound at start-up
    EXPECT_EQ(call(0x80240000), 0xAu);
    // The last function of a row sized at start-up runs to the row's end.
    FuncEntry entry{};
    ASSERT_TRUE(recomp::overlays::find_function_entry(recomp::overlays::section_position(14), 0, entry));
    EXPECT_EQ(entry.size, 0xC00u);
    EXPECT_EQ(recomp::overlays::section_addresses()[10], 0xE0002000u);  // an effect with its index
    EXPECT_EQ(recomp::overlays::section_addresses()[12], 0xE0026000u);  // one the catalogue placed
  });
}

}  // namespace
}  // namespace section_binding_test
