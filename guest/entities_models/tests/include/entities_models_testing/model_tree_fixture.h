#pragma once

// Model trees laid out by tests in guest memory: shapes and groups with their property
// lists and 16.16 group transforms, written with the record views from a bump cursor;
// and a small host matrix model (row vectors, row-major doubles) with its own 16.16
// encoding, written apart from the guest's matrix routines.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game_data/models.h"
#include "recomp/guest_memory.h"

namespace game::testing {

using HostMatrix = std::array<double, 16>;

inline HostMatrix host_identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

inline HostMatrix host_multiply(const HostMatrix& a, const HostMatrix& b) {
  HostMatrix out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k)
        out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
  return out;
}

// Scale on the diagonal, translation in row 3.
inline HostMatrix host_scale_translate(double s, double x, double y, double z) {
  return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, x, y, z, 1};
}

// 16.16: element (r, c) in word 2 r + c / 2 (upper half for even c) of the integer
// halves, then of the fraction halves.
inline void host_store_fixed(guest::Rdram rdram, guest::addr_t at, const HostMatrix& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const auto fixed = static_cast<uint32_t>(static_cast<int32_t>(m[4 * r + c] * 65536.0));
      const guest::addr_t word = at + 4u * static_cast<uint32_t>(2 * r + c / 2) + (c % 2 == 0 ? 0u : 2u);
      guest::store<uint16_t>(rdram, word, static_cast<uint16_t>(fixed >> 16));
      guest::store<uint16_t>(rdram, word + 0x20, static_cast<uint16_t>(fixed));
    }
  }
}

inline HostMatrix host_load_fixed(guest::Rdram rdram, guest::addr_t at) {
  HostMatrix m{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const guest::addr_t word = at + 4u * static_cast<uint32_t>(2 * r + c / 2) + (c % 2 == 0 ? 0u : 2u);
      const uint32_t fixed =
          uint32_t{guest::load<uint16_t>(rdram, word)} << 16 | guest::load<uint16_t>(rdram, word + 0x20);
      m[4 * r + c] = static_cast<int32_t>(fixed) / 65536.0;
    }
  }
  return m;
}

struct Box {
  float min_x, min_y, min_z, max_x, max_y, max_z;
};

// A bump writer of tree records.
class TreeWriter {
 public:
  TreeWriter(guest::Rdram rdram, guest::addr_t base) : rdram_(rdram), next_(base) {}

  guest::addr_t take(uint32_t bytes) {
    const guest::addr_t at = next_;
    for (uint32_t i = 0; i < bytes; ++i)
      guest::store<uint8_t>(rdram_, at + i, 0);
    next_ += (bytes + 7) & ~7u;
    return at;
  }

  // A NUL-terminated string.
  guest::addr_t string(const char* text) {
    uint32_t n = 0;
    while (text[n] != 0)
      ++n;
    const guest::addr_t at = take(n + 1);
    for (uint32_t i = 0; i < n; ++i)
      guest::store<uint8_t>(rdram_, at + i, static_cast<uint8_t>(text[i]));
    return at;
  }

  // Properties as {key, value}; a box adds its six entries.
  guest::addr_t properties(const std::vector<std::pair<int32_t, uint32_t>>& entries, const Box* box, int32_t& count) {
    count = static_cast<int32_t>(entries.size()) + (box != nullptr ? 6 : 0);
    const ModelNodeProperty first(rdram_, take(ModelNodeProperty::kSize * static_cast<uint32_t>(count)));
    int32_t i = 0;
    for (const auto& [key, value] : entries) {
      first.at(i).key() = key;
      first.at(i).value() = value;
      ++i;
    }
    if (box != nullptr) {
      const float values[] = {box->min_x, box->min_y, box->min_z, box->max_x, box->max_y, box->max_z};
      for (int32_t k = 0; k < 6; ++k) {
        first.at(i + k).key() = kModelPropBoundingBox;
        first.at(i + k).value_float() = values[k];
      }
    }
    return first.address();
  }

  ModelNode node(int32_t type, const std::vector<std::pair<int32_t, uint32_t>>& entries, const Box* box) {
    const ModelNode node(rdram_, take(ModelNode::kSize));
    node.type() = type;
    int32_t count = 0;
    node.properties() = properties(entries, box, count);
    node.property_count() = count;
    const ModelDisplayData display(rdram_, take(ModelDisplayData::kSize));
    node.display_data_ptr() = display.address();
    return node;
  }

  ModelNode shape(const std::vector<std::pair<int32_t, uint32_t>>& entries = {}, const Box* box = nullptr) {
    return node(kModelNodeShape, entries, box);
  }

  // A group of the children, with a 16.16 transform when one is given.
  ModelNode group(int32_t type, const std::vector<ModelNode>& children, const HostMatrix* transform = nullptr,
                  const std::vector<std::pair<int32_t, uint32_t>>& entries = {}, const Box* box = nullptr) {
    const ModelNode parent = node(type, entries, box);
    const ModelGroupData group(rdram_, take(ModelGroupData::kSize));
    parent.group_ptr() = group.address();
    group.child_count() = static_cast<int32_t>(children.size());
    const guest::addr_t list = take(4u * static_cast<uint32_t>(children.size()));
    for (size_t i = 0; i < children.size(); ++i)
      guest::store<uint32_t>(rdram_, list + 4u * static_cast<uint32_t>(i), children[i].address());
    group.children() = list;
    if (transform != nullptr) {
      group.transform() = take(FixedMatrix::kSize);
      host_store_fixed(rdram_, group.transform(), *transform);
    }
    return parent;
  }

 private:
  guest::Rdram rdram_;
  guest::addr_t next_;
};

}  // namespace game::testing
