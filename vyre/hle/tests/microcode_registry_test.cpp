/*
 * Checks how a microcode registry turns two guest memory segments into a GBI. The fixture fills
 * both segments with known byte patterns, the tests build database rows from digests of those same
 * bytes, and a lookup must then pick one descriptor that the matching text and data rows share.
 * Digests are taken when a row is built, so bytes changed afterwards make that row miss. The last
 * tests go through HleFixture instead, to check the constants the RSP takes from a family and when
 * the interpreter repeats a lookup.
 */
#include <gtest/gtest.h>
#include <xxhash.h>

#include <map>

#include "hle_fixture.h"

namespace Vyre {
namespace {

using Testing::GuestMemory;
using Testing::kDataAddress;
using Testing::kRamSize;
using Testing::kTextAddress;

// Hashes the bytes as the host stores them, with no reordering into guest byte order. The rows
// match in findGBI because it is given the same base pointer.
uint64_t prefixHash(GuestMemory& memory, uint32_t address, uint32_t bytes) {
  return XXH3_64bits(memory.base() + address, bytes);
}

// family2 and family2b share family number 2 but differ in their flags, so a test can tell which
// descriptor was chosen even though both lead to the same family.
struct RegistryTest : ::testing::Test {
  GuestMemory memory;
  GBIDescriptor family2{"first-generation 3D", 2, {0, 1, 0, 0}, 0};
  GBIDescriptor family2b{"first-generation 3D, other release", 2, {0, 0, 0, 1}, 1};
  GBIDescriptor family0{"release without a family", 0, {0, 0, 0, 0}, 0};
  // Rows point at the descriptors above, and a registry reads this object during lookups, so both
  // must outlive the registry. One test relies on this by editing a row after construction.
  GBIDatabase databases;

  RegistryTest() {
    for (uint32_t i = 0; i < 512; ++i) {
      // Text begins 1, 4, 7 and data 2, 7, 12, so equal byte counts in the two segments give
      // different digests.
      memory.bytes[kTextAddress + i] = static_cast<uint8_t>(i * 3 + 1);
      memory.bytes[kDataAddress + i] = static_cast<uint8_t>(i * 5 + 2);
    }
  }
  uint64_t text(uint32_t bytes) { return prefixHash(memory, kTextAddress, bytes); }
  uint64_t data(uint32_t bytes) { return prefixHash(memory, kDataAddress, bytes); }
};

TEST_F(RegistryTest, RowsSharingAByteCountReuseOneDigestAndTheLastMatchWins) {
  // Rows arrive unsorted; two rows share a byte count and both match: the later wins.
  databases.text = {
      {256, text(256), {&family0}}, {64, 0x1234, {&family2}}, {64, text(64), {&family2}}, {64, text(64), {&family2b}}};
  // The data row lists all three descriptors, which leaves the choice to the text rows. Sorted by
  // size they run 64, 64, 64, 256, so the 256-byte match comes last and gives family0.
  databases.data = {{128, data(128), {&family2, &family2b, &family0}}};
  MicrocodeRegistry registry(databases);
  GBI* gbi = registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress);
  ASSERT_NE(gbi, nullptr);
  EXPECT_EQ(gbi->familyId, 0u) << "the 256-byte row is the last matching one after sorting";
  EXPECT_NE(gbi->handlers[0xE9], nullptr) << "RDP-level commands only";
  // 0x06 and 0xB8 are the first generation's list call and end of list. A descriptor with family 0
  // brings no such set-up.
  EXPECT_EQ(gbi->handlers[0x06], nullptr);
  EXPECT_EQ(gbi->handlers[0xB8], nullptr);
}

TEST_F(RegistryTest, TheLastSharedDescriptorOfTheTextRowIsChosen) {
  databases.text = {{64, text(64), {&family2b, &family2, &family0}}};
  // family0 is last in the text row but absent here, so the choice falls back to family2, the last
  // one both rows hold.
  databases.data = {{64, data(64), {&family2b, &family2}}};
  MicrocodeRegistry registry(databases);
  GBI* gbi = registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress);
  ASSERT_NE(gbi, nullptr);
  EXPECT_EQ(gbi->familyId, 2u);
  EXPECT_EQ(gbi->flags.noNearClipping, 1);  // family2's flags, not family2b's
  EXPECT_NE(gbi->handlers[0xB8], nullptr);
  EXPECT_EQ(gbi->constant(GBIConstant::CullBoth), 0x3000u);
}

TEST_F(RegistryTest, ASecondReleaseReplacesFlagsWithoutSettingUpAgain) {
  databases.text = {{64, text(64), {&family2}}, {96, text(96), {&family2b}}};
  databases.data = {{64, data(64), {&family2, &family2b}}};
  MicrocodeRegistry registry(databases);
  GBI* first = registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->flags.specialCommand, 1) << "the 96-byte row matched last";
  first->handlers[0x09] = nullptr;  // a set-up again would restore it
  // Spoils the 96-byte row, so the next lookup ends at the 64-byte row and family2.
  databases.text[1].hash = 0x1;
  GBI* second = registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress);
  // Both descriptors have family number 2, so the same GBI object comes back with its flags
  // overwritten. A pointer kept from an earlier lookup sees the new flags.
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->flags.noNearClipping, 1);
  EXPECT_EQ(second->flags.specialCommand, 0);
  EXPECT_EQ(second->pointLighting, 0);
  EXPECT_EQ(second->handlers[0x09], nullptr);
}

TEST_F(RegistryTest, SentinelRowPrintsItsDigest) {
  // A row with kUnknownHash makes the lookup print the segment's real digest for that byte count,
  // here 80 or 0x50. The 64-byte row still matches, so a GBI is found.
  databases.text = {{64, text(64), {&family2}}, {80, kUnknownHash, {&family2}}};
  databases.data = {{64, data(64), {&family2}}};
  MicrocodeRegistry registry(databases);
  ::testing::internal::CaptureStdout();
  ASSERT_NE(registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress), nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  char expected[64];
  std::snprintf(expected, sizeof(expected), "HASH: 0x%016llXULL SIZE: 0x50\n",
                static_cast<unsigned long long>(text(80)));
  EXPECT_EQ(out, expected);
}

TEST_F(RegistryTest, FailuresPrintTheirMessages) {
  databases.text = {{64, text(64), {&family2}}};
  // Both segments are recognised, but sharing is judged by descriptor and not by family number:
  // family2 and family2b are both family 2 and still do not meet.
  databases.data = {{64, data(64), {&family2b}}};
  MicrocodeRegistry registry(databases);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unable to find a GBI that is shared between the text and data segment. Is the GBI database configured "
            "incorrectly?\n");

  // Unrecognised data segment with a name in it: the name diagnostics follow.
  const char name[] = "RSP Gfx ucode Kemra 2.0H";
  // The name fills data bytes 0x20 to 0x37, inside the 64 hashed bytes, so the data row above
  // stops matching as well.
  for (uint32_t i = 0; i < sizeof(name) - 1; ++i) {
    memory.byte(kDataAddress + 0x20 + i, static_cast<uint8_t>(name[i]));
  }
  memory.byte(kDataAddress + 0x20 + sizeof(name) - 1, 0);
  // The reported text size comes from this word and the next halfword, which holds a length less
  // one: 0x1000 + 0x3F + 1 = 0x1040.
  memory.word(kDataAddress + 0x410, 0x1000);
  memory.half(kDataAddress + 0x414, 0x3F);
  memory.half(kDataAddress + 0x380, 0x800);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Unable to find a matching GBI in the current database. This game is not supported in HLE.\n"
            "Detected name in data: RSP Gfx ucode Kemra 2.0H\n"
            "Detected text size is 0x1040\n"
            "Estimated data size is 0x800\n");

  // A segment that leaves guest memory is refused without reading past it.
  ::testing::internal::CaptureStderr();
  // The 64-byte row would need 48 bytes beyond the end of guest memory.
  EXPECT_EQ(registry.findGBI(memory.base(), kRamSize, kRamSize - 16, kDataAddress), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("outside guest memory"), std::string::npos);
}

TEST_F(RegistryTest, BuiltInRowsAndTheRdpCommandSet) {
  const GBIDatabase& builtin = builtinGBIDatabase();
  ASSERT_FALSE(builtin.text.empty());
  bool found = false;
  for (const GBIDatabaseEntry& row : builtin.text) {
    if (row.byteCount == 5168 && row.hash == 0x454B7C0482C64F7FULL) {
      found = true;
      EXPECT_EQ(row.descriptors.size(), 3u);
    }
  }
  EXPECT_TRUE(found);
  MicrocodeRegistry registry;
  GBI* rdp = registry.getRDPCommandSet();
  EXPECT_EQ(rdp->familyId, 1u);
  EXPECT_NE(rdp->handlers[0x29], nullptr);
  EXPECT_NE(rdp->handlers[0x0F], nullptr);
  // This set is indexed by the low six bits of a command: 0xE9 & 0x3F is 0x29, so the full opcode
  // has no handler here.
  EXPECT_EQ(rdp->handlers[0xE9], nullptr);
  EXPECT_EQ(registry.getRDPCommandSet(), rdp);
}

// Digests added for a cartridge's stand-in microcode make the built-in registry take
// those segments for the game's release, whose lists are in the second-generation
// layout (calls 0xDE, ends 0xDF, geometry mode 0xD9); other bytes stay unrecognised.
TEST_F(RegistryTest, AddedDigestsStandForTheGamesRelease) {
  addGameMicrocodeDigests(5168, text(5168), 1056, data(1056));
  MicrocodeRegistry registry;
  GBI* gbi = registry.findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress);
  ASSERT_NE(gbi, nullptr);
  EXPECT_EQ(gbi->familyId, 7u);
  for (const uint32_t op : {0xDEu, 0xDFu, 0xD9u, 0xDAu})
    EXPECT_NE(gbi->handlers[op], nullptr) << std::hex << op;
  EXPECT_EQ(gbi->handlers[0xB8], nullptr);  // the first generation's end of list
  // Changes the last of the 5168 hashed bytes, which shows that the digest covers the whole
  // prefix.
  memory.bytes[kTextAddress + 5167] ^= 1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MicrocodeRegistry().findGBI(memory.base(), kRamSize, kTextAddress, kDataAddress), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Unable to find a matching GBI"), std::string::npos);
}

// Every family's constants as the two generations give them, and the bits the RSP
// takes from them when the family becomes current (the 2D families' as well).
TEST(FamilyConstants, EachFamilyStoresItsGenerationsMapAndTheRspTakesIt) {
  using C = GBIConstant;
  const std::map<GBIConstant, uint32_t> first = {
      {C::MatrixModelView, 0}, {C::MatrixProjection, 0x1}, {C::MatrixMultiply, 0},  {C::MatrixLoad, 0x2},
      {C::MatrixNoPush, 0},    {C::MatrixPush, 0x4},       {C::TextureEnable, 0x2}, {C::ShadingSmooth, 0x200},
      {C::CullFront, 0x1000},  {C::CullBack, 0x2000},      {C::CullBoth, 0x3000}};
  // Against the first generation, the projection and push bits trade places (0x1 and 0x4), and the
  // cull and smooth shading bits move.
  const std::map<GBIConstant, uint32_t> second = {
      {C::MatrixModelView, 0}, {C::MatrixProjection, 0x4}, {C::MatrixMultiply, 0}, {C::MatrixLoad, 0x2},
      {C::MatrixNoPush, 0},    {C::MatrixPush, 0x1},       {C::TextureEnable, 0},  {C::ShadingSmooth, 0x200000},
      {C::CullFront, 0x200},   {C::CullBack, 0x400},       {C::CullBoth, 0x600}};
  for (uint32_t family = 2; family <= 11; ++family) {
    SCOPED_TRACE(family);
    Testing::HleFixture f(family);
    const GBI* gbi = f.interpreter.currentGBI();
    ASSERT_NE(gbi, nullptr);
    // Family 9 belongs with 2 to 6 despite its number; 7, 8, 10 and 11 are second generation.
    const bool firstGeneration = family <= 6 || family == 9;
    const std::map<GBIConstant, uint32_t>& expected = firstGeneration ? first : second;
    // Comparing whole maps also fails on a missing or an extra constant.
    EXPECT_EQ(gbi->constants, expected);
    const RSP& rsp = f.state->rsp();
    EXPECT_EQ(rsp.cullBothMask, firstGeneration ? 0x3000u : 0x600u);
    EXPECT_EQ(rsp.cullFrontMask, firstGeneration ? 0x1000u : 0x200u);
    EXPECT_EQ(rsp.smoothMask, firstGeneration ? 0x200u : 0x200000u);
    EXPECT_EQ(rsp.projectionBit, firstGeneration ? 0x1u : 0x4u);
    EXPECT_EQ(rsp.loadBit, 0x2u);
    EXPECT_EQ(rsp.pushBit, firstGeneration ? 0x4u : 0x1u);
  }
}

TEST(Interpreter, RecognisesOncePerAddressPair) {
  Testing::HleFixture f;
  GBI* gbi = const_cast<GBI*>(f.interpreter.currentGBI());
  ASSERT_NE(gbi, nullptr);
  gbi->flags.secondVariantMark = 7;  // recognition copies the descriptor's flags back
  f.interpreter.loadUCodeGBI(Testing::kTextAddress, Testing::kDataAddress, true);
  EXPECT_EQ(gbi->flags.secondVariantMark, 7) << "same pair: no new recognition";
  f.interpreter.loadUCodeGBI(Testing::kTextAddress, Testing::kDataAddress + 8, true);
  EXPECT_EQ(f.interpreter.currentGBI(), nullptr) << "a changed data address alone is looked up again";
  // The failed lookup replaced the remembered address pair, so returning to the first pair is
  // recognised afresh. That copies the descriptor's flags again and clears the mark of 7.
  f.interpreter.loadUCodeGBI(Testing::kTextAddress, Testing::kDataAddress, true);
  EXPECT_EQ(f.interpreter.currentGBI(), gbi);
  EXPECT_EQ(gbi->flags.secondVariantMark, 0);
}

}  // namespace
}  // namespace Vyre
