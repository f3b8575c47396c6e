// The kmr room of section 352: the framed box the stage overlay's callback grows,
// holds, shrinks and draws.

#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "room_unique_1/kmr_s352.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kmr_s352_box {

// The state only moves forward, from closed through growing, open and shrinking to done. The
// callback has no case that leaves kBoxDone, so a finished box stays finished as far as this code
// goes.
enum BoxState : int32_t { kBoxClosed, kBoxGrowing, kBoxOpen, kBoxShrinking, kBoxDone };
constexpr int32_t kFullWidth = 226, kFullHeight = 70, kWidthStep = 20, kHeightStep = 5;
// The centre works out at (160, 135), so the full box spans x 47 to 273 and y 100 to 170.
constexpr double kCentreX = 47 + 226 * 0.5, kCentreY = 100 + 70 * 0.5;
constexpr int32_t kBoxFlags = 4, kBoxOpacity = 180;

uint32_t quarter(double v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 4)) & 0xFFF; }

}  // namespace kmr_s352_box

void func_80240DA4_9087D4(guest::Rdram rdram) {
  using namespace kmr_s352_box;
  const CutsceneObject o(
      rdram, static_cast<guest::addr_t>(call::evt_resolve_int(
                 rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::ContextWords, 0).word)));
  auto width = data::kmr_s352_box_width(rdram), height = data::kmr_s352_box_height(rdram);
  switch (data::kmr_s352_box_state(rdram).get()) {
    case kBoxClosed:
      if (o.box_open() != 0)
        data::kmr_s352_box_state(rdram) = kBoxGrowing;
      break;
    case kBoxGrowing:
      // From zero, width reaches 226 on the 12th step (220, then clamped) and height reaches 70 on
      // the 14th, so the state waits for both.
      width = width + kWidthStep > kFullWidth ? kFullWidth : width + kWidthStep;
      height = height + kHeightStep > kFullHeight ? kFullHeight : height + kHeightStep;
      if (width == kFullWidth && height == kFullHeight)
        data::kmr_s352_box_state(rdram) = kBoxOpen;
      break;
    case kBoxOpen:
      if (o.box_open() == 0)
        data::kmr_s352_box_state(rdram) = kBoxShrinking;
      break;
    case kBoxShrinking:
      // Width runs out two steps before height, so drawing stops while the state is still
      // kBoxShrinking.
      width = width - kWidthStep < 0 ? 0 : width - kWidthStep;
      height = height - kHeightStep < 0 ? 0 : height - kHeightStep;
      if (width == 0 && height == 0)
        data::kmr_s352_box_state(rdram) = kBoxDone;
      break;
    default:
      break;
  }
  data::kmr_s352_box_width(rdram) = width;
  data::kmr_s352_box_height(rdram) = height;
  if (width == 0 || height == 0)
    return;
  const double left = kCentreX - width * 0.5, right = kCentreX + width * 0.5;
  const double top = kCentreY - height * 0.5, bottom = kCentreY + height * 0.5;
  // The scissor follows the current size and keeps half pixels, while the box call below
  // truncates: at height 5 the top is 132.5 here and 132 there.
  gfx_append(rdram,
             gbi::Command{0xED000000 | quarter(left) << 12 | quarter(top), quarter(right) << 12 | quarter(bottom)});
  call::ui_box_render(rdram, kBoxFlags, static_cast<int32_t>(data::kmr_s352_box_style), static_cast<int32_t>(left),
                      static_cast<int32_t>(top), 0, width, height, kBoxOpacity, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0,
                      0, 320, 240, 0);
}
GUEST_FUNCTION(kKmrS352Section, 0x80240DA4, func_80240DA4_9087D4)

}  // namespace game
