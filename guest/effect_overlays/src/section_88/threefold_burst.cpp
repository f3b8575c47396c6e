// Effect 0x43, the threefold burst: the entry, init, update, renders and draw of its
// overlay.

#include "effect_overlays/threefold_burst.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Spawns a timed burst of pieces, advances it from tables and draws it three times over, turned
// between the copies. Record 0 of the effect's parts holds the shared state: position, colours,
// life and progress. The records after it are the pieces, which differ only in a fixed ring angle
// and a random tilt. The entry fills the records, the update counts the life down and gives the
// pieces one common distance, and the draw turns the progress into a stage and a fraction. The
// ring therefore takes shape in the draw's matrices, not in the update.
constexpr int32_t kThreefoldBurstPalette = 1, kThreefoldBurstFlicker = 2;
constexpr int32_t kThreefoldBurstSmallestLevel = -4;  // the level that leaves the burst itself without pieces
constexpr int32_t kThreefoldBurstTiltRange = 359;
constexpr float kThreefoldBurstTurn = 120.0f;
constexpr float kThreefoldBurstCurveStep = 1.0f / 256.0f;
// The last stage clears tile 1's size.
constexpr gbi::Command kThreefoldBurstLastStageTile = {0xF2000000, 0x01000000};

struct ThreefoldBurstColours {
  std::array<uint8_t, 3> a, b;
};
constexpr ThreefoldBurstColours kThreefoldBurstColours[kThreefoldBurstKinds] = {
    {{255, 255, 255}, {255, 255, 255}},
    {{255, 255, 0}, {255, 0, 0}},
    {{255, 255, 0}, {200, 255, 230}},
};

Effect43Data threefold_burst_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect43Data>(rdram, effect, i);
}

// Packs red into the top byte down to alpha in the lowest. The masks keep a value above 255 from
// spilling into the channel beside it.
uint32_t threefold_burst_rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF);
}

}  // namespace

EffectObject effect_43_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t level) {
  const EffectObject effect = spawn_effect(rdram, kThreefoldBurstEffectId,
                                           {call::effect_43_init.address, call::effect_43_update.address,
                                            call::effect_43_render.address, call::effect_43_render_ui.address});
  // A level below the smallest would leave no record for the burst itself.
  const int32_t sized = level < kThreefoldBurstSmallestLevel ? kThreefoldBurstSmallestLevel : level;
  // The pieces number (5 * level + 20) / 3, and one more record holds the burst. Level -4 gives 0
  // / 3 + 1 = 1 record and level 0 gives 20 / 3 + 1 = 7, so six pieces. The unsigned arithmetic
  // makes a huge level wrap instead of overflowing a signed value.
  const int32_t count = static_cast<int32_t>(5u * static_cast<uint32_t>(sized) + 20u) / 3 + 1;
  const Effect43Data burst = alloc_effect_parts<Effect43Data>(rdram, effect, count, EffectBlock::kAsAllocated);
  // A kind's entry of the tables; a kind past them takes the last kind's.
  const int32_t table_kind = kind_index(kind, kThreefoldBurstKinds);
  // The kind is kept as the caller gave it. Only the life and the colours go through table_kind,
  // so the draw's kind tests see the caller's own value.
  burst.kind() = kind;
  burst.x() = x;
  burst.y() = y;
  burst.z() = z;
  burst.frames_left() = data::threefold_burst_lives(rdram, table_kind);
  burst.frame_counter() = 0;
  burst.progress() = 0.0f;
  const ThreefoldBurstColours& colours = kThreefoldBurstColours[table_kind];
  for (int32_t c = 0; c < 3; ++c) {
    burst.colour_a(c) = colours.a[static_cast<size_t>(c)];
    burst.colour_b(c) = colours.b[static_cast<size_t>(c)];
  }
  burst.scale() = scale;
  // The primitive alpha is the pieces' own full alpha.
  burst.alpha() = 255;
  // Starts at 1 because record 0 is the burst. With a count of 1 the loop does not run, which also
  // keeps the division by count - 1 from meeting a zero.
  for (int32_t i = 1; i < count; ++i) {
    const Effect43Data piece = threefold_burst_part(rdram, effect, i);
    // Spaces the pieces evenly in whole degrees: six stand at 60, 120 and on to 360, while eleven
    // stand at 32, 65, 98 and so on because the division truncates.
    piece.ring_angle() = static_cast<float>(static_cast<int32_t>(360u * static_cast<uint32_t>(i)) / (count - 1));
    piece.tilt() = static_cast<float>(fxlib::game_rand_int(rdram, kThreefoldBurstTiltRange));
    piece.kind() = 0;
    piece.x() = 0.0f;
    piece.y() = 0.0f;
    piece.z() = 0.0f;
    piece.word_10() = 0;
    piece.word_14() = 0;
    piece.word_20() = 0;
    piece.alpha() = 255;
  }
  return effect;
}
GUEST_FUNCTION(kThreefoldBurstSection, 0xE0086000, effect_43_main)

void effect_43_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kThreefoldBurstSection, 0xE0086270, effect_43_init)

void effect_43_update(guest::Rdram rdram, EffectObject effect) {
  const Effect43Data burst = threefold_burst_part(rdram, effect, 0);
  // The tables are read with the counter from before the increment, so the first update uses entry
  // 0. A life of L gives L updates, with counters 0 to L - 1; the next one brings left to -1 and
  // destroys the effect before a table is read.
  const int32_t counter = burst.frame_counter();
  const int32_t left = burst.frames_left() - 1;
  burst.frames_left() = left;
  burst.frame_counter() = guest::add32(counter, 1);
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The table holds 256ths: an entry of 128 gives a progress of 0.5.
  burst.progress() =
      static_cast<float>(data::threefold_burst_progress(rdram, counter).get()) * kThreefoldBurstCurveStep;
  const auto distance = static_cast<float>(data::threefold_burst_distance(rdram, counter).get());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect43Data piece = threefold_burst_part(rdram, effect, i);
    // The offset lies along the piece's own x axis; the draw's tilt and ring rotations turn it
    // into that piece's direction.
    piece.x() = distance;
    piece.y() = 0.0f;
    piece.z() = 0.0f;
  }
}
GUEST_FUNCTION(kThreefoldBurstSection, 0xE0086278, effect_43_update)

// Queues nothing: the burst draws in the interface pass.
void effect_43_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kThreefoldBurstSection, 0xE0086390, effect_43_render)

void effect_43_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_43_appendGfx(rdram, effect); }
GUEST_FUNCTION(kThreefoldBurstSection, 0xE0086398, effect_43_render_ui)

void effect_43_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect43Data burst = threefold_burst_part(rdram, effect, 0);
  const float stages = 5.0f * burst.progress();
  // Splits the progress into a whole stage and the part of the way to the next. Progress 0.5 gives
  // 2.5 stages, so stage 2 and a fraction of 128, which goes out as the environment alpha.
  const int32_t stage = guest::trunc_w(stages);
  const int32_t fraction = guest::trunc_w((stages - static_cast<float>(stage)) * 256.0f);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  // Turning by the negated camera yaw keeps the burst facing the camera sideways; pitch and roll
  // stay 0.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, burst.scale(), burst.x(), burst.y(),
                      burst.z());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));

  // The colours by kind: kind 1 darkens by its brightness while it lasts, kind 2 turns
  // its primitive colour black on even frames.
  const int32_t counter = burst.frame_counter();
  // The range test keeps the index inside the bright frames; outside them the brightness is 0, not
  // the last entry.
  const uint32_t v = counter >= 0 && counter < kThreefoldBurstBrightFrames
                         ? uint32_t{data::threefold_burst_brightness(rdram, counter).get()}
                         : 0u;
  const uint32_t ar = burst.colour_a(0), ag = burst.colour_a(1), ab = burst.colour_a(2);
  const uint32_t br = burst.colour_b(0), bg = burst.colour_b(1), bb = burst.colour_b(2);
  const auto alpha = static_cast<uint32_t>(burst.alpha());
  const auto env_alpha = static_cast<uint32_t>(fraction);
  uint32_t prim = threefold_burst_rgba(ar, ag, ab, alpha), env = threefold_burst_rgba(br, bg, bb, env_alpha);
  if (burst.kind() == kThreefoldBurstPalette) {
    // Red is left unscaled here, so the primitive colour sinks to red, not to black. With v = 128
    // a green of 255 becomes 255 * 128 >> 8 = 127. The environment colour is scaled whole and
    // reaches black at v = 0.
    prim = threefold_burst_rgba(ar, ag * v >> 8, ab * v >> 8, alpha);
    env = threefold_burst_rgba(br * v >> 8, bg * v >> 8, bb * v >> 8, env_alpha);
  } else if (burst.kind() == kThreefoldBurstFlicker && counter % 2 == 0) {
    prim = threefold_burst_rgba(0, 0, 0, alpha);
    // Colour a moves to the environment on these frames, so it stays in use while the primitive is
    // black.
    env = threefold_burst_rgba(ar, ag, ab, env_alpha);
  }

  // The pieces as a list in place, jumped over here and called three times below.
  const guest::addr_t branch = data::display_list_head(rdram);
  // Leaves room for one 8-byte command, the jump that is written once the end of the list is
  // known. The list itself starts right after it.
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t list = data::display_list_head(rdram);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::threefold_burst_kind_lists, burst.kind())));
  if (stage == kThreefoldBurstStages - 1)
    gfx_append(rdram, kThreefoldBurstLastStageTile);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect43Data piece = threefold_burst_part(rdram, effect, i);
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::threefold_burst_kind_lists, piece.kind())));
    // The product goes back into m each time, building ring rotation, tilt and outward offset in
    // that order. Swapping the steps would move the pieces off their ring.
    fxlib::mtx_rotate(rdram, m.address(), piece.ring_angle(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_rotate(rdram, n.address(), piece.tilt(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    fxlib::mtx_translate(rdram, n.address(), piece.x(), piece.y(), piece.z());
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    // The command gets the slot's address and not m's, because m is overwritten for the next piece
    // before the list is drawn.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(data::threefold_burst_stage_lists(rdram, stage)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::end_list());
  // Fills the reserved command with a jump to just past the end command. Without it the pieces
  // would also be drawn here, before the colours are set.
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  gfx_append(rdram, gbi::set_prim_color(prim));
  gfx_append(rdram, gbi::set_env_color(env));
  gfx_append(rdram, gbi::call_list(list));
  // A 120 degree turn about the diagonal (1, 1, 1) carries each axis onto the next, so the three
  // copies lie in three mutually perpendicular orientations.
  fxlib::mtx_rotate(rdram, m.address(), kThreefoldBurstTurn, 1.0f, 1.0f, 1.0f);
  const guest::addr_t turn = fix_into_next_slot(rdram, m);
  // Multiplies the matrix on top of the stack in place. The same slot applied twice adds up,
  // giving copies at 0, 120 and 240 degrees, and the one pop below undoes the placement and both
  // turns.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, turn));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, turn));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kThreefoldBurstSection, 0xE00863B4, effect_43_appendGfx)

}  // namespace game
