// Effect 0x4e, the posed figure: the entry, update, render and draw of its overlay.

#include "effect_overlays/posed_figure.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// A countdown at its top of 100 is at rest. The darkening figure is both the number of frames and
// the brightness lost in each.
constexpr int32_t kFigureCountdownTop = 100, kFigureEndLife = 30, kFigureDarkening = 16;
constexpr int32_t kFigureScrollStep = 64, kFigureScrollPeriod = 15, kFigureScrollTop = 1024;
constexpr int32_t kFigureRenderMode = 1;
// The update's remainder by the scroll period breaks here on a period of 0, and on
// -1 with the smallest age.
constexpr guest::addr_t kFigurePeriodZeroBreak = 0xE009C1A4, kFigurePeriodOverflowBreak = 0xE009C1BC;
constexpr uint64_t kFigureCombine = 0x121803FFFFFFF8;
constexpr uint32_t kFigureBase = 0x09007230, kFigureTexture = 0x09001518;
// The tile window: 64 texels wide from the scroll, 16 high.
constexpr int32_t kFigureWindowWidth = 252;
constexpr uint16_t kFigureWindowHeight = 60;

// A joint's turn: about x or z by sign x (v x span / 255) + offset degrees.
struct FigureJoint {
  float axis_x, axis_z;
  int32_t sign, span, offset;
};
// With these rows a value of 255 turns every joint by 0 degrees, the pose the entry sets. A value
// of 0 gives -180, 90, -90 and 90 degrees in turn.
constexpr FigureJoint kFigureJoints[kPosedFigureJoints] = {
    {1, 0, 1, 180, -180}, {0, 1, -1, 90, 90}, {0, 1, 1, 90, -90}, {1, 0, -1, 90, 90}};

// The figure's pieces in drawing order: a jointed one under the graphics' fixed-point
// matrix of its joint (pushed, multiplied) and its own turn; its lists; where its texture
// scrolls, the tile window and the list drawn through it.
struct FigurePiece {
  uint32_t joint_matrix;  // 0: not jointed
  int32_t joint;
  // Entries left out are zero, and the draw skips them.
  std::array<uint32_t, 3> lists;
  bool scrolled;
  uint32_t after_scroll;
};
constexpr FigurePiece kFigurePieces[] = {
    {0x090041C8, 0, {0x09006E28, kFigureTexture}, true, 0x09006DA0},
    {0x09004148, 1, {0x09006FB0}, false, 0},
    {0x09004188, 2, {0x09006F20}, false, 0},
    {0, 0, {0x090070E8, 0x09007030, kFigureTexture}, true, 0x09006FD8},
    {0x09004208, 3, {0x09006D48}, false, 0},
    {0, 0, {0x09000218, 0x09007090}, false, 0},
};

Effect4EData figure_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect4EData>(rdram, effect, 0); }

float figure_joint_angle(int32_t joint, int32_t value) {
  const FigureJoint& j = kFigureJoints[joint];
  // Whole-number division drops the fraction towards zero. Joint 0 at 100 gives 18000 / 255 = 70,
  // so an angle of -110.
  const int32_t turned = static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(j.span)) / 255;
  return static_cast<float>(guest::add32(j.sign * turned, j.offset));
}

// The joint's turn, multiplied on without a push.
void append_figure_joint(guest::Rdram rdram, const Effect4EData& s, FloatMatrix scratch, int32_t joint) {
  const FigureJoint& j = kFigureJoints[joint];
  fxlib::mtx_rotate(rdram, scratch.address(), figure_joint_angle(joint, s.joint(joint)), j.axis_x, 0.0f, j.axis_z);
  // Without a push the turn shares the stack level of the joint's own matrix, so one pop per piece
  // removes both.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, fix_into_next_slot(rdram, scratch)));
}

void append_figure_tile(guest::Rdram rdram, const Effect4EData& s) {
  // The scroll is in quarter texels like the window: a step of 64 moves the texture by 16 texels.
  const auto scroll = static_cast<uint32_t>(s.scroll().get());
  gfx_append(rdram, gbi::set_tile_size(
                        {0, tile_field(scroll), 0, tile_field(scroll + kFigureWindowWidth), kFigureWindowHeight}));
}

}  // namespace

// Takes no life. The countdown is left at its resting value, so the figure stays until it is asked
// to end.
EffectObject effect_4e_main(guest::Rdram rdram, int32_t first, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kPosedFigureEffectId,
                   {call::effect_4e_init.address, call::effect_4e_update.address, call::effect_4e_render.address});
  const Effect4EData s = alloc_effect_parts<Effect4EData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.first_argument() = first;
  s.frames_left() = kFigureCountdownTop;
  s.age() = 0;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.brightness() = 255;
  for (int32_t k = 0; k < kPosedFigureJoints; ++k)
    s.joint(k) = 255;
  s.scroll() = 0;
  s.scroll_step() = kFigureScrollStep;
  s.scroll_period() = kFigureScrollPeriod;
  s.unread() = 0;
  // Shown until someone hides it, whatever the block held.
  s.figure_switch() = 0;
  return effect;
}
GUEST_FUNCTION(kPosedFigureSection, 0xE009C000, effect_4e_main)

void effect_4e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPosedFigureSection, 0xE009C100, effect_4e_init)

void effect_4e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect4EData s = figure_of(rdram, effect);
  // The request sets the countdown to 30 and the next test lowers it to 29 in the same update. The
  // figure is updated down to 0 and destroyed when the countdown passes it.
  if (take_end_request(effect))
    s.frames_left() = kFigureEndLife;
  // A countdown of 100 is not touched, which is how the figure waits without a time limit; any
  // lower value starts it running.
  if (s.frames_left() < kFigureCountdownTop)
    s.frames_left() = guest::sub32(s.frames_left(), 1);
  s.age() = guest::add32(s.age(), 1);
  if (s.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // From 15 left the brightness goes 240, 224 and so on down to 0, so the figure is black in its
  // last update.
  if (s.frames_left() < kFigureDarkening)
    s.brightness() = s.frames_left() * kFigureDarkening;
  // The age was raised above, so with a period of 15 the first scroll comes at age 15, then at 30
  // and 45. The period is read from the record each time, and a zero there takes the guest's
  // break.
  const int32_t phase =
      guest::divide_or_break(s.age().get(), s.scroll_period().get(), kFigurePeriodZeroBreak, kFigurePeriodOverflowBreak)
          .remainder;
  if (phase == 0) {
    const int32_t sum = guest::add32(s.scroll(), s.scroll_step());
    // A sum of exactly 1024 stays, so the sixteenth step reaches 1024 and the next gives 1088 -
    // 1024 = 64. Zero is the starting value and does not come back with the step of 64. One
    // subtraction is made, which is enough for steps up to 1024.
    s.scroll() = sum > kFigureScrollTop ? sum - kFigureScrollTop : sum;
  }
}
GUEST_FUNCTION(kPosedFigureSection, 0xE009C108, effect_4e_update)

DrawQueueEntry effect_4e_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFigureRenderMode, 0, call::effect_4e_appendGfx.address});
}
GUEST_FUNCTION(kPosedFigureSection, 0xE009C1DC, effect_4e_render)

void effect_4e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect4EData s = figure_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), s.x(), s.y(), s.z());
  face_current_camera(rdram, step);
  // Turned first, then moved to the point. The step matrix is free after this and serves as
  // scratch for the joints.
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  const uint32_t grey = static_cast<uint32_t>(s.brightness()) & 0xFF;
  // The same grey goes into all three colours while alpha stays at 255, so the end darkens the
  // figure and does not make it transparent.
  gfx_append(rdram, gbi::set_prim_color(grey << 24 | grey << 16 | grey << 8 | 0xFF));
  gfx_append(rdram, gbi::set_combine(kFigureCombine));
  gfx_append(rdram, gbi::call_list(kFigureBase));
  // Hiding skips the pieces alone. The matrix above is already pushed, and the closing pop below
  // has to run in both cases.
  if (s.figure_switch() != kPosedFigureHidden) {
    for (const FigurePiece& piece : kFigurePieces) {
      if (piece.joint_matrix != 0) {
        // The joint's matrix goes on first and the turn is multiplied on after it, so the piece is
        // turned about its own origin before the joint places it.
        gfx_append(rdram, gbi::matrix(0, piece.joint_matrix));
        append_figure_joint(rdram, s, step, piece.joint);
      }
      for (const uint32_t list : piece.lists) {
        if (list != 0)
          gfx_append(rdram, gbi::call_list(list));
      }
      // The window is set after the piece's own lists and directly before the list drawn through
      // it, so that a tile size set by those lists cannot replace the scrolled one.
      if (piece.scrolled) {
        append_figure_tile(rdram, s);
        gfx_append(rdram, gbi::call_list(piece.after_scroll));
      }
      if (piece.joint_matrix != 0)
        gfx_append(rdram, gbi::pop_matrix(1));
    }
  }
  // Matches the placement pushed before the pieces; each jointed piece has already popped its own
  // level.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPosedFigureSection, 0xE009C220, effect_4e_appendGfx)

}  // namespace game
