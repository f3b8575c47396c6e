#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "guest/frame.h"
#include "guest/global.h"
#include "guest/section.h"
#include "platform/testing/child_process.h"
#include "test_section.h"

namespace toolkit_test {
namespace {

using namespace test_section;
namespace ov = recomp::overlays;

constexpr guest::addr_t kStackTop = 0x80300000;

// Loads the test sections' functions the way a cartridge DMA does and gives the test
// a guest context with a stack.
class Toolkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rdram = recomp::reserve_guest_memory();
    table = new guest::SectionTable(guest::assemble_section_table());
    sections_by_number = new std::vector<SectionTableEntry>(table->sections);
  }

  void SetUp() override {
    ASSERT_NE(rdram, nullptr);
    ASSERT_TRUE(table->errors.empty());
    // Registered afresh in number order: the runtime sorts the rows in place.
    table->sections = *sections_by_number;
    ov::register_overlays(table->sections.data(), table->sections.size(), 200, {});
    ov::init_overlays();
    ov::load_overlays(kSectionRom, static_cast<int32_t>(kSectionAddress), 0x1000);
    recomp::reset_context(ctx);
    ctx.r29 = recomp::sign_extend32(kStackTop);
    // No stack arguments left behind by earlier tests.
    for (guest::addr_t word = 0; word < 8; ++word)
      guest::store<uint32_t>(rdram, kStackTop + 4 * word, 0);
  }

  uint64_t run(guest::addr_t address) {
    get_function(static_cast<int32_t>(address))(rdram, &ctx);
    return ctx.r2;
  }

  static inline uint8_t* rdram = nullptr;
  static inline guest::SectionTable* table = nullptr;
  static inline std::vector<SectionTableEntry>* sections_by_number = nullptr;
  recomp_context ctx{};
};

TEST_F(Toolkit, EntryReadsRegisterAndStackArguments) {
  ctx.r4 = 1;
  ctx.r5 = 2;
  ctx.r6 = 3;
  ctx.r7 = recomp::sign_extend32(static_cast<uint32_t>(-4));
  guest::store<int32_t>(rdram, kStackTop + 16, 5);
  guest::store<int32_t>(rdram, kStackTop + 20, -6);
  EXPECT_EQ(static_cast<int64_t>(run(kAddMany)), 1 + 4 + 9 - 16 + 25 - 36);
}

TEST_F(Toolkit, LeadingFloatsTravelInF12AndF14OtherwiseAsWords) {
  ctx.f12.fl = 2.5f;
  ctx.f14.fl = -4.0f;
  run(kScale);
  EXPECT_EQ(ctx.f0.fl, -10.0f);

  Vec3 v(rdram, 0x80100000);
  v.x() = 1.0f;
  v.y() = 3.0f;
  ctx.r4 = recomp::sign_extend32(v.address());
  ctx.r5 = std::bit_cast<uint32_t>(0.25f);  // a float after a pointer is a word in a1
  ctx.f14.fl = 99.0f;
  run(kMix);
  EXPECT_EQ(ctx.f0.fl, 1.5f);
}

TEST_F(Toolkit, VariableArgumentsLieInSequenceFromTheRegisterHomeWords) {
  constexpr guest::addr_t sp = kStackTop - 0x100;  // away from the words other tests leave behind
  ctx.r29 = recomp::sign_extend32(sp);
  ctx.r4 = 5;
  ctx.r5 = 1;
  ctx.r6 = 2;
  ctx.r7 = recomp::sign_extend32(static_cast<uint32_t>(-3));
  guest::store<int32_t>(rdram, sp + 16, 4);
  guest::store<int32_t>(rdram, sp + 20, 5);
  guest::store<uint32_t>(rdram, sp, 0xAAAAAAAAu);
  EXPECT_EQ(static_cast<int32_t>(run(kSumWords)), 1 + 4 - 9 + 16 + 25);
  EXPECT_EQ(guest::load<int32_t>(rdram, sp + 4), 1);  // a1..a3 went to their home words
  EXPECT_EQ(guest::load<int32_t>(rdram, sp + 12), -3);
  EXPECT_EQ(guest::load<uint32_t>(rdram, sp), 0xAAAAAAAAu);  // a0's word is not a variable argument
}

TEST_F(Toolkit, SixtyFourBitValuesUseAlignedPairsHighWordFirst) {
  ctx.r4 = 3;
  ctx.r5 = 0xDEAD;  // skipped: the pair starts at a2
  ctx.r6 = 0x1;
  ctx.r7 = 0x2;
  run(kWide);
  EXPECT_EQ(ctx.r2, 0x3u);
  EXPECT_EQ(ctx.r3, 0x6u);
  EXPECT_EQ((guest::abi::layout<int32_t, int64_t>()[1].word), 2);
  EXPECT_EQ((guest::abi::layout<double, int32_t>()[1].word), 2);
  EXPECT_EQ((guest::abi::layout<float, int32_t, float>()[2].fpr), -1);
}

TEST_F(Toolkit, CallsThroughTheLookupPassStackArgumentsAndRestoreSp) {
  guest::ContextScope scope(&ctx);
  EXPECT_EQ(add_many(rdram, 1, 1, 1, 1, 1, 1), 21);
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
  EXPECT_EQ(scale(rdram, 1.5f, 4.0f), 6.0f);
  EXPECT_EQ(wide(rdram, 2, 0x100000000), int64_t{0x200000000});
  EXPECT_EQ(wide(rdram, 2, 3), int64_t{6});  // a word widens to the callee's 64-bit parameter
  EXPECT_EQ(sum_words(rdram, 3, 1, -2, 3), 1 - 4 + 9);

  // A guest function that calls another through a pointer it was given.
  ctx.r4 = recomp::sign_extend32(kAddMany);
  ctx.r5 = 2;
  EXPECT_EQ(run(kDispatch), static_cast<uint64_t>(2 * 21 + 6));
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
}

// The words a typed call leaves where the callee reads them, against the calling
// convention worked out by hand for each signature.
TEST_F(Toolkit, TypedCallsPlaceEachArgumentAsTheCalleeReadsIt) {
  guest::ContextScope scope(&ctx);
  const auto recorded = [&] {
    std::array<uint32_t, 12> words{};
    for (guest::addr_t i = 0; i < words.size(); ++i)
      words[i] = guest::load<uint32_t>(rdram, kRecordedMix + 4 * i);
    return words;
  };
  constexpr uint32_t kUnset = 0x5A5A5A5A;
  const auto clear = [&] {
    ctx.f12.u64 = ctx.f14.u64 = 0x5A5A5A5A5A5A5A5Aull;
    for (guest::addr_t i = 0; i < 12; ++i)
      guest::store<uint32_t>(rdram, kRecordedMix + 4 * i, 0);
  };
  using Words = std::array<uint32_t, 12>;  // a0..a3, f12 high/low, f14 high/low, sp+16..sp+28

  // (int32_t, float, double, int64_t, uint16_t, float): a word first, so every float is a
  // word: the double on the aligned pair a2/a3, the 64-bit value on sp+16/sp+20.
  clear();
  record_mix(rdram, -7, 1.5f, 2.25, int64_t{0x123456789}, uint16_t{0xBEEF}, -0.5f);
  EXPECT_EQ(recorded(), (Words{0xFFFFFFF9, 0x3FC00000, 0x40020000, 0x00000000, kUnset, kUnset, kUnset, kUnset,
                               0x00000001, 0x23456789, 0x0000BEEF, 0xBF000000}));

  // (float, double, int32_t) through a pointer: both leading floats in f12 and f14, the
  // double's words still reserved (a2/a3), the word after them on the stack.
  clear();
  guest::call_pointer<void(float, double, int32_t)>(rdram, kRecordMix, 0.75f, -3.0, 42);
  const Words words = recorded();
  EXPECT_EQ(words[5], 0x3F400000u);  // f12 as a single
  EXPECT_EQ(words[6], 0xC0080000u);  // f14 as a double, high word
  EXPECT_EQ(words[7], 0x00000000u);
  EXPECT_EQ(words[8], 42u);  // sp+16
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
}

TEST_F(Toolkit, RecordArgumentsAndDirectCalls) {
  Vec3 v(rdram, 0x80100040);
  v.x() = 1.0f;
  v.y() = 2.0f;
  v.z() = 3.0f;
  v.flags() = 4;
  v.kind() = -5;
  v.count() = 6;
  EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8010004C), 4);  // byte order of sub-word fields
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x8010004C), 0x04FB0006u);
  guest::ContextScope scope(&ctx);
  EXPECT_EQ(sum_vec(rdram, v), 1 + 4 + 9 + 16 - 25 + 36);
  EXPECT_EQ(sum_vec(rdram, v.address()), 1 + 4 + 9 + 16 - 25 + 36);  // a guest address for a view
  v.count() += 1;
  EXPECT_EQ(v.count(), 7);
}

TEST_F(Toolkit, OneBodyServesCopiesInDifferentSections) {
  ctx.r4 = 5;
  EXPECT_EQ(run(kCopy), 1005u);
  ov::load_overlays(kOtherSectionRom, static_cast<int32_t>(kSectionAddress), 0x800);
  EXPECT_EQ(run(kCopy), 2005u);
  EXPECT_EQ(run(kAddMany), static_cast<uint64_t>(5 + 2 * 0 + 0));  // only the other section's copy moved in
  EXPECT_STREQ(guest::function_name(kOtherSection, kCopy), "ts_offset");
  // Called by hand-written code: through the lookup at the copy's address, typed by the body.
  guest::ContextScope scope(&ctx);
  EXPECT_EQ(guest::call_copy<&ts_offset>(rdram, kCopy, 7), 2007);
  ov::load_overlays(kSectionRom, static_cast<int32_t>(kSectionAddress), 0x1000);
  EXPECT_EQ(guest::call_copy<&ts_offset>(rdram, kCopy, 7), 1007);
}

// Each copy's entry in its section's list is the family's one entry, with its own row's
// values as its word; the entry reached without its lookup knows no values and ends the
// process saying so.
TEST_F(Toolkit, CopiesShareOneEntryAndCarryTheirOwnRows) {
  for (const auto& row : kOffsetCopies) {
    FuncEntry entry{};
    ASSERT_TRUE(ov::find_function_entry(ov::section_position(row.section), kCopy - kSectionAddress, entry));
    EXPECT_EQ(entry.function, &guest::copy_entry<&ts_offset>);
    EXPECT_EQ(entry.data, reinterpret_cast<uintptr_t>(&row.values));
  }
  const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
    ov::take_lookup_data();
    ctx.r4 = 1;
    guest::copy_entry<&ts_offset>(rdram, &ctx);
  });
  EXPECT_EQ(child.exit_code, 1);
  EXPECT_NE(child.err.find("was called without the lookup that names it"), std::string::npos) << child.err;
}

TEST_F(Toolkit, FramesHandOutAlignedStackSpaceAndGiveItBack) {
  guest::ContextScope scope(&ctx);
  {
    guest::Frame frame(rdram);
    Vec3 a = frame.alloc<Vec3>();
    const guest::addr_t b = frame.bytes(5);
    EXPECT_EQ(a.address(), kStackTop - 0x10);
    EXPECT_EQ(b, kStackTop - 0x18);
    EXPECT_EQ(static_cast<uint32_t>(ctx.r29), b);
  }
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
}

TEST_F(Toolkit, GlobalsReadTheirAddressesOnEveryUse) {
  constexpr guest::Global<uint16_t> counter{0x80100080};
  constexpr guest::GlobalPointer<Vec3> current{0x80100084};
  counter(rdram) = 0xFFFF;
  counter(rdram) += 1;
  EXPECT_EQ(counter(rdram), 0);
  current.pointer(rdram) = 0x80100040;
  EXPECT_EQ(current(rdram).address(), 0x80100040u);
  current.pointer(rdram) = 0;
  EXPECT_FALSE(current(rdram));
}

TEST_F(Toolkit, TrapsInGuestCodeEndTheProcess) {
  const auto divide = platform::testing::run_in_child([&] {
    ctx.r4 = 7;
    ctx.r5 = 0;
    run(kDivide);
  });
  EXPECT_EQ(divide.exit_code, 1);
  EXPECT_EQ(divide.out, "Encountered break at original vram 0x804001A4\n");

  const auto select = platform::testing::run_in_child([&] {
    ctx.r4 = 2;
    run(kSelect);
  });
  EXPECT_EQ(select.exit_code, 1);
  EXPECT_EQ(select.out, "Switch-case out of bounds in ts_select at 0x804001C8 for jump table at 0x80400F00\n");
}

}  // namespace
}  // namespace toolkit_test
