#pragma once

// A room's collision asset as the tests write it, in the cartridge's layout: the header,
// then one section per set with its colliders, triangle words, vertices (whole units) and
// box words. Each collider's box record is written from its triangles' extent.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace game::collision_testing {

struct AssetTriangle {
  std::array<uint16_t, 3> vertices;
  bool one_sided = false;
};

struct AssetCollider {
  std::vector<AssetTriangle> triangles;
  uint32_t flags = 0;
  bool has_box = true;
  int16_t next_sibling = -1;
  int16_t first_child = -1;
  // When given, the words of the collider's box record in place of its extent and
  // flags: a camera zone's settings.
  std::vector<uint32_t> box_words;
};

struct AssetSection {
  std::vector<std::array<int16_t, 3>> vertices;
  std::vector<AssetCollider> colliders;
};

class CollisionAssetWriter {
 public:
  // The unpacked asset; a section left out has offset 0 in the header.
  static std::vector<uint8_t> write(const std::optional<AssetSection>& colliders,
                                    const std::optional<AssetSection>& zones) {
    CollisionAssetWriter w;
    w.bytes_.resize(8);
    if (colliders)
      w.word_at(0, w.section(*colliders));
    if (zones)
      w.word_at(4, w.section(*zones));
    return w.bytes_;
  }

  // The box record a collider gets: its triangles' extent and its flags.
  static std::array<float, 6> extent(const AssetSection& s, const AssetCollider& c) {
    std::array<float, 6> box{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const AssetTriangle& t : c.triangles) {
      for (const uint16_t v : t.vertices) {
        for (int axis = 0; axis < 3; ++axis) {
          box[axis] = std::min(box[axis], static_cast<float>(s.vertices[v][axis]));
          box[3 + axis] = std::max(box[3 + axis], static_cast<float>(s.vertices[v][axis]));
        }
      }
    }
    return box;
  }

 private:
  uint32_t here() const { return static_cast<uint32_t>(bytes_.size()); }
  void align() {
    while (bytes_.size() % 4 != 0)
      bytes_.push_back(0);
  }
  void half(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
  }
  void word(uint32_t v) {
    for (int i = 3; i >= 0; --i)
      bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void word_at(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }

  uint32_t section(const AssetSection& s) {
    align();
    const uint32_t header = here();
    bytes_.resize(bytes_.size() + 24);
    // Box words first: seven per collider that has a box (or the words it gives).
    std::vector<int16_t> box_index;
    const uint32_t boxes = here();
    for (const AssetCollider& c : s.colliders) {
      if (!c.has_box || c.triangles.empty()) {
        box_index.push_back(-1);
        continue;
      }
      box_index.push_back(static_cast<int16_t>((here() - boxes) / 4));
      if (!c.box_words.empty()) {
        for (const uint32_t w : c.box_words)
          word(w);
        continue;
      }
      for (const float f : extent(s, c))
        word(std::bit_cast<uint32_t>(f));
      word(c.flags);
    }
    const uint32_t box_words = (here() - boxes) / 4;
    std::vector<uint32_t> triangle_offsets;
    for (const AssetCollider& c : s.colliders) {
      triangle_offsets.push_back(here());
      for (const AssetTriangle& t : c.triangles)
        word(uint32_t{t.vertices[0]} | uint32_t{t.vertices[1]} << 10 | uint32_t{t.vertices[2]} << 20 |
             (t.one_sided ? 0x40000000u : 0u));
    }
    const uint32_t colliders = here();
    for (size_t i = 0; i < s.colliders.size(); ++i) {
      const AssetCollider& c = s.colliders[i];
      half(static_cast<uint16_t>(box_index[i]));
      half(static_cast<uint16_t>(c.next_sibling));
      half(static_cast<uint16_t>(c.first_child));
      half(static_cast<uint16_t>(c.triangles.size()));
      word(triangle_offsets[i]);
    }
    const uint32_t vertices = here();
    for (const auto& v : s.vertices) {
      for (const int16_t coordinate : v)
        half(static_cast<uint16_t>(coordinate));
    }
    align();
    const auto put_half = [&](uint32_t at, uint16_t v) {
      bytes_[at] = static_cast<uint8_t>(v >> 8);
      bytes_[at + 1] = static_cast<uint8_t>(v);
    };
    put_half(header + 0, static_cast<uint16_t>(s.colliders.size()));
    word_at(header + 4, colliders);
    put_half(header + 8, static_cast<uint16_t>(s.vertices.size()));
    word_at(header + 12, vertices);
    put_half(header + 16, static_cast<uint16_t>(box_words));
    word_at(header + 20, boxes);
    return header;
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace game::collision_testing
