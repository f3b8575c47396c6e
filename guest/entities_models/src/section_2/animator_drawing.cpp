// Drawing a model animator: its segment, its matrix, the render-mode and fog set-up,
// then every node under its parent's matrix; nodes with a vertex range draw a copy of
// their list whose vertex loads take this frame's vertex buffers.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "entities_models/animators.h"
#include "entities_models/model_colors.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"
#include "system_library/matrix.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Draws a model animator by appending commands to the frame's display list. appendGfx_animator
// sets up the segment, transform, render mode and fog, then hands the transform as a float matrix
// to appendGfx_animator_node, which recurses through the tree and multiplies node matrices by
// their parents' on the way down. A node with a vertex range is drawn through vertex_list_copy,
// whose heap block sits in a deferred-free table that animator updates age. The products are
// written back into the nodes, whose matrices the next full update fills afresh.
constexpr uint32_t kAnimatorCullBack = 0x10000;
// A node with this bit only hands its matrix on to its children; its own display list is not
// drawn.
constexpr uint16_t kAnimatorNodeGroup = 0x0080;
constexpr uint64_t kAnimatorCombine = 0xFFFFFFFFFFFCF279ull;
constexpr uint64_t kAnimatorFogCombine = 0x00121E04FFFFF3F8ull;
// A list without an end within this many commands is cut there.
constexpr uint32_t kMaxNodeListCommands = 0x10000;

struct AnimatorRenderMode {
  uint8_t mode;
  guest::addr_t plain, fog;
};
constexpr AnimatorRenderMode kAnimatorRenderModes[] = {
    {1, 0x8014B7F8, 0x8014BE78},  {5, 0x8014B820, 0x8014BEA0},
    {9, 0x8014B848, 0x8014BEC8},  {13, data::kRenderStateList, 0x8014BEF0},
    {17, 0x8014B898, 0x8014BF18}, {26, 0x8014B8C0, 0x8014BF40},
    {38, 0x8014B8E8, 0x8014BF68},
};

// A copy of the node's list whose vertex loads read this frame's vertex buffers; the
// copy is freed three animator updates later.
guest::addr_t vertex_list_copy(guest::Rdram rdram, ModelAnimator animator, AnimatorNode node) {
  const guest::addr_t list = node.display_list();
  // n counts the commands with the end included: an end (0xDF) in third place gives n = 3. At the
  // limit, the last command counted gives way to an end.
  uint32_t n = 1;
  while (n < kMaxNodeListCommands && guest::load<uint8_t>(rdram, list + 8 * (n - 1)) != 0xDF)
    ++n;
  int32_t entry = 0;
  // A negative countdown marks a free entry.
  while (entry < kDeferredFreeEntries && node_draw_frees(rdram, entry).countdown() >= 0)
    ++entry;
  if (entry == kDeferredFreeEntries)
    sdk::pause_self(rdram);
  const guest::addr_t copy = call::general_heap_alloc(rdram, n * 8);
  node_draw_frees(rdram, entry).block() = copy;
  if (copy == 0)
    sdk::pause_self(rdram);
  // The display list only points at the copy, so the block has to outlive this call.
  // age_deferred_frees counts 3, 2, 1, 0 and frees it at 0.
  node_draw_frees(rdram, entry).countdown() = 3;
  int32_t c = 0;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t w0 = guest::load<uint32_t>(rdram, list + 8 * i), w1 = guest::load<uint32_t>(rdram, list + 8 * i + 4);
    if ((w0 >> 24) != static_cast<uint8_t>(gbi::Op::Vertex)) {
      gfx_store(rdram, copy + 8 * i, gbi::Command{w0, w1});
      continue;
    }
    // The command holds the vertex count and the end slot, not the first slot: 0x0100400C gives v
    // = 4 and an end of 6, so s = 2 and slots 2 to 5 are loaded.
    const int32_t v = static_cast<int32_t>((w0 >> 12) & 0xFF);
    const int32_t s = static_cast<int32_t>((w0 >> 1) & 0x7F) - v;
    // c is the number of vertices taken by the earlier loads of this list, so successive loads
    // read on through the node's range.
    const int32_t first = node.first_vertex() + c;
    // The stride depends on the key: with a first vertex of 10 and c = 4, a keyed node starts 14 *
    // 6 = 84 bytes past w1, an unkeyed one 14 * 16 = 224.
    const guest::addr_t buffer =
        node.key() != 0
            ? call::animator_make_vertex_copy(rdram, animator, node, w1 + 6u * static_cast<uint32_t>(first), v, s, c)
            : w1 + 16u * static_cast<uint32_t>(first);
    gfx_store(rdram, copy + 8 * i, gbi::vertex(buffer, static_cast<uint32_t>(v), static_cast<uint32_t>(s) & 0x7F));
    c += v;
  }
  gfx_store(rdram, copy + 8 * (n - 1), gbi::end_list());
  return copy;
}

}  // namespace

void appendGfx_animator(guest::Rdram rdram, ModelAnimator animator) {
  if (animator.segment_base() != 0)
    gfx_append(rdram, gbi::segment(static_cast<uint32_t>(data::animator_segment_number(rdram)),
                                   gfx_physical(animator.segment_base())));
  // The list refers to this copy, so a later change of animator.transform() does not alter what
  // was queued.
  const guest::addr_t slot = take_matrix_slot(rdram);
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, slot + i, guest::load<uint32_t>(rdram, animator.transform().address() + i));
  // This load pushes; the node matrices load without a push, so the single pop at the end restores
  // the stack however many nodes are drawn.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, slot));
  const bool fog = data::animator_fog_enabled(rdram) != 0;
  // A mode without a row appends no list and leaves the render mode as it was.
  for (const AnimatorRenderMode& row : kAnimatorRenderModes) {
    if (row.mode == static_cast<uint8_t>(animator.render_mode()))
      gfx_append(rdram, gbi::call_list(fog ? row.fog : row.plain));
  }
  if (fog) {
    const auto low = [&](int32_t i) { return static_cast<uint32_t>(data::animator_fog_color(rdram, i)) & 0xFF; };
    gfx_append(rdram, gbi::set_fog_color(low(0) << 24 | low(1) << 16 | low(2) << 8 | low(3)));
    gfx_append(rdram, fog_range(data::animator_fog_near(rdram), data::animator_fog_far(rdram)));
  }
  guest::Frame frame(rdram);
  const FloatMatrix local = frame.alloc<FloatMatrix>();
  // The root takes the animator's transform as its parent, which puts it into the node products;
  // the nodes can therefore replace the loaded matrix instead of multiplying it.
  call::mtx_fixed_to_f(rdram, local, animator.transform());
  call::appendGfx_animator_node(rdram, animator, animator.root(), local);
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(guest::kSection2, 0x8011F4D4, appendGfx_animator)

namespace {
// Bounded by the node ids an animator has (see guest/tree_walk.h).
thread_local guest::TreeWalk drawing_walk{"tree of animator nodes", kAnimatorNodeIds};
}  // namespace

void appendGfx_animator_node(guest::Rdram rdram, ModelAnimator animator, AnimatorNode node, FloatMatrix parent) {
  const guest::TreeWalkNode visit(drawing_walk);
  if (visit.refused())
    return;
  guest::Frame frame(rdram);
  const FloatMatrix product = frame.alloc<FloatMatrix>();
  const auto multiply_parent = [&] {
    call::mtx_f_multiply(rdram, node.matrix(), parent, product);
    for (int32_t i = 0; i < 16; ++i)
      node.matrix().entry(i) = product.entry(i).get();
  };
  if ((node.flags() & kAnimatorNodeGroup) != 0) {
    for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
      if (node.child(i) == 0)
        continue;
      multiply_parent();
      call::appendGfx_animator_node(rdram, animator, AnimatorNode(rdram, node.child(i)), node.matrix());
    }
    return;
  }
  multiply_parent();
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, node.matrix(), FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad | gbi::kMatrixNoPush, slot));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::texture({}));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLod, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLut, 0));
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryLighting));
  // Without the flag nothing is appended, and back-face culling stays as earlier commands left it.
  if ((animator.flags() & kAnimatorCullBack) != 0)
    gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryCullBack));
  // The same fog switch chose the render-mode list in appendGfx_animator, so the two have to
  // agree.
  gfx_append(rdram, gbi::set_combine(data::animator_fog_enabled(rdram) != 0 ? kAnimatorFogCombine : kAnimatorCombine));
  gfx_append(rdram, gbi::pipe_sync());
  // Called after the set-up and before the node's list, so commands it appends can override that
  // set-up for this node. It runs even when the node has no list.
  if (animator.node_callback() != 0)
    guest::call_pointer<void(uint32_t)>(rdram, animator.node_callback(), animator.node_callback_argument().get());
  gfx_append(rdram, gbi::pipe_sync());
  if (node.display_list() != 0) {
    // A negative first vertex means no vertex range; 0 is a valid start.
    gfx_append(rdram, gbi::call_list(node.first_vertex() < 0 ? node.display_list().get()
                                                             : vertex_list_copy(rdram, animator, node)));
  }
  gfx_append(rdram, gbi::pipe_sync());
  for (int32_t i = 0; i < kAnimatorChildSlots; ++i) {
    if (node.child(i) != 0)
      call::appendGfx_animator_node(rdram, animator, AnimatorNode(rdram, node.child(i)), node.matrix());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011FA54, appendGfx_animator_node)

}  // namespace game
