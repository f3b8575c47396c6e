// The entity and item-entity position readers and writers: every copy registered at its
// address in its section with the size of its code, its section brought in just before it
// is called through the lookup, the record that a stand-in lookup hands out for the index
// (the stand-in sees the index as the script gave it) read or written, and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "game_data/entities.h"
#include "game_data/item_entities.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/entity_positions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace entity_positions_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kRecord = 0x80381000;
// The same bit pattern twice: unsigned to compare with raw record words, signed to compare with
// the script's variables.
constexpr uint32_t kFill = 0x5A5A5A5A;
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Builds the argument word that names local variable n, as opposed to a literal number. Readers
// need such words to know where to store; for other arguments the variable's value is used.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

std::vector<int32_t> indices;
// Serves both the entity and the item-entity lookup and gives the same record for whatever index
// it gets, so a wrong index shows only in the recorded list.
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  indices.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kRecord);
}

// A family as the test drives it: where its record keeps the position.
struct Family {
  // The entry is held as a plain function pointer so that one loop can drive functions of
  // different names. The position offset is what separates the families here: 0x48 for entities
  // and 0x08 for item entities.
  const char* name;
  Rows rows;
  recomp_func_t* entry;
  uint32_t size;
  addr_t position;  // offset of x; y and z follow
};
const Family kReaders[] = {
    {"ReadEntityPosition", kReadEntityPositionCopies, &guest::copy_entry<&ReadEntityPosition>, kReadEntityPositionSize,
     0x48},
    {"ReadItemEntityPosition", kReadItemEntityPositionCopies, &guest::copy_entry<&ReadItemEntityPosition>,
     kReadItemEntityPositionSize, 0x08},
};
const Family kWriters[] = {
    {"WriteEntityPosition", kWriteEntityPositionCopies, &guest::copy_entry<&WriteEntityPosition>,
     kWriteEntityPositionSize, 0x48},
    {"WriteItemEntityPosition", kWriteItemEntityPositionCopies, &guest::copy_entry<&WriteItemEntityPosition>,
     kWriteItemEntityPositionSize, 0x08},
};

class EntityPositions : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::entity_lookup.address, lookup_stand_in);
    recomp::overlays::replace_function(call::item_entity_lookup.address, lookup_stand_in);
  }
  // Lays the four arguments out as consecutive words and points the script at the first again
  // before every call, so no call depends on where an earlier one left the pointer. The recorded
  // indices are emptied too, leaving those of this call alone.
  int32_t run(const Row& row, const std::map<size_t, addr_t>& sections, const std::array<int32_t, 4>& args) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    indices.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }
  // Fills 0x60 bytes, enough for both layouts: the entity position ends at 0x48 + 12 = 0x54 and
  // the item-entity position at 0x14. The words around them are there to reveal a stray write.
  void fill_record() {
    for (addr_t a = 0; a < 0x60; a += 4)
      guest::store<uint32_t>(rdram, kRecord + a, kFill);
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(EntityPositions, EachReaderCopyStoresThePositionTruncatedInItsThreeVariables) {
  EXPECT_CHILD_OK([&] {
    for (const Family& f : kReaders) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const Row& row : f.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections, f.size));
        const std::string where = std::string(f.name) + " section " + std::to_string(row.section);
        fill_record();
        guest::store<float>(rdram, kRecord + f.position, 12.9f);
        guest::store<float>(rdram, kRecord + f.position + 4, -3.7f);
        guest::store<float>(rdram, kRecord + f.position + 8, 100.0f);
        // Every local word is marked first, so the loop over all of them below catches a store to
        // a variable that was not named.
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          script.localWords(i) = kUntouched;
        script.localWords(0) = 0x1005;
        // The index comes through variable 0, and the targets 3, 4 and 6 are not all adjacent: a
        // reader that took the first variable and simply stored onward would write word 5 and be
        // caught.
        EXPECT_EQ(run(row, sections, {local(0), local(3), local(4), local(6)}), kScriptDoneGoOn) << where;
        EXPECT_EQ(indices, std::vector<int32_t>{0x1005}) << where;
        // Truncation is toward zero, so -3.7 gives -3, where rounding down would give -4. Word 0
        // must still hold the index.
        const std::map<int, int32_t> want = {{0, 0x1005}, {3, 12}, {4, -3}, {6, 100}};
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          EXPECT_EQ(script.localWords(i), want.count(i) ? want.at(i) : kUntouched) << where << " word " << i;
        EXPECT_EQ(guest::load<float>(rdram, kRecord + f.position), 12.9f) << where;
      }
    }
  });
}

TEST_F(EntityPositions, EachWriterCopySetsThePositionFromItsIntegersAndNothingElse) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      std::array<int32_t, 4> args;
      std::array<float, 3> want;
    };
    // A float has 24 significant bits, so 16777217, which is 2^24 + 1, cannot be held and becomes
    // 16777216. In the second row the index is variable 1, holding 9, and y is variable 2, holding
    // 44; 2560 / 1024 is the 2.5 that ends up as 2.
    const Case cases[] = {
        // Past 2^24 the nearest float.
        {"large", {5, 16777217, -5, 0}, {16777216.0f, -5.0f, 0.0f}},
        // A fixed-point 2.5 is resolved to the integer 2 first.
        {"fixed point and a variable", {local(1), fixed(2560), local(2), -1}, {2.0f, 44.0f, -1.0f}},
    };
    for (const Family& f : kWriters) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const Row& row : f.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections, f.size));
        for (const Case& c : cases) {
          const std::string where = std::string(f.name) + " " + c.name + " section " + std::to_string(row.section);
          fill_record();
          script.localWords(1) = 9;
          script.localWords(2) = 44;
          EXPECT_EQ(run(row, sections, c.args), kScriptDoneGoOn) << where;
          // The first argument is either the literal 5 or the word for variable 1, so the lookup
          // must see 5 or the variable's value 9, not the argument word itself.
          EXPECT_EQ(indices, std::vector<int32_t>{c.args[0] == 5 ? 5 : 9}) << where;
          for (addr_t a = 0; a < 0x60; a += 4) {
            // The position is three floats, 12 bytes from the family's offset. Words inside are
            // compared as floats with the wanted x, y and z; words outside must still hold the
            // fill pattern bit for bit.
            const bool field = a >= f.position && a < f.position + 12;
            if (field)
              EXPECT_EQ(guest::load<float>(rdram, kRecord + a), c.want[(a - f.position) / 4]) << where << " +" << a;
            else
              EXPECT_EQ(guest::load<uint32_t>(rdram, kRecord + a), kFill) << where << " +" << a;
          }
        }
      }
    }
  });
}

// In sections 429 and 555 the writer lies directly before the reader.
TEST_F(EntityPositions, TheWriterLiesRightBeforeTheReaderWhereARoomHasBoth) {
  for (const size_t section : {429u, 555u}) {
    // Gives the first row of the section, or the end if there is none. The span is passed by value
    // but does not own the rows, so the iterator stays good after the lambda returns.
    const auto in = [&](Rows rows) {
      return std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.section == section; });
    };
    const auto writer = in(kWriteEntityPositionCopies), reader = in(kReadEntityPositionCopies);
    // Both rows must be found before the address comparison, which would otherwise read past the
    // end of a table. ASSERT leaves the test at once, where EXPECT would carry on.
    ASSERT_NE(writer, Rows(kWriteEntityPositionCopies).end());
    ASSERT_NE(reader, Rows(kReadEntityPositionCopies).end());
    EXPECT_EQ(reader->address, writer->address + kWriteEntityPositionSize) << section;
  }
}

}  // namespace
}  // namespace entity_positions_test
}  // namespace game
