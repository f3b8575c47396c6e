// A model's surface normal: every copy of the walk, called through the lookup with its
// section resident, over small display lists of its own (the normal compared with one
// worked here in single precision from the vertices, its room's slot table read back);
// every copy of the script function with its room's walk replaced in that section alone
// by a stand-in that hands back chosen components, and once with the real walk.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "game_data/models.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_5/surface_normal.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace surface_normal_test {
namespace {

using guest::addr_t;
using Normal = std::array<float, 3>;

// The lists and the vertices have separate areas, and both are cut into 0x100-byte slices by
// index. At 8 bytes a command, a slice holds 32 commands before it runs into the next list.
constexpr addr_t kLists = 0x80390000;     // room for the lists of a case, 0x100 bytes each
constexpr addr_t kVertices = 0x80398000;  // three triangles' vertices, 0x100 bytes each
constexpr addr_t kOut = 0x8039F000;
// A component of a unit normal lies between -1 and 1, so -7.5 still in an output shows that the
// walk wrote nothing there.
constexpr float kUnwritten = -7.5f;

// Display-list commands as the walk reads them.
struct Cmd {
  uint32_t w0, w1;
};
// The count sits from bit 12 up and the end slot, doubled, in the low byte. The slots filled are
// end - count to end - 1: load(3, 7, v) has w0 0x0100300E and fills slots 4, 5 and 6.
constexpr Cmd load(uint32_t count, uint32_t end, addr_t vertices) {
  return {0x01000000 | count << 12 | end << 1, vertices};
}
// Each slot number is stored doubled in a byte of its own, so tri(4, 5, 6) has w0 0x05080A0C. w1
// is open to the caller so that a case can put misleading slot numbers there.
constexpr Cmd tri(uint32_t a, uint32_t b, uint32_t c, uint32_t w1 = 0) {
  return {0x05000000 | a << 17 | b << 9 | c << 1, w1};
}
// w0 holds the first triangle in the layout of tri, and w1 a second one in the same layout. Cases
// fill w1 to show that it has no say in the result.
constexpr Cmd tri2(uint32_t a, uint32_t b, uint32_t c, uint32_t w1) {
  return {0x06000000 | a << 17 | b << 9 | c << 1, w1};
}
// push lands in bits 16 to 23, the branch byte. call_list(1) gives 0xDE000000 with address
// 0x80390100, the slice where write() puts list 1.
constexpr Cmd call_list(int n, uint32_t push = 0) {
  return {0xDE000000 | push << 16, kLists + 0x100 * static_cast<addr_t>(n)};
}
constexpr Cmd end() { return {0xDF000000, 0}; }
constexpr addr_t verts(int n) { return kVertices + 0x100 * static_cast<addr_t>(n); }

using Triangle = std::array<std::array<int16_t, 3>, 3>;

// The normal of V0, V1, V2 as the rules give it, worked in single precision here.
Normal normal_of(const Triangle& t) {
  const auto f = [&](int v, int c) { return static_cast<float>(t[static_cast<size_t>(v)][static_cast<size_t>(c)]); };
  const float nx = (f(2, 2) - f(1, 2)) * (f(0, 1) - f(1, 1)) - (f(2, 1) - f(1, 1)) * (f(0, 2) - f(1, 2));
  const float ny = (f(2, 0) - f(1, 0)) * (f(0, 2) - f(1, 2)) - (f(0, 0) - f(1, 0)) * (f(2, 2) - f(1, 2));
  const float nz = (f(0, 0) - f(1, 0)) * (f(2, 1) - f(1, 1)) - (f(2, 0) - f(1, 0)) * (f(0, 1) - f(1, 1));
  // The tests compare these floats for equality, so the order of operations counts: another
  // grouping of the sum could round differently in the last bit.
  const float len = std::sqrt((nx * nx + ny * ny) + nz * nz);
  return {nx / len, ny / len, nz / len};
}

const Triangle kFlat = {{{0, 0, 0}, {100, 0, 0}, {0, 0, 100}}};       // (0, 1, 0)
// The cross product is a hundred times that of kFlat, yet the normal has to come out the same,
// which shows that the length is divided out.
const Triangle kFlatTen = {{{0, 0, 0}, {1000, 0, 0}, {0, 0, 1000}}};  // the same
const Triangle kTilted = {{{0, 0, 0}, {300, 0, 0}, {0, 400, -300}}};  // (0, -0.6, -0.8)
const Triangle kOther = {{{5, -9, 12}, {-40, 7, 3}, {11, 30, -22}}};

// One walk and its outcome. Lists and triangles are placed by their position in the vectors, so
// the numbers given to call_list and verts must match those positions.
struct WalkCase {
  const char* name;
  std::vector<std::vector<Cmd>> lists;  // list 0 is walked; the others are called
  std::vector<Triangle> triangles;      // at verts(0), verts(1), ...
  std::optional<Normal> want;           // nothing: the outputs stay unwritten
};

// A case goes through write(), then walk(), then out(). Guest memory is not cleared between cases:
// what a shorter list leaves behind its end command stays there, so each list needs its own end.
class SurfaceNormal : public guest::testing::GuestTest {
 protected:
  void write(const WalkCase& c) {
    for (size_t n = 0; n < c.lists.size(); ++n)
      for (size_t i = 0; i < c.lists[n].size(); ++i) {
        // A command takes 8 bytes, w0 first: command 2 of list 1 is at 0x80390110.
        const addr_t at = kLists + 0x100 * static_cast<addr_t>(n) + 8 * static_cast<addr_t>(i);
        guest::store<uint32_t>(rdram, at, c.lists[n][i].w0);
        guest::store<uint32_t>(rdram, at + 4, c.lists[n][i].w1);
      }
    // Vertices are 16 bytes apart with x, y and z as 16-bit integers in the first six. The other
    // ten bytes are left as they are.
    for (size_t n = 0; n < c.triangles.size(); ++n)
      for (size_t v = 0; v < 3; ++v)
        for (size_t k = 0; k < 3; ++k)
          guest::store<int16_t>(rdram,
                                verts(static_cast<int>(n)) + 16 * static_cast<addr_t>(v) + 2 * static_cast<addr_t>(k),
                                c.triangles[n][v][k]);
  }
  Normal out() {
    return {guest::load<float>(rdram, kOut), guest::load<float>(rdram, kOut + 4), guest::load<float>(rdram, kOut + 8)};
  }
  // Refills the outputs before each call, so a result of the previous walk can't pass for one of
  // this walk.
  void walk(addr_t copy, addr_t list = kLists) {
    for (addr_t i = 0; i < 3; ++i)
      guest::store<float>(rdram, kOut + 4 * i, kUnwritten);
    guest::call_copy<&display_list_triangle_normal>(rdram, copy, list, kOut, kOut + 4, kOut + 8);
  }
};

TEST_F(SurfaceNormal, EachWalkCopyGivesTheNormalOfTheTriangleTheRulesPick) {
  EXPECT_CHILD_OK([&] {
    // The cases with calls fix which triangle counts: a list's own triangle wins over one in a
    // list it calls, whether the call stands before or after it, and of two called lists the later
    // wins. In "a triangle before a call" the called list also reloads slots 0 to 2, yet the
    // caller's normal must come from the vertices those slots held when its triangle was met.
    const std::vector<WalkCase> cases = {
        {"two-triangle command", {{load(3, 3, verts(0)), tri2(0, 1, 2, 0), end()}}, {kFlat}, Normal{0, 1, 0}},
        {"V1 and V2 exchanged", {{load(3, 3, verts(0)), tri2(0, 2, 1, 0), end()}}, {kFlat}, Normal{0, -1, 0}},
        {"ten times larger", {{load(3, 3, verts(0)), tri2(0, 1, 2, 0), end()}}, {kFlatTen}, Normal{0, 1, 0}},
        {"tilted", {{load(3, 3, verts(0)), tri(0, 1, 2), end()}}, {kTilted}, normal_of(kTilted)},
        {"any other triangle", {{load(3, 3, verts(0)), tri(0, 1, 2), end()}}, {kOther}, normal_of(kOther)},
        // A one-triangle command's w1 and a two-triangle command's second triangle are
        // never read.
        {"one triangle, w1 naming others",
         {{load(6, 6, verts(0)), tri(0, 1, 2, 0x00020406 << 1), end()}},
         {kFlat, kOther},
         Normal{0, 1, 0}},
        {"second triangle unread",
         {{load(3, 3, verts(0)), load(3, 6, verts(1)), tri2(3, 4, 5, (0 << 17) | (1 << 9) | (2 << 1)), end()}},
         {kFlat, kOther},
         normal_of(kOther)},
        // Slots 4 to 6 from a load that ends at slot 7.
        {"end slot 7", {{load(3, 7, verts(0)), tri(4, 5, 6), end()}}, {kOther}, normal_of(kOther)},
        {"other opcodes passed over",
         {{load(3, 3, verts(0)),
           {0x00000000, 0},
           {0x03000000, 1},
           {0x07000000, 2},
           {0xD7000000, 3},
           {0xE7000000, 4},
           {0xFD000000, 5},
           tri(0, 1, 2),
           end()}},
         {kTilted},
         normal_of(kTilted)},
        {"vertices loaded by a called list",
         {{call_list(1), tri(0, 1, 2), end()}, {load(3, 3, verts(0)), end()}},
         {kTilted},
         normal_of(kTilted)},
        {"the caller's triangle last",
         {{call_list(1), load(3, 3, verts(0)), tri(0, 1, 2), end()}, {load(3, 3, verts(1)), tri(0, 1, 2), end()}},
         {kFlat, kOther},
         normal_of(kFlat)},
        {"a called list's triangle",
         {{call_list(1), end()}, {load(3, 3, verts(1)), tri(0, 1, 2), end()}},
         {kFlat, kOther},
         normal_of(kOther)},
        {"the second call's",
         {{call_list(1), call_list(2), end()},
          {load(3, 3, verts(0)), tri(0, 1, 2), end()},
          {load(3, 3, verts(1)), tri(0, 1, 2), end()}},
         {kFlat, kOther},
         normal_of(kOther)},
        {"a triangle before a call",
         {{load(3, 3, verts(0)), tri(0, 1, 2), call_list(1), end()}, {load(3, 3, verts(1)), tri(0, 1, 2), end()}},
         {kFlat, kOther},
         normal_of(kFlat)},
        // An end in a called list ends that list alone; a branch byte of 1 is walked as a call.
        {"end in a called list",
         {{call_list(1), tri(0, 1, 2), end()}, {load(3, 3, verts(0)), end(), tri(0, 1, 2)}},
         {kTilted},
         normal_of(kTilted)},
        {"branch byte 1",
         {{call_list(1, 1), tri(0, 1, 2), end()}, {load(3, 3, verts(1)), end()}},
         {kFlat, kTilted},
         normal_of(kTilted)},
        {"no triangle", {{load(3, 3, verts(0)), call_list(1), end()}, {{0xE7000000, 0}, end()}}, {kFlat}, std::nullopt},
        // Past the bounds the walk ends and writes nothing.
        {"a list calling itself", {{load(3, 3, verts(0)), call_list(0), tri(0, 1, 2), end()}}, {kFlat}, std::nullopt},
    };
    const auto sections = guest::testing::bind_copy_sections<TriangleNormalCopy>(kDisplayListTriangleNormalCopies);
    for (const auto& row : kDisplayListTriangleNormalCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&display_list_triangle_normal>(row, sections,
                                                                                   kDisplayListTriangleNormalSize));
      for (const WalkCase& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // The lists and vertices are written again for every case, since all cases share the same
        // slices.
        write(c);
        ::testing::internal::CaptureStderr();
        // Stderr is captured around the walk alone, because a warning is part of the outcome: the
        // list that calls itself must give one, and every other case must give none.
        walk(row.address);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        // The comparison is by value, so a component of -0 equals the 0 in the table. Cases
        // without a result expect the filler in all three outputs.
        EXPECT_EQ(out(), c.want.value_or(Normal{kUnwritten, kUnwritten, kUnwritten})) << where;
        if (std::string(c.name) == "a list calling itself")
          EXPECT_NE(warning.find("[WARN] A model's display lists call each other more than 32 deep"), std::string::npos)
              << where;
        else
          EXPECT_EQ(warning, "") << where;
      }
    }
  });
}

TEST_F(SurfaceNormal, VertexLoadsFillTheirSlotsOfTheirRoomsTableAndNoOthers) {
  EXPECT_CHILD_OK([&] {
    // Each word gets the sentinel plus its own slot number, so a word copied from a neighbouring
    // slot shows up as well as one overwritten.
    constexpr uint32_t kSentinel = 0xABCD0000;
    struct Case {
      const char* name;
      Cmd load;
      std::map<uint32_t, addr_t> filled;  // slot -> vertex address
    };
    // The first slot is the end slot less the count. For 4 ending at slot 2 that is -2: the first
    // two vertices have no slot and are dropped, but they still use up their 16 bytes each, so
    // slot 0 gets the third vertex, at 0x80300020.
    const std::vector<Case> cases = {
        {"count 0", load(0, 9, 0x80300000), {}},
        {"2 ending at slot 8", load(2, 8, 0x80300000), {{6, 0x80300000}, {7, 0x80300010}}},
        {"3 ending at slot 127", load(3, 127, 0x80300000), {{124, 0x80300000}, {125, 0x80300010}, {126, 0x80300020}}},
        // A count past its end slot fills the slots from 0 only.
        {"4 ending at slot 2", load(4, 2, 0x80300000), {{0, 0x80300020}, {1, 0x80300030}}},
    };
    const auto sections = guest::testing::bind_copy_sections<TriangleNormalCopy>(kDisplayListTriangleNormalCopies);
    for (const auto& row : kDisplayListTriangleNormalCopies) {
      // The table's address comes from the copy's own row, so each copy is checked against the
      // table of its own room.
      const addr_t table = row.values.vertex_slot_table;
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // The slots and a word on each side of the table.
        for (int32_t slot = -1; slot <= 128; ++slot)
          guest::store<uint32_t>(rdram, table + static_cast<addr_t>(4 * slot), kSentinel + static_cast<uint32_t>(slot));
        // There is no triangle in the list, so only the table shows what the walk did.
        write({c.name, {{c.load, end()}}, {}, std::nullopt});
        walk(row.address);
        for (int32_t slot = -1; slot <= 128; ++slot) {
          // Slot -1 becomes 0xFFFFFFFF here, which is no key of the map, so the word before the
          // table is expected to keep its sentinel.
          const auto it = c.filled.find(static_cast<uint32_t>(slot));
          EXPECT_EQ(guest::load<uint32_t>(rdram, table + static_cast<addr_t>(4 * slot)),
                    it != c.filled.end() ? it->second : kSentinel + static_cast<uint32_t>(slot))
              << where << " slot " << slot;
        }
      }
    }
    // The slots hold from one walk to the next: a triangle alone uses the last loads.
    const auto& row = kDisplayListTriangleNormalCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    write({"load", {{load(3, 3, verts(0)), end()}}, {kTilted}, std::nullopt});
    walk(row.address);
    // This list loads nothing. Its triangle can resolve only through the addresses that the walk
    // before left in slots 0 to 2, and kTilted's vertices are still in place at those addresses.
    write({"triangle", {{tri(0, 1, 2), end()}}, {}, std::nullopt});
    walk(row.address);
    EXPECT_EQ(out(), normal_of(kTilted));
  });
}

// Guards the bound on the number of commands, apart from the bound on depth: the list is flat and
// calls nothing.
TEST_F(SurfaceNormal, ALongListWithoutAnEndEndsTheWalkWithAWarning) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kDisplayListTriangleNormalCopies[0];
    const auto sections = guest::testing::bind_copy_sections<TriangleNormalCopy>(kDisplayListTriangleNormalCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    constexpr addr_t kLong = 0x80400000;
    // Writes two commands more than the bound, at indices 0 to 65537 for a bound of 65536. Only w0
    // is stored, as the opcode is one the walk passes over.
    for (addr_t i = 0; i <= kTriangleNormalMaxCommands + 1; ++i)
      guest::store<uint32_t>(rdram, kLong + 8 * i, 0xE7000000);
    // The end stands beyond the bound, at index 65538. A walk that missed its bound would stop
    // here without a warning and fail the test, instead of running on through memory.
    guest::store<uint32_t>(rdram, kLong + 8 * (kTriangleNormalMaxCommands + 2), 0xDF000000);
    ::testing::internal::CaptureStderr();
    walk(row.address, kLong);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[WARN] A model's display lists hold more than 65536 commands: its normal walk ends\n");
    EXPECT_EQ(out(), (Normal{kUnwritten, kUnwritten, kUnwritten}));
  });
}

// The model the stand-ins give: id 23 is at index 9.
constexpr int32_t kModelId = 23, kModelIndex = 9;
constexpr addr_t kModel = 0x80384000, kNode = 0x80384100, kDisplayData = 0x80384200;
std::vector<int32_t> ids, indices;
// Arguments arrive from r4 on and the result goes back in r2. The id 23 and the index 9 differ, so
// passing the id on to the record lookup in place of the index would be noticed.
void index_stand_in(uint8_t*, recomp_context* ctx) {
  ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = kModelIndex;
}
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  indices.push_back(static_cast<int32_t>(ctx->r4));
  // Cast to a signed 32-bit value, the address keeps its sign when it is widened into the
  // register, which is the form guest addresses take there.
  ctx->r2 = static_cast<int32_t>(kModel);
}
// The walk of the room, replaced: the list it was given, and the components it hands back.
std::vector<addr_t> walked;
Normal handed_back{};
// The list comes in r4 and the three output addresses in r5, r6 and r7. Indexing from r5 relies on
// these registers lying next to each other in the context.
void walk_stand_in(uint8_t* rdram, recomp_context* ctx) {
  walked.push_back(static_cast<addr_t>(ctx->r4));
  for (size_t i = 0; i < 3; ++i)
    guest::store<float>(rdram, static_cast<addr_t>((&ctx->r5)[i]), handed_back[i]);
}

// Adds a model to the walk fixture. Both model lookups are replaced for each test of this class,
// so the test with the real walk also gets kModel, and its list is the one write() places at
// kLists.
class ModelSurfaceNormal : public SurfaceNormal {
 protected:
  void SetUp() override {
    SurfaceNormal::SetUp();
    load_section(guest::kSection3);  // the variable store
    recomp::overlays::replace_function(call::model_index_for_id.address, index_stand_in);
    recomp::overlays::replace_function(call::model_lookup.address, lookup_stand_in);
    // The script function reaches the list by way of model, node and display data. Each link has
    // its own address, so a skipped step would not arrive at kLists.
    Model(rdram, kModel).node_ptr() = kNode;
    ModelNode(rdram, kNode).display_data_ptr() = kDisplayData;
    ModelDisplayData(rdram, kDisplayData).display_list() = kLists;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  static constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
  // Calls the copy with (id, LW3, LW5, LW7); the three words it stored.
  std::array<int32_t, 3> call(addr_t address, bool initial) {
    // The last three arguments are references to local words 3, 5 and 7, not values: they name
    // where the components are to be stored.
    const int32_t args[4] = {kModelId, local(3), local(5), local(7)};
    for (addr_t i = 0; i < 4; ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * i, args[i]);
    // All locals start at -1, which is none of the expected words, so a store that is left out or
    // goes to the wrong local can be told from a right one.
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = -1;
    script().argPointer() = kArgs;
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial), kScriptDoneGoOn);
    // The neighbours of the three targets must keep their -1, so a store that spills over or is
    // off by one fails here.
    for (const int i : {0, 1, 2, 4, 6, 8})
      EXPECT_EQ(script().localWords(i), -1) << "local " << i;
    return {script().localWords(3), script().localWords(5), script().localWords(7)};
  }
  static int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
};

TEST_F(ModelSurfaceNormal, EachCopyWalksTheModelsListWithItsRoomsWalkAndStoresTheNearestSixtyFourths) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      Normal components;
      std::array<int32_t, 3> words;
    };
    // A stored word is -230000000 plus 1024 times the rounded component, so one sixty-fourth
    // counts 16. For -0.6, times 64 is -38.4, which rounds to -38, and -38 * 16 = -608 gives
    // -230000608. In the last case 3/128 is 1.5 sixty-fourths and goes to 2, hence -229999968,
    // while the halves on either side go to 0.
    const Case cases[] = {
        {{0.0f, -0.6f, -0.8f}, {-230000000, -230000608, -230000816}},
        {{0.0f, 1.0f, 0.0f}, {-230000000, -229998976, -230000000}},
        {{0.0f, 0.0f, -1.0f}, {-230000000, -230000000, -230001024}},
        // Halfway between sixty-fourths: ties go to the even one.
        {{1.0f / 128.0f, 3.0f / 128.0f, -1.0f / 128.0f}, {-230000000, -229999968, -230000000}},
    };
    const auto walks = guest::testing::bind_copy_sections<TriangleNormalCopy>(kDisplayListTriangleNormalCopies);
    const auto sections = guest::testing::bind_copy_sections<SurfaceNormalCopy>(kGetModelSurfaceNormalCopies);
    // The two tables are read in step: entry n of one must belong to the same section as entry n
    // of the other, which the first expectation in the loop checks.
    for (size_t n = 0; n < std::size(kGetModelSurfaceNormalCopies); ++n) {
      const auto& row = kGetModelSurfaceNormalCopies[n];
      const std::string where = "section " + std::to_string(row.section);
      // The room's own walk, in the same section.
      EXPECT_EQ(kDisplayListTriangleNormalCopies[n].section, row.section) << where;
      EXPECT_EQ(row.values.triangle_normal, kDisplayListTriangleNormalCopies[n].address) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetModelSurfaceNormal>(row, sections, kGetModelSurfaceNormalSize));
      const size_t position = recomp::overlays::section_position(row.section);
      // The replacement is placed by its offset within the section, the walk's address less the
      // section's address. It applies to this section alone, so a copy that called another room's
      // walk would leave walked empty.
      ASSERT_TRUE(recomp::overlays::replace_section_function(
          position, row.values.triangle_normal - walks.at(row.section), walk_stand_in))
          << where;
      for (const Case& c : cases) {
        // The outcome must be the same whether or not the call is flagged as the initial one.
        for (const bool initial : {true, false}) {
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          handed_back = c.components;
          walked.clear();
          ids.clear();
          indices.clear();
          EXPECT_EQ(call(row.address, initial), c.words) << where;
          // Comparing whole vectors checks the number of calls along with the argument: one walk,
          // given the model's own list.
          EXPECT_EQ(walked, std::vector<addr_t>{kLists}) << where;
          EXPECT_EQ(ids, std::vector<int32_t>{kModelId}) << where;
          EXPECT_EQ(indices, std::vector<int32_t>{kModelIndex}) << where;
        }
      }
      recomp::overlays::restore_section_functions();
    }
    // With the room's real walk: the tilted triangle, and a list without one (zeros).
    const auto& row = kGetModelSurfaceNormalCopies[1];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    write({"tilted", {{load(3, 3, verts(0)), tri(0, 1, 2), end()}}, {kTilted}, std::nullopt});
    EXPECT_EQ(call(row.address, true), (std::array<int32_t, 3>{-230000000, -230000608, -230000816}));
    // An end alone makes the walk write nothing, so the zeros must come from the script function
    // itself. The call just before stored other values, so components left over from it would
    // show.
    write({"none", {{end()}}, {}, std::nullopt});
    EXPECT_EQ(call(row.address, true), (std::array<int32_t, 3>{-230000000, -230000000, -230000000}));
  });
}

}  // namespace
}  // namespace surface_normal_test
}  // namespace game
