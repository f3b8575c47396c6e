// The action-command hint popups (messages 46 to 66): low on the screen, with up to four
// HUD icons over the text, dimmed while they wait for the action command, following the
// battle's action-command flags and hint mode rather than a plain countdown.

#include "battle_popup_kinds.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/action_commands.h"
#include "data/battle_core.h"
#include "game_data/battle_record.h"
#include "game_data/ui_windows.h"
#include "guest/data.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kFirstHint = 46, kPinnedHint = 59;
// A hint sliding from 120 by 10 a call passes 130 up to 190 in seven calls, and the eighth is
// capped at 192.
constexpr int16_t kHintTop = 192, kPinnedHintTop = 120, kHintSlide = 10, kHintShowTime = 30;
constexpr int32_t kWindowHintShow = 8, kWindowHintActive = 7;
constexpr int32_t kDimmed = 160;
constexpr uint32_t kShown = 0x8080, kOwn = 0x80;

struct HintIcon {
  guest::addr_t script;  // 0: no element in this slot
  uint32_t flags;
  bool transform;
  guest::addr_t active_script;  // switched to when the command begins; 0 = kept
};
// One drawing step: an icon and its offset from the popup's inner left and top. Slots count from 1
// so that a zero-filled entry can end the list; slot 2 means icons[1].
struct HintDraw {
  int32_t slot;  // 1..4; 0 ends the list
  int32_t dx, dy;
  float zoom;  // 0: the zoom is left alone
  bool three_d;
};
// Members left out of an initializer are zero, which reads as no icon or as the end of the draws.
// A draw must name a slot that has a script, since no id is stored for an empty one. Where the
// draws are empty, as for 52, the icons are created and later destroyed, but btl_hint_popup_draw
// places none of them.
struct HintKind {
  HintIcon icons[4];
  HintDraw draws[3];
};

// The HUD scripts of the base code's data.
GUEST_DATA(guest::kSection1, 0x80108F90, kStickOn, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108E80, kStickOnC, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108D6C, kStickOnD, guest::addr_t)
// The battle code's own.
GUEST_DATA(kBattleSection, 0x802927B4, kBarOn, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802936D4, kAimReticleScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x8029369C, kAimArrowheadScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802923B0, kCOn, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802923FC, kCOnB, guest::addr_t)

constexpr HintKind kHints[21] = {
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript}}, {{1, 65, 14, 0.5f, false}}},  // 46
    {{{data::kStickPromptScript, kShown, false, data::kStickOn},
      {data::kCommandFullLightScript, kOwn, false, data::kBarOn}},  // 47
     {{1, 55, 14, 0.6f, false}, {2, 73, 31, 0.0f, false}}},
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript}}, {{1, 64, 14, 0.5f, false}}},  // 48
    {{{data::kCommandPromptScript, kShown, false, data::kCommandMashScript}}, {{1, 67, 14, 0.5f, false}}},       // 49
    {{{data::kStickPromptScript, kShown, false, data::kStickActionScript}}, {{1, 56, 14, 0.6f, false}}},         // 50
    {{{data::kStickPromptScript, kShown, false, data::kStickOn},
      {data::kAimReticleScript, kShown, true, data::kAimReticleScript}},  // 51
     {{1, 65, 13, 0.6f, false}, {2, 146, 32, 0.8f, true}}},
    {{{0x8029259C, kShown, false, 0x802925F4},  // 52
      {0x80292630, kOwn, false, 0x80292688},
      {0x80292438, kOwn, false, 0x80292490},
      {0x802924CC, kOwn, false, 0x80292524}},
     {}},
    {{{data::kStickPromptScript, kShown, false, data::kStickOnC}}, {}},  // 53
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript},
      {data::kCommandPromptCScript, kShown, false, data::kCOn},
      {0x80292630, kShown, false, 0x802926C4}},  // 54
     {{1, 86, 13, 0.5f, false}, {2, 64, 13, 0.5f, false}, {3, 108, 13, 0.5f, false}}},
    {{{data::kStickPromptScript, kShown, false, data::kStickOnD}}, {}},  // 55
    {{{data::kCommandFullLightScript, kOwn, false, data::kBarOn},
      {data::kCommandPromptScript, kShown, false, data::kCommandMashScript}},  // 56
     {{1, 105, 13, 0.0f, false}, {2, 65, 14, 0.5f, false}}},
    {{{data::kCommandPromptScript, kShown, false, data::kCommandMashScript},
      {data::kCommandPromptCScript, kShown, false, data::kCOnB}},
     {}},  // 57
    {{{data::kCommandPromptScript, kShown, false, data::kCommandMashScript},
      {data::kCommandPromptCScript, kShown, false, data::kCommandMashCScript}},  // 58
     {{1, 63, 14, 0.5f, false}, {2, 84, 14, 0.5f, false}}},
    {{{data::kCommandPromptScript, kShown, false, data::kCommandMashScript}}, {}},                                // 59
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript}}, {{1, 124, 14, 0.5f, false}}},  // 60
    {{{data::kCommandFullLightScript, kOwn, false, data::kBarOn},
      {data::kCommandPressScript, kShown, false, data::kCommandPromptLitScript}},  // 61
     {{1, 56, 31, 0.0f, false}, {2, 53, 14, 0.5f, false}}},
    {{{data::kStickPromptScript, kShown, false, data::kStickAimingScript},
      {data::kAimReticleScript, kShown, true, 0},  // 62
      {data::kAimArrowheadScript, kShown, true, 0}},
     {{1, 107, 13, 0.6f, false}, {2, 210, 15, 0.8f, true}, {3, 56, 15, 0.8f, true}}},
    {{{data::kCommandPromptScript, kShown, false, data::kCommandMashScript}}, {}},                               // 63
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript}}, {{1, 64, 13, 0.5f, false}}},  // 64
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript}}, {{1, 64, 13, 0.5f, false}}},  // 65
    {{{data::kCommandPromptScript, kShown, false, data::kCommandPromptLitScript}}, {}},                          // 66
};

// Message 46 gives entry 0, 59 gives 13 and 66 gives 20, the last. The index is not checked here,
// so the popup must be a hint.
const HintKind& hint_kind(BattleMessagePopup popup) { return kHints[popup.message() - kFirstHint]; }

// Uses the same script test as the creation in state 0, so it destroys the slots this kind filled
// and ignores ids left in the others.
void destroy_icons(guest::Rdram rdram, const HintKind& kind) {
  for (int32_t i = 0; i < 4; ++i)
    if (kind.icons[i].script != 0)
      call::hud_element_destroy(rdram, data::btl_hint_hud_ids(rdram, i));
}

}  // namespace

// While this is set, a hint above its low position neither slides nor counts down, because state 2
// of the update returns first. At 192 the flag has no effect.
void btl_pin_action_hint_popup(guest::Rdram rdram) { data::btl_hint_popup_pinned(rdram) = 1; }
GUEST_FUNCTION(kBattleSection, 0x8024FAE8, btl_pin_action_hint_popup)

void btl_unpin_action_hint_popup(guest::Rdram rdram) { data::btl_hint_popup_pinned(rdram) = 0; }
GUEST_FUNCTION(kBattleSection, 0x8024FAFC, btl_unpin_action_hint_popup)

void btl_close_action_hint_popup(guest::Rdram rdram) {
  // Zero means no popup is current. Setting a hint's time to 0 does not remove it here: state 2 of
  // btl_hint_popup_update finds the zero and takes away icons and popup. This is also how a hint
  // with time -1, which never counts down, comes to its end.
  const uint32_t current = data::btl_cur_message_popup(rdram);
  if (current == 0)
    return;
  const BattleMessagePopup popup(rdram, current);
  if (popup_kind(popup.message()) == PopupKind::Hint)
    popup.time() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8024FB0C, btl_close_action_hint_popup)

void btl_hint_popup_setup(guest::Rdram rdram, BattleMessagePopup popup, int32_t width, int32_t lines) {
  const bool pinned = popup.message() == kPinnedHint;
  const int16_t top = pinned ? kPinnedHintTop : kHintTop;
  if (pinned)
    data::btl_hint_popup_pinned(rdram) = 1;
  data::btl_hint_popup_y(rdram) = top;
  // The tables are indexed by lines - 1, so lines must be at least 1. The offset is stored apart
  // from the top because the update moves the top and adds the offset again.
  data::btl_hint_popup_y_offset(rdram) = data::btl_hint_popup_y_offsets(rdram, lines - 1).get();
  // Centres the window on x = 160: a width of 200 puts the left edge at 60.
  call::window_setup(rdram, kBattlePopupWindow, static_cast<int16_t>(160 - width / 2),
                     static_cast<int16_t>(top + data::btl_hint_popup_y_offset(rdram)), static_cast<int16_t>(width),
                     data::btl_popup_window_heights(rdram, lines - 1), 0, call::btl_message_popup_draw_content.address,
                     popup.address(), -1);
  call::window_queue_update_fn(rdram, kBattlePopupWindow, pinned ? kPopupWindowShow : kWindowHintShow);
}

// Goes through three states: 0 creates the icons, 1 waits for the command, and 2 slides the popup
// down, counts out its time and cleans up. Each change of state returns, so the new state first
// runs on the next call, with the flags and mode read afresh.
void btl_hint_popup_update(guest::Rdram rdram, BattleMessagePopup popup) {
  const BattleRecord battle = battle_record(rdram);
  const int8_t mode = battle.action_command_mode();
  data::btl_hint_popup_active(rdram) = 1;
  if (mode == kBattleHintsOff) {
    data::btl_hint_popup_active(rdram) = 0;
    btl_end_message_popup(rdram, popup);
    return;
  }
  const HintKind& kind = hint_kind(popup);
  switch (popup.state()) {
    case 0:
      // An over flag still set from an earlier command would make state 1 close this hint at once,
      // so it is dropped as the waiting flag is raised.
      battle.flags1() = (battle.flags1() | kBattleHintWaiting) & ~kBattleActionCommandOver;
      for (int32_t i = 0; i < 4; ++i) {
        const HintIcon& icon = kind.icons[i];
        if (icon.script == 0)
          continue;
        const int32_t id = call::hud_element_alloc(rdram, icon.script);
        data::btl_hint_hud_ids(rdram, i) = static_cast<int16_t>(id);
        call::hud_element_add_flags(rdram, id, icon.flags);
        call::hud_element_set_screen_pos(rdram, id, kPopupOffScreen, kPopupOffScreen);
        if (icon.transform)
          call::hud_element_add_transform(rdram, id);
      }
      popup.state() = 1;
      return;
    // There are two ways out: the over flag, or the waiting flag being cleared, which marks the
    // command's beginning. In the wait-for-end mode the second is ignored, so the hint stays in
    // this state until the over flag is set.
    case 1:
      // The command ended while the hint was still waiting: the icons keep their first scripts,
      // and time 0 lets state 2 remove the popup without a countdown.
      if ((battle.flags1() & kBattleActionCommandOver) != 0) {
        battle.flags1() &= ~kBattleHintWaiting;
        call::window_queue_update_fn(rdram, kBattlePopupWindow, kWindowHintActive);
        popup.time() = 0;
        popup.state() = 2;
      } else if ((battle.flags1() & kBattleHintWaiting) == 0 && mode != kBattleHintsWaitForEnd) {
        call::window_queue_update_fn(rdram, kBattlePopupWindow, kWindowHintActive);
        for (int32_t i = 0; i < 4; ++i)
          if (kind.icons[i].script != 0 && kind.icons[i].active_script != 0)
            call::hud_element_change_script(rdram, data::btl_hint_hud_ids(rdram, i), kind.icons[i].active_script);
        // A time of -1 means no countdown and has to survive; any other value is replaced by 30,
        // whatever the popup began with.
        if (popup.time() != -1)
          popup.time() = kHintShowTime;
        popup.state() = 2;
      }
      return;
    case 2: {
      if (mode == kBattleHintsWaitForEnd && (battle.flags1() & kBattleActionCommandOver) == 0)
        return;
      // Concerns a hint that opened above 192. While pinned it returns before window and time are
      // touched; once unpinned, slide and countdown advance in the same calls.
      if (data::btl_hint_popup_y(rdram) < kHintTop) {
        if (data::btl_hint_popup_pinned(rdram) != 0)
          return;
        const int16_t y = static_cast<int16_t>(data::btl_hint_popup_y(rdram) + kHintSlide);
        data::btl_hint_popup_y(rdram) = y < kHintTop ? y : kHintTop;
      }
      ui_windows(rdram, kBattlePopupWindow).y() =
          static_cast<int16_t>(data::btl_hint_popup_y(rdram) + data::btl_hint_popup_y_offset(rdram));
      if (popup.time() == -1)
        return;
      // From 30, thirty calls bring the time to 0 and the thirty-first removes the popup.
      if (popup.time() != 0) {
        popup.time() -= 1;
        return;
      }
      destroy_icons(rdram, kind);
      data::btl_hint_popup_active(rdram) = 0;
      btl_end_message_popup(rdram, popup);
      return;
    }
    default:
      return;
  }
}

void btl_hint_popup_draw(guest::Rdram rdram, BattleMessagePopup popup, int32_t x, int32_t y, int32_t lines) {
  // Message 59 is opaque from its first draw; the other hints stay at 160 until they reach state
  // 2.
  const int32_t opacity = popup.message() == kPinnedHint || popup.state() >= 2 ? kPopupOpaque : kDimmed;
  // Left and top are the shared origin: the text sits 11 and 6 from it, and the icon of message
  // 46, with dx 65, lands at x + 69.
  const int32_t left = x + 4;
  const int32_t top = y + data::btl_popup_text_y_offsets(rdram, lines - 1);
  call::msg_draw_immediate(rdram, data::btl_popup_message_ids(rdram, popup.message()), left + 11, top + 6, opacity,
                           kPopupTextPalette, kPopupTextFlags);
  for (const HintDraw& draw : hint_kind(popup).draws) {
    if (draw.slot == 0)
      break;
    const int32_t id = data::btl_hint_hud_ids(rdram, draw.slot - 1);
    call::hud_element_set_screen_pos(rdram, id, left + draw.dx, top + draw.dy);
    if (draw.zoom != 0.0f)
      call::hud_element_set_zoom(rdram, id, draw.zoom);
    call::hud_element_set_opacity(rdram, id, opacity);
    if (draw.three_d)
      call::hud_element_draw_3d(rdram, id);
    else
      call::hud_element_draw(rdram, id);
  }
}

}  // namespace game
