// The tint selector and tint colour functions: every copy of each registered at its
// address in its section with the size of its code and called through the lookup with its
// section resident, over a model list and a model id map of the test's own with the game's
// own model routines; the selectors, the background's tint mode and the colour bytes
// worked out by hand from the rules (the high nibble is the tint mode, -1 keeps it).

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/entities_models.h"
#include "game_data/models.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/tint_selectors.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace tint_selectors_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kList = 0x80381000, kModelList = 0x80382000,
                 kModels = 0x80383000, kIdMap = 0x80386000, kBackground = 0x80387003;
constexpr addr_t kModelStride = 0x100;
constexpr uint8_t kNoModel = 0xFF;
constexpr uint8_t kBackgroundBefore = 0x01;
// Models in list slots 0, 2 and 5, by their selectors before each case.
constexpr int kSlots[] = {0, 2, 5};
constexpr std::array<uint8_t, 3> kBefore = {0x25, 0x07, 0x3A};

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class TintSelectorsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the model routines
  }
  // Models of ids 10, 11 and 300 in slots 0, 2 and 5. The id map: ids 10 and 11 name slots
  // 0 and 2 at depth 2; tree node 20 is a group at depth 1 over entries 18 and 19 (slots 0
  // and 2 at depth 2); every other entry names no model.
  void lay_out() {
    data::current_model_list(rdram) = kModelList;
    data::current_model_id_map(rdram) = kIdMap;
    for (addr_t i = 0; i < 256; ++i) {
      guest::store<uint32_t>(rdram, kModelList + 4 * i, 0);
      ModelIdMapEntry(rdram, kIdMap + 4 * i).model_index() = kNoModel;
    }
    const std::array<uint16_t, 3> ids = {10, 11, 300};
    for (int i = 0; i < 3; ++i) {
      guest::store<uint32_t>(rdram, kModelList + 4 * static_cast<addr_t>(kSlots[i]), model(i).address());
      model(i).id() = ids[static_cast<size_t>(i)];
      model(i).selectors() = kBefore[static_cast<size_t>(i)];
    }
    map_entry(10, 0, 2);
    map_entry(11, 2, 2);
    map_entry(18, 0, 2);
    map_entry(19, 2, 2);
    map_entry(20, kNoModel, 1);
    data::current_model_byte(rdram) = kBackground;
    guest::store<uint8_t>(rdram, kBackground, kBackgroundBefore);
  }
  void map_entry(addr_t id, uint8_t index, uint8_t depth) {
    const ModelIdMapEntry entry(rdram, kIdMap + 4 * id);
    entry.model_index() = index;
    entry.depth() = depth;
  }
  Model model(int i) const { return Model(rdram, kModels + kModelStride * static_cast<addr_t>(i)); }
  std::array<uint8_t, 3> selectors() const {
    return {model(0).selectors(), model(1).selectors(), model(2).selectors()};
  }
  void write_list(const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<uint32_t>(rdram, kList + 4 * static_cast<addr_t>(i), words[i]);
  }
  int32_t call(const Row& row, const std::map<size_t, addr_t>& sections, const std::vector<int32_t>& args) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(TintSelectorsTest, EachCopySetsTheListedModelsGroupsAllModelsOrTheBackground) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t mode;
      bool all;  // list -1, else the list below
      std::vector<uint32_t> list;
      int32_t value;
      std::array<uint8_t, 3> want;
      uint8_t background;
    };
    const Case cases[] = {
        {"all, mode 2", 2, true, {}, 4, {0x45, 0x47, 0x4A}, kBackgroundBefore},
        {"all, an unknown mode", 7, true, {}, 0x16, {0x65, 0x67, 0x6A}, kBackgroundBefore},
        {"all, -1 keeps", 0, true, {}, -1, kBefore, kBackgroundBefore},
        {"ids", 0, false, {10, 300, 0xFFFF, 11}, 0x19, {0x95, 0x07, 0x9A}, kBackgroundBefore},
        {"ids, -1 keeps", 0, false, {10, 11, 300, 0xFFFF}, -1, kBefore, kBackgroundBefore},
        {"ids, -2 is mode 14", 0, false, {11, 0xFFFF}, -2, {0x25, 0xE7, 0x3A}, kBackgroundBefore},
        {"ids, the end word first", 0, false, {0xFFFF, 10}, 5, kBefore, kBackgroundBefore},
        // 0x1FFFF is an entry: an id of no model, which leads to slot 0.
        {"ids, a low half of 0xFFFF", 0, false, {0x1FFFF, 11, 0xFFFF}, 8, {0x85, 0x87, 0x3A}, kBackgroundBefore},
        {"a tree leaf, its high half ignored",
         1,
         false,
         {0x00AB000B, 0xFFFF},
         5,
         {0x25, 0x57, 0x3A},
         kBackgroundBefore},
        {"a tree group", 1, false, {20, 0xFFFF}, 6, {0x65, 0x67, 0x3A}, kBackgroundBefore},
        {"trees, a negative value keeps", 1, false, {20, 0xFFFF}, -2, kBefore, kBackgroundBefore},
        {"trees, the end word first", 1, false, {0xFFFF, 20}, 6, kBefore, kBackgroundBefore},
        {"the background", 2, false, {10, 0xFFFF}, 0x102, kBefore, 0x02},
        {"an unknown mode", 3, false, {10, 0xFFFF}, 4, kBefore, kBackgroundBefore},
        {"a negative mode", -1, false, {10, 0xFFFF}, 4, kBefore, kBackgroundBefore},
    };
    const auto sections = guest::testing::bind_copy_sections(Rows(kApplyTintModeToModelsCopies));
    for (const Row& row : kApplyTintModeToModelsCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ApplyTintModeToModels>(row, sections, kApplyTintModeToModelsSize));
      for (const Case& c : cases) {
        const std::string where =
            std::string(c.name) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        lay_out();
        write_list(c.list);
        script.localWords(3) = c.value;
        EXPECT_EQ(call(row, sections, {c.mode, c.all ? -1 : static_cast<int32_t>(kList), local(3)}), kScriptDoneGoOn)
            << where;
        EXPECT_EQ(selectors(), c.want) << where;
        EXPECT_EQ(guest::load<uint8_t>(rdram, kBackground), c.background) << where;
      }
    }
  });
}

TEST_F(TintSelectorsTest, EachCopyStoresTheColoursOfItsMode) {
  EXPECT_CHILD_OK([&] {
    constexpr addr_t kColours = data::model_blend_amount.address;  // 0x8014B74C on, 0x1C bytes
    constexpr uint8_t kOld = 0xEE;
    struct Case {
      int32_t mode;
      std::map<addr_t, uint32_t> bytes;  // offset from the blend colour -> byte (words at 0x0C and 0x10)
    };
    const Case cases[] = {
        // The fourth value goes to the first byte; 300 is cut to 44.
        {1, {{0x0, 40}, {0x1, 44}, {0x2, 20}, {0x3, 30}}},
        // The colour bytes cut to 8 bits, the fog start and end whole; 0x8014B757 untouched.
        {2, {{0x4, 44}, {0x5, 20}, {0x6, 30}, {0x7, 40}, {0x8, 50}, {0x9, 60}, {0xA, 70}}},
        {3, {{0x14, 44}, {0x15, 20}, {0x16, 30}, {0x17, 40}, {0x18, 50}, {0x19, 60}}},
        {0, {}},
        {4, {}},
        {-3, {}},
    };
    const auto sections = guest::testing::bind_copy_sections(Rows(kStoreTintColorsCopies));
    for (const Row& row : kStoreTintColorsCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&StoreTintColors>(row, sections, kStoreTintColorsSize));
      for (const Case& c : cases) {
        const std::string where = "mode " + std::to_string(c.mode) + " section " + std::to_string(row.section);
        for (addr_t a = 0; a < 0x1C; ++a)
          guest::store<uint8_t>(rdram, kColours + a, kOld);
        script.localWords(0) = 300;
        EXPECT_EQ(call(row, sections, {c.mode, local(0), 20, 30, 40, 50, 60, 70, 300, -5}), kScriptDoneGoOn) << where;
        for (addr_t a = 0; a < 0x1C; ++a) {
          if (c.mode == 2 && a >= 0xC && a < 0x14)
            continue;  // the two words
          const uint32_t want = c.bytes.count(a) ? c.bytes.at(a) : kOld;
          EXPECT_EQ(guest::load<uint8_t>(rdram, kColours + a), want) << where << " +" << a;
        }
        if (c.mode == 2) {
          EXPECT_EQ(guest::load<int32_t>(rdram, kColours + 0xC), 300) << where;
          EXPECT_EQ(guest::load<int32_t>(rdram, kColours + 0x10), -5) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace tint_selectors_test
}  // namespace game
