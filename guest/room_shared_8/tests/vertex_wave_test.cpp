// The vertex wave: every copy of the geometry step and of the builder registered at its
// address in its section with the size of its code and called through the lookup; the
// bent vertices checked against a model of the curling chain worked out apart (host
// trigonometry), the restart by NPC 0's animation, and each builder's display-list call,
// buffer flip and phase word against values worked out from the wave's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/vertex_wave.h"

namespace game {
namespace vertex_wave_test {
namespace {

using guest::addr_t;

// Scratch addresses in guest memory, spaced so that no block runs into the next. kBuffers holds
// two vertex buffers 0x400 apart, and the 0x100 bytes between kCopyTable and kCopyRecord leave
// room for 64 table entries of 4 bytes.
constexpr addr_t kNpc = 0x80380000, kSource = 0x80381000, kBuffers = 0x80382000, kPhase = 0x80383000,
                 kCopyTable = 0x80384000, kCopyRecord = 0x80384100, kLists = 0x80385000, kHead = 0x80386000;
// As a signed halfword this is 23130, far beyond any coordinate the chain can give here, so a
// field that still holds it was not written.
constexpr uint16_t kFill = 0x5A5A;

bool npc_present = true;
// Takes its argument in r4 and answers in r2, as the guest's calling convention has it. It also
// checks that the wave asks for NPC 0 and no other.
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  EXPECT_EQ(static_cast<int32_t>(ctx->r4), 0);
  ctx->r2 = npc_present ? static_cast<int32_t>(kNpc) : 0;
}

// Where the chain of segments puts a vertex at x (past 30): x and the rise in y.
std::pair<double, double> chain_end(int32_t x, int32_t phase) {
  // The reach past 30 is cut into whole segments of 10 and a remainder: x = 233 has a reach of
  // 203, so 20 segments and a rest of 3.
  const int32_t reach = x - 30, segments = reach / 10, rest = reach % 10;
  // The turn between neighbouring segments, in radians, swings with the phase about 1/15: 0.0667
  // at phase 0, 0.0917 at phase 90 and about 0.0417 at phase 268.
  const double turn = 1.0 / 15.0 + std::sin(phase * std::numbers::pi / 180.0) / 40.0;
  double cx = 0.0, cy = 0.0;
  // Segment i has heading i * turn, so the first one lies flat and the curl grows along the chain.
  // The loop runs once past the whole segments to add the remainder, which has length 0 when the
  // reach is a multiple of 10.
  for (int32_t i = 0; i <= segments; ++i) {
    const double length = i < segments ? 10.0 : rest;
    cx += length * std::cos(i * turn);
    cy += length * std::sin(i * turn);
  }
  return {cx, cy};
}

// Gives each test the vertex-copy section, sine tables in guest memory and an NPC 0 whose presence
// and animation the test sets directly, with the game's NPC lookup replaced.
class VertexWaveCopiesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the vertex copies
    test_data::install_trigonometry_tables(rdram);
    npc_present = true;
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, find_npc_stand_in);
    // Not one of the restart animations, so a stopped wave stays stopped unless a test picks
    // another.
    npc.animation() = 0xB60000;
  }
  ListVertex source(int k) const { return ListVertex(rdram, kSource + 16 * static_cast<addr_t>(k)); }
  // Buffer b, vertex k, at 16 bytes a vertex: the 0x400 stride leaves room for 64 vertices in each
  // buffer.
  ListVertex buffer(int b, int k) const {
    return ListVertex(rdram, kBuffers + 0x400 * b + 16 * static_cast<addr_t>(k));
  }
  // Covers both buffers, 0x800 bytes in all, so that a write to the wrong one shows as well.
  void fill_buffers() const {
    for (addr_t a = 0; a < 0x800; a += 2)
      guest::store<uint16_t>(rdram, kBuffers + a, kFill);
  }

  const NpcRecord npc{rdram, kNpc};
};

struct BentVertex {
  int16_t x, y;
};
// Chosen around the edges of the rule: 30 is the last x left alone and 31 the first one bent, 40
// is exactly one segment, -5 lies well below the bound, 130 is ten whole segments and 233 is
// twenty with a rest of 3.
constexpr BentVertex kVertices[] = {{30, 7}, {31, 7}, {40, -3}, {-5, 2}, {130, 12}, {233, -40}};

// Checks one output vertex against the model for the given phase. It relies on the buffer having
// been filled with kFill just before the call, since it also checks which fields were left alone.
void expect_bent(const ListVertex& got, const BentVertex& v, int32_t phase, const std::string& where) {
  // Up to 30 the step writes nothing at all: the source position is not copied over, so the fill
  // must still be there.
  if (v.x <= 30) {
    EXPECT_EQ(got.x(), static_cast<int16_t>(kFill)) << where;
    EXPECT_EQ(got.y(), static_cast<int16_t>(kFill)) << where;
    return;
  }
  // The chain's x counts from its root and 30 is not added back, so x = 31 comes out as 1.
  const auto [cx, cy] = chain_end(v.x, phase);
  // The game's sine table and truncation: within one unit of the model.
  EXPECT_NEAR(got.x(), std::trunc(cx), 1.0) << where;
  // The source height is added to the rise before truncation; truncating the rise alone could
  // differ by a unit when the two have opposite signs.
  EXPECT_NEAR(got.y(), std::trunc(v.y + cy), 1.0) << where;
  // Only x and y are written for a bent vertex; the other fields have to be in the buffer already.
  EXPECT_EQ(got.z(), static_cast<int16_t>(kFill)) << where;
  EXPECT_EQ(got.s(), static_cast<int16_t>(kFill)) << where;
}

// The three phases take the turn through its middle, its largest value and nearly its smallest,
// for each registered copy.
TEST_F(VertexWaveCopiesTest, EachGeometryCopyLaysVerticesPastThirtyAlongTheCurlingChain) {
  // The body runs in a child process, so the sections it binds and the guest memory it changes end
  // with that process.
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kUnkVtxFunc001Copies);
    for (const auto& row : kUnkVtxFunc001Copies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&unkVtxFunc001>(row, sections, kUnkVtxFunc001Size));
      for (const int32_t phase : {0, 90, 268}) {
        const std::string where = "section " + std::to_string(row.section) + " phase " + std::to_string(phase);
        // Filled afresh for every phase, or results of the previous phase could pass for this
        // one's.
        fill_buffers();
        for (int k = 0; k < 6; ++k) {
          source(k).x() = kVertices[k].x;
          source(k).y() = kVertices[k].y;
        }
        guest::store<int32_t>(rdram, kPhase, phase);
        guest::call_copy<&unkVtxFunc001>(rdram, row.address, kSource, kBuffers, 6, kPhase);
        for (int k = 0; k < 6; ++k)
          expect_bent(buffer(0, k), kVertices[k], phase, where + " vertex " + std::to_string(k));
        // Worked by hand: x = 31 is one unit at heading 0, x = 40 one full segment.
        EXPECT_EQ(buffer(0, 1).x(), 1) << where;
        EXPECT_EQ(buffer(0, 1).y(), 7) << where;
        EXPECT_EQ(buffer(0, 2).x(), 10) << where;
        EXPECT_EQ(buffer(0, 2).y(), -3) << where;
        // With a phase of 0 or more the step only reads the word; advancing it is left to the
        // builder.
        EXPECT_EQ(guest::load<int32_t>(rdram, kPhase), phase) << where;
      }
    }
  });
}

// The phase word doubles as the running flag: a negative value means stopped, and the geometry
// step itself sets it back to 0 when NPC 0 exists and plays 0xB60001 or 0xB60009.
TEST_F(VertexWaveCopiesTest, AStoppedWaveRestartsOnlyWhileNpc0PlaysTheRestartAnimations) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kUnkVtxFunc001Copies[0];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kUnkVtxFunc001Copies);
    ASSERT_TRUE(guest::testing::expect_copy_entry<&unkVtxFunc001>(row, sections));
    struct Case {
      const char* name;
      int32_t phase;
      uint32_t animation;
      bool npc;
      int32_t want;
    };
    // The -7 beside the -1 shows that a stopped wave is told by its sign, not by one value. The
    // running case shows that a restart animation does not reset a wave under way.
    const Case cases[] = {
        {"stopped, 0xB60009", -1, 0xB60009, true, 0},   {"stopped, 0xB60001", -7, 0xB60001, true, 0},
        {"stopped, 0xB60000", -1, 0xB60000, true, -1},  {"running, 0xB60009", 12, 0xB60009, true, 12},
        {"stopped, no NPC 0", -1, 0xB60009, false, -1},
    };
    for (const Case& c : cases) {
      // The record keeps its restart animation in the case without an NPC, so the phase can stay
      // at -1 there only because the lookup gave null.
      npc.animation() = c.animation;
      npc_present = c.npc;
      guest::store<int32_t>(rdram, kPhase, c.phase);
      // No vertices: the restart test still runs.
      guest::call_copy<&unkVtxFunc001>(rdram, row.address, kSource, kBuffers, 0, kPhase);
      EXPECT_EQ(guest::load<int32_t>(rdram, kPhase), c.want) << c.name;
    }
  });
}

// Follows one builder call from end to end: geometry step into the current buffer, a call to that
// buffer's display list, the flip to the other buffer, then the phase step.
TEST_F(VertexWaveCopiesTest, EachBuilderBendsItsCopyCallsItsListFlipsAndAdvancesItsOwnPhase) {
  EXPECT_CHILD_OK([&] {
    const auto steps = guest::testing::bind_copy_sections<guest::NoCopyValues>(kUnkVtxFunc001Copies);
    const auto sections = guest::testing::bind_copy_sections<VertexWaveCopy>(kAppendGfxVertexWaveCopies);
    struct Case {
      const char* name;
      int32_t phase;
      uint32_t animation;
      // The phase the vertices are bent with, after any restart but before the advance, and the
      // word left afterwards. From -1 with 0xB60009 the wave is drawn at 0 and leaves 4; from 356
      // the next step would be 360, so -1 is left. A stopped wave is still bent, with -1 as its
      // phase.
      int32_t drawn_phase, want;
    };
    const Case cases[] = {
        {"running", 0, 0xB60000, 0, 4},
        {"last step", 356, 0xB60009, 356, -1},
        {"restarted", -1, 0xB60009, 0, 4},
        {"stopped", -1, 0xB60000, -1, -1},
    };
    for (const auto& row : kAppendGfxVertexWaveCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&appendGfx_vertex_wave>(row, sections, kAppendGfxVertexWaveSize));
      // The geometry step it calls is its own room's.
      EXPECT_EQ(row.values.geometry_step, guest::copy_address_in(kUnkVtxFunc001Copies, row.section));
      ASSERT_TRUE(steps.count(row.section));
      // Finds the room's other builder, whose phase word must be separate from this one's.
      const auto other = std::ranges::find_if(kAppendGfxVertexWaveCopies, [&](const auto& r) {
        return r.section == row.section && r.address != row.address;
      });
      ASSERT_NE(other, std::end(kAppendGfxVertexWaveCopies));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section) + " copy " +
                                  std::to_string(row.values.vertex_copy);
        fill_buffers();
        for (int k = 0; k < 6; ++k) {
          source(k).x() = kVertices[k].x;
          source(k).y() = kVertices[k].y;
        }
        data::current_vertex_copies(rdram) = kCopyTable;
        // The table holds one 4-byte pointer per vertex copy, so the record is entered at the
        // index this row names.
        guest::store<uint32_t>(rdram, kCopyTable + 4 * static_cast<addr_t>(row.values.vertex_copy), kCopyRecord);
        const VertexCopyRecord copy(rdram, kCopyRecord);
        copy.count() = 6;
        copy.source() = kSource;
        copy.list_copy(0) = kLists;
        copy.list_copy(1) = kLists + 0x100;
        copy.vertex_copy(0) = kBuffers;
        copy.vertex_copy(1) = kBuffers + 0x400;
        copy.current() = 0;
        data::display_list_head(rdram) = kHead;
        npc.animation() = c.animation;
        guest::store<int32_t>(rdram, row.values.phase_word, c.phase);
        // A marker no step of this wave would leave, checked again after the call.
        guest::store<int32_t>(rdram, other->values.phase_word, 77);
        EXPECT_EQ(guest::call_copy<&appendGfx_vertex_wave>(rdram, row.address, 9), -1) << where;
        for (int k = 0; k < 6; ++k)
          expect_bent(buffer(0, k), kVertices[k], c.drawn_phase, where + " vertex " + std::to_string(k));
        // Vertex 4 has x = 130 and would be bent, so the fill found here shows that the second
        // buffer was left alone.
        EXPECT_EQ(buffer(1, 4).x(), static_cast<int16_t>(kFill)) << where;
        // One command of two words was added: the call word, then the address of the list that
        // goes with buffer 0.
        EXPECT_EQ(data::display_list_head(rdram), kHead + 8) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kHead), 0xDE000000u) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kHead + 4), kLists) << where;
        EXPECT_EQ(copy.current(), 1) << where;
        EXPECT_EQ(guest::load<int32_t>(rdram, row.values.phase_word), c.want) << where;
        EXPECT_EQ(guest::load<int32_t>(rdram, other->values.phase_word), 77) << where;
      }
    }
  });
}

// A wave shows phases 0 to 356 on 90 frames, then stops; NPC 0's animation restarts it.
TEST_F(VertexWaveCopiesTest, AWaveRunsNinetyFramesAndRepeatsWhileTheAnimationLasts) {
  EXPECT_CHILD_OK([&] {
    // The rows are not needed here, but the builder reaches the geometry step by its address, so
    // those sections must be bound too.
    guest::testing::bind_copy_sections<guest::NoCopyValues>(kUnkVtxFunc001Copies);
    const auto sections = guest::testing::bind_copy_sections<VertexWaveCopy>(kAppendGfxVertexWaveCopies);
    const auto& row = kAppendGfxVertexWaveCopies[0];
    ASSERT_TRUE(guest::testing::expect_copy_entry<&appendGfx_vertex_wave>(row, sections));
    data::current_vertex_copies(rdram) = kCopyTable;
    guest::store<uint32_t>(rdram, kCopyTable + 4 * static_cast<addr_t>(row.values.vertex_copy), kCopyRecord);
    const VertexCopyRecord copy(rdram, kCopyRecord);
    copy.list_copy(0) = kLists;
    copy.list_copy(1) = kLists + 0x100;
    copy.vertex_copy(0) = kBuffers;
    copy.vertex_copy(1) = kBuffers + 0x400;
    guest::store<int32_t>(rdram, row.values.phase_word, 0);
    npc.animation() = 0xB60001;
    for (int frame = 0; frame < 200; ++frame) {
      data::display_list_head(rdram) = kHead;
      guest::call_copy<&appendGfx_vertex_wave>(rdram, row.address, 0);
      // Frame 0 leaves 4 and frame 88 leaves 356; frame 89 draws 356 and leaves -1; frame 90
      // restarts at 0 within the call and leaves 4 again.
      const int32_t want = frame % 90 == 89 ? -1 : 4 * (frame % 90 + 1);
      ASSERT_EQ(guest::load<int32_t>(rdram, row.values.phase_word), want) << "frame " << frame;
      // The head is put back each frame, so the call is always found at kHead. The lists alternate
      // by frame, and a restart does not disturb that order.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kHead + 4), frame % 2 == 0 ? kLists : kLists + 0x100);
    }
  });
}

}  // namespace
}  // namespace vertex_wave_test
}  // namespace game
