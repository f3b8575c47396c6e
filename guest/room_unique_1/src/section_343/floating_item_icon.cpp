// Room kmr_06's floating item icon: its script functions and its drawing.

#include "room_unique_1/kmr_06.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "game_data/hud_elements.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kmr_06_icon {

// The icon's record, image and palette in room variables 10, 11 and 12.
constexpr int32_t kRecordWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
constexpr int32_t kImageWord = ScriptArgWord::variable(VarSpace::ContextWords, 11).word;
constexpr int32_t kPaletteWord = ScriptArgWord::variable(VarSpace::ContextWords, 12).word;
constexpr uint32_t kImageBytes = 0x200, kPaletteBytes = 0x20;  // 32 x 32 at 4 bits, 16 colours
constexpr uint32_t kHookDraw = 0x802417A8;                     // the room's copy of the shared draw-task hook
// A toss ends this far above the y that the script names.
constexpr float kTargetLift = 12.0f;
constexpr uint16_t kSide = 32;
// The corner lies half a side from the origin each way, so the icon turns and scales about its
// middle.
constexpr int16_t kLeft = -16, kTop = 16;
constexpr uint32_t kFlat = 0x400, kTurned = 0x2400;

// Script 0 will do here because the word names a room variable, not one of a script's own. The
// variable holds a usable address only between kmr_06_CreateItemIcon and kmr_06_DestroyItemIcon.
FloatingIconRecord icon(guest::Rdram rdram, int32_t word) {
  return FloatingIconRecord(rdram,
                            static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word)));
}

}  // namespace kmr_06_icon

// Draws the icon from the room variables alone, as no script is passed in; all three must hold
// live addresses whenever this runs. It builds the icon's matrix, loads it, renders the image
// under it and pops it again.
void kmr_06_draw_item_icon(guest::Rdram rdram, uint32_t) {
  using namespace kmr_06_icon;
  const ScriptInstance none(rdram, 0);
  const FloatingIconRecord r = icon(rdram, kRecordWord);
  const auto image = static_cast<guest::addr_t>(call::evt_resolve_int(rdram, none, kImageWord));
  const auto palette = static_cast<guest::addr_t>(call::evt_resolve_int(rdram, none, kPaletteWord));
  // Earlier drawing may still be in progress, and the display processor needs a sync before its
  // render state changes.
  gfx_append(rdram, gbi::pipe_sync());
  // Rows as vectors: scaled, turned about x, then about y, then moved.
  guest::Frame frame(rdram);
  // The matrices live in guest memory because the called routines work on guest addresses. They
  // last only as long as the frame, so nothing read later may point to them.
  const auto a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, a, r.x(), r.y(), r.z());
  call::mtx_f_rotate_axis(rdram, b, r.turn_y(), 0.0f, 1.0f, 0.0f);
  // The new matrix is the left factor, and with row vectors the left one acts first. So the calls
  // stand in reverse: translation is written first but applied last, and scale is written last but
  // applied first.
  call::mtx_f_multiply(rdram, b, a, a);
  call::mtx_f_rotate_axis(rdram, b, r.turn_x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_multiply(rdram, b, a, a);
  call::mtx_f_scale(rdram, b, r.scale_x(), r.scale_y(), r.scale_z());
  call::mtx_f_multiply(rdram, b, a, a);
  // The display list is carried out later, so the fixed-point copy goes into a matrix slot and not
  // into the frame.
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, a, FixedMatrix(rdram, slot));
  // The graphics command takes a physical address, so the segment base is removed: 0x80123450
  // becomes 0x00123450.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, slot - 0x80000000u));
  const ImgFxImage desc = frame.alloc<ImgFxImage>();
  desc.raster() = image;
  desc.palette() = palette;
  desc.width() = kSide;
  desc.height() = kSide;
  desc.x() = kLeft;
  desc.y() = kTop;
  desc.alpha() = 255;
  // Only angles of exactly zero count as flat; a full turn of 360 still takes the turned flags.
  const uint32_t flags = r.turn_x() == 0.0f && r.turn_y() == 0.0f ? kFlat : kTurned;
  call::imgfx_update(rdram, 0, 0, 0, 0, 0, 0, 0);
  call::imgfx_render_image(rdram, 0, desc, flags, a.address());
  // Without the pop, whatever is drawn next would be placed by the icon's matrix.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kKmr06Section, 0x80241500, kmr_06_draw_item_icon)

int32_t kmr_06_CreateItemIcon(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kmr_06_icon;
  ScriptArgs args(script);
  const int32_t k = args.next_int();
  // Record, image and palette are three heap blocks whose addresses end up in the room variables,
  // and kmr_06_DestroyItemIcon frees them. Creating a second icon before that would overwrite the
  // addresses it needs.
  const FloatingIconRecord r(rdram, call::game_alloc(rdram, FloatingIconRecord::kSize));
  const guest::addr_t image = call::game_alloc(rdram, kImageBytes);
  const guest::addr_t palette = call::game_alloc(rdram, kPaletteBytes);
  r.x() = 0.0f, r.y() = 0.0f, r.z() = 0.0f, r.turn_x() = 0.0f, r.turn_y() = 0.0f;
  // The other icon functions only read the scale, so without these ones the icon could shrink to
  // nothing.
  r.scale_x() = 1.0f, r.scale_y() = 1.0f, r.scale_z() = 1.0f;
  r.target_x() = 0.0f, r.target_y() = 0.0f, r.target_z() = 0.0f, r.heading() = 0.0f, r.speed() = 0.0f;
  // With gravity at 0 a toss flies in a straight line until kmr_06_SetItemIconGravity changes it.
  r.rise_speed() = 0.0f, r.gravity() = 0.0f, r.frames_left() = 0;
  const uint32_t image_at = kHudImageArea + data::icon_raster_offsets(rdram, k);
  // The range is given by start and end, not by start and length; 32 x 32 pixels at half a byte
  // each make the 0x200 bytes.
  call::load_rom_range(rdram, image_at, image_at + kImageBytes, image);
  const uint32_t palette_at = kHudImageArea + data::icon_palette_offsets(rdram, k);
  call::load_rom_range(rdram, palette_at, palette_at + kPaletteBytes, palette);
  r.imgfx() = call::imgfx_alloc(rdram, 1);
  r.hook_id() = call::render_hook_add_world(rdram, 0, kHookDraw);
  call::evt_store_int(rdram, script, kRecordWord, static_cast<int32_t>(r.address()));
  call::evt_store_int(rdram, script, kImageWord, static_cast<int32_t>(image));
  call::evt_store_int(rdram, script, kPaletteWord, static_cast<int32_t>(palette));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr06Section, 0x802417E0, kmr_06_CreateItemIcon)

int32_t kmr_06_SetItemIconPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const FloatingIconRecord r = kmr_06_icon::icon(rdram, kmr_06_icon::kRecordWord);
  // A later toss also starts from the place set here.
  r.x() = args.next_float();
  r.y() = args.next_float();
  r.z() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr06Section, 0x80241950, kmr_06_SetItemIconPosition)

int32_t kmr_06_SetItemIconTurn(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const FloatingIconRecord r = kmr_06_icon::icon(rdram, kmr_06_icon::kRecordWord);
  r.turn_x() = args.next_float();
  r.turn_y() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr06Section, 0x802419EC, kmr_06_SetItemIconTurn)

int32_t kmr_06_TossItemIcon(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_06_icon;
  const FloatingIconRecord r = icon(rdram, kRecordWord);
  if (isInitialCall)
    script.scratch(0) = 0;
  // Word 0 is 0 until the flight has been worked out and 1 from then on, so the arguments are read
  // once and the target stays fixed.
  if (script.scratch(0) == 0) {
    ScriptArgs args(script);
    r.target_x() = args.next_float();
    r.target_y() = args.next_float() + kTargetLift;
    r.target_z() = args.next_float();
    r.frames_left() = args.next_int();
    const float distance = call::planar_distance(rdram, r.x(), r.z(), r.target_x(), r.target_z());
    r.heading() = call::angle_to_point(rdram, r.x(), r.z(), r.target_x(), r.target_z());
    const float rise = r.target_y() - r.y();
    // Either the time or the speed is given. With a frame count the speed follows from it; with 0
    // the speed already in the record sets the time, so distance 60 at speed 4 takes 15 frames.
    // That speed must be above zero, which takes an earlier toss.
    if (r.frames_left() != 0)
      r.speed() = distance / static_cast<float>(r.frames_left());
    else
      r.frames_left() = guest::trunc_w(distance / r.speed());
    const float frames = static_cast<float>(r.frames_left());
    // Solves rise = v x F - g x F x F / 2 for the launch speed v: rise 30 in 10 frames under
    // gravity 1 gives 3 + 5 = 8. F must not be zero.
    r.rise_speed() = rise / frames + frames * r.gravity() * 0.5f;
    script.scratch(0) = 1;
  }
  // Heading 0 points towards negative z and 90 towards positive x, hence the added sine here and
  // the subtracted cosine for z.
  r.x() = r.x() + r.speed() * call::sine_degrees(rdram, r.heading());
  r.y() = r.y() + r.rise_speed();
  // Gravity acts after the move, so the first step uses the full launch speed.
  r.rise_speed() = r.rise_speed() - r.gravity();
  r.z() = r.z() - r.speed() * call::cosine_degrees(rdram, r.heading());
  r.frames_left() -= 1;
  // A count of 10 blocks ten times and ends on the eleventh call.
  if (r.frames_left() >= 0)
    return kScriptBlocked;
  // That last call has moved one step too far, and the stepwise fall does not match the launch
  // formula exactly, so the target is set outright.
  r.x() = r.target_x();
  r.y() = r.target_y();
  r.z() = r.target_z();
  r.rise_speed() = 0.0f;
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kKmr06Section, 0x80241A68, kmr_06_TossItemIcon)

int32_t kmr_06_SetItemIconGravity(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Set this before a toss: the launch speed is worked out from it once, while each step of the
  // flight reads it again.
  kmr_06_icon::icon(rdram, kmr_06_icon::kRecordWord).gravity() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr06Section, 0x80241C78, kmr_06_SetItemIconGravity)

int32_t kmr_06_DestroyItemIcon(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kmr_06_icon;
  const ScriptInstance none(rdram, 0);
  const FloatingIconRecord r = icon(rdram, kRecordWord);
  const auto image = static_cast<guest::addr_t>(call::evt_resolve_int(rdram, none, kImageWord));
  const auto palette = static_cast<guest::addr_t>(call::evt_resolve_int(rdram, none, kPaletteWord));
  // The hook goes first, because it draws from the blocks freed below and its id is itself kept in
  // the record.
  call::render_hook_remove(rdram, r.hook_id());
  call::game_free(rdram, r.address());
  call::game_free(rdram, image);
  call::game_free(rdram, palette);
  // Clearing the variables leaves no address of a freed block behind.
  for (const int32_t word : {kRecordWord, kImageWord, kPaletteWord})
    call::evt_store_int(rdram, script, word, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr06Section, 0x80241CC8, kmr_06_DestroyItemIcon)

}  // namespace game
