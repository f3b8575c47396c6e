// Room mgm_02's minigame display: its hook and elements, and its drawing.

#include "room_unique_2/mgm_02.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/action_commands.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace mgm_02_hud {

// Creates, draws and removes the minigame's display: a button prompt with a press meter, a panel
// counting the prizes still to find and a panel with the time left. The draw function runs from a
// render hook and takes what it shows from the game record that the minigame driver updates, while
// the keeper's phase variable decides which panels are in view. The record's address must be in
// the keeper's variable 0 before the display is created.
constexpr uint32_t kHookDraw = 0x80240430;  // the room's copy of the shared render-task pusher
constexpr uint32_t kHudMenuFlag = 0x80;
constexpr int kRecordVar = 0, kPhaseVar = 3;
constexpr int32_t kPanelOpacity = 180, kSlide = 10;
// The outer positions put a panel just off screen: -80 is the left panel's own width and 320 the
// screen's.
constexpr int32_t kLeftOut = -80, kLeftIn = 23, kRightOut = 320, kRightIn = 225;
// The clock shows at most 900 / 30 = 30 seconds, even if the timer holds more.
constexpr int32_t kShownFrames = 900, kFramesASecond = 30;
constexpr int32_t kPrizesText = 0x80047, kPointText = 0x80024;
constexpr int32_t kRightAlignedFixed = 3, kLeftAligned = 0;

EnemyRecord keeper(guest::Rdram rdram) { return call::find_enemy_by_npc_id(rdram, 0); }
Mgm02GameRecord game_record(guest::Rdram rdram) {
  return Mgm02GameRecord(rdram, static_cast<guest::addr_t>(keeper(rdram).vars(kRecordVar).get()));
}
void panel(guest::Rdram rdram, int32_t style, int32_t x, int32_t y, int32_t width, int32_t height) {
  call::ui_box_render(rdram, 0, style, x, y, 0, width, height, kPanelOpacity, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0,
                      320, 240, 0);
}
void digits(guest::Rdram rdram, int32_t value, int32_t x, int32_t y, int32_t flags) {
  call::msg_draw_number_text(rdram, value, x, y, 1, 0, 255, flags);
}

}  // namespace mgm_02_hud

int32_t mgm_02_CreateHud(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  using namespace mgm_02_hud;
  // The elements are created on the first call alone, and the native keeps answering blocked, so
  // the calling script does not get past it by itself.
  if (!isInitialCall)
    return kScriptBlocked;
  const Mgm02GameRecord g = game_record(rdram);
  g.hud_hook() = call::render_hook_add_world(rdram, 0, kHookDraw);
  const int32_t prompt = call::hud_element_alloc(rdram, data::kCommandPromptScript);
  g.prompt_hud() = prompt;
  call::hud_element_set_byte_44(rdram, prompt, 0);
  call::hud_element_add_flags(rdram, prompt, kHudMenuFlag);
  call::hud_element_tint(rdram, prompt, 255, 255, 255);
  call::hud_element_change_script(rdram, prompt, data::kCommandPromptScript);
  const int32_t meter = call::hud_element_alloc(rdram, data::kCommandMeterFrameScript);
  g.meter_hud() = meter;
  call::hud_element_set_byte_44(rdram, meter, 0);
  call::hud_element_add_flags(rdram, meter, kHudMenuFlag);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80240468, mgm_02_CreateHud)

int32_t mgm_02_DestroyHud(guest::Rdram rdram, ScriptInstance, bool) {
  const Mgm02GameRecord g = mgm_02_hud::game_record(rdram);
  // The drawing uses both elements, so its hook is taken away along with them.
  call::render_hook_remove(rdram, g.hud_hook());
  call::hud_element_destroy(rdram, g.prompt_hud());
  call::hud_element_destroy(rdram, g.meter_hud());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x802422D0, mgm_02_DestroyHud)

void mgm_02_draw_hud(guest::Rdram rdram, uint32_t) {
  using namespace mgm_02_hud;
  const EnemyRecord enemy = keeper(rdram);
  const Mgm02GameRecord g(rdram, static_cast<guest::addr_t>(enemy.vars(kRecordVar).get()));
  const int32_t phase = enemy.vars(kPhaseVar);
  // The driver sets this bit when a spot's enemy is struck and jumps at the player, and clears it
  // shortly after the enemy is thrown off.
  if ((g.control() & kMgm02ShowPrompt) != 0) {
    call::hud_element_set_screen_pos(rdram, g.prompt_hud(), 90, 90);
    call::hud_element_draw(rdram, g.prompt_hud());
    call::hud_element_set_screen_pos(rdram, g.meter_hud(), 90, 120);
    call::hud_element_draw(rdram, g.meter_hud());
    // Three presses fill a quarter of the length, and the fraction is cut off. Twelve is also the
    // count at which the driver frees the player.
    const int32_t w =
        guest::trunc_w(static_cast<double>(g.presses()) / 12.0 * data::mgm_02_meter_length(rdram));  // full at 12
    call::draw_solid_rect(rdram, 62, 116, static_cast<int16_t>(62 + w), 121, 0, 228, 134, 255);
  }
  // The panels slide 10 a frame toward where the phase wants them.
  if (phase == 0 || phase >= 4) {
    // The left panel is in view in phases 1 to 3. From -80 to 23 takes 11 frames, with min and max
    // trimming the last step so it stops exactly in place.
    if (g.left_panel_x() > kLeftOut)
      g.left_panel_x() = std::max(g.left_panel_x() - kSlide, kLeftOut);
  } else if (g.left_panel_x() < kLeftIn) {
    g.left_panel_x() = std::min(g.left_panel_x() + kSlide, kLeftIn);
  }
  // The right panel leaves only in phase 0, so the remaining time stays visible from phase 4 on,
  // after the prize count has gone.
  if (phase == 0) {
    if (g.right_panel_x() < kRightOut)
      g.right_panel_x() = std::min(g.right_panel_x() + kSlide, kRightOut);
  } else if (g.right_panel_x() > kRightIn) {
    g.right_panel_x() = std::max(g.right_panel_x() - kSlide, kRightIn);
  }

  const int32_t x = g.left_panel_x();
  panel(rdram, 9, x, 23, 80, 38);
  call::msg_draw_immediate(rdram, kPrizesText, x + 42, 28, 255, 0, 0);
  // A count past ten (a win) leaves none to find.
  digits(rdram, std::max(kMgm02Prizes - g.prizes_found(), 0), x + 65, 43, kRightAlignedFixed);
  call::blit_palettized_image(rdram, kMgm02PrizeIcon, 32, 32, 2, 0, kMgm02PrizeIconPalette, x + 5, 26, 10, 20, 300, 200,
                              255);

  const int32_t x2 = g.right_panel_x();
  const int32_t t = std::min(g.timer().get(), kShownFrames);
  const int32_t seconds = t / kFramesASecond;
  // Tenths come from the frames left over after whole seconds, cut off rather than rounded: 455
  // frames are 15 seconds and 5 frames, shown as 15 and 1.
  const int32_t tenths = guest::trunc_w(static_cast<double>(t - kFramesASecond * seconds) * 10.0 / 30.0);
  panel(rdram, 11, x2, 27, 60, 20);
  // Seconds end at a fixed x and tenths begin at one, so the point between them stays put when the
  // seconds drop to one digit.
  digits(rdram, seconds, x2 + 29, 31, kRightAlignedFixed);
  digits(rdram, tenths, x2 + 40, 31, kLeftAligned);
  call::msg_draw_immediate(rdram, kPointText, x2 + 30, 29, 255, 0, 0);
}
GUEST_FUNCTION(kMgm02Section, 0x80240000, mgm_02_draw_hud)

}  // namespace game
