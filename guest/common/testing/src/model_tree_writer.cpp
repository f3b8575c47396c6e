/*
 * Serialises a tree of model nodes, with their properties, meshes and transforms, into a single
 * relocated block for a given base address. A layout object hands out zero-filled space and
 * patches pointers in later, while the walk goes from a node to its group and from there to its
 * children. The header is taken first and so lies at offset 0, and it receives the root's address
 * once the whole tree is placed. Words for absent parts simply keep the zero fill.
 */
#include "guest/testing/model_tree_writer.h"

#include <bit>
#include <stdexcept>

namespace guest::testing {

namespace {

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("shape asset: " + what); }

size_t count_nodes(const TreeNode& node) {
  size_t n = 1;
  for (const TreeNode& child : node.children)
    n += count_nodes(child);
  return n;
}

// Records are placed one after the other from the header on, each at an 8-byte
// boundary (display lists and vertices need it); a record's words are patched in once
// the addresses they hold are known.
class ShapeLayout {
 public:
  // Only offsets are aligned here, so base must itself be a multiple of 8 for the records to be
  // aligned in memory.
  explicit ShapeLayout(addr_t base) : base_(base) {}

  // Hands out an offset instead of a pointer because later calls may move bytes_. The end is
  // rounded up: 0x14 bytes from 0 move it to 24.
  uint32_t take(size_t bytes) {
    const auto at = static_cast<uint32_t>(bytes_.size());
    bytes_.resize((bytes_.size() + bytes + 7) & ~size_t{7}, 0);
    return at;
  }
  addr_t address(uint32_t offset) const { return base_ + offset; }
  void put(uint32_t at, uint32_t value, int bytes = 4) {
    for (int b = 0; b < bytes; ++b)
      bytes_[at + static_cast<uint32_t>(b)] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - b)));
  }
  // Empties the layout, so it must be the last call.
  Bytes finish() { return std::move(bytes_); }

  // Places the node's record before anything it points to and returns its address. The path names
  // the node in refusals.
  addr_t node(const TreeNode& node, const std::string& path) {
    const uint32_t at = take(0x14);
    put(at + 0x00, static_cast<uint32_t>(node.type));
    // Must agree with the property calls below, since it sizes the list. Two properties, a texture
    // name and a box make 2 + 1 + 6 = 9 entries, or 108 bytes.
    const size_t count = node.properties.size() + (node.texture_name.empty() ? 0 : 1) + (node.box ? 6 : 0);
    if (count != 0) {
      // The list is taken whole before the texture name's string is placed, which keeps its
      // entries side by side.
      const uint32_t list = take(12 * count);
      uint32_t entry = list;
      const auto property = [&](int32_t key, int32_t type, uint32_t value) {
        put(entry + 0, static_cast<uint32_t>(key));
        put(entry + 4, static_cast<uint32_t>(type));
        put(entry + 8, value);
        entry += 12;
      };
      for (const TreeProperty& p : node.properties)
        property(p.key, p.type, p.value);
      if (!node.texture_name.empty())
        property(kTreeTextureName, 0, address(string(node.texture_name)));
      if (node.box) {
        for (const float bound : *node.box)
          property(kTreeBoundingBox, 0, std::bit_cast<uint32_t>(bound));
      }
      put(at + 0x08, static_cast<uint32_t>(count));
      put(at + 0x0C, address(list));
    }
    if (node.mesh)
      put(at + 0x04, address(display_data(*node.mesh, path)));
    else if (node.type == kTreeShape)
      refuse(path + " is a shape without a mesh");
    if (!node.children.empty() || node.transform)
      put(at + 0x10, address(group(node, path)));
    return address(at);
  }

 private:
  uint32_t string(const std::string& text) {
    // The extra byte is the terminator, left at zero by take.
    const uint32_t at = take(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i)
      bytes_[at + i] = static_cast<uint8_t>(text[i]);
    return at;
  }

  // The display data: a word holding the list's address; then the vertices and the list.
  uint32_t display_data(const ModelMesh& mesh, const std::string& path) {
    // The mesh is drawn from one vertex load starting at slot 0, so a triangle's indices are plain
    // indices into mesh.vertices.
    if (mesh.vertices.empty() || mesh.vertices.size() > kMeshVertexLimit)
      refuse(path + "'s mesh has " + std::to_string(mesh.vertices.size()) + " vertices, one load takes 1 to " +
             std::to_string(kMeshVertexLimit));
    for (const auto& t : mesh.triangles) {
      for (const uint8_t v : t) {
        if (v >= mesh.vertices.size())
          refuse(path + "'s triangle names vertex " + std::to_string(v) + " of " +
                 std::to_string(mesh.vertices.size()));
      }
    }
    // Reserved now and filled at the end, when the list's address is known.
    const uint32_t data = take(4);
    const uint32_t vertices = take(16 * mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const MeshVertex& v = mesh.vertices[i];
      const auto at = static_cast<uint32_t>(vertices + 16 * i);
      put(at + 0, static_cast<uint16_t>(v.x), 2);
      put(at + 2, static_cast<uint16_t>(v.y), 2);
      put(at + 4, static_cast<uint16_t>(v.z), 2);
      put(at + 8, static_cast<uint16_t>(v.s), 2);
      put(at + 10, static_cast<uint16_t>(v.t), 2);
      for (uint32_t c = 0; c < 4; ++c)
        bytes_[at + 12 + c] = v.colour[c];
    }
    // The setup commands run ahead of the vertex load, so they must not contain an end of list
    // themselves.
    std::vector<gbi::Command> list = mesh.setup;
    list.push_back(gbi::vertex(address(vertices), static_cast<uint32_t>(mesh.vertices.size()), 0));
    // Triangles are paired into one command where possible: five give two pairs and a single.
    for (size_t i = 0; i < mesh.triangles.size(); i += 2) {
      const auto& a = mesh.triangles[i];
      if (i + 1 < mesh.triangles.size()) {
        const auto& b = mesh.triangles[i + 1];
        list.push_back(gbi::two_triangles({a[0], a[1], a[2]}, {b[0], b[1], b[2]}));
      } else {
        list.push_back(gbi::triangle(a[0], a[1], a[2]));
      }
    }
    list.push_back(gbi::end_list());
    const uint32_t commands = take(8 * list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      put(static_cast<uint32_t>(commands + 8 * i), list[i].w0);
      put(static_cast<uint32_t>(commands + 8 * i + 4), list[i].w1);
    }
    put(data, address(commands));
    return data;
  }

  // The group: its transform, no lights, its children.
  uint32_t group(const TreeNode& node, const std::string& path) {
    const uint32_t at = take(0x14);
    if (node.transform) {
      const uint32_t matrix = take(0x40);
      for (uint32_t r = 0; r < 4; ++r) {
        for (uint32_t c = 0; c < 4; ++c) {
          // Converts to 16.16 fixed point, cutting off what is finer: 1.5 becomes 0x00018000, -0.5
          // becomes 0xFFFF8000. Elements must fit the signed 16-bit whole part.
          const auto fixed = static_cast<uint32_t>(static_cast<int32_t>((*node.transform)[4 * r + c] * 65536.0));
          // The matrix holds its 16 whole parts first and the 16 fractions 0x20 bytes later. The
          // offset comes to 8 * r + 2 * c, so row 1, column 3 lies at 14.
          const uint32_t half = matrix + 4 * (2 * r + c / 2) + (c % 2 == 0 ? 0 : 2);
          put(half, fixed >> 16, 2);
          put(half + 0x20, fixed & 0xFFFF, 2);
        }
      }
      put(at + 0x00, address(matrix));
    }
    put(at + 0x0C, static_cast<uint32_t>(node.children.size()));
    if (!node.children.empty()) {
      // Space for all the child pointers is taken before the first child is placed, as each child
      // adds its whole subtree behind the list.
      const uint32_t list = take(4 * node.children.size());
      put(at + 0x10, address(list));
      for (size_t i = 0; i < node.children.size(); ++i)
        put(static_cast<uint32_t>(list + 4 * i), this->node(node.children[i], path + "'s child " + std::to_string(i)));
    }
    return at;
  }

  addr_t base_;
  Bytes bytes_;
};

}  // namespace

// The node count is checked before any layout starts. base is the address the asset will be loaded
// at, since every pointer inside is absolute.
Bytes shape_asset(const ShapeAsset& shape, addr_t base) {
  if (const size_t nodes = count_nodes(shape.root); nodes > kTreeNodeLimit)
    refuse("the tree has " + std::to_string(nodes) + " nodes, its index holds " + std::to_string(kTreeNodeLimit));
  ShapeLayout layout(base);
  const uint32_t header = layout.take(kShapeHeaderBytes);
  const addr_t root = layout.node(shape.root, "the root");
  layout.put(header + 0x00, root);
  for (uint32_t i = 0; i < 3; ++i)
    layout.put(header + 0x08 + 4 * i, shape.setup_words[i]);
  return layout.finish();
}

}  // namespace guest::testing
