// The script argument copy: every copy registered at its address in its section and
// reached through the lookup with its section resident, against a model of the copy
// (ten arguments resolved in turn into local words 2 to 11, each seeing the stores of
// the ones before it) with a resolver of its own for the argument kinds the test uses.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/args_to_locals.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace args_to_locals_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;
using Args = std::array<int32_t, kArgsToLocalsCount>;
using Locals = std::array<int32_t, ScriptInstance::kLocalWords>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
int32_t flag(int n) { return ScriptArgWord::variable(VarSpace::LocalFlags, n).word; }
// A fixed-point argument word of value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

// The script the copy runs on, as the model sees it.
struct Model {
  Locals locals;
  uint32_t flags;  // local flags 0 to 31

  static int32_t fixed_value(int32_t w) { return (w + 230000000) / 1024; }
  int32_t resolve(int32_t w) const {
    if (w <= -250000000 || w > -20000000)
      return w;
    if (w <= -220000000)
      return fixed_value(w);
    if (w > -40000000) {  // a local word
      const int32_t v = locals[static_cast<size_t>(w + 30000000)];
      return v > -270000000 && v <= -220000000 ? fixed_value(v) : v;
    }
    return static_cast<int32_t>((flags >> (w + 70000000)) & 1);  // a local flag
  }
  void copy(const Args& args) {
    for (int k = 0; k < kArgsToLocalsCount; ++k)
      locals[static_cast<size_t>(kArgsToLocalsFirstLocal + k)] = resolve(args[static_cast<size_t>(k)]);
  }
};

Locals start_locals(int32_t seed) {
  Locals out;
  for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
    out[static_cast<size_t>(i)] = seed * 0x100 + i;
  return out;
}

class ArgsToLocals : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Calls the copy at `address` through the lookup on a script holding `model`.
  int32_t copy(addr_t address, const Model& model, const Args& args, bool initial = true) {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = model.locals[static_cast<size_t>(i)];
    script().localFlagWords(0) = model.flags;
    for (size_t k = 0; k < args.size(); ++k)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<uint32_t>(k), args[k]);
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
  Locals locals() {
    Locals out;
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      out[static_cast<size_t>(i)] = script().localWords(i);
    return out;
  }
};

// Each copy: the family's one body; through the lookup with its section resident it
// copies a mix of literals, fixed-point numbers, local words and flags as the model does.
TEST_F(ArgsToLocals, EveryCopyIsTheBodyAtItsAddressInItsSection) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kCopyArgsToLocalsCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    int32_t seed = 1;
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CopyArgsToLocals>(row, addresses));
      Model model{start_locals(seed), 0x5u};
      const Args args = {seed,
                         local(14),
                         fixed(3 * 1024 + 512),
                         local(2),
                         flag(2),
                         -seed,
                         local(0),
                         flag(1),
                         0x7FFFFFFF,
                         static_cast<int32_t>(0x80000000u)};
      EXPECT_EQ(copy(row.address, model, args, seed % 2 == 0), kScriptDoneGoOn) << where;
      model.copy(args);
      EXPECT_EQ(locals(), model.locals) << where;
      EXPECT_EQ(script().argPointer().get(), kArgs) << where;
      ++seed;
    }
  });
}

// The edge cases of the copying, on one copy of section 307 each.
TEST_F(ArgsToLocals, ArgumentsAgainstTheModel) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kCopyArgsToLocalsCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    guest::testing::make_section_resident(307, addresses.at(307));
    std::vector<addr_t> in_307;
    for (const auto& row : rows) {
      if (row.section == 307)
        in_307.push_back(row.address);
    }
    ASSERT_EQ(in_307.size(), 2u);
    Locals fixed_in_local5 = start_locals(3);
    fixed_in_local5[5] = fixed(-7 * 1024 - 100);
    struct Case {
      const char* what;
      Locals locals;
      uint32_t flags;
      Args args;
      Locals after;  // local words afterwards, where the game's outcome is known outright
      bool given;    // whether `after` is given (else the model's alone)
    };
    Locals literals = start_locals(2);
    for (int k = 0; k < kArgsToLocalsCount; ++k)
      literals[static_cast<size_t>(kArgsToLocalsFirstLocal + k)] = k + 1;
    const Case cases[] = {
        {"ten literals", start_locals(2), 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, literals, true},
        {"fixed point 2.5 and -2.5",
         start_locals(2),
         0,
         {fixed(2560), fixed(-2560), fixed(0), fixed(1023), fixed(-1023), 0, 0, 0, 0, 0},
         {},
         false},
        {"argument 5 names local word 2", start_locals(4), 0, {77, 0, 0, 0, local(2), 0, 0, 0, 0, 0}, {}, false},
        {"argument 1 names local word 5, set later",
         start_locals(5),
         0,
         {local(5), 0, 0, 99, 0, 0, 0, 0, 0, 0},
         {},
         false},
        {"local flags",
         start_locals(6),
         0x80000002u,
         {flag(0), flag(1), flag(31), flag(30), 0, 0, 0, 0, 0, 0},
         {},
         false},
        {"a local word holding a fixed-point number",
         fixed_in_local5,
         0,
         {local(5), 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {},
         false},
    };
    for (const Case& c : cases) {
      for (const addr_t address : in_307) {
        for (const bool initial : {true, false}) {
          const std::string where =
              std::string(c.what) + " at " + std::to_string(address) + (initial ? " (initial call)" : " (later call)");
          Model model{c.locals, c.flags};
          EXPECT_EQ(copy(address, model, c.args, initial), kScriptDoneGoOn) << where;
          model.copy(c.args);
          EXPECT_EQ(locals(), model.locals) << where;
          if (c.given) {
            EXPECT_EQ(locals(), c.after) << where;
          }
          EXPECT_EQ(script().argPointer().get(), kArgs) << where;
        }
      }
    }
  });
}

// The game's outcomes in numbers, apart from the model.
TEST_F(ArgsToLocals, StatedOutcomes) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kCopyArgsToLocalsCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    const auto& row = rows.back();
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    Model model{start_locals(9), 0x2u};
    model.locals[5] = 555;
    ASSERT_EQ(copy(row.address, model, {local(5), fixed(2560), fixed(-2560), 44, local(2), flag(1), flag(0), 0, 0, 0}),
              kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(2).get(), 555);  // local word 5 as it was before the call
    EXPECT_EQ(script().localWords(3).get(), 2);
    EXPECT_EQ(script().localWords(4).get(), -2);
    EXPECT_EQ(script().localWords(5).get(), 44);
    EXPECT_EQ(script().localWords(6).get(), 555);  // local word 2 as argument 1 just set it
    EXPECT_EQ(script().localWords(7).get(), 1);
    EXPECT_EQ(script().localWords(8).get(), 0);
    for (int i : {0, 1, 12, 13, 14, 15})
      EXPECT_EQ(script().localWords(i).get(), model.locals[static_cast<size_t>(i)]) << "local word " << i;
  });
}

}  // namespace
}  // namespace args_to_locals_test
}  // namespace game
