// Effect 0x68, the nested shells: the entry, update, render and draw of its overlay.

#include "effect_overlays/nested_shells.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Opens a set of shells, scaled copies of one model, one after another and fades them together.
// Part 0 of the effect's block is a header with the place, scale, colours, life and alpha; the
// parts after it are the shells. The entry gives the shells negative start counters, the update
// counts them up and sets a shell going when its counter reaches 0, and the render queues the
// draw. A shell's place, scroll and scale are not written before that moment, so update and draw
// both skip it until then.
constexpr int32_t kShellsLife = 60, kShellsFadeFrom = 7;
constexpr int32_t kShellsPartsOfKindZero = 8, kShellsParts = 4;
constexpr uint8_t kShellsPrim[3] = {255, 0, 0}, kShellsEnv[3] = {255, 200, 100};
constexpr float kShellsTurnStep = 30.0f, kShellsScrollStart = 32.0f, kShellsScrollTop = 128.0f;
constexpr uint32_t kShellsModel = 0x09000940;

Effect68Part shell_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect68Part>(rdram, effect, i);
}

// Runs on the one update where a shell's counter reaches 0. For kind 0, shell 1 gets scales 4, 7,
// 2 and shell 7 gets 16, 1, 8, so later shells are wider and lower. The same update then goes on
// to scroll and spread the shell, so it is first drawn one step past these values.
void activate_shell(guest::Rdram rdram, const Effect68Part& s, int32_t i, bool kind_zero) {
  s.x() = 0.0f;
  s.y() = 0.0f;
  s.z() = 0.0f;
  s.scroll0() = kShellsScrollStart;
  s.scroll0_growth() = kShellsScrollStart;
  s.scroll1() = kShellsScrollStart;
  s.scroll1_growth() = kShellsScrollStart;
  const auto d = static_cast<double>(i);
  if (kind_zero) {
    s.scale_x() = static_cast<float>(2.0 * d + 2.0);
    s.scale_y() = static_cast<float>(8.0 - d);
    s.scale_z() = static_cast<float>(d + 1.0);
  } else {
    s.scale_x() = static_cast<float>(d + 0.5);
    s.scale_y() = static_cast<float>((8.0 - d) * data::effect_68_height(rdram));
    s.scale_z() = static_cast<float>((d + 0.5) * 0.5);
  }
}

// Leaves the lowest byte 0 for an alpha: 255, 200, 100 gives 0xFFC86400.
uint32_t shells_rgb(const guest::Field<uint8_t>& r, const guest::Field<uint8_t>& g, const guest::Field<uint8_t>& b) {
  return uint32_t{r.get()} << 24 | uint32_t{g.get()} << 16 | uint32_t{b.get()} << 8;
}

}  // namespace

EffectObject effect_68_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale) {
  const EffectObject effect =
      spawn_effect(rdram, kNestedShellsEffectId,
                   {call::effect_68_init.address, call::effect_68_update.address, call::effect_68_render.address});
  // The count takes in the header, so kind 0 has seven shells and the other kinds three.
  const int32_t count = kind == 0 ? kShellsPartsOfKindZero : kShellsParts;
  const Effect68Part h = alloc_effect_parts<Effect68Part>(rdram, effect, count, EffectBlock::kAsAllocated);
  h.kind() = static_cast<uint16_t>(kind);
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.scale_x() = scale;
  h.scale_y() = scale;
  h.scale_z() = scale;
  h.time_left() = kShellsLife;
  h.age() = 0;
  h.alpha() = 255;
  for (uint32_t k = 0; k < 3; ++k) {
    h.prim_rgb(k) = kShellsPrim[k];
    h.env_rgb(k) = kShellsEnv[k];
  }
  for (int32_t i = 1; i < count; ++i) {
    const Effect68Part s = shell_part(rdram, effect, i);
    // Shell 1 starts at -1 and shell 7 at -13. The update adds 1 before it tests, so shell i opens
    // on update 2i - 1.
    s.start() = 1 - 2 * i;
    s.turn_y() = static_cast<float>(30 * i);
    s.turn_z() = 0.0f;
  }
  return effect;
}
GUEST_FUNCTION(kNestedShellsSection, 0xE00D0000, effect_68_main)

void effect_68_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kNestedShellsSection, 0xE00D0188, effect_68_init)

void effect_68_update(guest::Rdram rdram, EffectObject effect) {
  const Effect68Part h = shell_part(rdram, effect, 0);
  const int32_t age = h.age() + 1;
  h.age() = age;
  h.time_left() = h.time_left() - 1;
  // A life of 60 lasts 60 updates, the last with 0 left, and the 61st destroys the effect. The
  // return keeps the code below off the parts of a destroyed effect.
  if (h.time_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The factor is applied again on each update from the eighth. The shells share this alpha, so
  // one that opens later, such as shell 7 on update 13, appears with the fade already under way.
  if (age > kShellsFadeFrom)
    h.alpha() = guest::trunc_w(static_cast<double>(h.alpha()) * data::effect_68_fade(rdram));
  const bool kind_zero = h.kind() == 0;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect68Part s = shell_part(rdram, effect, i);
    const int32_t start = s.start() + 1;
    s.start() = start;
    if (start < 0)
      continue;
    if (start == 0)
      activate_shell(rdram, s, i, kind_zero);
    // Both scrolls stand at 64 after the opening update. Only the first has its growth eased and
    // its value capped at 128; the second goes on by 32 an update.
    s.scroll0() = s.scroll0() + s.scroll0_growth();
    s.scroll0_growth() = static_cast<float>(s.scroll0_growth() * data::effect_68_scroll_easing(rdram));
    s.scroll1() = s.scroll1() + s.scroll1_growth();
    s.scale_x() = static_cast<float>(s.scale_x() * data::effect_68_spread(rdram));
    s.scale_z() = static_cast<float>(s.scale_z() * data::effect_68_spread(rdram));
    if (s.scroll0() > kShellsScrollTop)
      s.scroll0() = kShellsScrollTop;
  }
}
GUEST_FUNCTION(kNestedShellsSection, 0xE00D0190, effect_68_update)

DrawQueueEntry effect_68_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_68_appendGfx.address});
}
GUEST_FUNCTION(kNestedShellsSection, 0xE00D03A0, effect_68_render)

// A kind past the overlay's table of four set-up lists calls the last kind's: the words
// after the table are the alpha's factor, no list.
void effect_68_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect68Part h = shell_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_68_setup_lists, h.kind())));
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // The header's scale is not in this matrix; it is multiplied into each shell's own scale below.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, 1.0f, h.x(), h.y(), h.z());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  // Holds back one 8-byte command. The shells' commands follow in line but must run only when
  // called, so this slot later gets a branch over them.
  const guest::addr_t reserved = data::display_list_head(rdram);
  data::display_list_head(rdram) = reserved + 8;

  const guest::addr_t shells = data::display_list_head(rdram);
  const double unit = data::effect_68_draw_scale(rdram);
  const float sx = static_cast<float>(h.scale_x() * unit), sy = static_cast<float>(h.scale_y() * unit),
              sz = static_cast<float>(h.scale_z() * unit);
  // The new step is the first operand, so it acts on the model before what m already holds: a
  // shell is turned about y, scaled, turned about z and then moved.
  const auto then = [&] { fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address()); };
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect68Part s = shell_part(rdram, effect, i);
    if (s.start() < 0)
      continue;
    fxlib::mtx_translate(rdram, m.address(), s.x(), s.y(), s.z());
    fxlib::mtx_rotate(rdram, step.address(), s.turn_z(), 0.0f, 0.0f, 1.0f);
    then();
    fxlib::mtx_scale(rdram, step.address(), sx * s.scale_x(), sy * s.scale_y(), sz * s.scale_z());
    then();
    fxlib::mtx_rotate(rdram, step.address(), s.turn_y(), 0.0f, 1.0f, 0.0f);
    then();
    const auto t0 = static_cast<uint32_t>(guest::trunc_w(s.scroll0()));
    const auto t1 = static_cast<uint32_t>(guest::trunc_w(s.scroll1()));
    // Tile sizes are in quarter texels, so the scroll slides a window 32 rows high down the
    // texture: a scroll of 64 gives rows 16 to 47. This command sets tile 0, 64 texels wide, and
    // the next sets tile 1, 32 wide.
    gfx_append(rdram, gbi::Command{0xF2000000u | tile_field(t0), 0x000FC000u | tile_field(t0 + 124)});
    gfx_append(rdram, gbi::Command{0xF2000000u | tile_field(t1), 0x0107C000u | tile_field(t1 + 124)});
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kShellsModel));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::end_list());
  const guest::addr_t after_shells = data::display_list_head(rdram);

  const uint32_t prim =
      shells_rgb(h.prim_rgb(0), h.prim_rgb(1), h.prim_rgb(2)) | (static_cast<uint32_t>(h.alpha()) & 0xFF);
  const uint32_t env = shells_rgb(h.env_rgb(0), h.env_rgb(1), h.env_rgb(2));
  // Runs the shell list twice, first with front faces culled and then with back faces culled, so
  // the near sides are drawn over the far ones. Both bits are cleared first to drop the earlier
  // choice.
  for (const uint32_t cull : {gbi::kGeometryCullFront, gbi::kGeometryCullBack}) {
    gfx_append(rdram, gbi::set_prim_color(prim));
    gfx_append(rdram, gbi::set_env_color(env));
    gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack));
    gfx_append(rdram, gbi::set_geometry_mode(cull));
    gfx_append(rdram, gbi::call_list(shells));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // The address past the shells is known only now. Without this branch the shells would run before
  // their colours and culling are set, and their end command would end the effect's own list.
  gfx_store(rdram, reserved, gbi::branch_list(after_shells));
}
GUEST_FUNCTION(kNestedShellsSection, 0xE00D03E0, effect_68_appendGfx)

}  // namespace game
