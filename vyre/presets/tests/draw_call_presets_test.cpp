/*
 * Checks how draw-call filters are hashed and matched, which JSON forms a preset accepts, and how
 * a library remembers its matches. Matching is tested first on single presets through a table,
 * then through DrawCallLibrary, whose remembered results outlive changes to the presets until the
 * cache is cleared. The library tests tell materials apart by their depthOrderBias, so a list of
 * biases shows which materials were matched and in what order.
 */
#include "vyre/presets/draw_call_presets.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstring>

namespace {

using namespace Vyre;
using nlohmann::json;

// Fills the hash slots from the front and leaves the others as constructed. There are eight slots,
// and the caller must not pass more hashes than that.
DrawCallFilter filterWith(std::initializer_list<uint64_t> hashes, uint32_t combineL = 0, uint32_t combineH = 0) {
  DrawCallFilter filter;
  size_t i = 0;
  for (uint64_t hash : hashes)
    filter.tmemHashes[i++] = hash;
  filter.combineL = combineL;
  filter.combineH = combineH;
  return filter;
}

// The attributes argument replaces the attribute part of the mask, so a mask passed in contributes
// only its mode parts. Without one, the mode masks stay as constructed, which the "full mask" rows
// rely on.
PresetDrawCall presetWith(const DrawCallFilter& filter, uint64_t attributes, DrawCallMask mask = {}) {
  PresetDrawCall preset;
  preset.filter = filter;
  preset.mask = mask;
  preset.mask.attribute = attributes;
  return preset;
}

// The shifted one is 64 bits wide because attribute numbers up to 63 are used; n must stay below
// 64.
constexpr uint64_t bit(uint32_t n) { return 1ull << n; }

// The expected bytes are laid out by hand: eight 8-byte hashes at 0 to 63, five 4-byte words at 64
// to 83, and four bytes that stay zero. A change of member order, or stray bytes in the tail,
// would show as a different hash.
TEST(DrawCallFilter, HashIsOfTheEightyEightBytes) {
  DrawCallFilter filter = filterWith({1, 2}, 3, 4);
  filter.otherModeL = 5;
  filter.otherModeH = 6;
  filter.geometryMode = 7;
  uint8_t bytes[88] = {};
  // Writes the low byte first, so the value 3 in four bytes becomes 03 00 00 00.
  auto put = [&](size_t at, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i)
      bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(0, 1, 8);
  put(8, 2, 8);
  // Puts 3, 4, 5, 6 and 7 at 64, 68, 72, 76 and 80: combineL, combineH, otherModeL, otherModeH,
  // geometryMode.
  for (uint32_t i = 0; i < 5; ++i)
    put(64 + 4 * i, 3 + i, 4);
  EXPECT_EQ(filter.hash(), XXH3_64bits(bytes, sizeof(bytes)));
}

// The matching table: each row a preset's filter and tested attributes, a call, and
// whether the call passes.
TEST(DrawCallPreset, MatchingTable) {
  constexpr uint64_t A = 0xA, B = 0xB, C = 0xC;
  // Masked with 0xF00, the preset's 0xA00 and the call's 0xFFFFFAFF both give 0xA00, and the zero
  // mask for otherModeH hides its difference. With the mask 0x100 the preset gives 0, which equals
  // an empty call.
  DrawCallMask lowNibble{0x00000F00, 0, 0, 0};
  DrawCallFilter modeFilter;
  modeFilter.otherModeL = 0x00000A00;
  modeFilter.otherModeH = 0x12345678;
  DrawCallFilter modeCall;
  modeCall.otherModeL = 0xFFFFFAFF;
  DrawCallFilter geometryFilter;
  // Under the mask 0x4 both 0x4 and 0x5 give 0x4 and match; with all bits compared they differ.
  geometryFilter.geometryMode = 0x4;
  DrawCallFilter geometryCall;
  geometryCall.geometryMode = 0x5;
  // In these rows bit 7 selects the combine test, bit 8 the textures, bit 9 the other mode and bit
  // 11 the geometry mode. Hashes compare as sets, without regard to order or repeats, and a zero
  // slot ends the preset's list: {A, 0, B} counts as {A}.
  struct Row {
    const char* what;
    PresetDrawCall preset;
    DrawCallFilter call;
    bool passes;
  } rows[] = {
      {"hashes in another order", presetWith(filterWith({B, A}), bit(8)), filterWith({A, B}), true},
      {"hashes repeated", presetWith(filterWith({A, A, B}), bit(8)), filterWith({B, A}), true},
      {"preset hash after its gap", presetWith(filterWith({A, 0, B}), bit(8)), filterWith({A, B}), false},
      {"call hash missing in preset", presetWith(filterWith({A}), bit(8)), filterWith({A, B}), false},
      {"preset hash missing in call", presetWith(filterWith({A, C}), bit(8)), filterWith({A}), false},
      {"textures not tested", presetWith(filterWith({A, C}), bit(7)), filterWith({B}), true},
      {"all-ones hashes", presetWith(filterWith({~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull}), bit(8)),
       filterWith({A}), false},
      {"combine equal", presetWith(filterWith({}, 1, 2), bit(7)), filterWith({}, 1, 2), true},
      {"combine high differs", presetWith(filterWith({}, 1, 2), bit(7)), filterWith({}, 1, 3), false},
      {"other mode masked", presetWith(modeFilter, bit(9), lowNibble), modeCall, true},
      {"other mode masked off", presetWith(modeFilter, bit(9), DrawCallMask{0x00000100, 0, 0, 0}), filterWith({}),
       true},
      {"other mode full mask", presetWith(modeFilter, bit(9)), modeCall, false},
      {"geometry mode masked", presetWith(geometryFilter, bit(11), DrawCallMask{0, 0, 0x4, 0}), geometryCall, true},
      {"geometry mode full mask", presetWith(geometryFilter, bit(11)), geometryCall, false},
      {"no tested attribute", presetWith(filterWith({A}, 9, 9), bit(0) | bit(10) | bit(63)), filterWith({B}), true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.preset.matches(row.call), row.passes) << row.what;
}

TEST(DrawCallPreset, JsonForms) {
  PresetDrawCall preset;
  // Ten hashes are given and the first eight kept. The single number combine holds both words:
  // 8589934593 is 2 * 2^32 + 1, so the low word is 1 and the high word 2.
  ASSERT_TRUE(preset.readJson(json::parse(R"({"enabled": true, "materialPresetName": "m",
      "key": {"tmemHashes": [1,2,3,4,5,6,7,8,9,10], "combine": 8589934593, "otherModeL": 5, "geometryMode": 6},
      "mask": {"otherModeL": 4294967295, "attribute": 18446744073709551615}})")));
  EXPECT_EQ(preset.filter.tmemHashes[7], 8u);
  EXPECT_EQ(preset.filter.combineL, 1u);
  EXPECT_EQ(preset.filter.combineH, 2u);
  EXPECT_EQ(preset.filter.otherModeL, 5u);
  // Members missing from a mask that is present read as 0, not as a full mask.
  EXPECT_EQ(preset.mask, (DrawCallMask{0xFFFFFFFF, 0, 0, ~0ull}));
  json written = json::object();
  ASSERT_TRUE(preset.writeJson(written));
  EXPECT_EQ(written["key"]["tmemHashes"].size(), 8u);
  EXPECT_FALSE(written.contains("filter"));
  PresetDrawCall back;
  // Going through text also checks that the 64-bit attribute mask survives printing and parsing.
  ASSERT_TRUE(back.readJson(json::parse(written.dump())));
  EXPECT_EQ(back.filter, preset.filter);
  EXPECT_EQ(back.mask, preset.mask);
  EXPECT_EQ(back.materialPresetName, "m");

  PresetDrawCall shortList;
  ASSERT_TRUE(shortList.readJson(json::parse(R"({"key": {"tmemHashes": [1, 2, 3]}})")));
  EXPECT_EQ(shortList.filter.tmemHashes[2], 3u);
  EXPECT_EQ(shortList.filter.tmemHashes[3], 0u);
  // With no mask at all, the attribute part is 0 too, so this preset tests nothing.
  EXPECT_EQ(shortList.mask, (DrawCallMask{0, 0, 0, 0}));

  PresetDrawCall legacy;
  // In the "filter" form the attributes are a signed number: -2147483392 is 0x80000100 in 32 bits
  // and is sign-extended to 0xFFFFFFFF80000100. The mode masks come out full, and an empty hash
  // list puts all ones, not zero, in the first slot.
  ASSERT_TRUE(legacy.readJson(
      json::parse(R"({"filter": {"textureHashes": [], "combineL": 7, "enabledAttributes": -2147483392}})")));
  EXPECT_EQ(legacy.filter.tmemHashes[0], ~0ull);
  EXPECT_EQ(legacy.filter.combineL, 7u);
  EXPECT_EQ(legacy.mask, (DrawCallMask{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF80000100ull}));
  PresetDrawCall legacyAll;
  ASSERT_TRUE(legacyAll.readJson(json::parse(R"({"filter": {}})")));
  EXPECT_TRUE(legacyAll.matches(filterWith({1, 2}, 3)));

  // Wrong types throw rather than return false, so a caller has to handle both kinds of failure.
  EXPECT_THROW(PresetDrawCall().readJson(json::parse(R"({"key": {"tmemHashes": 5}})")), json::type_error);
  EXPECT_THROW(PresetDrawCall().readJson(json::parse(R"({"key": {"combineL": "x"}})")), json::type_error);
  EXPECT_THROW(PresetDrawCall().readJson(json::parse(R"({"materialPresetName": 3})")), json::type_error);
  EXPECT_THROW(PresetDrawCall().readJson(json::parse(R"({"mask": 3})")), json::type_error);
}

PresetMaterial materialWithBias(float bias) {
  PresetMaterial material;
  material.attributes.depthOrderBias = bias;
  material.attributes.enabledAttributes = kAttributeDepthOrderBias;
  return material;
}

// Reads the materials held by the library, not those in the argument, which is how a test sees
// that a changed material has not reached the library yet.
std::vector<float> biasesOf(DrawCallLibrary& library, const DrawCallFilter& call, const MaterialLibrary& materials) {
  std::vector<float> biases;
  for (uint32_t index : library.match(call, materials))
    biases.push_back(library.materialAt(index).attributes.depthOrderBias);
  return biases;
}

TEST(DrawCallLibrary, MatchesThroughItsCache) {
  MaterialLibrary materials;
  materials.presets["one"] = materialWithBias(1);
  materials.presets["two"] = materialWithBias(2);
  DrawCallLibrary library;
  const DrawCallFilter call = filterWith({5}, 1, 2);

  // An empty library matches nothing, and still records the filter's hash.
  EXPECT_TRUE(library.match(call, materials).empty());
  EXPECT_EQ(library.seenFilterCount(), 1u);

  // Entered out of name order on purpose. Preset a gives 2, b and c give 1 each, d names no
  // material and e is disabled, so the result is 2, 1, 1.
  library.presetLibrary.presets["b"] = presetWith(call, bit(7));
  library.presetLibrary.presets["b"].materialPresetName = "one";
  library.presetLibrary.presets["a"] = presetWith(call, bit(8));
  library.presetLibrary.presets["a"].materialPresetName = "two";
  library.presetLibrary.presets["c"] = presetWith(call, bit(7));
  library.presetLibrary.presets["c"].materialPresetName = "one";
  library.presetLibrary.presets["d"] = presetWith(call, bit(7));
  library.presetLibrary.presets["d"].materialPresetName = "";
  library.presetLibrary.presets["e"] = presetWith(call, bit(7));
  library.presetLibrary.presets["e"].materialPresetName = "one";
  library.presetLibrary.presets["e"].enabled = false;
  // The hash seen while the library was empty keeps its empty result until the cache is
  // cleared, as the editor does after each change.
  EXPECT_TRUE(library.match(call, materials).empty());
  library.clearMatchCache();
  EXPECT_EQ(biasesOf(library, call, materials), (std::vector<float>{2, 1, 1}));  // name order, repeats kept
  // Presets b and c share one stored material, so three matches need only two.
  EXPECT_EQ(library.materialCount(), 2u);
  EXPECT_EQ(library.seenFilterCount(), 1u);

  // A material changed after the first match reaches the filter only through the cache.
  materials.presets["one"] = materialWithBias(10);
  EXPECT_EQ(biasesOf(library, call, materials), (std::vector<float>{2, 1, 1}));
  // The stored material is replaced where it is, so the remembered matches show the new value
  // without a clear.
  library.updateMaterial("one", materials.presets["one"]);
  EXPECT_EQ(biasesOf(library, call, materials), (std::vector<float>{2, 10, 10}));
  // Enabling e does not touch the remembered result, which still has three entries until the clear
  // below.
  library.presetLibrary.presets["e"].enabled = true;
  EXPECT_EQ(biasesOf(library, call, materials).size(), 3u);
  library.clearMatchCache();
  EXPECT_EQ(biasesOf(library, call, materials), (std::vector<float>{2, 10, 10, 10}));
  EXPECT_TRUE(library.match(filterWith({6}, 9, 9), materials).empty());
  EXPECT_EQ(library.seenFilterCount(), 2u);
}

// The cache is bounded: past its limit of distinct filters it starts afresh, and what it
// returns is still what the presets give.
TEST(DrawCallLibrary, MatchCacheIsPruned) {
  MaterialLibrary materials;
  materials.presets["m"] = materialWithBias(4);
  DrawCallLibrary library;
  // With no attribute bit set the preset matches whatever filter is given, so each new hash yields
  // one result.
  library.presetLibrary.presets["all"] = presetWith(DrawCallFilter(), 0);
  library.presetLibrary.presets["all"].materialPresetName = "m";
  for (uint64_t i = 1; i <= DrawCallLibrary::kMatchCacheLimit + 10; ++i) {
    ASSERT_EQ(library.match(filterWith({i}), materials).size(), 1u);
    ASSERT_LE(library.seenFilterCount(), DrawCallLibrary::kMatchCacheLimit);
  }
  // The filter after the limit is the first of the fresh cache, which leaves the last ten.
  EXPECT_EQ(library.seenFilterCount(), 10u);
  // Filter 3 went with the earlier entries, so its result is worked out anew.
  EXPECT_EQ(biasesOf(library, filterWith({3}), materials), (std::vector<float>{4}));
}

}  // namespace
