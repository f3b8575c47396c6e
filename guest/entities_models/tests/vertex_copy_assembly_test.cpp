// Vertex copies (the scan of a list's vertices, the relocated copies, taking them in
// turn and deforming one) and model assemblies (making one from a tree position,
// handing its models over, drawing it).

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "entities_models/models.h"
#include "entities_models/vertex_copies.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "system_library/matrix.h"

namespace game {
namespace vertex_copy_assembly_test {
namespace {

using gbi::Command;
using guest::addr_t;
using testing::HostMatrix;

// Drives the vertex copy, assembly and texture projection code on small display lists and trees
// written straight into guest memory, then reads the results back from there. The tests build the
// tree's models first, since the later calls refer to models and tree positions. Results come back
// through the words at kOut, through model and assembly records, or as commands appended at the
// frame's display list head. In the copy test, get is called before flip in each frame, so that
// the vertices and the list belong to the same buffer.
constexpr addr_t kTree = 0x80500000, kList = 0x80560000, kVertices = 0x80570000, kOut = 0x80580000;
constexpr addr_t kFrameList = 0x80590000;

class VertexCopyTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    test_data::install_game_status(rdram);
    general_heap_init(rdram);
    testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
    models_init(rdram);
    // Drawing starts at kFrameList, so whatever lies between it and the head later was written by
    // the calls under test.
    data::display_list_head(rdram) = kFrameList;
  }

  // A command is two 32-bit words, so command n starts at at + 8n and its second word is at at +
  // 8n + 4. Nothing is appended: a list must bring its own end command.
  void put_list(addr_t at, const std::vector<Command>& commands) {
    for (size_t i = 0; i < commands.size(); ++i)
      gfx_store(rdram, at + 8 * static_cast<addr_t>(i), commands[i]);
  }

  // The count is the span from the lowest vertex to the end of the highest load, in 16-byte
  // vertices, not the sum of the loads. The command count includes the end command.
  struct Range {
    int32_t count;
    uint32_t lowest;
    int32_t commands;
  };
  Range scan(addr_t list, addr_t base = 0) {
    // The -7 is a value no scan counts to, so finding it afterwards proves that the command count
    // was not written.
    guest::store<int32_t>(rdram, kOut + 8, -7);
    gfx_vertex_range_scan(rdram, list, kOut, kOut + 4, kOut + 8, base);
    return {guest::load<int32_t>(rdram, kOut), guest::load<uint32_t>(rdram, kOut + 4),
            guest::load<int32_t>(rdram, kOut + 8)};
  }

  testing::TreeWriter tree{rdram, kTree};
};

TEST_F(VertexCopyTest, TheScanFindsTheVerticesAListLoads) {
  struct Case {
    const char* what;
    std::vector<Command> list;
    addr_t base;
    Range expected;
  };
  // In the second case, 4 vertices at 0x40 reach up to 0x80 and 2 at 0 reach up to 0x20. The span
  // from 0 to 0x80 is 8 vertices, though only 6 are loaded. In the third, the low half 0x0100 is
  // added to the base.
  const Case cases[] = {
      {"two loads of 8",
       {gbi::vertex(kVertices, 8, 0), gbi::vertex(kVertices + 0x80, 8, 0), gbi::triangle(0, 1, 2), gbi::end_list()},
       0,
       {16, kVertices, 4}},
      {"a second load below the first",
       {gbi::vertex(kVertices + 0x40, 4, 0), gbi::vertex(kVertices, 2, 0), gbi::end_list()},
       0,
       {8, kVertices, 3}},
      {"a segment base takes the low half",
       {gbi::vertex(0x07000100, 2, 0), gbi::end_list()},
       kVertices,
       {2, kVertices + 0x100, 2}},
  };
  for (const Case& c : cases) {
    // The cases share kList, so a shorter list leaves commands of the one before behind its end.
    // The expected counts hold only if the scan stops at the first end command.
    put_list(kList, c.list);
    const Range r = scan(kList, c.base);
    EXPECT_EQ(r.count, c.expected.count) << c.what;
    EXPECT_EQ(r.lowest, c.expected.lowest) << c.what;
    EXPECT_EQ(r.commands, c.expected.commands) << c.what;
  }
  // The last case left 2 and kVertices + 0x100 in the output words, so the zeros here must have
  // been written by this scan.
  const Range none = scan(0);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.lowest, 0u);
  EXPECT_EQ(none.commands, -7) << "a null list leaves the command count alone";
}

TEST_F(VertexCopyTest, TwoCopiesTakenInTurnLetRoomCodeDeformTheNextFramesVertices) {
  // Sixteen vertices of 16 bytes, with each byte holding its own offset, so a copy can be checked
  // without going back to the source.
  for (uint32_t i = 0; i < 16 * 16; ++i)
    guest::store<uint8_t>(rdram, kVertices + i, static_cast<uint8_t>(i));
  put_list(kList, {gbi::vertex(kVertices, 8, 0), gbi::vertex(kVertices + 0x80, 8, 8), gbi::triangle(0, 9, 15),
                   gbi::end_list()});
  const ModelNode shape = tree.shape();
  shape.display_data().display_list() = kList;
  model_tree_init_transforms(rdram, tree.group(1, {shape}), 0, 0);
  // The last argument, 1, asks for copies; the call with 0 at the end of this test makes none. The
  // 3 is the number that get and flip are given afterwards.
  model_vertex_copy_make(rdram, 3, 0, 1);
  EXPECT_NE(model_lookup(rdram, 0).flags() & kModelNoOwnList, 0);

  std::vector<addr_t> lists, vertices;
  // Three rounds show a cycle of two: the third must give the list and vertices of the first
  // again. Get reports the model's own vertices, the current copy and the vertex count.
  for (int frame = 0; frame < 3; ++frame) {
    model_vertex_copy_get(rdram, 3, kOut, kOut + 4, kOut + 8);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kOut), kVertices);
    EXPECT_EQ(guest::load<int32_t>(rdram, kOut + 8), 16);
    vertices.push_back(guest::load<uint32_t>(rdram, kOut + 4));
    lists.push_back(model_vertex_copy_flip(rdram, 3));
  }
  EXPECT_NE(lists[0], lists[1]);
  EXPECT_EQ(lists[2], lists[0]);
  EXPECT_NE(vertices[0], vertices[1]);
  EXPECT_EQ(vertices[2], vertices[0]);

  // Each list copy loads its own vertex copy; the other commands are the model's.
  for (int b = 0; b < 2; ++b) {
    // Offsets 4 and 12 are the address words of the two vertex loads, 16 is the first word of the
    // triangle and 24 that of the end command. The second load keeps its distance of 0x80 from the
    // first.
    EXPECT_EQ(guest::load<uint32_t>(rdram, lists[b] + 4), vertices[b]);
    EXPECT_EQ(guest::load<uint32_t>(rdram, lists[b] + 12), vertices[b] + 0x80);
    EXPECT_EQ(guest::load<uint32_t>(rdram, lists[b] + 16), guest::load<uint32_t>(rdram, kList + 16));
    EXPECT_EQ(guest::load<uint32_t>(rdram, lists[b] + 24), 0xDF000000u);
    // A step of 13 samples 20 of the 256 bytes and, sharing no factor with 16, touches every byte
    // position within a vertex.
    for (uint32_t i = 0; i < 16 * 16; i += 13)
      EXPECT_EQ(guest::load<uint8_t>(rdram, vertices[b] + i), static_cast<uint8_t>(i));
  }
  // Deforming buffer 0 moves only its vertices: the model's own and buffer 1's stay.
  guest::store<int16_t>(rdram, vertices[0] + 16 * 9 + 2, 1234);
  // 16 * 9 + 2 is the y of vertex 9. The pattern put bytes 146 and 147 there, which do not read as
  // 1234, so the two checks below can tell an untouched vertex from a changed one.
  EXPECT_EQ(guest::load<int16_t>(rdram, vertices[0] + 16 * 9 + 2), 1234);
  EXPECT_NE(guest::load<int16_t>(rdram, vertices[1] + 16 * 9 + 2), 1234);
  EXPECT_NE(guest::load<int16_t>(rdram, kVertices + 16 * 9 + 2), 1234);

  // Without copies the model is hidden and the record holds no buffers.
  model_vertex_copy_make(rdram, 4, 0, 0);
  EXPECT_NE(model_lookup(rdram, 0).flags() & kModelHidden, 0);
  EXPECT_EQ(model_vertex_copy_flip(rdram, 4), 0u);
}

TEST_F(VertexCopyTest, AnAssemblyTakesOverItsSubtreesModelsAndDrawsThemUnderItsMatrix) {
  const HostMatrix lift = testing::host_scale_translate(1.0, 0.0, 10.0, 0.0);
  const testing::Box box{0, 0, 0, 4, 4, 4};
  const ModelNode a = tree.shape({}, &box), b = tree.shape({}, &box), s = tree.shape();
  a.display_data().display_list() = 0x805A1000;
  b.display_data().display_list() = 0x805A2000;
  const ModelNode group = tree.group(1, {a, b}, &lift, {{kModelPropRenderMode, 9}}, &box);
  // Children are numbered before their group: a is position 0, b 1, group 2, s 3 and the root 4.
  // The models are a, b and s as 0, 1 and 2.
  model_tree_init_transforms(rdram, tree.group(1, {group, s}), 0, 0);

  model_assembly_make(rdram, 7);
  EXPECT_EQ(model_assembly_index_for_id(rdram, 7), -1) << "a position not in the tree makes nothing";
  model_assembly_make(rdram, 2);
  const int32_t slot = model_assembly_index_for_id(rdram, 2);
  // Slot 0 also shows that the failed call for position 7 used up no slot.
  ASSERT_EQ(slot, 0);
  const ModelAssembly assembly = model_assembly_lookup(rdram, slot);
  EXPECT_EQ(assembly.node().address(), group.address());
  EXPECT_EQ(assembly.first_model(), 0);
  EXPECT_EQ(assembly.last_model(), 1);
  EXPECT_EQ(assembly.render_mode(), 9);
  // The middle of the box's 0 to 4. The group's lift of 10 is not included, or this would be 12.
  EXPECT_FLOAT_EQ(assembly.center().y(), 2.0f);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ((model_lookup(rdram, i).flags() & kModelInGroup) != 0, i < 2) << "model " << i;
  // Models with their own transform are marked for a matrix rebuild.
  EXPECT_NE(model_lookup(rdram, 0).flags() & kModelTransformChanged, 0);

  // Drawn: its own matrix, the group's matrix, the two models, the pops, a sync.
  assembly.flags() &= static_cast<uint16_t>(~kAssemblyNoMatrix);
  // Only this address goes into the display list, so no matrix has to be stored there.
  assembly.frame_matrix() = 0x805B0000;
  // The flags are assigned outright, which drops the rebuild mark. With kModelNoMatrix the models
  // add no matrix commands of their own to the ones compared below.
  for (int32_t i = 0; i < 2; ++i)
    model_lookup(rdram, i).flags() = kModelInUse | kModelInGroup | kModelNoMatrix;
  model_lookup(rdram, 1).flags() |= kModelHidden;
  model_assembly_draw(rdram, assembly);
  std::vector<Command> matrices_and_lists;
  for (addr_t at = kFrameList; at < data::display_list_head(rdram); at += 8) {
    const Command c{guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)};
    const uint8_t op = static_cast<uint8_t>(c.w0 >> 24);
    // Keeps matrix loads (0xDA), matrix pops (0xD8) and calls (0xDE) to lists at 0x805Axxxx, where
    // the two models' lists are. Other commands, such as render state, are left out of the
    // comparison.
    if (op == 0xDA || op == 0xD8 || (op == 0xDE && (c.w1 & 0xFFFF0000) == 0x805A0000))
      matrices_and_lists.push_back(c);
  }
  // The first matrix replaces the current one and the second is multiplied onto it. Both are
  // pushed, so two pops of 0x40 bytes, one matrix each, must follow to leave the stack as it was.
  EXPECT_EQ(matrices_and_lists, (std::vector<Command>{{0xDA380002, 0x805B0000},
                                                      {0xDA380000, group.group().transform()},
                                                      {0xDE000000, 0x805A1000},
                                                      {0xD8380002, 0x40},
                                                      {0xD8380002, 0x40}}))
      << "the hidden model draws nothing";

  model_assembly_disable(rdram, 2);
  EXPECT_NE(assembly.flags() & kAssemblyDisabled, 0);
  // Disabling also gives the models back: they no longer count as part of a group.
  EXPECT_EQ(model_lookup(rdram, 0).flags() & kModelInGroup, 0);
  const addr_t head = data::display_list_head(rdram);
  model_assembly_draw(rdram, assembly);
  EXPECT_EQ(data::display_list_head(rdram), head) << "a disabled assembly draws nothing";
}

TEST_F(VertexCopyTest, TextureCoordinatesAreProjectedFromAReferenceModelsPlane) {
  // Reference vertices: s = 0.5 x, t = 64 z; the first carries the colour (1, 2, 3).
  const addr_t reference = 0x805C0000, target = 0x805C1000, target_list = 0x805C2000;
  // The columns are x, y, z, an unused word, s and t. The points (0,0,0), (10,0,0) and (0,0,10)
  // span the plane y = 0, with s rising by 5 over 10 in x and t by 640 over 10 in z.
  const int16_t ref[3][6] = {{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 5, 0}, {0, 0, 10, 0, 0, 640}};
  for (uint32_t v = 0; v < 3; ++v)
    for (uint32_t w = 0; w < 6; ++w)
      guest::store<int16_t>(rdram, reference + 16 * v + 2 * w, ref[v][w]);
  guest::store<uint32_t>(rdram, reference + 0xC, 0x010203FF);
  put_list(kList, {gbi::vertex(reference, 3, 0), gbi::end_list()});
  const ModelNode shape = tree.shape();
  shape.display_data().display_list() = kList;
  model_tree_init_transforms(rdram, tree.group(1, {shape}), 0, 0);

  // The first y of 7 lies off the reference plane and must not affect s or t. The second point
  // mirrors x and z to test rounding of negative values.
  const int16_t positions[2][3] = {{5, 7, 1}, {-5, 0, -1}};
  // The projection writes into the target vertices themselves, so positions and colour are put
  // back before each run.
  const auto reset_target = [&] {
    for (uint32_t v = 0; v < 2; ++v) {
      for (uint32_t w = 0; w < 3; ++w)
        guest::store<int16_t>(rdram, target + 16 * v + 2 * w, positions[v][w]);
      guest::store<uint32_t>(rdram, target + 16 * v + 0xC, 0xAABBCC44);
    }
  };
  put_list(target_list, {gbi::vertex(target, 2, 0), gbi::end_list()});
  reset_target();
  // The first 0 picks the reference model and the one after the list means no matrix. For x = 5
  // and z = 1 this gives s = 2.5 and t = 64.
  model_project_tex_coords(rdram, 0, target_list, 0, 0);
  // 2.5 rounds to 3, -2.5 to -3; the colour is the reference's, the alpha stays.
  EXPECT_EQ(guest::load<int16_t>(rdram, target + 8), 3);
  EXPECT_EQ(guest::load<int16_t>(rdram, target + 10), 64);
  EXPECT_EQ(guest::load<int16_t>(rdram, target + 16 + 8), -3);
  EXPECT_EQ(guest::load<int16_t>(rdram, target + 16 + 10), -64);
  // The top three bytes come from the reference's 0x010203FF and the last, 0x44, from the target's
  // 0xAABBCC44.
  EXPECT_EQ(guest::load<uint32_t>(rdram, target + 0xC), 0x01020344u);

  // Through a matrix that moves x by 2: s = 0.5 (x + 2).
  reset_target();
  const FloatMatrix shift(rdram, tree.take(FloatMatrix::kSize));
  mtx_f_translate(rdram, shift, 2.0f, 0.0f, 0.0f);
  model_project_tex_coords(rdram, 0, target_list, shift.address(), 0);
  // 0.5 x (5 + 2) = 3.5 rounds to 4, and 0.5 x (-5 + 2) = -1.5 rounds to -2: halves go away from
  // zero on both sides.
  EXPECT_EQ(guest::load<int16_t>(rdram, target + 8), 4);
  EXPECT_EQ(guest::load<int16_t>(rdram, target + 16 + 8), -2);
}

}  // namespace
}  // namespace vertex_copy_assembly_test
}  // namespace game
