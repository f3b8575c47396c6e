// Room isk_13's sprite figure: its record, draw, creation and controls.

#include "../sprite_figure_drawing.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace isk_13_figure {

using namespace sprite_figures;
// Keeps one heap record for a sprite figure and lets a script steer it. Creation fills the record,
// registers the draw function and stores the record's address in a script variable; the draw and
// the other controls find the record again through that variable. Position, rotation, colour and
// blink calls only write fields, which the next draw picks up. Creation therefore has to run
// before any of the others.
constexpr FigureLook kLook{0x48, FigureLook::kTint, false};
constexpr int32_t kRecordWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;

Isk13SpriteFigure record(guest::Rdram rdram, ScriptInstance script) {
  return Isk13SpriteFigure(rdram, static_cast<guest::addr_t>(call::evt_resolve_int(rdram, script, kRecordWord)));
}
float clamp_channel(float v) {
  v = v < 0.0f ? 0.0f : v;
  return v > 255.0f ? 255.0f : v;
}

}  // namespace isk_13_figure

void isk_13_draw_sprite_figure(guest::Rdram rdram, uint32_t) {
  using namespace isk_13_figure;
  // A render hook has no script of its own, so the variable is resolved with a null script
  // instance. kRecordWord must therefore name storage that does not belong to a single script.
  const Isk13SpriteFigure r = record(rdram, ScriptInstance(rdram, 0));
  // Colour and alpha are stored as floats and lose their fraction only here, so 127.9 is drawn as
  // 127.
  draw_figure(rdram, r.figure(), kLook, r.blink() != 0,
              {static_cast<int32_t>(r.color(0)), static_cast<int32_t>(r.color(1)), static_cast<int32_t>(r.color(2)),
               static_cast<int32_t>(r.alpha())});
}
GUEST_FUNCTION(kIsk13Section, 0x80241610, isk_13_draw_sprite_figure)

int32_t isk_13_CreateSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace isk_13_figure;
  const Isk13SpriteFigure r(rdram, call::game_alloc(rdram, Isk13SpriteFigure::kSize));
  // These fields lie outside the part handed to create_figure, so they are given their starting
  // values here, before the draw function is passed on.
  r.blink() = 0;
  r.color(0) = 255.0f;
  r.color(1) = 128.0f;
  r.color(2) = 255.0f;
  r.alpha() = 0.0f;
  create_figure(rdram, script, r.figure(), kLook, &data::isk_13_figure_lift, 90.0f, 60.0f,
                call::isk_13_draw_sprite_figure.address);
  // record() reads this word in every later call, so the address has to be stored before the
  // script uses another control.
  call::evt_store_int(rdram, script, kRecordWord, static_cast<int32_t>(r.address()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk13Section, 0x80241BA8, isk_13_CreateSpriteFigure)

int32_t isk_13_RemoveSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  // The hook to remove is read from the record, so creation must have run first.
  call::render_hook_remove(rdram, isk_13_figure::record(rdram, script).figure().hook());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk13Section, 0x80241D08, isk_13_RemoveSpriteFigure)

int32_t isk_13_SetSpriteFigurePosition(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace isk_13_figure;
  const Isk13SpriteFigure r = record(rdram, script);
  ScriptArgs args(script);
  // Each next_float moves on to the next argument, so the order x, y, z matters. The cast cuts
  // toward zero: 12.7 becomes 12 and -12.7 becomes -12.
  const auto x = static_cast<int32_t>(args.next_float());
  const auto y = static_cast<int32_t>(args.next_float());
  const auto z = static_cast<int32_t>(args.next_float());
  r.figure().x() = static_cast<float>(x);
  // The figure is raised by half its raster height times the room's factor. With a raster 40 high
  // and a factor of 0.5, a y of 10 becomes 20.
  r.figure().y() = static_cast<float>(y + r.raster_height() * data::isk_13_figure_move_lift(rdram) * 0.5);
  r.figure().z() = static_cast<float>(z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk13Section, 0x80241D38, isk_13_SetSpriteFigurePosition)

int32_t isk_13_SetSpriteFigureRotation(guest::Rdram rdram, ScriptInstance script, bool) {
  const SpriteFigure f = isk_13_figure::record(rdram, script).figure();
  ScriptArgs args(script);
  // The arguments come in the order x, yaw, z and are cut to whole degrees like the positions.
  f.rotation_x() = static_cast<float>(static_cast<int32_t>(args.next_float()));
  f.yaw() = static_cast<float>(static_cast<int32_t>(args.next_float()));
  f.rotation_z() = static_cast<float>(static_cast<int32_t>(args.next_float()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk13Section, 0x80241E34, isk_13_SetSpriteFigureRotation)

int32_t isk_13_SetSpriteFigureColor(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace isk_13_figure;
  const Isk13SpriteFigure r = record(rdram, script);
  ScriptArgs args(script);
  for (int k = 0; k < 3; ++k)
    r.color(k) = clamp_channel(args.next_float());
  // Alpha is the fourth argument, after the three colours, and is held to 0 to 255 in the same
  // way: -3 becomes 0 and 300 becomes 255.
  r.alpha() = clamp_channel(args.next_float());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk13Section, 0x80241EF8, isk_13_SetSpriteFigureColor)

int32_t isk_13_StartSpriteFigureBlink(guest::Rdram rdram, ScriptInstance script, bool) {
  // The draw tests this for nonzero on each run; among the functions here only creation sets it
  // back to 0.
  isk_13_figure::record(rdram, script).blink() = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk13Section, 0x80242044, isk_13_StartSpriteFigureBlink)

}  // namespace game
