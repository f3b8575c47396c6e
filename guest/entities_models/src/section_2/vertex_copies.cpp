// Vertex copies: two private copies of a model's display list and of the vertices it
// loads, used in turn so that room code can deform the vertices of the next frame while
// the rasteriser reads the other copy; and drawing a model into another list.

#include "entities_models/vertex_copies.h"

#include <cstdio>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/models.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr uint8_t kVertexOp = static_cast<uint8_t>(gbi::Op::Vertex);
constexpr uint8_t kEndOp = static_cast<uint8_t>(gbi::Op::EndDisplayList);
// A list that has no end within this many commands is cut there.
constexpr uint32_t kMaxListCommands = 0x10000;

uint8_t op_at(guest::Rdram rdram, guest::addr_t command) { return guest::load<uint8_t>(rdram, command); }

// The commands of the list up to and including its end; a list without an end within
// the bound is cut, with a warning.
uint32_t list_commands(guest::Rdram rdram, guest::addr_t list) {
  // Commands are 8 bytes with the op in the first byte. The end itself is counted, so a load, a
  // triangle and an end give 3, and the result is at least 1. Lists called from this one are not
  // followed.
  for (uint32_t n = 0; n < kMaxListCommands; ++n) {
    if (op_at(rdram, list + 8 * n) == kEndOp)
      return n + 1;
  }
  std::fprintf(stderr, "[WARN] display list at 0x%08X has no end within %u commands\n", list, kMaxListCommands);
  return kMaxListCommands;
}

// The table holds one 4-byte record address for each slot. The slot is not checked, so
// model_vertex_copy_make must have filled it first.
VertexCopyRecord vertex_copy(guest::Rdram rdram, int32_t slot) {
  return VertexCopyRecord(
      rdram, guest::load<uint32_t>(rdram, data::current_vertex_copies(rdram) + 4u * static_cast<uint32_t>(slot)));
}

}  // namespace

// Finds the span from the lowest to the highest vertex address that the list loads, and the list's
// length in commands. The three results go to guest addresses.
void gfx_vertex_range_scan(guest::Rdram rdram, guest::addr_t list, guest::addr_t out_count, guest::addr_t out_lowest,
                           guest::addr_t out_commands, guest::addr_t segment_base) {
  // A null list writes only the count and the lowest address; out_commands keeps what it held.
  if (list == 0) {
    guest::store<int32_t>(rdram, out_count, 0);
    guest::store<uint32_t>(rdram, out_lowest, 0);
    return;
  }
  const uint32_t commands = list_commands(rdram, list);
  uint32_t lowest = 0, highest = 0;
  for (uint32_t i = 0; i < commands; ++i) {
    const guest::addr_t at = list + 8 * i;
    if (op_at(rdram, at) != kVertexOp)
      continue;
    const uint32_t w0 = guest::load<uint32_t>(rdram, at), w1 = guest::load<uint32_t>(rdram, at + 4);
    // With a base, only the low 16 bits of the load address count, as an offset from it:
    // 0x06000120 with base 0x80200000 gives 0x80200120. Without one the address is used whole.
    const uint32_t start = segment_base != 0 ? (w1 & 0xFFFF) + segment_base : w1;
    // The vertex count sits in bits 12 to 19 of the first word and a vertex takes 16 bytes, so a
    // load of 8 ends 128 bytes after its start.
    const uint32_t end = start + 16 * ((w0 >> 12) & 0xFF);
    // Zero means that no load has been seen yet. The first load must set both bounds, or the
    // minimum below would stay at 0.
    if (lowest == 0) {
      lowest = start;
      highest = end;
    }
    if (end > highest)
      highest = end;
    if (start < lowest)
      lowest = start;
  }
  // The count is the whole span, gaps included: 8 vertices at 0x80544000 and 6 at 0x80544100 span
  // 0x160 bytes, which is 22 vertices and not 14. A list without loads gives count 0 and lowest 0.
  guest::store<int32_t>(rdram, out_count, static_cast<int32_t>((highest - lowest) >> 4));
  guest::store<uint32_t>(rdram, out_lowest, lowest);
  guest::store<int32_t>(rdram, out_commands, static_cast<int32_t>(commands));
}
GUEST_FUNCTION(guest::kSection2, 0x8011C028, gfx_vertex_range_scan)

void gfx_copy_relocate_vertices(guest::Rdram rdram, guest::addr_t source, guest::addr_t old_base,
                                guest::addr_t destination, guest::addr_t new_base) {
  // The end command is copied too, so the destination needs 8 bytes for each counted command.
  const uint32_t commands = list_commands(rdram, source);
  for (uint32_t i = 0; i < commands; ++i) {
    const guest::addr_t from = source + 8 * i, to = destination + 8 * i;
    const uint32_t w1 = guest::load<uint32_t>(rdram, from + 4);
    guest::store<uint32_t>(rdram, to, guest::load<uint32_t>(rdram, from));
    // Only vertex loads move; other commands keep their second word. The offset from the old base
    // is cut to a whole vertex and added to the new base: 0x80544080 with old base 0x80544000 and
    // new base 0x80600000 becomes 0x80600080.
    guest::store<uint32_t>(rdram, to + 4, op_at(rdram, from) == kVertexOp ? new_base + ((w1 - old_base) & ~0xFu) : w1);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011C0DC, gfx_copy_relocate_vertices)

void model_vertex_copy_make(guest::Rdram rdram, int32_t slot, int32_t id, int32_t mode) {
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id & 0xFFFF));
  const guest::addr_t list = model.node().display_data().display_list();
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  // Segment base 0 keeps the load addresses whole, which the relocation below relies on when it
  // subtracts the lowest address from them.
  call::gfx_vertex_range_scan(rdram, list, out, out + 4, out + 8, 0);
  const int32_t count = guest::load<int32_t>(rdram, out);
  const guest::addr_t base = guest::load<uint32_t>(rdram, out + 4);
  const int32_t commands = guest::load<int32_t>(rdram, out + 8);
  const VertexCopyRecord record(rdram, call::game_alloc(rdram, VertexCopyRecord::kSize));
  guest::store<uint32_t>(rdram, data::current_vertex_copies(rdram) + 4u * static_cast<uint32_t>(slot),
                         record.address());
  // Mode 0 makes no copies and hides the model. The record still exists with its source and count,
  // so the getter works and reports copy address 0.
  if (mode == 0) {
    for (int32_t b = 0; b < 2; ++b) {
      record.list_copy(b) = 0;
      record.vertex_copy(b) = 0;
    }
    model.flags() |= kModelHidden;
  } else {
    // Each list copy is relocated to the vertex block of the same index, so the block must be
    // allocated before the list is written. A list of 5 commands spanning 22 vertices takes 40 and
    // 352 bytes for each copy.
    for (int32_t b = 0; b < 2; ++b) {
      record.list_copy(b) = call::game_alloc(rdram, static_cast<uint32_t>(commands) * 8);
      record.vertex_copy(b) = call::game_alloc(rdram, static_cast<uint32_t>(count) * 16);
      call::gfx_copy_relocate_vertices(rdram, list, base, record.list_copy(b), record.vertex_copy(b));
      call::copy_vertex_block(rdram, base, count, record.vertex_copy(b));
    }
    model.flags() |= kModelNoOwnList;
  }
  record.current() = 0;
  record.count() = count;
  record.source() = base;
}
GUEST_FUNCTION(guest::kSection2, 0x8011C164, model_vertex_copy_make)

void model_vertex_copy_get(guest::Rdram rdram, int32_t slot, guest::addr_t out_source, guest::addr_t out_copy,
                           guest::addr_t out_count) {
  // Hands out the copy that the next flip will return the list of. Vertices for a frame must
  // therefore be written before the flip; after it the same call gives the other copy.
  const VertexCopyRecord record = vertex_copy(rdram, slot);
  guest::store<uint32_t>(rdram, out_source, record.source());
  guest::store<uint32_t>(rdram, out_copy, record.vertex_copy(record.current()));
  guest::store<int32_t>(rdram, out_count, record.count());
}
GUEST_FUNCTION(guest::kSection2, 0x8011C2B0, model_vertex_copy_get)

VertexCopyView get_vertex_copy(guest::Rdram rdram, int32_t slot) {
  // Host-side form of the getter: a guest frame supplies the three out words, and they are
  // returned by value.
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  call::model_vertex_copy_get(rdram, slot, out, out + 4, out + 8);
  return {guest::load<uint32_t>(rdram, out), guest::load<uint32_t>(rdram, out + 4),
          guest::load<int32_t>(rdram, out + 8)};
}

guest::addr_t model_vertex_copy_flip(guest::Rdram rdram, int32_t slot) {
  // Returns the list that was current and then makes the other copy current, so successive calls
  // give lists 0, 1, 0. For a record made with mode 0 the result is 0.
  const VertexCopyRecord record = vertex_copy(rdram, slot);
  const int32_t current = record.current();
  const guest::addr_t list = record.list_copy(current);
  record.current() = current + 1 > 1 ? 0 : current + 1;
  return list;
}
GUEST_FUNCTION(guest::kSection2, 0x8011C2EC, model_vertex_copy_flip)

void model_draw_into(guest::Rdram rdram, guest::addr_t head, int32_t id) {
  // The second argument is the address of a word that holds a list head, not the head itself.
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  guest::Frame frame(rdram);
  // The draw works on a copy of the model in the guest frame, so the flags set below never reach
  // the real model.
  const Model local = frame.alloc<Model>();
  for (uint32_t i = 0; i < Model::kSize; i += 4)
    guest::store<uint32_t>(rdram, local.address() + i, guest::load<uint32_t>(rdram, model.address() + i));
  const guest::addr_t frame_head = data::display_list_head(rdram);
  // Must be compared before the shared head is replaced on the next line.
  const bool same = guest::load<uint32_t>(rdram, head) == frame_head;
  data::display_list_head(rdram) = guest::load<uint32_t>(rdram, head);
  // The flags are replaced, not added to, so a kModelHidden bit on the original does not carry
  // over into this draw.
  local.flags() = kModelInUse | kModelNoOwnList;
  call::appendGfx_model(rdram, local);
  guest::store<uint32_t>(rdram, head, data::display_list_head(rdram));
  // If the caller's list is the frame list itself, the shared head must stay advanced; putting
  // back the old value would let later commands overwrite this draw.
  if (!same)
    data::display_list_head(rdram) = frame_head;
}
GUEST_FUNCTION(guest::kSection2, 0x8011D72C, model_draw_into)

namespace {

struct ReferenceVertex {
  float x, z, s, t;
};

ReferenceVertex reference_vertex(guest::Rdram rdram, guest::addr_t v) {
  // The y at offset 2 is left out, because the texture mapping depends on x and z alone.
  const auto f = [&](uint32_t offset) { return static_cast<float>(guest::load<int16_t>(rdram, v + offset)); };
  return {f(0), f(4), f(8), f(10)};
}

// Half away from zero, then toward zero, as a 16-bit texture coordinate.
int16_t rounded_coordinate(float value) {
  // Examples: 2.5 becomes 3, -2.5 becomes -3 and 0.4 becomes 0.
  if (value < 0.0f)
    value = static_cast<float>(static_cast<double>(value) - 0.5);
  else if (value > 0.0f)
    value = static_cast<float>(static_cast<double>(value) + 0.5);
  return static_cast<int16_t>(guest::trunc_w(value));
}

}  // namespace

// A reference model whose list loads no vertices before its end leaves the target
// untouched.
void model_project_tex_coords(guest::Rdram rdram, uint16_t id, guest::addr_t list, guest::addr_t matrix,
                              guest::addr_t base) {
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  const guest::addr_t reference = model.node().display_data().display_list();
  const uint32_t commands = list_commands(rdram, reference);
  guest::addr_t v = 0;
  for (uint32_t i = 0; i < commands && v == 0; ++i) {
    if (op_at(rdram, reference + 8 * i) == kVertexOp)
      v = guest::load<uint32_t>(rdram, reference + 8 * i + 4);
  }
  if (v == 0)
    return;
  // The first three vertices of the first load define the mapping s = a x + b z + c and t = d x +
  // e z + f. They must not lie on one line in x and z, or div below is 0.
  const ReferenceVertex p0 = reference_vertex(rdram, v), p1 = reference_vertex(rdram, v + 16),
                        p2 = reference_vertex(rdram, v + 32);
  float a = 0, b = 0, d = 0, e = 0;
  // With equal x the elimination has to divide by the z difference. For (x, z, s) of (0, 0, 0),
  // (0, 10, 320) and (10, 0, 640), r is 0 and div is 10, giving a = 64 and b = 32.
  if (p0.x == p1.x) {
    const float r = (p0.z - p2.z) / (p0.z - p1.z);
    const float div = r * (p0.x - p1.x) - (p0.x - p2.x);
    a = ((p0.s - p1.s) * r - (p0.s - p2.s)) / div;
    b = ((p0.s - p1.s) - a * (p0.x - p1.x)) / (p0.z - p1.z);
    d = ((p0.t - p1.t) * r - (p0.t - p2.t)) / div;
    e = ((p0.t - p1.t) - d * (p0.x - p1.x)) / (p0.z - p1.z);
  } else {
    // Here the x difference is known not to be 0, so b and e are solved first and a and d follow
    // from them.
    const float q = (p0.x - p2.x) / (p0.x - p1.x);
    const float div = q * (p0.z - p1.z) - (p0.z - p2.z);
    b = ((p0.s - p1.s) * q - (p0.s - p2.s)) / div;
    a = ((p0.s - p1.s) - b * (p0.z - p1.z)) / (p0.x - p1.x);
    e = ((p0.t - p1.t) * q - (p0.t - p2.t)) / div;
    d = ((p0.t - p1.t) - e * (p0.z - p1.z)) / (p0.x - p1.x);
  }
  const float c = (p0.s - a * p0.x) - b * p0.z, f = (p0.t - d * p0.x) - e * p0.z;
  const uint8_t color[] = {guest::load<uint8_t>(rdram, v + 0xC), guest::load<uint8_t>(rdram, v + 0xD),
                           guest::load<uint8_t>(rdram, v + 0xE)};

  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  // The target is scanned with the caller's base. Since the count is a span, vertices lying
  // between two loads are rewritten as well.
  call::gfx_vertex_range_scan(rdram, list, out, out + 4, out + 8, base);
  const int32_t count = guest::load<int32_t>(rdram, out);
  const guest::addr_t first = guest::load<uint32_t>(rdram, out + 4);
  const FloatMatrix m(rdram, matrix);
  for (int32_t i = 0; i < count; ++i) {
    const guest::addr_t vertex = first + 16u * static_cast<uint32_t>(i);
    const float x = static_cast<float>(guest::load<int16_t>(rdram, vertex));
    const float y = static_cast<float>(guest::load<int16_t>(rdram, vertex + 2));
    const float z = static_cast<float>(guest::load<int16_t>(rdram, vertex + 4));
    float xp = x, zp = z;
    // A null matrix leaves the positions as they are. Otherwise vertices are row vectors with the
    // translation in entries 12 to 14, and y still matters, since a tilted matrix carries it into
    // x and z.
    if (matrix != 0) {
      xp = ((m.entry(0) * x + m.entry(4) * y) + m.entry(8) * z) + m.entry(12);
      zp = ((m.entry(2) * x + m.entry(6) * y) + m.entry(10) * z) + m.entry(14);
    }
    // Keep the grouping of these sums: float addition is not associative, so another order can
    // change the rounded result.
    guest::store<int16_t>(rdram, vertex + 8, rounded_coordinate(c + (zp * b + xp * a)));
    guest::store<int16_t>(rdram, vertex + 10, rounded_coordinate((zp * e + xp * d) + f));
    // Every vertex gets the colour of the first reference vertex; the byte at 0xF keeps its value.
    for (uint32_t k = 0; k < 3; ++k)
      guest::store<uint8_t>(rdram, vertex + 0xC + k, color[k]);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011C32C, model_project_tex_coords)

}  // namespace game
