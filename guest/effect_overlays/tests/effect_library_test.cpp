// The effect library, loaded from its image as the effect system's reset loads it: its
// own generator against a model of it, its table draw, and the forty stubs, each of
// which continues at its own forwarding word with the effect's registers untouched.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_library.h"
#include "effects_maps/effect_passes.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/display_list.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "library_image.h"
#include "platform/testing/child_process.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace effect_library_test {
namespace {

using guest::addr_t;

// Where the stubs' targets lie in the test: two functions of a test section.
constexpr addr_t kTargets = 0x80600000;
constexpr uint32_t kTargetsRom = 0x03F70000;
GUEST_TEST_SECTION(kTargetSection, 733, kTargetsRom, kTargets, 0x100);

// A snapshot of the registers at the moment a target is entered. They are kept at 64 bits, so a
// 32-bit value held in a register is compared in its sign-extended form.
struct Seen {
  uint64_t at, a0, a1, a2, a3, sp, ra, s0;
  uint64_t f12, f14;
};
// Globals because a target receives just the memory and the context. SetUp clears both, so no
// record carries over from an earlier test.
std::vector<Seen> seen_by_target, seen_by_wrong;

Seen registers_of(const recomp_context* ctx) {
  return {static_cast<uint64_t>(ctx->r1),
          static_cast<uint64_t>(ctx->r4),
          static_cast<uint64_t>(ctx->r5),
          static_cast<uint64_t>(ctx->r6),
          static_cast<uint64_t>(ctx->r7),
          static_cast<uint64_t>(ctx->r29),
          static_cast<uint64_t>(ctx->r31),
          static_cast<uint64_t>(ctx->r16),
          ctx->f12.u64,
          ctx->f14.u64};
}

// The target records what reached it and answers in v0 and f0.
void stub_target(uint8_t*, recomp_context* ctx) {
  seen_by_target.push_back(registers_of(ctx));
  // Values a test can recognise, which show that v0 and f0 pass back through the stub unchanged to
  // its caller.
  ctx->r2 = 0x600D;
  ctx->f0.fl = 2.5f;
}
void wrong_target(uint8_t*, recomp_context* ctx) { seen_by_wrong.push_back(registers_of(ctx)); }
const guest::FunctionDeclaration kStubTarget{kTargetSection, kTargets, "stub_target", &stub_target, 0x10};
// Sits 0x10 bytes after the right target. The stub test points every other slot here, so a stub
// that reads a neighbour's word leaves a record in seen_by_wrong.
const guest::FunctionDeclaration kWrongTarget{kTargetSection, kTargets + 0x10, "wrong_target", &wrong_target, 0x10};

// The generator as the game has it, apart from the library.
uint32_t model_next(uint32_t& state, uint32_t max) {
  // The arithmetic wraps at 32 bits before the shift, so a new state is below 2^30. From state 5,
  // a is 20, 22 * 23 is 506, and 506 >> 2 is 126, or 0x7E.
  const uint32_t a = 4 * state;
  state = ((a + 2) * (a + 3)) >> 2;
  // The result runs from 0 to max inclusive. max must not be 0xFFFFFFFF, since max + 1 would wrap
  // to a divisor of 0.
  return state % (max + 1);
}

class EffectLibrary : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    testing::install_overlay_cartridge(rdram);
    guest::testing::make_section_resident(kTargetSection.value, kTargets);
    seen_by_target.clear();
    seen_by_wrong.clear();
  }
  // Puts the image on the cartridge and loads it as the reset does.
  void load(const testing::LibraryImage& image) {
    // The image has to be on the cartridge before the reset, which loads the library from there.
    testing::put_library_image(image);
    // Clears the flags of every code slot first, so each reset starts from the same slots even
    // when one test loads many images in turn.
    for (int32_t i = 0; i < kEffectCodeSlots; ++i)
      effect_code_slots(rdram, i).flags() = 0;
    reset_effect_system(rdram);
  }
};

TEST_F(EffectLibrary, TheLocalGeneratorFollowsItsModelAndSharesOneState) {
  testing::LibraryImage image;
  image.state = 5;
  load(image);
  EXPECT_EQ(data::fxlib_rand_state(rdram), 5u) << "the first value is the image's";
  EXPECT_EQ(call::fxlib_local_rand_int(rdram, 0), 0u);
  EXPECT_EQ(data::fxlib_rand_state(rdram), 0x7Eu) << "a max of 0 still advances the state";

  std::mt19937 seeded(1);
  uint32_t state = data::fxlib_rand_state(rdram);
  for (int n = 0; n < 2000; ++n) {
    // Every third max is below 1000 and the others go up to 0x7FFFFFFF, so small and large
    // divisors are both tried and max + 1 never wraps to 0.
    const uint32_t max = n % 3 == 0 ? static_cast<uint32_t>(seeded()) % 1000 : static_cast<uint32_t>(seeded()) >> 1;
    const uint32_t expected = model_next(state, max);
    ASSERT_EQ(call::fxlib_local_rand_int(rdram, max), expected) << n;
    // The state is compared after each draw as well as the result, because two different states
    // can give the same remainder, above all for a small max.
    ASSERT_EQ(data::fxlib_rand_state(rdram), state) << n;
  }
}

TEST_F(EffectLibrary, TheTableDrawDependsOnTheIndexAloneAndKeepsTheSignOfTheRemainder) {
  testing::LibraryImage image;
  // Each word differs from its neighbours, so a read at the wrong index shows up in the remainder.
  for (int32_t i = 0; i < kFxlibRandTableWords; ++i)
    image.table[static_cast<size_t>(i)] = 1000 + 37 * i;
  image.table[5] = -17;
  image.table[6] = INT32_MIN;
  image.table[7] = -1;
  image.forward[kFxlibStubs - 1] = 12345;  // the word just below the table
  image.forward[kFxlibStubs - 2] = 0xFFFFFF00;
  load(image);
  struct Case {
    int32_t max, index, expected;
  };
  // The word is made positive before the division, and the order matters for INT32_MIN: it has no
  // positive 32-bit counterpart, so it stays negative and rem 10 gives -8, where dividing first
  // would give 8. The index remainder keeps its sign too, which is why -1 and -2 read below the
  // table.
  const Case cases[] = {
      {9, 5, 7},                 // |-17| rem 10
      {9, 133, 7},               // 133 rem 128 = 5
      {360, 0, 1000 % 361},      // the first word
      {360, 128, 1000 % 361},    // 128 reads word 0 again
      {1000, -1, 12345 % 1001},  // -1 reads the last forwarding word
      {50, -2, 256 % 51},        // -2 reads the one before: 0xFFFFFF00 is -256
      {9, 6, INT32_MIN % 10},    // the most negative word stays negative
      {9, 7, 1},                 // -1 made positive
      {1000, 127, (1000 + 37 * 127) % 1001},
  };
  const uint32_t state = data::fxlib_rand_state(rdram);
  for (const Case& c : cases)
    EXPECT_EQ(call::fxlib_rand_from_table(rdram, c.max, c.index), c.expected) << c.max << " " << c.index;
  EXPECT_EQ(data::fxlib_rand_state(rdram), state) << "no state changes";
}

TEST_F(EffectLibrary, EachStubContinuesAtItsOwnWordWithTheRegistersAsTheEffectLeftThem) {
  // Stubs are numbered from 1 and the forwarding words from 0, so slot n uses forward[n - 1].
  for (int32_t slot = 1; slot <= kFxlibStubs; ++slot) {
    testing::LibraryImage image;
    image.forward.fill(kTargets + 0x10);
    image.forward[static_cast<size_t>(slot - 1)] = kTargets;
    load(image);
    seen_by_target.clear();
    ctx.r4 = 0x11;
    ctx.r5 = 0x22;
    ctx.r6 = 0x33;
    // Bit 31 is set, so the register holds a sign-extended value; a stub that rebuilt it without
    // the sign would fail the a3 check.
    ctx.r7 = static_cast<int32_t>(0x80000044);
    ctx.r16 = 0x55;
    // A stub that called its target instead of jumping to it would overwrite this with an address
    // of its own.
    ctx.r31 = static_cast<int32_t>(0xE0022123);
    ctx.f12.u64 = 0x3F800000;
    ctx.f14.u64 = 0x40000000;
    const gpr sp = ctx.r29;
    // Cleared so that the 0x600D checked below has to come from this run and not from the slot
    // before.
    ctx.r2 = 0;
    run(fxlib_stub_address(slot));
    // An assertion, since the next line reads the first record and there must be one.
    ASSERT_EQ(seen_by_target.size(), 1u) << "slot " << slot;
    const Seen& s = seen_by_target[0];
    // The stub reaches its target through at, which therefore still holds the forwarding word on
    // entry.
    EXPECT_EQ(s.at, static_cast<uint64_t>(recomp::sign_extend32(kTargets))) << slot;
    EXPECT_EQ(s.a0, 0x11u);
    EXPECT_EQ(s.a1, 0x22u);
    EXPECT_EQ(s.a2, 0x33u);
    EXPECT_EQ(s.a3, static_cast<uint64_t>(recomp::sign_extend32(0x80000044)));
    EXPECT_EQ(s.s0, 0x55u);
    EXPECT_EQ(s.ra, static_cast<uint64_t>(recomp::sign_extend32(0xE0022123))) << "the return address is the effect's";
    EXPECT_EQ(s.sp, static_cast<uint64_t>(sp));
    EXPECT_EQ(s.f12, 0x3F800000u);
    EXPECT_EQ(s.f14, 0x40000000u);
    EXPECT_EQ(ctx.r2, 0x600D) << "the target's result comes back";
    EXPECT_EQ(ctx.f0.fl, 2.5f);
    EXPECT_EQ(ctx.r29, sp);
  }
  // seen_by_wrong is not cleared inside the loop, so this one check covers all the slots.
  EXPECT_TRUE(seen_by_wrong.empty()) << "a stub read another slot's word";
}

TEST_F(EffectLibrary, TheDivideGuardsOfTheRandomFunctionsBreakAtTheirOwnAddresses) {
  testing::LibraryImage image;
  // INT32_MIN divided by -1 overflows, which is the second guard of the table draw: a max of -2
  // gives the divisor -1. The other two cases reach a divisor of 0, from 0xFFFFFFFF + 1 and from
  // -1 + 1.
  image.table[3] = INT32_MIN;
  image.table[4] = 12;
  load(image);
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { call::fxlib_local_rand_int(rdram, 0xFFFFFFFF); }, "Encountered break at original vram 0xE0200034\n"},
      {[&] { call::fxlib_rand_from_table(rdram, -1, 5); }, "Encountered break at original vram 0xE0200084\n"},
      {[&] { call::fxlib_rand_from_table(rdram, -2, 3); }, "Encountered break at original vram 0xE020009C\n"},
  };
  for (const Case& c : cases) {
    // The break ends the process with exit code 1, so each call runs in a child and its message is
    // read from the child's output.
    const auto result = platform::testing::run_in_child([&] { c.call(); });
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, c.message);
  }
  EXPECT_EQ(call::fxlib_rand_from_table(rdram, -2, 4), 0) << "a divisor of -1 with any other word gives 0";
}

// The strips' commands as their table gives them, word by word, for any corner.
std::vector<uint32_t> model_strips(int32_t x, int32_t y, uint32_t frame) {
  // Coordinates are 12-bit fields in quarter pixels, so negative and large ones wrap: x = -8 gives
  // -32, or 0xFE0, and x = 1100 gives 4400, or 0x130.
  const auto m = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFFF; };
  std::vector<uint32_t> w = {0xFA000000, 0x808080FF};
  for (int32_t k = 0; k < 10; ++k) {
    const int32_t yk = y + 6 * k;
    // Tile corners are inclusive, hence 79 and 5 for a strip of 80 by 6. The rectangle further
    // down takes exclusive edges, x + 80 and yk + 6.
    const uint32_t size0 = 0xF2000000 | m(4 * x) << 12 | m(4 * yk), size1 = m(4 * (x + 79)) << 12 | m(4 * (yk + 5));
    // Each strip is 18 commands, or 36 words, in two halves that read the same frame address. The
    // first treats it as an image 80 wide and loads rows from 24 * k whatever the corner; the
    // second treats it as 320 wide and loads from the corner itself.
    const uint32_t rows[] = {0xFD10004F,
                             frame,
                             0xF5102800,
                             0x07018070,
                             0xE6000000,
                             0,
                             0xF4000000 | m(24 * k),
                             0x0713C000 | m(24 * k + 20),
                             0xE7000000,
                             0,
                             0xF5102800,
                             0x00018070,
                             size0,
                             size1,
                             size0,
                             size1 | 0x01000000,
                             0xFD10013F,
                             frame,
                             0xF5102900,
                             0x07018070,
                             0xE6000000,
                             0,
                             0xF4000000 | m(4 * x) << 12 | m(4 * yk),
                             0x07000000 | m(4 * (x + 79)) << 12 | m(4 * (yk + 5)),
                             0xE7000000,
                             0,
                             0xF5102900,
                             0x01018070,
                             0xE4000000 | (static_cast<uint32_t>(x + 80) & 0x3FF) << 14 | m(4 * (yk + 6)),
                             m(4 * x) << 12 | m(4 * yk),
                             0xE1000000,
                             static_cast<uint32_t>(x) << 21 | ((static_cast<uint32_t>(yk) << 5) & 0xFFFF),
                             0xF1000000,
                             0x04000400,
                             0xE7000000,
                             0};
    w.insert(w.end(), std::begin(rows), std::end(rows));
  }
  return w;
}

TEST_F(EffectLibrary, TheScreenStripsCopyTheRegionInTenStripsOfSixRows) {
  load(testing::LibraryImage{});
  constexpr addr_t kList = 0x80500000;
  data::drawn_frame_buffer(rdram) = 0x80200000;
  struct Corner {
    int32_t x, y;
  };
  // Besides ordinary corners, these reach past the left and top, past the right and bottom, and
  // beyond the range of the 12-bit fields.
  for (const Corner c : {Corner{0, 0}, Corner{120, 90}, Corner{-8, -30}, Corner{300, 235}, Corner{1100, 1100}}) {
    // Rewound for each corner, so the words from kList up to the new head are this call's alone.
    data::display_list_head(rdram) = kList;
    call::fxlib_draw_screen_strips(rdram, c.x, c.y);
    std::vector<uint32_t> words;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    // One colour command and ten strips of 18 make 181 commands of two words each.
    ASSERT_EQ(words.size(), 2u * 181) << c.x << " " << c.y;
    EXPECT_EQ(words, model_strips(c.x, c.y, 0x80200000)) << c.x << " " << c.y;
    if (c.x == 0 && c.y == 0) {
      EXPECT_EQ(words[2 + 28], 0xE4140018u) << "the first strip's rectangle";
      EXPECT_EQ(words[2 + 29], 0u);
      // Strip 1 starts at row 6, which is 24 quarters or 0x18; its last row, 11, is 44 quarters or
      // 0x2C.
      EXPECT_EQ(words[2 + 36 + 6], 0xF4000018u) << "the second strip's load of the 80-wide image";
      EXPECT_EQ(words[2 + 36 + 7], 0x0713C02Cu);
    }
  }
}

// The effect code's typed form of a stub reaches the engine function the word names.
TEST_F(EffectLibrary, TheTypedStubsReachTheEngineFunctions) {
  testing::LibraryImage image;
  image.forward[11 - 1] = call::general_heap_alloc.address;
  // Stub 12 goes to the recording target, so the clear itself is not carried out and just its
  // arguments are checked.
  image.forward[12 - 1] = kTargets;
  load(image);
  // The heap must be set up before the allocation, because stub 11 leads to the engine's real
  // allocator here.
  general_heap_init(rdram);
  const addr_t block = fxlib::heap_alloc(rdram, 0x40);
  EXPECT_NE(block, 0u);
  // The block's header lies in the 16 bytes below the returned address and holds the size that was
  // asked for.
  EXPECT_EQ(HeapBlockHeader(rdram, block - 16).size(), 0x40u);
  fxlib::mem_clear(rdram, block, 0x40);
  ASSERT_EQ(seen_by_target.size(), 1u);
  EXPECT_EQ(seen_by_target[0].a0, static_cast<uint64_t>(recomp::sign_extend32(block)));
  EXPECT_EQ(seen_by_target[0].a1, 0x40u);
}

}  // namespace
}  // namespace effect_library_test
}  // namespace game
