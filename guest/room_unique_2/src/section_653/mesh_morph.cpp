// Room pra_x653's mesh morph through three key shapes.

#include <algorithm>

#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/script_instance.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/pra_x653_mesh_morph.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace pra_x653_morph {

// Blends two of an entry's three shapes into the middle shape's vertex copy, then appends a call
// to draw it. Room variable 0 picks the pair and the weight: below 256 it runs from start to
// middle, from 256 on from middle to end. Copy 3 * entry is the middle, the next is the start and
// the one after it the end.
constexpr int32_t kFull = 255, kSecondHalf = 256;

int16_t mix(int16_t a, int16_t b, int32_t w) {
  // The products are summed in 32 bits and divided once: mixing 0 and 100 at weight 128 gives
  // 12800 / 255, so 50.
  return static_cast<int16_t>(guest::divide(a * (kFull - w) + b * w, kFull).quotient);
}

}  // namespace pra_x653_morph

void pra_x653_blend_vertices(guest::Rdram rdram, guest::addr_t p, guest::addr_t q, guest::addr_t out, int32_t count,
                             int32_t weight) {
  using namespace pra_x653_morph;
  // Only s and t use the capped weight. At weight 306, a position going from 0 to 100 overshoots
  // to 120, while a texture coordinate stops at 100.
  const int32_t wt = std::min(weight, kFull);
  for (int32_t k = 0; k < count; ++k) {
    const ListVertex a = ListVertex(rdram, p).at(k), b = ListVertex(rdram, q).at(k), o = ListVertex(rdram, out).at(k);
    o.x() = mix(a.x(), b.x(), weight);
    o.y() = mix(a.y(), b.y(), weight);
    o.z() = mix(a.z(), b.z(), weight);
    o.s() = mix(a.s(), b.s(), wt);
    o.t() = mix(a.t(), b.t(), wt);
  }
}
GUEST_FUNCTION(kPraX653Section, 0x80240F20, pra_x653_blend_vertices)

void pra_x653_build_morph_gfx(guest::Rdram rdram, int32_t entry) {
  using namespace pra_x653_morph;
  const int32_t w =
      call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::ContextWords, 0).word);
  const VertexCopyView middle = get_vertex_copy(rdram, 3 * entry);
  if (w < kSecondHalf) {
    // The vertex count comes from the outer shape in both halves, so the middle shape needs at
    // least as many vertices.
    const VertexCopyView start = get_vertex_copy(rdram, 3 * entry + 1);
    call::pra_x653_blend_vertices(rdram, start.source, middle.source, middle.copy, start.count, w);
    if (w == 0)
      return;
  } else {
    // Taking off 256 starts the second half at weight 0, the same middle shape that 255 reached;
    // 511 gives the full end shape.
    const VertexCopyView end = get_vertex_copy(rdram, 3 * entry + 2);
    call::pra_x653_blend_vertices(rdram, middle.source, end.source, middle.copy, end.count, w - kSecondHalf);
  }
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, 3 * entry)));
}
GUEST_FUNCTION(kPraX653Section, 0x802410B0, pra_x653_build_morph_gfx)

}  // namespace game
