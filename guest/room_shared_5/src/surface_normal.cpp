// A model's surface normal, one shared source of the rooms that ask for it.

#include "room_shared_5/surface_normal.h"

#include <cstdio>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/models.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// A command is two 32-bit words, w0 and then w1, so the walk moves on 8 bytes at a time. A vertex
// record takes 16 bytes.
constexpr uint32_t kCommandBytes = 8;
constexpr uint32_t kVertexBytes = 16;
constexpr int32_t kSlots = 128;

// The opcodes the walk acts on (w0 bits 24-31); every other one is passed over.
constexpr uint32_t kVertexLoad = 0x01, kTriangle = 0x05, kTwoTriangles = 0x06, kCallList = 0xDE, kEndList = 0xDF;

// Reads a 7-bit slot number, so the result is 0 to 127 and stays inside the kSlots entries. A
// triangle's three slots sit at shifts 17, 9 and 1 of w0.
constexpr uint32_t slot_at(uint32_t w0, int shift) { return (w0 >> shift) & 0x7F; }

struct Vertex {
  float x, y, z;
};

// The table holds the guest address of each slot's vertex record, not its coordinates. A triangle
// can therefore only be resolved after the loads before it have filled its slots; nothing here
// clears old entries.
Vertex vertex_in_slot(guest::Rdram rdram, const TriangleNormalCopy& copy, uint32_t slot) {
  const auto record = guest::load<uint32_t>(rdram, copy.vertex_slot_table + 4 * slot);
  return {static_cast<float>(guest::load<int16_t>(rdram, record)),
          static_cast<float>(guest::load<int16_t>(rdram, record + 2)),
          static_cast<float>(guest::load<int16_t>(rdram, record + 4))};
}

// The first slot is the end slot less the count; slots it would put below 0 (a count
// past its end slot) are left alone.
void load_vertices(guest::Rdram rdram, const TriangleNormalCopy& copy, uint32_t w0, uint32_t w1) {
  const auto count = static_cast<int32_t>((w0 >> 12) & 0xFF);
  const int32_t first = static_cast<int32_t>(slot_at(w0, 1)) - count;
  // With count 4 and end slot 10, vertices 0 to 3 go to slots 6 to 9. With count 5 and end slot 3,
  // first is -2: vertices 0 and 1 are skipped and slot 0 gets vertex 2, because the address
  // follows i and not the slot.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t slot = first + i;
    if (slot >= 0 && slot < kSlots)
      guest::store<uint32_t>(rdram, copy.vertex_slot_table + 4 * static_cast<uint32_t>(slot),
                             w1 + kVertexBytes * static_cast<uint32_t>(i));
  }
}

// The normal is the cross product (v0 - v1) x (v2 - v1), scaled to length 1. For v0 = (1, 0, 0),
// v1 = (0, 0, 0), v2 = (0, 1, 0) it is (0, 0, 1); swapping v0 and v2 would flip its sign.
void write_normal(guest::Rdram rdram, const TriangleNormalCopy& copy, uint32_t w0, guest::addr_t out_x,
                  guest::addr_t out_y, guest::addr_t out_z) {
  const Vertex v0 = vertex_in_slot(rdram, copy, slot_at(w0, 17));
  const Vertex v1 = vertex_in_slot(rdram, copy, slot_at(w0, 9));
  const Vertex v2 = vertex_in_slot(rdram, copy, slot_at(w0, 1));
  const float nx = (v2.z - v1.z) * (v0.y - v1.y) - (v2.y - v1.y) * (v0.z - v1.z);
  const float ny = (v2.x - v1.x) * (v0.z - v1.z) - (v0.x - v1.x) * (v2.z - v1.z);
  const float nz = (v0.x - v1.x) * (v2.y - v1.y) - (v2.x - v1.x) * (v0.y - v1.y);
  const float length = call::square_root_f(rdram, (nx * nx + ny * ny) + nz * nz);
  guest::store<float>(rdram, out_x, nx / length);
  guest::store<float>(rdram, out_y, ny / length);
  guest::store<float>(rdram, out_z, nz / length);
}

// One list's walk, up to its first triangle or its end; false when a bound ended the
// whole walk.
bool walk_list(guest::Rdram rdram, const TriangleNormalCopy& copy, guest::addr_t list, guest::addr_t out_x,
               guest::addr_t out_y, guest::addr_t out_z, int depth, uint32_t& commands) {
  if (depth >= kTriangleNormalMaxDepth) {
    std::fprintf(stderr, "[WARN] A model's display lists call each other more than %d deep: its normal walk ends\n",
                 kTriangleNormalMaxDepth);
    return false;
  }
  for (guest::addr_t at = list;; at += kCommandBytes) {
    // The counter is shared by reference with the nested walks, so the bound covers all lists
    // together and also stops lists that loop.
    if (++commands > kTriangleNormalMaxCommands) {
      std::fprintf(stderr, "[WARN] A model's display lists hold more than %u commands: its normal walk ends\n",
                   kTriangleNormalMaxCommands);
      return false;
    }
    const auto w0 = guest::load<uint32_t>(rdram, at);
    const auto w1 = guest::load<uint32_t>(rdram, at + 4);
    switch (w0 >> 24) {
      case kVertexLoad:
        load_vertices(rdram, copy, w0, w1);
        break;
      case kCallList:
        // A triangle in the called list ends only that list. This walk goes on after the call, and
        // a later triangle here overwrites the normal, so the last one written stands.
        if (!walk_list(rdram, copy, w1, out_x, out_y, out_z, depth + 1, commands))
          return false;
        break;
      case kEndList:
        return true;
      case kTriangle:
      case kTwoTriangles:
        // Only w0 is passed on, so a two-triangle command gives the normal of its first triangle.
        write_normal(rdram, copy, w0, out_x, out_y, out_z);
        return true;
      default:
        break;
    }
  }
}

constexpr float kFixedPointScale = 1024.0f;
// A component c becomes the word c * 1024 - 230000000, so 1.0 gives -229998976. Floats of this
// size are 16 apart, which leaves the stored components in steps of 1/64.
constexpr float kFixedPointZero = -230000000.0f;

}  // namespace

// The walk's result is dropped: when a bound ends it, the outputs keep whatever they held by then,
// so the caller must set them beforehand.
void display_list_triangle_normal(guest::Rdram rdram, const TriangleNormalCopy& copy, guest::addr_t list,
                                  guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z) {
  uint32_t commands = 0;
  walk_list(rdram, copy, list, out_x, out_y, out_z, 0, commands);
}

int32_t GetModelSurfaceNormal(guest::Rdram rdram, const SurfaceNormalCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  // The three destinations are taken raw because they name where to store, not values to read.
  // Braces evaluate left to right, which keeps the script's x, y, z order.
  const int32_t out_words[3] = {args.next_raw(), args.next_raw(), args.next_raw()};
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  const guest::addr_t list = model.node().display_data().display_list();
  guest::Frame frame(rdram);
  const guest::addr_t normal = frame.bytes(12);
  // A walk that finds no triangle writes nothing: the components are then 0.
  for (guest::addr_t i = 0; i < 3; ++i)
    guest::store<float>(rdram, normal + 4 * i, 0.0f);
  guest::call_copy<&display_list_triangle_normal>(rdram, copy.triangle_normal, list, normal, normal + 4, normal + 8);
  for (guest::addr_t i = 0; i < 3; ++i) {
    const float c = guest::load<float>(rdram, normal + 4 * i);
    call::evt_store_int(rdram, script, out_words[i], guest::trunc_w(c * kFixedPointScale + kFixedPointZero));
  }
  return kScriptDoneGoOn;
}

}  // namespace game
