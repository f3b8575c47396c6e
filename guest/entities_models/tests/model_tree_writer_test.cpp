// The shape asset writer of the tests, read back through the game's own tree build: the
// asset's records land where the header and the nodes point, every drawn node becomes a
// model in post-order with its render mode, texture and centre, and each shape's display
// list loads the described vertices and draws the described triangles. Descriptions
// that do not fit are refused.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/model_tree_writer.h"
#include "guest/testing/texture_archive_writer.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace model_tree_writer_test {
namespace {

using guest::addr_t;
using guest::testing::Bytes;
using guest::testing::MeshVertex;
using guest::testing::ModelMesh;
using guest::testing::TreeNode;

// The asset's pointers are built for this address, so the bytes must be placed exactly here;
// anywhere else the header and nodes would point to the wrong memory.
constexpr addr_t kBase = 0x80500000;
constexpr uint32_t kArchive = 0x03F40000;
constexpr addr_t kBufferBase = 0x80600000;

// A flat square at height y. The shade fills the first colour byte, so meshes built with different
// arguments cannot be mistaken for each other when read back.
ModelMesh quad(int16_t y, uint8_t shade) {
  ModelMesh m;
  m.setup = {gbi::clear_geometry_mode(gbi::kGeometryLighting)};
  m.vertices = {{-10, y, -10, 0, 0, {shade, 1, 2, 255}},
                {-10, y, 10, 0, 512, {shade, 3, 4, 255}},
                {10, y, 10, 512, 512, {shade, 5, 6, 255}},
                {10, y, -10, 512, 0, {shade, 7, 8, 255}}};
  m.triangles = {{0, 1, 2}, {0, 2, 3}, {1, 3, 2}};  // an odd count: the last one on its own
  return m;
}

// The box is given as the lower corner followed by the upper one. An empty texture name leaves the
// shape untextured, which shows later as texture index 0.
TreeNode shape(int32_t render_mode, std::string texture, std::array<float, 6> box, ModelMesh mesh) {
  TreeNode n;
  n.type = guest::testing::kTreeShape;
  n.properties = {{guest::testing::kTreeRenderMode, 0, static_cast<uint32_t>(render_mode)}};
  n.texture_name = std::move(texture);
  n.box = box;
  n.mesh = std::move(mesh);
  return n;
}

guest::testing::ArchiveTexture texture(const char* name, uint8_t fill) {
  guest::testing::ArchiveTexture t;
  t.name = name;
  t.main_width = t.main_height = 8;
  // Two bytes per texel, so 8 by 8 texels take 128 bytes. The uniform fill lets one byte of the
  // loaded raster tell which texture it is.
  t.main_image = Bytes(2 * 8 * 8, fill);
  return t;
}

class ModelTreeWriterTest : public guest::testing::GuestTest {
 protected:
  // The cartridge is installed first, since the test later writes its texture archive there. The
  // buffer base is set before models_init. No battle heap is needed, because these tests stay in
  // the world set.
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    testing::install_test_cartridge(rdram);
    test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::model_buffer_base(rdram) = kBufferBase;
    testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
    models_init(rdram);
  }

  // The asset in guest memory at kBase, as the room loader leaves it unpacked.
  void place(const Bytes& asset) {
    // Goes through guest::store byte by byte, so that the game's own loads find the bytes in guest
    // order whatever the host's layout is.
    for (size_t i = 0; i < asset.size(); ++i)
      guest::store<uint8_t>(rdram, kBase + static_cast<addr_t>(i), asset[i]);
  }

  // Reads up to and including the end command. The cap of 64 stops a list without an end from
  // running on through memory; expect_mesh then notices that the last command is not an end.
  std::vector<gbi::Command> list_at(addr_t at) {
    std::vector<gbi::Command> out;
    for (int i = 0; i < 64; ++i) {
      const addr_t a = at + 8u * static_cast<addr_t>(i);
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
      if (out.back().w0 >> 24 == static_cast<uint8_t>(gbi::Op::EndDisplayList))
        break;
    }
    return out;
  }

  // The mesh a model's display list draws, read back from the list's commands.
  void expect_mesh(Model model, const ModelMesh& mesh, const std::string& what) {
    const std::vector<gbi::Command> list = list_at(model.node().display_data().display_list());
    // Besides the set-up commands there must be at least one vertex load and the end command,
    // which makes the indexing below valid.
    ASSERT_GE(list.size(), mesh.setup.size() + 2) << what;
    for (size_t i = 0; i < mesh.setup.size(); ++i)
      EXPECT_EQ(list[i], mesh.setup[i]) << what << " set-up command " << i;
    const gbi::Command load = list[mesh.setup.size()];
    ASSERT_EQ(load.w0 >> 24, static_cast<uint8_t>(gbi::Op::Vertex)) << what;
    EXPECT_EQ(gbi::decode_vertex(load).count, mesh.vertices.size()) << what;
    // The end index equals the count only if the load starts at vertex slot 0. The triangle
    // indices can then be compared with the mesh's own without an offset.
    EXPECT_EQ(gbi::decode_vertex(load).end, mesh.vertices.size()) << what;
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
      // Vertices are 16 bytes each: position at 0, texture coordinates at 8 and colour at 12. The
      // halfword at 6 is not part of the description and is not compared.
      const addr_t at = load.w1 + 16u * static_cast<addr_t>(v);
      const MeshVertex& e = mesh.vertices[v];
      EXPECT_EQ(guest::load<int16_t>(rdram, at + 0), e.x) << what << " vertex " << v;
      EXPECT_EQ(guest::load<int16_t>(rdram, at + 2), e.y) << what << " vertex " << v;
      EXPECT_EQ(guest::load<int16_t>(rdram, at + 4), e.z) << what << " vertex " << v;
      EXPECT_EQ(guest::load<int16_t>(rdram, at + 8), e.s) << what << " vertex " << v;
      EXPECT_EQ(guest::load<int16_t>(rdram, at + 10), e.t) << what << " vertex " << v;
      for (addr_t c = 0; c < 4; ++c)
        EXPECT_EQ(guest::load<uint8_t>(rdram, at + 12 + c), e.colour[c]) << what << " vertex " << v;
    }
    std::vector<std::array<uint32_t, 3>> drawn;
    size_t i = mesh.setup.size() + 1;
    // Everything between the vertex load and the end is decoded as triangles, so a stray command
    // would add entries and break the count. Three triangles come as one double command, with a
    // triangle in each word, and one single.
    for (; i < list.size() && list[i].w0 >> 24 != static_cast<uint8_t>(gbi::Op::EndDisplayList); ++i) {
      drawn.push_back(gbi::decode_triangle_word(list[i].w0));
      if (list[i].w0 >> 24 == static_cast<uint8_t>(gbi::Op::TwoTriangles))
        drawn.push_back(gbi::decode_triangle_word(list[i].w1));
    }
    // Without an end command the loop runs to the list's size, and this comparison fails.
    EXPECT_EQ(i, list.size() - 1) << what << ": the list does not end after its triangles";
    ASSERT_EQ(drawn.size(), mesh.triangles.size()) << what;
    for (size_t t = 0; t < drawn.size(); ++t)
      EXPECT_EQ(drawn[t], (std::array<uint32_t, 3>{mesh.triangles[t][0], mesh.triangles[t][1], mesh.triangles[t][2]}))
          << what << " triangle " << t;
  }
};

// root (translated) { floor "a", group { wall, post "b" } }
TEST_F(ModelTreeWriterTest, TheTreeBuildMakesEveryShapeAModelWithItsModeTextureCentreAndMesh) {
  const ModelMesh floor_mesh = quad(0, 10), wall_mesh = quad(5, 20), post_mesh = quad(9, 30);
  TreeNode group;
  group.type = guest::testing::kTreeGroup;
  group.children = {shape(3, "", {-1, 0, -1, 1, 50, 1}, wall_mesh), shape(1, "b", {0, 0, 0, 4, 4, 8}, post_mesh)};
  TreeNode root;
  root.type = guest::testing::kTreeGroup;
  // The translation sits in the last row, so every centre below is the box's own middle plus (100,
  // -20, 6).
  root.transform = std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, -20, 6, 1};
  root.children = {shape(4, "a", {-10, 0, -10, 10, 0, 10}, floor_mesh), group};
  const Bytes asset = guest::testing::shape_asset({root, {7, 8, 9}}, kBase);
  place(asset);
  const std::vector<guest::testing::ArchiveTexture> textures = {texture("a", 0x11), texture("b", 0x22)};
  const Bytes archive = guest::testing::texture_archive(textures);
  // The archive has to be on the cartridge before the build, which loads the textures the nodes
  // name.
  testing::put_cartridge_bytes(kArchive, archive);

  // The header as the room loader reads it.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBase + 8), 7u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBase + 16), 9u);
  model_tree_init_transforms(rdram, ModelNode(rdram, guest::load<uint32_t>(rdram, kBase)), kArchive,
                             static_cast<uint32_t>(archive.size()));

  // Post-order: floor 0, wall 1, post 2, group 3, root 4; models in that order.
  struct Expected {
    const char* name;
    int32_t id;
    int8_t render_mode;
    uint8_t texture;
    float cx, cy, cz;  // the box's centre moved by the root's translation
    const ModelMesh* mesh;
  } const expected[] = {
      {"floor", 0, 4, 1, 100.0f, -20.0f, 6.0f, &floor_mesh},
      {"wall", 1, 3, 0, 100.0f, 5.0f, 6.0f, &wall_mesh},
      {"post", 2, 1, 2, 102.0f, -18.0f, 10.0f, &post_mesh},
  };
  for (const Expected& e : expected) {
    const Model model = model_lookup(rdram, model_index_for_id(rdram, e.id));
    ASSERT_FALSE(model.is_null()) << e.name;
    // The lookup answers slot 0 for an unknown id, so the model found must also prove that it has
    // the id asked for.
    EXPECT_EQ(model.id(), e.id) << e.name;
    EXPECT_EQ(model.render_mode(), e.render_mode) << e.name;
    EXPECT_EQ(model.texture_index(), e.texture) << e.name;
    EXPECT_NEAR(model.center().x(), e.cx, 1e-3) << e.name;
    EXPECT_NEAR(model.center().y(), e.cy, 1e-3) << e.name;
    EXPECT_NEAR(model.center().z(), e.cz, 1e-3) << e.name;
    expect_mesh(model, *e.mesh, e.name);
  }
  EXPECT_TRUE(model_lookup(rdram, 3).is_null()) << "a group became a model";
  EXPECT_EQ(model_id_map_entry(rdram, 4).depth(), 0);
  EXPECT_EQ(model_id_map_entry(rdram, 3).depth(), 1);
  EXPECT_EQ(model_id_map_entry(rdram, 2).depth(), 2);
  // The textures the nodes name were loaded, each from its own entry.
  for (uint8_t id : {uint8_t{1}, uint8_t{2}}) {
    const TextureHandle handle = texture_handles(rdram, id);
    ASSERT_NE(handle.setup_gfx(), 0u) << "texture " << int{id};
    EXPECT_EQ(guest::load<uint8_t>(rdram, handle.main_raster()), textures[id - 1].main_image[0]);
  }
}

TEST_F(ModelTreeWriterTest, DescriptionsThatDoNotFitAreRefused) {
  const auto with_mesh = [](ModelMesh m) {
    TreeNode n;
    n.mesh = std::move(m);
    return n;
  };
  ModelMesh too_many = quad(0, 0);
  // Exactly one vertex over the limit, so the case tests the boundary itself.
  too_many.vertices.resize(guest::testing::kMeshVertexLimit + 1);
  ModelMesh stray = quad(0, 0);
  // The quad has vertices 0 to 3, so index 4 is the first one missing.
  stray.triangles.push_back({0, 1, 4});
  TreeNode wide;
  wide.type = guest::testing::kTreeGroup;
  // The root counts as a node too: a full limit of children makes the tree one node too large.
  wide.children.assign(guest::testing::kTreeNodeLimit, with_mesh(quad(0, 0)));
  struct Case {
    const char* what;
    TreeNode root;
  } const cases[] = {
      {"a shape without a mesh", TreeNode{}},
      {"a mesh past one vertex load", with_mesh(too_many)},
      {"a triangle naming a missing vertex", with_mesh(stray)},
      {"more nodes than the tree index holds", wide},
  };
  for (const Case& c : cases)
    EXPECT_THROW(guest::testing::shape_asset({c.root, {}}, kBase), std::invalid_argument) << c.what;
  // Dropping one child brings the total, root included, to exactly the limit, which must be
  // accepted.
  wide.children.pop_back();
  EXPECT_NO_THROW(guest::testing::shape_asset({wide, {}}, kBase)) << "a tree that fills the index";
}

}  // namespace
}  // namespace model_tree_writer_test
}  // namespace game
