// The room word lists: every copy of both families registered at its address in its
// section and reached through the lookup with its section resident, against a model of
// the fill (the list as a vector of words: the source's words up to its first 0, or the
// run of defaults, then a 0; every word past that keeps its value).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/word_list.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace word_list_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<WordListCopy>;
using Rows = std::span<const Row>;
using Words = std::vector<int32_t>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kSource = 0x80381000;
const int32_t kLocal5 = ScriptArgWord::variable(VarSpace::LocalWords, 5).word;

// One of the two families as the test drives it.
struct Family {
  const char* name;
  Rows rows;
  recomp_func_t* entry;
  uint32_t size;
  uint32_t values;        // words before the terminator
  int32_t first_default;  // entry 0 of the default fill
};
const Family kFamilies[] = {
    {"FillRoomWordList", kFillRoomWordListCopies, &guest::copy_entry<&FillRoomWordList>, kFillRoomWordListSize, 112,
     16},
    {"FillRoomHighWordList", kFillRoomHighWordListCopies, &guest::copy_entry<&FillRoomHighWordList>,
     kFillRoomHighWordListSize, 91, 128},
};

// The words the test watches: the list with its terminator and the word past it.
uint32_t watched(const Family& family) { return family.values + 2; }

// The fill as the game makes it. A source of more words than the list holds is
// cut at the list's end, the terminator in its last word.
void model_fill(const Family& family, Words& list, const Words* source) {
  uint32_t n = 0;
  if (source == nullptr) {
    for (; n < family.values; ++n)
      list[n] = family.first_default + static_cast<int32_t>(n);
  } else {
    for (; n < family.values && n < source->size() && (*source)[n] != 0; ++n)
      list[n] = (*source)[n];
  }
  list[n] = 0;
}

Words counting(uint32_t count, int32_t from) {
  Words out;
  for (uint32_t i = 0; i < count; ++i)
    out.push_back(from + static_cast<int32_t>(i) * 7);
  return out;
}

class WordList : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Fills the watched words of a list with values of its own and returns them.
  Words mark(const Family& family, addr_t list, int32_t seed) {
    Words out;
    for (uint32_t i = 0; i < watched(family); ++i) {
      out.push_back(static_cast<int32_t>(0x5A000000u + static_cast<uint32_t>(seed) * 0x1000u + i));
      guest::store<int32_t>(rdram, list + 4 * i, out.back());
    }
    return out;
  }
  Words read(const Family& family, addr_t list) {
    Words out;
    for (uint32_t i = 0; i < watched(family); ++i)
      out.push_back(guest::load<int32_t>(rdram, list + 4 * i));
    return out;
  }
  void put_source(const Words& words) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kSource + 4 * static_cast<uint32_t>(i), words[i]);
    guest::store<int32_t>(rdram, kSource + 4 * static_cast<uint32_t>(words.size()), 0);
  }
  // Calls the copy at `address` through the lookup with one argument word.
  int32_t fill(addr_t address, int32_t word, bool initial = true) {
    guest::store<int32_t>(rdram, kArgs, word);
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

// Each copy: the family's one body with its own row; through the lookup with its
// section resident it fills its own list from a source and then with the defaults, and
// touches neither the word before the list nor the words past the terminator.
TEST_F(WordList, EveryCopyFillsItsOwnList) {
  EXPECT_CHILD_OK([&] {
    int32_t seed = 1;
    for (const Family& family : kFamilies) {
      const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(family.rows);
      for (const Row& row : family.rows) {
        const std::string where = std::string(family.name) + " in section " + std::to_string(row.section) + " at " +
                                  std::to_string(row.address);
        ASSERT_TRUE(guest::testing::expect_copy_entry(family.entry, row, addresses, family.size));
        const addr_t list = row.values.list;
        guest::store<int32_t>(rdram, list - 4, 0x0BEF0BEF);
        Words expected = mark(family, list, seed);
        const Words source = {seed, -seed, 0x7FFFFFFF, seed * 1000};
        put_source(source);
        EXPECT_EQ(fill(row.address, static_cast<int32_t>(kSource)), kScriptDoneGoOn) << where;
        model_fill(family, expected, &source);
        EXPECT_EQ(read(family, list), expected) << where;

        EXPECT_EQ(fill(row.address, 0, false), kScriptDoneGoOn) << where;
        model_fill(family, expected, nullptr);
        EXPECT_EQ(read(family, list), expected) << where;
        EXPECT_EQ(guest::load<int32_t>(rdram, list - 4), 0x0BEF0BEF) << where;
        ++seed;
      }
    }
  });
}

// The edge cases of the arguments and sources, for each family's first copy.
TEST_F(WordList, SourcesAndDefaultsAgainstTheModel) {
  EXPECT_CHILD_OK([&] {
    for (const Family& family : kFamilies) {
      const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(family.rows);
      const Row& row = family.rows.front();
      guest::testing::make_section_resident(row.section, addresses.at(row.section));
      struct Case {
        const char* what;
        Words source;        // put at kSource with its terminator
        bool by_address;     // the argument names the source (else it is 0)
        bool in_a_variable;  // the argument is local word 5, holding the value
        bool initial;
      };
      const Case cases[] = {
          {"a literal 0", {}, false, false, true},
          {"a variable holding 0", {}, false, true, true},
          {"a source list", {5, -3, 200}, true, false, true},
          {"a source list, not the initial call", {130, 7}, true, false, false},
          {"a source list named by a variable", {5, -3, 200}, true, true, true},
          {"a source whose first word is 0", {}, true, false, true},
          {"a source that fills the list", counting(family.values, -40), true, false, true},
          {"a source longer than the list", counting(family.values + 5, 9), true, false, true},
      };
      int32_t seed = 1;
      for (const Case& c : cases) {
        const std::string where = std::string(family.name) + ": " + c.what;
        Words expected = mark(family, row.values.list, seed++);
        put_source(c.source);
        const int32_t value = c.by_address ? static_cast<int32_t>(kSource) : 0;
        script().localWords(5) = value;
        EXPECT_EQ(fill(row.address, c.in_a_variable ? kLocal5 : value, c.initial), kScriptDoneGoOn) << where;
        model_fill(family, expected, c.by_address ? &c.source : nullptr);
        EXPECT_EQ(read(family, row.values.list), expected) << where;
        EXPECT_EQ(script().localWords(5).get(), value) << where;
        EXPECT_EQ(script().argPointer().get(), kArgs) << where;
      }
    }
  });
}

// Section 437 carries three copies of FillRoomWordList and one of FillRoomHighWordList:
// four lists of their own, each fill leaving the other three as they were.
TEST_F(WordList, TheCopiesOfOneRoomFillListsOfTheirOwn) {
  EXPECT_CHILD_OK([&] {
    struct Copy {
      const Family* family;
      const Row* row;
      Words expected;
    };
    std::vector<Copy> copies;
    for (const Family& family : kFamilies) {
      const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(family.rows);
      guest::testing::make_section_resident(437, addresses.at(437));
      for (const Row& row : family.rows) {
        if (row.section == 437)
          copies.push_back({&family, &row, {}});
      }
    }
    ASSERT_EQ(copies.size(), 4u);
    int32_t seed = 20;
    for (Copy& copy : copies)
      copy.expected = mark(*copy.family, copy.row->values.list, seed++);
    const int order[] = {0, 3, 1, 2, 3, 0};
    for (size_t step = 0; step < std::size(order); ++step) {
      Copy& filled = copies[order[step]];
      const bool by_default = step % 2 == 1;
      const Words source = counting(static_cast<uint32_t>(3 + step), 100 * static_cast<int32_t>(step + 1));
      put_source(source);
      ASSERT_EQ(fill(filled.row->address, by_default ? 0 : static_cast<int32_t>(kSource)), kScriptDoneGoOn);
      model_fill(*filled.family, filled.expected, by_default ? nullptr : &source);
      for (const Copy& copy : copies) {
        EXPECT_EQ(read(*copy.family, copy.row->values.list), copy.expected)
            << copy.family->name << " at " << copy.row->address << " after step " << step;
      }
    }
  });
}

}  // namespace
}  // namespace word_list_test
}  // namespace game
