// Every suite function runs three ways on the same starting state: the live generator's
// code, the C generator's text compiled into this test, and the reference interpreter;
// the runs must agree register for register, byte for byte, and in what they handed to
// the runtime (breaks, syscalls, pauses, events).

#include <algorithm>
#include <bit>
#include <cfenv>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "OrvRecomp/live_generator.h"
#include "OrvRecomp/testing/guest_cases.h"
#include "OrvRecomp/testing/harness.h"
#include "platform/mips_encoder.h"
#include "OrvRecomp/testing/mod_image.h"
#include "OrvRecomp/testing/reference_interpreter.h"
#include "c_harness.h"
#include "recomp/memory.h"

extern "C" {
extern const struct orv_c_function orv_c_functions[];
extern const unsigned orv_c_function_count;

// The game function the compiled mod imports.
void host_scale(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<gpr>(static_cast<int64_t>(static_cast<int32_t>(ctx->r4) * 3 + 1));
}
}

namespace {

using namespace OrvRecomp;
using namespace OrvRecomp::testing;

constexpr uint32_t kImportAddresses = 0x8F000000;

recomp_func_t* host_import(const std::string& name) { return name == "host_scale" ? &host_scale : nullptr; }

// One suite generated both ways, with the lookups of its functions.
class SuiteRunner {
 public:
  SuiteRunner(CaseSuite suite, uint32_t load_address, bool compiled_c)
      : suite_(std::move(suite)), load_(load_address), compiled_c_(compiled_c) {
    const RecompilerContext& context = suite_.context;
    sections_.assign(1, load_address);
    bool all = false;
    output_ = recompile_live_functions(context, recording_inputs(sections_.data()), all);
    EXPECT_TRUE(all && output_.good);
    for (size_t i = 0; i < context.imported_symbols.size(); ++i)
      output_.patch_import_calls(i, host_import(context.imported_symbols[i].name));
    std::unordered_map<std::string, recomp_func_t*> c_by_name;
    for (unsigned i = 0; i < orv_c_function_count; ++i)
      c_by_name[orv_c_functions[i].name] = orv_c_functions[i].function;
    for (size_t i = 0; i < context.mod_functions.size(); ++i) {
      const ModFunction& function = context.mod_functions[i];
      const uint32_t address = function.entry_address - context.mod_sections[0].link_address + load_address;
      live_lookup_[address] = output_.good ? output_.functions[i] : nullptr;
      if (compiled_c) {
        c_lookup_[address] = c_by_name[function.name];
        EXPECT_NE(c_lookup_[address], nullptr) << function.name << " has no C text";
      }
      code_end_ = std::max(code_end_, address + 4 * static_cast<uint32_t>(function.code_words.size()));
    }
    for (size_t i = 0; i < context.imported_symbols.size(); ++i) {
      recomp_func_t* import = host_import(context.imported_symbols[i].name);
      host_.external[kImportAddresses + 16 * static_cast<uint32_t>(i)] = [import](uint8_t* rdram, recomp_context* ctx) {
        import(rdram, ctx);
      };
    }
    // Traps report the instruction's original address, where the section was linked.
    const uint32_t moved = load_address - context.mod_sections[0].link_address;
    host_.on_break = [moved](uint32_t vram) { orv_test_break(vram - moved); };
    host_.on_syscall = [moved](uint32_t vram) { orv_test_syscall(nullptr, nullptr, vram - moved); };
  }

  const CaseSuite& suite() const { return suite_; }

  // Empty when the three runs agree; otherwise what differed.
  // `gprs` and `fprs` name the registers that matter after the call.
  std::string run(size_t function, const CaseState& state, uint32_t noise_seed, uint32_t gprs = ~0u,
                  uint32_t fprs = ~0u) {
    const RecompilerContext& context = suite_.context;
    const uint32_t entry = context.mod_functions[function].entry_address - context.mod_sections[0].link_address + load_;
    const bool relocated = !context.mod_sections[0].relocations.empty();

    GuestMemory reference_memory, live_memory, c_memory;
    recomp_context reference{}, live{}, c{};
    start_state(reference_memory.rdram(), reference, context, load_, state, noise_seed);
    start_state(live_memory.rdram(), live, context, load_, state, noise_seed);
    start_state(c_memory.rdram(), c, context, load_, state, noise_seed);
    if (relocated) {
      relocate_for_interpreter(reference_memory.rdram(), context, sections_,
                               [](const Relocation& reloc) { return kImportAddresses + 16 * reloc.symbol; });
    }

    RunRecord reference_record, live_record, c_record;
    {
      ActiveRun run(live_lookup_);
      ReferenceInterpreter interpreter(reference_memory.rdram(), reference, host_);
      const InterpreterStop stop = interpreter.call(entry, kReturnAddress);
      std::fesetround(FE_TONEAREST);
      if (stop != InterpreterStop::returned)
        return "the reference interpreter stopped: " + std::to_string(static_cast<int>(stop)) + " " +
               interpreter.fault();
      reference_record = run.record();
    }
    {
      ActiveRun run(live_lookup_);
      live_lookup_.at(entry)(live_memory.rdram(), &live);
      std::fesetround(FE_TONEAREST);
      live_record = run.record();
    }
    // The relocated code differs from the placed code, and the frames below the caller's
    // stack pointer are dead once the call returned (a call's saved ra differs: calls in
    // recompiled code do not write ra).
    const Comparison what{gprs, fprs, {{load_, relocated ? code_end_ : load_}, {kStackTop - 0x10000, kStackTop}}};
    std::string difference = compare_runs(reference, reference_memory.rdram(), live, live_memory.rdram(), what);
    if (!difference.empty())
      return "live code: " + difference;
    if (!(reference_record == live_record))
      return "live code: the runtime saw other calls";
    if (!compiled_c_)
      return {};
    {
      ActiveRun run(c_lookup_);
      orv_c_local_sections = sections_.data();
      c_lookup_.at(entry)(c_memory.rdram(), &c);
      std::fesetround(FE_TONEAREST);
      c_record = run.record();
    }
    difference = compare_runs(reference, reference_memory.rdram(), c, c_memory.rdram(), what);
    if (!difference.empty())
      return "C text: " + difference;
    if (!(reference_record == c_record))
      return "C text: the runtime saw other calls";
    return {};
  }

 private:
  CaseSuite suite_;
  uint32_t load_;
  bool compiled_c_;
  std::vector<uint32_t> sections_;
  LiveCodegenOutput output_;
  std::unordered_map<uint32_t, recomp_func_t*> live_lookup_, c_lookup_;
  InterpreterHost host_;
  uint32_t code_end_ = 0;
};

class Equivalence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { disable_decoder_pseudos(); }
};

TEST_F(Equivalence, InstructionCasesAgreeThreeWays) {
  SuiteRunner runner(instruction_cases(), kCaseLink, true);
  ASSERT_GT(runner.suite().cases.size(), 50u);
  for (const GuestCase& c : runner.suite().cases)
    EXPECT_EQ(runner.run(c.function, c.state, 1), "") << c.name;
}

TEST_F(Equivalence, RandomProgramsAgreeThreeWays) {
  SuiteRunner runner(random_cases(0, kCompiledRandomSeeds), kRandomLink, true);
  for (const GuestCase& c : runner.suite().cases)
    EXPECT_EQ(runner.run(c.function, c.state, 2), "") << c.name;
}

// Four hundred more random programs (seeds 1000 to 1399), live code against the
// interpreter only, in shards of a hundred seeds each.
class MoreRandomPrograms : public Equivalence, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(MoreRandomPrograms, AgreeWithTheInterpreter) {
  SuiteRunner runner(random_cases(GetParam(), 100), kRandomLink, false);
  for (const GuestCase& c : runner.suite().cases)
    EXPECT_EQ(runner.run(c.function, c.state, 3), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Equivalence, MoreRandomPrograms, ::testing::Values(1000u, 1100u, 1200u, 1300u),
                         [](const ::testing::TestParamInfo<uint32_t>& shard) {
                           return "SeedsFrom" + std::to_string(shard.param);
                         });

// The compiled mod, placed elsewhere than it was linked at.
std::vector<uint8_t> read_mod_elf() {
  std::ifstream file(VELT_TEST_MOD_ELF, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

CaseSuite compiled_mod_suite() {
  CaseSuite suite;
  std::string error;
  suite.context = context_from_elf(read_mod_elf(), "elf_", error);
  EXPECT_EQ(error, "");
  return suite;
}

TEST_F(Equivalence, CompiledModAgreesThreeWaysWhenPlacedElsewhere) {
  SuiteRunner runner(compiled_mod_suite(), kElfLoad, true);
  const RecompilerContext& context = runner.suite().context;
  ASSERT_FALSE(context.mod_sections[0].relocations.empty());
  ASSERT_EQ(context.imported_symbols.size(), 1u);
  auto index_of = [&](const std::string& name) {
    for (size_t i = 0; i < context.mod_functions.size(); ++i) {
      if (context.mod_functions[i].name == "elf_" + name)
        return i;
    }
    ADD_FAILURE() << name << " is not in the compiled mod";
    return size_t{0};
  };
  const uint64_t data = recomp::sign_extend32(kDataBase + 0x101);  // an odd address: the packed record
  struct Call {
    const char* function;
    CaseState state;
    bool wide_result = false;
  };
  auto f = [](float v) { return uint64_t{std::bit_cast<uint32_t>(v)}; };
  auto d = [](double v) { return std::bit_cast<uint64_t>(v); };
  const Call calls[] = {
      {"sum_table", {{{platform::mips::encode::a0, 5}}}},
      {"sum_table", {{{platform::mips::encode::a0, 100}}}},
      {"divide", {{{platform::mips::encode::a0, recomp::sign_extend32(static_cast<uint32_t>(-17))}, {platform::mips::encode::a1, 5}}}},
      {"divide", {{{platform::mips::encode::a0, 17}, {platform::mips::encode::a1, 0}}}},  // the break for a zero divisor
      {"udivide", {{{platform::mips::encode::a0, 0xFFFFFFFFFFFFFFF0ull}, {platform::mips::encode::a1, 7}}}},
      {"wide_math",
       {{{platform::mips::encode::a0, 0x12345678}, {platform::mips::encode::a1, 0x9ABCDEF0}, {platform::mips::encode::a2, 0xFFFFFFFF87654321ull}, {platform::mips::encode::a3, 5}}},
       true},
      {"lerp", {{{platform::mips::encode::a2, f(0.25f)}}, {{12, f(-3.0f)}, {14, f(5.5f)}}}},
      {"poly", {{}, {{12, d(1.375)}}}},
      {"float_to_int", {{}, {{12, f(-7.75f)}}}},
      {"float_to_int", {{}, {{12, f(3e9f)}}}},
      {"int_to_float", {{{platform::mips::encode::a0, recomp::sign_extend32(static_cast<uint32_t>(-100))}}}},
      {"read_packed", {{{platform::mips::encode::a0, data}}}},
      {"write_packed", {{{platform::mips::encode::a0, data}, {platform::mips::encode::a1, recomp::sign_extend32(0x8001F00D)}}}},
      {"use_pointer", {{{platform::mips::encode::a0, 6}}}},
      {"factorial", {{{platform::mips::encode::a0, 10}}}},
      {"use_import", {{{platform::mips::encode::a0, 20}}}},
      {"message_length", {}},
      {"copy_bytes", {{{platform::mips::encode::a0, recomp::sign_extend32(kDataBase + 0x301)}, {platform::mips::encode::a1, data}, {platform::mips::encode::a2, 23}}}},
      {"bump", {{{platform::mips::encode::a0, 3}}}},
  };
  // What a compiled function leaves for its caller: the results and the registers it
  // must preserve. Its temporaries (a jump table's entry load leaves the entry's address
  // in the live code) are dead.
  constexpr uint32_t kPreserved = 0xF0FF0000u, kResult = 1u << platform::mips::encode::v0, kWide = 1u << platform::mips::encode::v1;
  constexpr uint32_t kFpPreserved = 0xFFF00003u;  // f0, f1 and f20 to f31
  for (const Call& call : calls) {
    EXPECT_EQ(runner.run(index_of(call.function), call.state, 4, kPreserved | kResult | (call.wide_result ? kWide : 0),
                         kFpPreserved),
              "")
        << call.function;
  }
  for (uint32_t x = 0; x < 9; ++x) {
    EXPECT_EQ(runner.run(index_of("classify"), {{{platform::mips::encode::a0, x}}}, 5, kPreserved | kResult, kFpPreserved), "")
        << "classify " << x;
  }
}

// The runs' comparison names the first word that differs outside the skipped ranges, and
// none inside them: ranges that overlap, touch, are empty, start before memory or end
// past it, and bounds between two words.
TEST(RunComparison, NamesTheFirstDifferingWordOutsideTheSkippedRanges) {
  struct Case {
    std::vector<uint32_t> changed;  // word offsets from the start of memory
    std::vector<MemoryRange> skip;
    const char* expected;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{0}, {}, "memory at 0x80000000: 0x00000001 against 0x00000000"},
      {{kMemorySize - 4}, {}, "memory at 0x803FFFFC: 0x00000001 against 0x00000000"},
      {{0x1000, 0x2000}, {}, "memory at 0x80001000: 0x00000001 against 0x00000000"},
      {{0x1000, 0x2000}, {{0x80001000, 0x80001004}}, "memory at 0x80002000: 0x00000001 against 0x00000000"},
      {{0x1000, 0x1004}, {{0x80001000, 0x80001004}}, "memory at 0x80001004: 0x00000001 against 0x00000000"},
      {{0x1000, 0x1004}, {{0x80001001, 0x80001005}}, "memory at 0x80001000: 0x00000001 against 0x00000000"},
      {{0x1000, 0x1004, 0x1008}, {{0x80000FFF, 0x80001001}}, "memory at 0x80001004: 0x00000001 against 0x00000000"},
      {{0x1000, 0x1004, 0x2000}, {{0x80001000, 0x80001004}, {0x80001002, 0x80001008}},
       "memory at 0x80002000: 0x00000001 against 0x00000000"},
      {{0x1000, 0x1ffc}, {{0x80001000, 0x80001000}}, "memory at 0x80001000: 0x00000001 against 0x00000000"},
      {{0, 0x10}, {{0, 0x80000010}}, "memory at 0x80000010: 0x00000001 against 0x00000000"},
      {{0x10, kMemorySize - 4}, {{0x80000010, 0xFFFFFFFF}}, ""},
      {{0x10, 0x20, 0x30},
       {{0x80000020, 0x80000030}, {0x80000000, 0x80000020}},
       "memory at 0x80000030: 0x00000001 against 0x00000000"},
  };
  std::vector<uint8_t> a(kMemorySize), b(kMemorySize);
  recomp_context context{};
  for (const Case& c : cases) {
    std::fill(a.begin(), a.end(), 0);
    for (uint32_t at : c.changed)
      a[at] = 1;
    EXPECT_EQ(compare_runs(context, a.data(), context, b.data(), Comparison{~0u, ~0u, c.skip}), c.expected)
        << "first change at " << (c.changed.empty() ? 0 : c.changed[0]);
  }
}

}  // namespace
