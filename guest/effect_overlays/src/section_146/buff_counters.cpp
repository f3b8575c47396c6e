// Effect 0x7f, the partner buff counters: the entry, update, the empty world render, the
// interface render and the draw of its overlay.

#include "effect_overlays/buff_counters.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "recomp/traps.h"

namespace game {

namespace {

// Keeps a row of counters whose displayed digit is animated towards a target value, and draws them
// in the interface pass. The update settles each counter's target and then calls
// buff_counter_step, a small state machine that steps the digit or fades the counter in and out.
// The draw reads the resulting shown, alpha, state and timer: one pass draws the pictures of the
// counters that are not fully faded, a second their digits. Both passes skip the same counters, so
// each digit lands on its picture.
constexpr int32_t kBuffHeldLife = 1000, kBuffEndLife = 16;
constexpr int16_t kBuffRandomKind = 1;
constexpr int32_t kBuffRandomEvery = 30, kBuffRandomTargets = 4;
constexpr int16_t kBuffStepFrames = 10;  // a step lands when the timer passes this
constexpr int16_t kBuffFadeOutStep = 32, kBuffFadeInStep = 64, kBuffOpaque = 255;
constexpr guest::addr_t kBuffStateJump = 0xE011A20C;              // the state switch's jump
constexpr int32_t kBuffLeft = 20, kBuffTop = 50, kBuffCell = 32;  // pixels
constexpr float kBuffNaturalStep = 1024.0f;
constexpr float kBuffPercent = 0.01f;
constexpr uint32_t kBuffOpaqueMode = 0x00551208, kBuffFadedMode = 0x00504340;
constexpr uint64_t kBuffOpaqueCombine = 0xFFFFFFFFFFFCF279ull;  // texel colour and alpha
constexpr uint64_t kBuffFadedCombine = 0xFFFFB3FFFF64FE7Full;   // texel colour, primitive x texel alpha
constexpr uint16_t kBuffFullScale = 0xFFFF;

PartnerBuffPart buff_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<PartnerBuffPart>(rdram, effect, 0);
}

// Runs one update of one counter. Idle merely chooses the next state, which acts from the
// following update on. The timer is 0 outside the two stepping states, and the draw relies on that
// when it uses the timer as a table index for a digit at rest.
void buff_counter_step(guest::Rdram rdram, const PartnerBuffCounter& c) {
  switch (static_cast<uint16_t>(c.state())) {
    case kBuffCounterIdle: {
      const int16_t target = c.target(), shown = c.shown();
      // A counter changes its digit only when fully opaque and fades in only from alpha 0. One
      // that has counted down to 0 with target 0 fades out; a positive target brings it back.
      if (c.alpha() == kBuffOpaque) {
        if (target < shown)
          c.state() = kBuffCounterStepDown;
        else if (target > shown)
          c.state() = kBuffCounterStepUp;
        else if (target == 0 && shown == 0)
          c.state() = kBuffCounterFadeOut;
      } else if (c.alpha() == 0 && target > 0) {
        c.state() = kBuffCounterFadeIn;
      }
      break;
    }
    case kBuffCounterStepDown:
      c.timer() = 0;
      c.state() = kBuffCounterSteppingDown;
      [[fallthrough]];
    case kBuffCounterSteppingDown:
      c.timer() = static_cast<int16_t>(c.timer() + 1);
      // The entry state falls through, so the timer reads 1 after the first update and passes 10
      // on the 11th. Down goes one unit at a time: from 5 to 3 there are two such runs, with an
      // idle update before each.
      if (c.timer() > kBuffStepFrames) {
        c.timer() = 0;
        c.state() = kBuffCounterIdle;
        c.shown() = static_cast<int16_t>(c.shown() - 1);
      }
      break;
    case kBuffCounterStepUp:
      c.timer() = 0;
      c.state() = kBuffCounterSteppingUp;
      [[fallthrough]];
    case kBuffCounterSteppingUp:
      c.timer() = static_cast<int16_t>(c.timer() + 1);
      if (c.timer() > kBuffStepFrames) {
        c.timer() = 0;
        c.state() = kBuffCounterIdle;
        // Unlike the step down, this lands on the target at once: 2 with a target of 5 becomes 5
        // after one run. The target is read at the end, so a change made during the run is picked
        // up.
        c.shown() = c.target();
      }
      break;
    case kBuffCounterFadeOut:
      c.alpha() = static_cast<int16_t>(c.alpha() - kBuffFadeOutStep);
      // From 255 seven steps leave 31, and the eighth gives -1, which is clamped to 0 and ends the
      // fade.
      if (c.alpha() < 0) {
        c.alpha() = 0;
        c.state() = kBuffCounterIdle;
      }
      break;
    case kBuffCounterFadeIn:
      c.state() = kBuffCounterFadingIn;
      // The number is taken while the counter is still invisible, so it appears with its target
      // and does not count up from 0.
      c.shown() = c.target();
      [[fallthrough]];
    case kBuffCounterFadingIn:
      c.alpha() = static_cast<int16_t>(c.alpha() + kBuffFadeInStep);
      // From 0 the alpha runs 64, 128, 192 and then 256, which is stored as 255. The exact 255
      // matters, because Idle and the draw mode both compare with it.
      if (c.alpha() >= 256) {
        c.alpha() = kBuffOpaque;
        c.state() = kBuffCounterIdle;
      }
      break;
    default:
      // The comparison is unsigned, so a negative state also ends in the switch error. Values
      // within the range that have no case of their own pass without effect.
      if (static_cast<uint16_t>(c.state()) > kBuffCounterFadingIn)
        ::switch_error("partner_buff_update", kBuffStateJump, data::partner_buff_state_table.address);
      break;
  }
  (void)rdram;
}

// A rectangle corner in quarter pixels as a halfword, 0 when not positive.
int16_t buff_quarters(int32_t pixels) {
  // 20 pixels become 80 and -8 pixels become 0. What is cut off at the edge in this way is made up
  // for by buff_cut.
  const auto q = static_cast<int16_t>(pixels * 4);
  return q > 0 ? q : int16_t{0};
}

// The texture's start moved by the part of the rectangle cut off at the screen's edge.
int32_t buff_cut(int32_t pixels, int32_t step) {
  const int32_t q = static_cast<int16_t>(pixels * 4), s = static_cast<int16_t>(step);
  // At x = -8 with step 1024 this is (-32 x 1024) >> 7 = -256, and the caller subtracts it to
  // start 8 texels in, as 32 units make one texel. A positive position gives a product of the
  // step's own sign, which the test below turns into 0, so nothing is skipped.
  int32_t c = (q * s) >> 7;
  if (s >= 0 ? c > 0 : c < 0)
    c = 0;
  return c;
}

}  // namespace

EffectObject partner_buff_main(guest::Rdram rdram, int32_t kind, float, float, float, float, int32_t life) {
  // The fourth callback is the interface render, where the drawing is done.
  const EffectObject effect = spawn_effect(rdram, kBuffCountersEffectId,
                                           {call::partner_buff_init.address, call::partner_buff_update.address,
                                            call::partner_buff_render.address, call::partner_buff_render_ui.address});
  const PartnerBuffPart p = alloc_effect_parts<PartnerBuffPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = static_cast<int16_t>(kind);
  // Lives of 1000 or more are held, since the update counts down only smaller ones.
  p.life() = life > 0 ? life : kBuffHeldLife;
  p.age() = 0;
  for (int32_t i = 0; i < kBuffCounters; ++i) {
    const PartnerBuffCounter c = p.counter(i);
    // With alpha, shown and target at 0 a counter stays in Idle and undrawn until its target turns
    // positive.
    c.alpha() = 0;
    c.shown() = 0;
    c.target() = 0;
    c.state() = kBuffCounterIdle;
    c.timer() = 0;
  }
  // Kind 1 shows itself from the start. Other kinds are updated all the same but draw nothing
  // while this flag is 0.
  p.visible() = p.kind() == kBuffRandomKind ? 1 : 0;
  return effect;
}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A000, partner_buff_main)

void partner_buff_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A0F8, partner_buff_init)

void partner_buff_update(guest::Rdram rdram, EffectObject effect) {
  const PartnerBuffPart p = buff_record(rdram, effect);
  // The request sets 16 even on a held life, and the count below makes it 15 in the same update;
  // the instance goes when the value turns negative.
  if (take_end_request(effect))
    p.life() = kBuffEndLife;
  if (p.life() < kBuffHeldLife)
    p.life() -= 1;
  p.age() += 1;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  for (int32_t i = 0; i < kBuffCounters; ++i) {
    const PartnerBuffCounter c = p.counter(i);
    // Negative targets are lifted to 0 before the step, so a count down stops at 0.
    if (c.target() < 0)
      c.target() = 0;
    // The age has already been raised, so the first random targets come on the 30th update. Each
    // counter makes its own draw.
    if (p.kind() == kBuffRandomKind && p.age() % kBuffRandomEvery == 0)
      c.target() = static_cast<int16_t>(fxlib::game_rand_int(rdram, kBuffRandomTargets));
    buff_counter_step(rdram, c);
  }
}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A100, partner_buff_update)

// The counters draw only in the interface pass.
void partner_buff_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A3F8, partner_buff_render)

void partner_buff_render_ui(guest::Rdram rdram, EffectObject effect) { call::partner_buff_appendGfx(rdram, effect); }
GUEST_FUNCTION(kBuffCountersSection, 0xE011A400, partner_buff_render_ui)

void partner_buff_set_draw_mode(guest::Rdram rdram, int16_t alpha) {
  // Only exactly 255 takes the opaque mode. The faded one multiplies the texture's alpha by the
  // primitive alpha, which is why the primitive colour is set on that path alone and carries
  // nothing but the alpha.
  if (alpha == kBuffOpaque) {
    gfx_append(rdram, gbi::set_render_mode(kBuffOpaqueMode));
    gfx_append(rdram, gbi::set_combine(kBuffOpaqueCombine));
    return;
  }
  gfx_append(rdram, gbi::set_render_mode(kBuffFadedMode));
  gfx_append(rdram, gbi::set_combine(kBuffFadedCombine));
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A424, partner_buff_set_draw_mode)

void partner_buff_draw_rect(guest::Rdram rdram, int32_t x, int32_t y, int32_t tile, float step) {
  const auto field = [](int16_t q) { return static_cast<uint16_t>(static_cast<uint16_t>(q) & 0xFFF); };
  // At x = 20 the horizontal edges are 80 and 208 in quarter pixels, each cut to the 12 bits of
  // its field.
  const gbi::RectangleFields rect{static_cast<uint8_t>(tile & 7), field(buff_quarters(x)), field(buff_quarters(y)),
                                  field(buff_quarters(x + kBuffCell)), field(buff_quarters(y + kBuffCell))};
  // Steps from 2^31 up convert as unsigned.
  const auto dsdx = static_cast<int32_t>(static_cast<uint32_t>(guest::trunc_l(step)));
  // The negative step makes t run upwards through the texture, to match the start at its bottom
  // row.
  const int32_t dtdy = guest::trunc_w(-step);
  // The texture is read from its bottom row up: t starts at 32.0 in the 10.5 format.
  const int32_t s0 = 0 - buff_cut(x, dsdx), t0 = 0x400 - buff_cut(y, dtdy);
  for (const gbi::Command& c : gbi::texture_rectangle(rect, {static_cast<int16_t>(s0), static_cast<int16_t>(t0),
                                                             static_cast<int16_t>(dsdx), static_cast<int16_t>(dtdy)}))
    gfx_append(rdram, c);
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A4C8, partner_buff_draw_rect)

void partner_buff_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const PartnerBuffPart p = buff_record(rdram, effect);
  // Returning before the first append leaves the display list untouched by a hidden effect.
  if (p.visible() == 0)
    return;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::partner_buff_setup_list(rdram)));
  int32_t x = kBuffLeft;
  for (int32_t i = 0; i < kBuffCounters; ++i) {
    const PartnerBuffCounter c = p.counter(i);
    // The position advances only for counters that are drawn, so the row closes up: with counters
    // 0 and 2 visible they stand at 20 and 52.
    if (c.alpha() == 0)
      continue;
    gfx_append(rdram, gbi::texture({static_cast<uint8_t>(i), 2, 1, kBuffFullScale, kBuffFullScale}));
    call::partner_buff_set_draw_mode(rdram, c.alpha());
    call::partner_buff_draw_rect(rdram, x, kBuffTop, i, kBuffNaturalStep);
    x += kBuffCell;
  }
  gfx_append(rdram, gbi::texture({0, 0, 1, kBuffFullScale, kBuffFullScale}));
  // The palette lookup is switched off between the passes, as the digits are drawn without one.
  // Drawing all the pictures first means that this is changed just once.
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLut, 0));
  x = kBuffLeft;
  for (int32_t i = 0; i < kBuffCounters; ++i) {
    const PartnerBuffCounter c = p.counter(i);
    if (c.alpha() == 0)
      continue;
    const int16_t shown = c.shown();
    // There is a single digit per counter, so larger values show as 9 and negative ones as 0.
    const int32_t d = shown < 0 ? 0 : shown > 9 ? 9 : shown;
    const int32_t timer = c.timer();
    call::partner_buff_set_draw_mode(rdram, c.alpha());
    const int16_t state = c.state();
    // The entry states are left out: until the timer runs, the current digit is drawn alone.
    if (state == kBuffCounterSteppingDown || state == kBuffCounterSteppingUp) {
      // The digit it steps to grows or shrinks about its cell's centre; past the table's
      // ten digits (a step up from 9) there is none to draw.
      const int32_t n = state == kBuffCounterSteppingDown ? d - 1 : d + 1;
      const uint32_t w = n >= 0 && n <= 9 ? data::partner_buff_digit_lists(rdram, n).get() : 0u;
      if (w != 0) {
        gfx_append(rdram, gbi::call_list(w));
        const float s = static_cast<float>(data::partner_buff_incoming_sizes(rdram, timer)) * kBuffPercent;
        // At a size of 50 percent, s is 0.5, the offset is 8 and the step 2048: a 16 pixel picture
        // starting 8 pixels into the 32 pixel cell, hence centred. At 100 percent the offset is 0.
        // The size must not be 0, because the step is divided by it.
        const int32_t o = guest::trunc_w(static_cast<double>((1.0f - s) * 16.0f) + 0.5);
        call::partner_buff_draw_rect(rdram, x + o, kBuffTop + o, 0, kBuffNaturalStep / s);
      }
    }
    const uint32_t w = data::partner_buff_digit_lists(rdram, d);
    if (w != 0) {
      gfx_append(rdram, gbi::call_list(w));
      // The current digit is moved right and up by the same offset while it changes size. At rest
      // the timer is 0, so entry 0 of both tables describes the still digit.
      const int32_t o = data::partner_buff_current_offsets(rdram, timer);
      const int32_t size = data::partner_buff_current_sizes(rdram, timer);
      call::partner_buff_draw_rect(rdram, x + o, kBuffTop - o, 0,
                                   kBuffNaturalStep / (static_cast<float>(size) * kBuffPercent));
    }
    x += kBuffCell;
  }
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const float left = camera.screen_x(), top = camera.screen_y();
  const auto edge = [](float pixels) { return static_cast<uint16_t>(guest::trunc_w(pixels * 4.0f) & 0xFFF); };
  // The scissor is set to the current camera's screen area, so that drawing appended later is
  // bounded by it. With left 12 and width 296 the edges are 48 and 1232 quarter pixels.
  gfx_append(rdram, gbi::set_scissor({0, edge(left), edge(top), edge(static_cast<float>(camera.screen_width()) + left),
                                      edge(static_cast<float>(camera.screen_height()) + top)}));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kBuffCountersSection, 0xE011A5C0, partner_buff_appendGfx)

}  // namespace game
