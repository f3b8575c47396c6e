// Effect 0x57, the electric crackle: the entry, update, render and draw of its overlay.

#include "effect_overlays/electric_crackle.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Animates bolts that jump about at random, each made of a head stroke and trailing copies of
// where the head was before. Part 0 of the effect's block is a header with position, colours, life
// and overall alpha; the parts after it are strokes, grouped into bolts with the head first. Each
// update fades the header, runs every head, which pushes its old state down the trail when it
// jumps, and then rerolls the texture cell of all strokes. The draw multiplies header alpha by
// stroke alpha and places each stroke within a camera-facing frame.
constexpr int32_t kCrackleEndLife = 16, kCrackleFadeFrames = 16;
constexpr int32_t kCrackleFirstCycle = 20, kCrackleCycleRange = 50, kCrackleCycleBase = 20;
constexpr int32_t kCrackleTurns = 360, kCrackleStepChance = 100, kCrackleStepsAtMost = 50;
constexpr int32_t kCrackleStepRange = 16, kCrackleStepCentre = 8, kCrackleCells = 16, kCrackleCellRange = 15;
constexpr float kCrackleSineScale = 1024.0f, kCrackleStrokeWidth = 0.0625f;
constexpr uint8_t kCrackleColours[2][3] = {{255, 230, 0}, {255, 255, 255}};  // primitive, environment
constexpr uint32_t kCrackleSetupList = 0x09001000, kCrackleStrokeList = 0x090010F8;
// A cell is a 16 x 32-texel window of the strip; the scrolling window is 32 x 32 texels
// and moves 3 texels a frame (coordinates in quarter texels).
constexpr uint32_t kCrackleCellQuarters = 64, kCrackleCellRight = 0x3C, kCrackleWindowBottom = 0x7C;
constexpr uint32_t kCrackleScrollQuarters = 12, kCrackleScrollTexels = 3, kCrackleScrollRight = 31;

Effect57Header crackle_header(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect57Header>(rdram, effect, 0);
}
// Strokes start at index 1, because index 0 is the header seen through crackle_header. The block
// is allocated in header-sized parts, so a stroke has to fit the same size.
Effect57Stroke crackle_stroke(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect57Stroke>(rdram, effect, i);
}

// Part `to` as a whole copy of part `from`.
void crackle_copy_part(guest::Rdram rdram, EffectObject effect, int32_t from, int32_t to) {
  const guest::addr_t source = crackle_stroke(rdram, effect, from).address();
  const guest::addr_t target = crackle_stroke(rdram, effect, to).address();
  // Copies word by word, so kSize has to be a multiple of 4 or the last store would run past the
  // part.
  for (uint32_t k = 0; k < Effect57Stroke::kSize; k += 4)
    guest::store<uint32_t>(rdram, target + k, guest::load<uint32_t>(rdram, source + k));
}

// One frame of the bolt headed by part h: a new cycle from the centre when the last has
// run out, perhaps a jump with the trail following, and the head's half-sine alpha.
void crackle_run_bolt(guest::Rdram rdram, EffectObject effect, int32_t h) {
  const Effect57Stroke head = crackle_stroke(rdram, effect, h);
  // A new cycle resets the head alone. The trail parts keep their old places and alphas until the
  // next jump overwrites them.
  if (head.cycle_frame() >= head.cycle_length()) {
    // The base added to the random part keeps the length clear of zero, which matters because it
    // is the divisor of the angle below.
    head.cycle_length() = fxlib::game_rand_int(rdram, kCrackleCycleRange) + kCrackleCycleBase;
    head.cycle_frame() = 0;
    head.direction() = static_cast<float>(fxlib::game_rand_int(rdram, kCrackleTurns));
    head.offset_x() = 0.0f;
    head.offset_y() = 0.0f;
  }
  // The jump is rolled anew on each update, so a bolt may stay put for several frames while its
  // alpha goes on changing.
  if (fxlib::game_rand_int(rdram, kCrackleStepChance) <= kCrackleStepsAtMost) {
    const float dx = static_cast<float>(fxlib::game_rand_int(rdram, kCrackleStepRange) - kCrackleStepCentre);
    const float dy = static_cast<float>(fxlib::game_rand_int(rdram, kCrackleStepRange) - kCrackleStepCentre);
    // The older trail part has to be filled first; in the other order both would end up as copies
    // of the head. Both copies come before the head moves, so the trail keeps the head's previous
    // place, direction and last computed alpha.
    crackle_copy_part(rdram, effect, h + 1, h + 2);
    crackle_copy_part(rdram, effect, h, h + 1);
    head.offset_x() = head.offset_x() + dx;
    head.offset_y() = head.offset_y() + dy;
    // The stroke points along the jump just made, and its length is the distance covered: a jump
    // of (3, 4) gives 5. A jump of (0, 0) gives length 0, which the draw scales down to nothing.
    head.direction() = fxlib::atan2(rdram, 0.0f, 0.0f, dx, dy);
    head.length() = dx == 0.0f && dy == 0.0f ? 0.0f : fxlib::sqrtf(rdram, dx * dx + dy * dy);
  }
  // The frame is below the cycle length here, so the angle stays under 180 degrees and the sine
  // does not go negative. The scale of 1024 makes the alpha saturate early: in a 20-frame cycle,
  // frame 1 is 9 degrees and gives about 160, while frame 2 is 18 degrees and is already capped at
  // 255.
  const int32_t angle = guest::divide<int32_t>(head.cycle_frame() * 180, head.cycle_length()).quotient;
  const int32_t alpha = guest::trunc_w(fxlib::sin_deg(rdram, static_cast<float>(angle)) * kCrackleSineScale);
  head.alpha() = alpha > 255 ? 255 : alpha;
  head.cycle_frame() = head.cycle_frame() + 1;
}

// Packs red, green and blue into the top three bytes and leaves the low byte clear, so that the
// draw can OR an alpha into the primitive colour.
uint32_t crackle_rgb(const Effect57Header& h, bool environment) {
  const auto byte = [&](int32_t k) { return static_cast<uint32_t>(environment ? h.env_rgb(k) : h.prim_rgb(k)) & 0xFF; };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8;
}

}  // namespace

EffectObject effect_57_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kElectricCrackleEffectId,
                   {call::effect_57_init.address, call::effect_57_update.address, call::effect_57_render.address});
  const Effect57Header h =
      alloc_effect_parts<Effect57Header>(rdram, effect, kElectricCrackleParts, EffectBlock::kAsAllocated);
  h.kind() = kind;
  // A life below 1 asks for an effect without a time limit.
  h.life() = life >= 1 ? life : kElectricCrackleUnlimited;
  h.age() = 0;
  // The overall alpha starts at zero and is raised by the fade-in in effect_57_update.
  h.alpha() = 0;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  for (int32_t k = 0; k < 3; ++k) {
    h.prim_rgb(k) = kCrackleColours[0][k];
    h.env_rgb(k) = kCrackleColours[1][k];
  }
  h.scale() = scale;
  for (int32_t i = 1; i < kElectricCrackleParts; ++i) {
    const Effect57Stroke s = crackle_stroke(rdram, effect, i);
    s.offset_x() = 0.0f;
    s.offset_y() = 0.0f;
    s.cycle_length() = kCrackleFirstCycle;
    s.cycle_frame() = 0;
    s.length() = 1.0f;
    // A trail stroke shows nothing until its head first jumps (a head sets its own alpha
    // on every update, before any draw).
    s.alpha() = 0;
    // Spreads the starting directions evenly round the circle in whole degrees. A head keeps its
    // own until its first jump.
    s.direction() = static_cast<float>(guest::divide<int32_t>((i - 1) * 360, kElectricCrackleParts - 1).quotient);
    s.cell() = i & (kCrackleCells - 1);
  }
  return effect;
}
GUEST_FUNCTION(kElectricCrackleSection, 0xE00AE000, effect_57_main)

void effect_57_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kElectricCrackleSection, 0xE00AE1AC, effect_57_init)

void effect_57_update(guest::Rdram rdram, EffectObject effect) {
  const Effect57Header h = crackle_header(rdram, effect);
  if (!step_effect_life(rdram, effect, h, kCrackleEndLife, kElectricCrackleUnlimited))
    return;
  const int32_t life = h.life(), age = h.age();
  // Near the end the alpha falls by 16 a frame, from 240 at life 15 to 0 at life 0.
  if (life < kCrackleFadeFrames)
    h.alpha() = 16 * life;
  // Tested last, so the fade-in wins when both ranges apply and a very short effect is still
  // brightening as it ends. Age 15 gives 255, and that value then holds until the fade-out.
  if (age < kCrackleFadeFrames)
    h.alpha() = 16 * age + 15;
  // Each pass also writes the two parts after the head, so the strokes have to come in whole bolts
  // or the copies would run past the block.
  for (int32_t head = 1; head < effect.part_count(); head += kElectricCrackleBoltParts)
    crackle_run_bolt(rdram, effect, head);
  // Runs after the bolts, so the cell a trail stroke has just copied from its neighbour is
  // replaced too and the strokes flicker independently.
  for (int32_t i = 1; i < effect.part_count(); ++i)
    crackle_stroke(rdram, effect, i).cell() = fxlib::game_rand_int(rdram, kCrackleCellRange);
}
GUEST_FUNCTION(kElectricCrackleSection, 0xE00AE1B4, effect_57_update)

DrawQueueEntry effect_57_render(guest::Rdram rdram, EffectObject effect) {
  // Only queues the draw, naming effect_57_appendGfx as the function that writes the commands.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_57_appendGfx.address});
}
GUEST_FUNCTION(kElectricCrackleSection, 0xE00AE4FC, effect_57_render)

// Named by no descriptor and called by nothing.
void effect_57_empty(guest::Rdram) {}
GUEST_FUNCTION(kElectricCrackleSection, 0xE00AE544, effect_57_empty)

void effect_57_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect57Header h = crackle_header(rdram, effect);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  fxlib::mtx_scale(rdram, step.address(), h.scale(), h.scale(), h.scale());
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  // Multiplied in without a push, so the billboard turn shares the stack level of the load above
  // and the single pop at the end removes both.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::set_env_color(crackle_rgb(h, true)));
  gfx_append(rdram, gbi::call_list(kCrackleSetupList));

  const uint32_t prim = crackle_rgb(h, false);
  const auto age = static_cast<uint32_t>(h.age());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect57Stroke s = crackle_stroke(rdram, effect, i);
    // The product wraps as the guest's multiply does.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(h.alpha()) * static_cast<uint32_t>(s.alpha()));
    // Scales one alpha by the other: a header alpha of 127 and a stroke alpha of 160 give 20320 /
    // 255 = 79.
    const int32_t alpha = guest::divide<int32_t>(product, 255).quotient;
    gfx_append(rdram, gbi::set_prim_color(prim | (static_cast<uint32_t>(alpha) & 0xFF)));
    fxlib::mtx_translate(rdram, m.address(), s.offset_x(), s.offset_y(), 0.0f);
    fxlib::mtx_rotate(rdram, step.address(), s.direction(), 0.0f, 0.0f, 1.0f);
    // Operations apply from the last one multiplied in: the stroke is scaled, then turned about z,
    // then moved to its offset. The offset is therefore neither rotated nor scaled by the stroke's
    // own values.
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    // A length of 5 gives a scale of 0.3125, used for both axes, so longer jumps draw larger
    // strokes rather than just longer ones.
    const float width = s.length() * kCrackleStrokeWidth;
    fxlib::mtx_scale(rdram, step.address(), width, width, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    // Cell 3 starts at 192 quarter texels, which is texel 48, and ends at 252, which is texel 63.
    const uint32_t cell = static_cast<uint32_t>(s.cell()) * kCrackleCellQuarters;
    gfx_append(rdram,
               gbi::set_tile_size({0, tile_field(cell), 0, static_cast<uint16_t>((cell & 0xFC3) | kCrackleCellRight),
                                   kCrackleWindowBottom}));
    // At age 5 the second tile's window runs from texel 15 to texel 46; using the age makes all
    // strokes scroll in step.
    gfx_append(rdram, gbi::set_tile_size({1, tile_field(kCrackleScrollQuarters * age), 0,
                                          tile_field((kCrackleScrollTexels * age + kCrackleScrollRight) * 4),
                                          kCrackleWindowBottom}));
    gfx_append(rdram, gbi::call_list(kCrackleStrokeList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Alpha compare is state that outlasts this effect, so it is cleared for whatever is drawn next.
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kElectricCrackleSection, 0xE00AE54C, effect_57_appendGfx)

}  // namespace game
