// Room pra_x653's mesh morph through three key shapes.

#include <algorithm>

#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/script_instance.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/pra_x653_mesh_morph.h"
#include "room_unique_2/room_mesh_vertex.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace pra_x653_morph {

constexpr int32_t kFull = 255, kSecondHalf = 256;

int16_t mix(int16_t a, int16_t b, int32_t w) {
  return static_cast<int16_t>(guest::divide(a * (kFull - w) + b * w, kFull).quotient);
}

struct Shape {
  guest::addr_t source, current;
  int32_t count;
};
Shape vertex_copy(guest::Rdram rdram, int32_t record) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  call::model_vertex_copy_get(rdram, record, out, out + 4, out + 8);
  return {guest::load<uint32_t>(rdram, out), guest::load<uint32_t>(rdram, out + 4),
          guest::load<int32_t>(rdram, out + 8)};
}

}  // namespace pra_x653_morph

void pra_x653_blend_vertices(guest::Rdram rdram, guest::addr_t p, guest::addr_t q, guest::addr_t out, int32_t count,
                             int32_t weight) {
  using namespace pra_x653_morph;
  const int32_t wt = std::min(weight, kFull);
  for (int32_t k = 0; k < count; ++k) {
    const RoomMeshVertex a = RoomMeshVertex(rdram, p).at(k), b = RoomMeshVertex(rdram, q).at(k),
                         o = RoomMeshVertex(rdram, out).at(k);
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
  const Shape middle = vertex_copy(rdram, 3 * entry);
  if (w < kSecondHalf) {
    const Shape start = vertex_copy(rdram, 3 * entry + 1);
    call::pra_x653_blend_vertices(rdram, start.source, middle.source, middle.current, start.count, w);
    if (w == 0)
      return;
  } else {
    const Shape end = vertex_copy(rdram, 3 * entry + 2);
    call::pra_x653_blend_vertices(rdram, middle.source, end.source, middle.current, end.count, w - kSecondHalf);
  }
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, 3 * entry)));
}
GUEST_FUNCTION(kPraX653Section, 0x802410B0, pra_x653_build_morph_gfx)

}  // namespace game
