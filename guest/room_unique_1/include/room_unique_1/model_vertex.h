#pragma once

// A model's 16-byte vertex as the rooms rewrite it in their vertex copies.

#include "calls/entities_models.h"
#include "guest/frame.h"
#include "recomp/guest_record.h"

namespace game {

struct ModelVertex : guest::Record<ModelVertex, 0x10> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
  GUEST_FIELD(uint8_t, red, 0xC);
  GUEST_FIELD(uint8_t, green, 0xD);
  GUEST_FIELD(uint8_t, blue, 0xE);
  GUEST_FIELD(uint8_t, alpha, 0xF);
};

// The source array, this frame's buffer and the vertex count of a model's vertex copy.
struct VertexCopyView {
  guest::addr_t source;
  guest::addr_t copy;
  int32_t count;
};
inline VertexCopyView get_vertex_copy(guest::Rdram rdram, int32_t slot) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  call::model_vertex_copy_get(rdram, slot, out, out + 4, out + 8);
  return {guest::load<uint32_t>(rdram, out), guest::load<uint32_t>(rdram, out + 4),
          guest::load<int32_t>(rdram, out + 8)};
}

}  // namespace game
