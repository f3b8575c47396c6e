#include "guest/testing/room_writer.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace guest::testing {
namespace {

void append_float(Bytes& out, float value) { append_word(out, std::bit_cast<uint32_t>(value)); }

void append_half(Bytes& out, int32_t value) {
  out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void set_word_at(Bytes& out, size_t at, uint32_t word) {
  for (int b = 0; b < 4; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(word >> (24 - 8 * b));
}

constexpr uint32_t kMainScriptField = 0x10, kEntriesField = 0x14, kEntryCountField = 0x18, kBackgroundField = 0x38;

}  // namespace

Bytes script_bytecode(std::span<const ScriptCommand> commands) {
  Bytes out;
  for (const ScriptCommand& command : commands) {
    append_word(out, command.opcode);
    append_word(out, static_cast<uint32_t>(command.arguments.size()));
    for (const int32_t word : command.arguments)
      append_word(out, static_cast<uint32_t>(word));
  }
  return out;
}

addr_t room_main_script(const RoomOverlay& overlay) {
  return overlay.address + kRoomSetupRecordSize + 16 * static_cast<addr_t>(overlay.entries.size());
}

Bytes room_overlay(const RoomOverlay& overlay) {
  if (overlay.main_script.empty())
    throw std::invalid_argument("a room needs a main script: the loader starts it");
  Bytes out(kRoomSetupRecordSize, 0);
  set_word_at(out, kMainScriptField, room_main_script(overlay));
  set_word_at(out, kEntriesField, overlay.address + kRoomSetupRecordSize);
  set_word_at(out, kEntryCountField, static_cast<uint32_t>(overlay.entries.size()));
  set_word_at(out, kBackgroundField, overlay.background);
  for (const RoomEntryPoint& entry : overlay.entries) {
    for (const float value : {entry.x, entry.y, entry.z, entry.facing})
      append_float(out, value);
  }
  const Bytes script = script_bytecode(overlay.main_script);
  out.insert(out.end(), script.begin(), script.end());
  return out;
}

Bytes collision_asset(const CollisionDescription& collision) {
  constexpr uint32_t kHeader = 8, kSectionHeader = 24, kColliderSize = 12, kVertexSize = 6, kBoxWords = 7;
  constexpr size_t kMostVertices = 1024;
  if (collision.vertices.size() > kMostVertices)
    throw std::invalid_argument(std::to_string(collision.vertices.size()) +
                                " collision vertices: a triangle reaches only the first 1024");
  if (collision.colliders.empty())
    throw std::invalid_argument("a collision asset needs a collider");
  const auto count = [](size_t n) { return static_cast<uint32_t>(n); };
  const uint32_t colliders = kHeader + kSectionHeader;
  const uint32_t vertices = colliders + kColliderSize * count(collision.colliders.size());
  uint32_t triangles = vertices + kVertexSize * count(collision.vertices.size());
  triangles = (triangles + 3) & ~3u;
  size_t triangle_count = 0;
  for (const CollisionCollider& collider : collision.colliders)
    triangle_count += collider.triangles.size();
  const uint32_t boxes = triangles + 4 * count(triangle_count);

  Bytes out;
  append_word(out, kHeader);  // the collider section
  append_word(out, 0);        // no zones
  append_half(out, static_cast<int32_t>(collision.colliders.size()));
  append_half(out, 0);
  append_word(out, colliders);
  append_half(out, static_cast<int32_t>(collision.vertices.size()));
  append_half(out, 0);
  append_word(out, vertices);
  append_half(out, static_cast<int32_t>(kBoxWords * collision.colliders.size()));
  append_half(out, 0);
  append_word(out, boxes);
  uint32_t triangle_at = triangles;
  for (size_t i = 0; i < collision.colliders.size(); ++i) {
    const CollisionCollider& collider = collision.colliders[i];
    append_half(out, static_cast<int32_t>(kBoxWords * i));
    append_half(out, collider.next_sibling);
    append_half(out, collider.first_child);
    append_half(out, static_cast<int32_t>(collider.triangles.size()));
    append_word(out, triangle_at);
    triangle_at += 4 * count(collider.triangles.size());
  }
  for (const CollisionVertex& v : collision.vertices) {
    append_half(out, v.x);
    append_half(out, v.y);
    append_half(out, v.z);
  }
  out.resize(triangles, 0);
  for (const CollisionCollider& collider : collision.colliders) {
    for (const CollisionTriangle& t : collider.triangles) {
      for (const uint16_t index : {t.a, t.b, t.c}) {
        if (index >= collision.vertices.size())
          throw std::invalid_argument("a collision triangle names vertex " + std::to_string(index) + " of " +
                                      std::to_string(collision.vertices.size()));
      }
      append_word(out, uint32_t{t.a} | uint32_t{t.b} << 10 | uint32_t{t.c} << 20 | (t.one_sided ? 1u << 30 : 0));
    }
  }
  // Each collider's box: the bounds of its triangles' vertices.
  for (const CollisionCollider& collider : collision.colliders) {
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
    for (const CollisionTriangle& t : collider.triangles) {
      for (const uint16_t index : {t.a, t.b, t.c}) {
        const CollisionVertex& v = collision.vertices[index];
        const float xyz[3] = {float(v.x), float(v.y), float(v.z)};
        for (int c = 0; c < 3; ++c) {
          low[c] = std::min(low[c], xyz[c]);
          high[c] = std::max(high[c], xyz[c]);
        }
      }
    }
    if (collider.triangles.empty())
      std::fill(low, low + 3, 0.0f), std::fill(high, high + 3, 0.0f);
    for (const float value : low)
      append_float(out, value);
    for (const float value : high)
      append_float(out, value);
    append_word(out, collider.flags);
  }
  return out;
}

}  // namespace guest::testing
