#pragma once

// Vertex copies of map models: two copies of a model's display list, each loading its
// own copy of the model's vertices, taken in turn frame by frame.

#include "game_data/models.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kVertexCopySlots = 16;

struct VertexCopyRecord : guest::Record<VertexCopyRecord, 0x1C> {
  using Record::Record;
  GUEST_FIELD(int32_t, count, 0x00);          // vertices in the block
  GUEST_FIELD(uint32_t, source, 0x04);        // the model's own vertices
  GUEST_ARRAY(uint32_t, list_copy, 0x08, 2);  // 0 when no copies were made
  GUEST_ARRAY(uint32_t, vertex_copy, 0x10, 2);
  GUEST_FIELD(int32_t, current, 0x18);  // 0 or 1
};

// The vertices a display list loads: their count, the lowest address and the list's
// commands with its end; a segment base, when not 0, takes the low 16 bits of each
// vertex address as an offset.
void gfx_vertex_range_scan(guest::Rdram rdram, guest::addr_t list, guest::addr_t out_count, guest::addr_t out_lowest,
                           guest::addr_t out_commands, guest::addr_t segment_base);
// The list copied to `destination` with its vertex loads moved from the old to the new
// vertex base.
void gfx_copy_relocate_vertices(guest::Rdram rdram, guest::addr_t source, guest::addr_t old_base,
                                guest::addr_t destination, guest::addr_t new_base);
void model_vertex_copy_make(guest::Rdram rdram, int32_t slot, int32_t id, int32_t mode);
void model_vertex_copy_get(guest::Rdram rdram, int32_t slot, guest::addr_t out_source, guest::addr_t out_copy,
                           guest::addr_t out_count);
guest::addr_t model_vertex_copy_flip(guest::Rdram rdram, int32_t slot);
// What model_vertex_copy_get hands back for a slot, asked through its typed call (so that
// a replacement in the lookup is seen): the model's own vertices, the copy drawn next
// and the vertex count.
struct VertexCopyView {
  guest::addr_t source;
  guest::addr_t copy;
  int32_t count;
};
VertexCopyView get_vertex_copy(guest::Rdram rdram, int32_t slot);
// Writes texture coordinates into the vertices a list loads: the plane through the
// first three vertices of the reference model maps x and z (after the matrix, when one
// is given) to s and t; the reference's first colour goes with them.
void model_project_tex_coords(guest::Rdram rdram, uint16_t id, guest::addr_t list, guest::addr_t matrix,
                              guest::addr_t base);
// Draws the model without its own list at the head held in `head`.
void model_draw_into(guest::Rdram rdram, guest::addr_t head, int32_t id);

}  // namespace game
