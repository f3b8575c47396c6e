// The coin-counter window (window 20): opened by scripts that need the coin count shown
// while the bar is hidden, it closes by itself once its countdown runs out and its HUD
// elements are destroyed 15 frames later.

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "player_data/status_bar.h"
#include "script_interpreter/native.h"
#include "window_codes.h"

namespace game {

namespace {

constexpr int8_t kCloseCountdownStep = 30, kCloseDelayed = 60, kCloseNow = 1, kFreeDelay = 15;
constexpr int32_t kSoundCoinCount = 0x211;

int32_t alloc_white_element(guest::Rdram rdram, guest::addr_t script) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_add_flags(rdram, id, HudElement::kManual);
  call::hud_element_tint(rdram, id, 255, 255, 255);
  return id;
}

// Starts the countdown of an open counter unless one runs already.
void start_close_countdown(guest::Rdram rdram, int8_t frames) {
  const StatusBarRecord bar = status_bar(rdram);
  if (data::coin_counter_shown(rdram) != 0 && bar.coin_counter_close_timer() == 0)
    bar.coin_counter_close_timer() = frames;
}

}  // namespace

void coin_counter_draw_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  const StatusBarRecord bar = status_bar(rdram);
  if (player_stats(rdram).coins() != bar.shown_coins() && game_status(rdram).step_counter() % 3 == 0)
    call::sound_start(rdram, kSoundCoinCount);
  call::hud_element_set_screen_pos(rdram, bar.coin_counter_elem_a(), x + 27, y + 11);
  call::hud_element_draw(rdram, bar.coin_counter_elem_a());
  call::hud_element_set_screen_pos(rdram, bar.coin_counter_elem_b(), x + 15, y + 11);
  call::hud_element_draw(rdram, bar.coin_counter_elem_b());
  call::msg_draw_number_text(rdram, bar.shown_coins(), x + 58, y + 4, 1, 10, 255, 3);
}
GUEST_FUNCTION(guest::kSection1, 0x800E92D8, coin_counter_draw_content)

void coin_counter_update(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  if (bar.coin_counter_free_delay() != 0) {
    bar.coin_counter_free_delay() -= 1;
    // The closing flag holds until the elements go, so that a counter opened again in
    // the meantime tears the closing one down first instead of losing its elements.
    if (bar.coin_counter_free_delay() == 0) {
      if (bar.coin_counter_dead_elem_a() >= 0) {
        call::hud_element_destroy(rdram, bar.coin_counter_dead_elem_a());
        call::hud_element_destroy(rdram, bar.coin_counter_dead_elem_b());
        bar.coin_counter_dead_elem_a() = -1;
      }
      data::coin_counter_just_closed(rdram) = 0;
    }
  }
  if (bar.coin_counter_close_timer() == 0)
    return;
  if (bar.shown_coins() == player_stats(rdram).coins()) {
    if (bar.coin_counter_close_timer() > kCloseCountdownStep)
      bar.coin_counter_close_timer() = kCloseCountdownStep;
  } else if (bar.coin_counter_close_timer() > kCloseCountdownStep) {
    return;
  }
  bar.coin_counter_close_timer() -= 1;
  if (bar.coin_counter_close_timer() != 0)
    return;
  call::window_queue_update_fn(rdram, kCoinCounterWindow, window_anim_close());
  bar.coin_counter_free_delay() = kFreeDelay;
  data::coin_counter_shown(rdram) = 0;
  data::coin_counter_just_closed(rdram) = 1;
  bar.coin_counter_dead_elem_a() = bar.coin_counter_elem_a().get();
  bar.coin_counter_dead_elem_b() = bar.coin_counter_elem_b().get();
  bar.shown_coins() = player_stats(rdram).coins();
  if (bar.coin_counter_saved_pin() >= 0) {
    bar.pinned() = static_cast<uint8_t>(bar.coin_counter_saved_pin().get());
    bar.coin_counter_saved_pin() = -1;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E93DC, coin_counter_update)

void coin_counter_open(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  if (data::coin_counter_shown(rdram) != 0 || data::coin_counter_just_closed(rdram) != 0) {
    call::window_queue_update_fn(rdram, kCoinCounterWindow, kWindowHideAtOnce);
    // An open counter has no dead elements yet: its own two go now, before new ones take
    // their ids, so that reopening never leaks HUD elements.
    if (bar.coin_counter_dead_elem_a() >= 0) {
      call::hud_element_destroy(rdram, bar.coin_counter_dead_elem_a());
      call::hud_element_destroy(rdram, bar.coin_counter_dead_elem_b());
      bar.coin_counter_dead_elem_a() = -1;
    } else if (data::coin_counter_shown(rdram) != 0) {
      call::hud_element_destroy(rdram, bar.coin_counter_elem_a());
      call::hud_element_destroy(rdram, bar.coin_counter_elem_b());
    }
    bar.coin_counter_close_timer() = 0;
    bar.coin_counter_free_delay() = 0;
    data::coin_counter_shown(rdram) = 0;
    data::coin_counter_just_closed(rdram) = 0;
  }
  if (bar.coin_counter_close_timer() != 0)
    return;
  call::window_setup(rdram, kCoinCounterWindow, 32, 164, 64, 20, 21, call::coin_counter_draw_content.address, 0, -1);
  call::window_queue_update_fn(rdram, kCoinCounterWindow, window_anim_open());
  bar.coin_counter_elem_a() = alloc_white_element(rdram, data::kCoinCounterScriptA);
  bar.coin_counter_elem_b() = alloc_white_element(rdram, data::kCoinCounterScriptB);
  const int8_t saved = bar.coin_counter_saved_pin();
  bar.coin_counter_close_timer() = 0;
  if (saved < 0)
    bar.coin_counter_saved_pin() = static_cast<int8_t>(bar.pinned().get());
  bar.pinned() = 1;
  data::coin_counter_shown(rdram) = 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9518, coin_counter_open)

void coin_counter_close_delayed(guest::Rdram rdram) { start_close_countdown(rdram, kCloseDelayed); }
GUEST_FUNCTION(guest::kSection1, 0x800E9698, coin_counter_close_delayed)

void coin_counter_close_now(guest::Rdram rdram) { start_close_countdown(rdram, kCloseNow); }
GUEST_FUNCTION(guest::kSection1, 0x800E96C8, coin_counter_close_now)

// (show): non-zero opens the coin counter, zero closes it 60 frames later.
int32_t ShowCoinCounter(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  if (args.next_int() != 0)
    call::coin_counter_open(rdram);
  else
    call::coin_counter_close_delayed(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection1, 0x800E96F8, ShowCoinCounter)

}  // namespace game
