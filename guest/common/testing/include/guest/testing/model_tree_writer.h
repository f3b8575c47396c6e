#pragma once

// A room's shape asset for tests, laid out from a typed description as the room loader
// unpacks it and the model code reads it: the asset's header (the model tree's root, a
// word left 0, the three words the room's setup record takes), then the tree's records
// at the addresses they have once the asset sits at its base: every node (its type, its
// display data, its property list, its group), the groups' 16.16 transforms and child
// lists, the texture names, and each shape's display list with its vertices. The
// layouts are written here as the game lays them out, apart from the code that reads
// them.
//
// A shape without a mesh, a mesh of more vertices than one load takes or a triangle
// naming a vertex the mesh lacks, or a tree of more nodes than the tree index holds
// throws std::invalid_argument naming it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gbi/commands.h"
#include "guest/testing/cartridge_writer.h"

namespace guest::testing {

// Node types and property keys.
inline constexpr int32_t kTreeShape = 2, kTreeGroupModel = 5, kTreeGroup = 7;
inline constexpr int32_t kTreeRenderMode = 0x5C, kTreeTextureName = 0x5E, kTreeSpecial = 0x5F, kTreeGroupInfo = 0x60,
                         kTreeBoundingBox = 0x61;
inline constexpr size_t kTreeNodeLimit = 512;
inline constexpr size_t kMeshVertexLimit = 32;

// A vertex as the graphics microcode loads it: position, texture coordinates in 10.5
// fixed point, colour.
struct MeshVertex {
  int16_t x = 0, y = 0, z = 0;
  int16_t s = 0, t = 0;
  std::array<uint8_t, 4> colour{255, 255, 255, 255};
};

// A shape's display list: its set-up commands, one load of every vertex, its triangles
// (two to a command) and the end.
struct ModelMesh {
  std::vector<gbi::Command> setup;
  std::vector<MeshVertex> vertices;
  std::vector<std::array<uint8_t, 3>> triangles;
};

struct TreeProperty {
  int32_t key = 0;
  int32_t type = 0;
  uint32_t value = 0;
};

struct TreeNode {
  int32_t type = kTreeShape;
  std::vector<TreeProperty> properties;            // first, in their order
  std::string texture_name;                        // non-empty: a texture-name property after them
  std::optional<std::array<float, 6>> box;         // min x, y, z, max x, y, z: the bounding-box entries, last
  std::optional<ModelMesh> mesh;                   // a shape's display list
  std::optional<std::array<float, 16>> transform;  // a group's, row by row (translation in the last row)
  std::vector<TreeNode> children;                  // a group's, first to last
};

struct ShapeAsset {
  TreeNode root;
  std::array<uint32_t, 3> setup_words{};
};
inline constexpr uint32_t kShapeHeaderBytes = 0x14;

// The unpacked asset, its records placed for the asset at `base`.
Bytes shape_asset(const ShapeAsset& shape, addr_t base);

}  // namespace guest::testing
