// The three-chances command: after a countdown of two cues, three indicators turn active
// one after the other, and each gives a short window for a press of A. A press too early
// spoils that chance, one inside the window hits it; each chance shows a hit or miss icon
// and the outcome counts the hits.

#include <algorithm>

#include "action_commands/command_frame.h"
#include "action_commands/command_sections.h"
#include "calls/action_commands.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Plays three timed presses of A and turns them into a level. Init builds the HUD and stores the
// variant, start loads the timings, and update steps through prepare, countdown, the chances,
// outcome and linger. A chance searches the recorded button history: early_press marks it spoiled,
// aux_flag marks it hit and aux_counter times its window, all three reset when a chance begins.
// battle.action_level carries the tally across the chances and selects the counter's script in
// draw.
constexpr int16_t kThreeChancesCommandId = 22;
// Two values a difficulty, whose sum sets the length of each chance's window.
GUEST_DATA(kBattleSection, 0x80294460, kThreeChancesWindows, guest::addr_t)
constexpr int8_t kThreeChancesThreshold = 5;
constexpr int16_t kThreeChancesSlideDelay = 30;

// Indexes into hud_element_ids. The lights take 2 to 4 and the icons 6 to 8; 5 and 9 get no
// element, so loops over the elements list their indexes.
constexpr int32_t kThreeChancesPrompt = 0, kThreeChancesPanel = 1, kThreeChancesFirstLight = 2,
                  kThreeChancesFirstIcon = 6, kThreeChancesCount = 10, kThreeChancesFirstCue = 11,
                  kThreeChancesSecondCue = 12, kThreeChancesBadge = 13;
constexpr int32_t kThreeChancesChances = 3;

GUEST_DATA(kBattleSection, 0x80292AFC, kThreeChancesPanelScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292B54, kThreeChancesHitScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292B80, kThreeChancesMissScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802928A0, kThreeChancesFirstCueScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802928CC, kThreeChancesFirstCuedScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292848, kThreeChancesSecondCueScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292874, kThreeChancesSecondCuedScript, guest::addr_t)
// The hit counter's scripts by level, and the badges by variant, in the overlay's data.
GUEST_DATA(kActionCommandThreeChancesSection, 0x802AB180, kThreeChancesCountScripts, guest::addr_t)
constexpr guest::addr_t kThreeChancesBadgeScripts[3] = {0x802AB108, 0x802AB130, 0x802AB158};

// The chance states 12, 13 and 14 must stay in a row: the chance number is the state minus 12, and
// the next chance is the state plus 1.
constexpr int16_t kThreeChancesCountdown = 11, kThreeChancesFirstChance = 12, kThreeChancesLastChance = 14,
                  kThreeChancesOutcome = 16, kThreeChancesLinger = 17;
// The shortest countdown equals the first cue's time, so no countdown starts too late to play both
// cues.
constexpr int16_t kThreeChancesShortestCountdown = 42, kThreeChancesCountdownCut = 60;
// Values of a falling timer: the second cue comes 20 frames after the first, and the first light
// 20 after that.
constexpr int16_t kThreeChancesFirstCueAt = 42, kThreeChancesSecondCueAt = 22, kThreeChancesLightAt = 2;
// Spacing between the starts of two chances; the last chance ends with its window instead.
constexpr int16_t kThreeChancesChanceFrames = 20;
constexpr int8_t kThreeChancesWindowEnd = -5;  // the chance's counter on its sixth frame
constexpr int32_t kThreeChancesTooEarly = 5;   // the oldest entries of a scan only spoil the chance
// One more than kThreeChancesTooEarly, so a scan this long has one entry that can hit.
constexpr int32_t kThreeChancesShortestScan = 6;
constexpr int8_t kThreeChancesSuccessResult = 3;
constexpr int32_t kThreeChancesCueSound = 0x233, kThreeChancesLightSound = 0x234;

// Variants 0 to 2 have a badge; for others its slot is not filled. Code that makes, shows, places,
// draws or destroys the badge must ask this first, and init relies on it to stay inside the
// three-entry script array.
bool three_chances_has_badge(guest::Rdram rdram) {
  const int16_t variant = action_command_state(rdram).variant();
  return variant >= 0 && variant <= 2;
}

void three_chances_set_script(guest::Rdram rdram, int32_t k, guest::addr_t script) {
  call::hud_element_change_script(rdram, action_command_state(rdram).hud_element_ids(k), script);
}

// An indicator turns active two frames before its chance, with the press prompt.
void three_chances_light(guest::Rdram rdram, int32_t chance) {
  three_chances_set_script(rdram, kThreeChancesFirstLight + chance, data::kCommandFullLightScript);
  three_chances_set_script(rdram, kThreeChancesPrompt, data::kCommandPressScript);
  call::sound_start(rdram, kThreeChancesLightSound);
}

// The number of history entries a chance's scan covers.
int32_t three_chances_scan_length(guest::Rdram rdram, int32_t chance) {
  const ActionCommandState state = action_command_state(rdram);
  // A row is two 4-byte values, so difficulty 3 starts 24 bytes into the table.
  const guest::addr_t row = battle_record(rdram).action_command_table() + 8 * static_cast<uint32_t>(state.difficulty());
  const int32_t window = guest::load<int32_t>(rdram, row) + guest::load<int32_t>(rdram, row + 4);
  // Each later chance looks back one entry less. A window of 3 gives 8, 7 and 6 entries; a window
  // of 2 gives 7, 6 and 5, and the floor lifts that 5 to 6.
  const int32_t n = window + kThreeChancesTooEarly - chance;
  return chance == 0 ? n : std::max(n, kThreeChancesShortestScan);
}

// Walks the n entries before button_history_index from oldest to newest. With n at 7, A in the
// first five entries spoils the chance and A in the last two hits it. The order matters: an early
// press is met first, so pressing again cannot rescue the chance.
void three_chances_scan(guest::Rdram rdram, int32_t chance) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  const int32_t n = three_chances_scan_length(rdram, chance);
  // Only the first chance can get here with less than 6, as the others have a floor.
  if (n < 0)
    return;
  // A length of 0 still reads one entry, the one at the index itself, and A there counts as too
  // early.
  const int32_t entries = std::max(n, 1);
  constexpr int32_t kSlots = BattleRecord::kButtonHistory;
  // A negative remainder stays negative in C++, so the slot count is added and the remainder taken
  // again: index 2 with n at 7 gives -5, then slot kSlots - 5.
  int32_t i = ((battle.button_history_index() - n) % kSlots + kSlots) % kSlots;
  for (int32_t k = 0; k < entries; ++k, i = (i + 1) % kSlots) {
    const bool a = (battle.button_history(i) & kCommandButtonA) != 0;
    if (k < kThreeChancesTooEarly && a)
      state.early_press() = 1;
    // Auto success hits on the first entry whatever the buttons, even after an early press.
    if ((a && state.early_press() == 0) || state.auto_succeed() != 0) {
      state.aux_flag() = 1;
      // Returning here limits a chance to one hit, and aux_flag keeps later frames from scanning
      // it again.
      battle.action_level() += 1;
      return;
    }
  }
}

// A spoiled chance and an unanswered one both show the miss icon, as aux_flag alone decides. The
// icons stand at 28, 48 and 68 across.
void three_chances_show_icon(guest::Rdram rdram, int32_t chance) {
  const ActionCommandState state = action_command_state(rdram);
  const int32_t r = kThreeChancesFirstIcon + chance;
  three_chances_set_script(rdram, r,
                           state.aux_flag() != 0 ? data::kThreeChancesHitScript : data::kThreeChancesMissScript);
  place_command_element(rdram, r, 28 + 20 * chance, 38);
  call::hud_element_remove_flags(rdram, state.hud_element_ids(r), kCommandElementHidden);
}

// An answer left over from the previous chance would keep the new one from being scanned, so both
// flags are cleared along with the counter.
void three_chances_begin_chance(guest::Rdram rdram, int16_t next_state) {
  const ActionCommandState state = action_command_state(rdram);
  state.phase_timer() = kThreeChancesChanceFrames;
  state.command_state() = next_state;
  state.aux_counter() = 0;
  state.aux_flag() = 0;
  state.early_press() = 0;
}

// The timer is compared before it is lowered, so a cue fires on one frame. After the light at 2
// the timer goes to 1, then to 0, and the first chance runs from the next call.
void three_chances_countdown(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.phase_timer()) {
    case kThreeChancesFirstCueAt:
      three_chances_set_script(rdram, kThreeChancesFirstCue, data::kThreeChancesFirstCuedScript);
      call::sound_start(rdram, kThreeChancesCueSound);
      break;
    case kThreeChancesSecondCueAt:
      three_chances_set_script(rdram, kThreeChancesSecondCue, data::kThreeChancesSecondCuedScript);
      call::sound_start(rdram, kThreeChancesCueSound);
      break;
    case kThreeChancesLightAt:
      three_chances_light(rdram, 0);
      break;
    default:
      break;
  }
  state.phase_timer() -= 1;
  if (state.phase_timer() == 0)
    three_chances_begin_chance(rdram, kThreeChancesFirstChance);
}

// The scan runs while the counter is 0 to -5 and the chance is unanswered. An answer shows its
// icon from 0 to -4, and at -5 the icon is settled either way. Scanning comes first, so a press
// found on the sixth frame still shows as a hit.
void three_chances_chance(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const int32_t chance = state.command_state() - kThreeChancesFirstChance;
  if (state.early_press() == 0 && state.aux_flag() == 0 && state.aux_counter() >= kThreeChancesWindowEnd)
    three_chances_scan(rdram, chance);
  if (state.aux_counter() >= kThreeChancesWindowEnd + 1 && (state.early_press() != 0 || state.aux_flag() != 0))
    three_chances_show_icon(rdram, chance);
  if (state.aux_counter() == kThreeChancesWindowEnd) {
    three_chances_show_icon(rdram, chance);  // an unanswered chance shows a miss
    three_chances_set_script(rdram, kThreeChancesPrompt, data::kCommandPromptScript);
  }
  // No chance follows the last one, so it leaves phase_timer alone and goes to the outcome on its
  // sixth frame.
  if (chance == kThreeChancesChances - 1) {
    if (state.aux_counter() == kThreeChancesWindowEnd)
      state.command_state() = kThreeChancesOutcome;
    else
      state.aux_counter() -= 1;
    return;
  }
  // The counter keeps falling past -5, which holds the scan and both icon steps off for the rest
  // of the 20 frames.
  state.aux_counter() -= 1;
  // This is the 19th of the 20 frames, after the sixth has put the idle prompt back, so the press
  // prompt set here stays.
  if (state.phase_timer() == kThreeChancesLightAt)
    three_chances_light(rdram, chance + 1);
  state.phase_timer() -= 1;
  if (state.phase_timer() == 0)
    three_chances_begin_chance(rdram, static_cast<int16_t>(state.command_state() + 1));
}

}  // namespace

// (variant)
int32_t action_command_three_chances_init(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  // These three battle fields are set even when action commands are off and the rest is skipped.
  battle.action_success_threshold() = kThreeChancesThreshold;
  battle.action_command_table() = data::kThreeChancesWindows;
  battle.action_rating() = kRatingNone;
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = kThreeChancesCommandId;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  // Stored before the elements are made, because the badge test and the choice of its script read
  // it.
  state.variant() = static_cast<int16_t>(ScriptArgs(script).next_int());
  battle.action_level() = 1;
  state.slide_delay() = kThreeChancesSlideDelay;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  const int32_t x = state.hud_x(), y = state.hud_y();
  const auto owned = [&](int32_t k, guest::addr_t script_at, int32_t at_y) {
    state.hud_element_ids(k) = create_command_element(rdram, script_at, x, at_y);
  };
  // The counter, the cues and the badge are visible from creation and drawn by the
  // global HUD passes too.
  const auto shared = [&](int32_t k, guest::addr_t script_at) {
    const int32_t id = call::hud_element_alloc(rdram, script_at);
    call::hud_element_set_screen_pos(rdram, id, x, y);
    state.hud_element_ids(k) = id;
  };
  owned(kThreeChancesPrompt, data::kCommandPromptScript, y);
  owned(kThreeChancesPanel, data::kThreeChancesPanelScript, y + 28);
  for (int32_t c = 0; c < kThreeChancesChances; ++c)
    owned(kThreeChancesFirstLight + c, data::kCommandLightScript, y + 28);
  // The script and position given here are provisional; three_chances_show_icon sets the real
  // ones.
  for (int32_t c = 0; c < kThreeChancesChances; ++c)
    owned(kThreeChancesFirstIcon + c, data::kThreeChancesHitScript, y);
  // Entry 1 of the counter scripts, to match the action_level of 1 set above.
  shared(kThreeChancesCount, guest::load<guest::addr_t>(rdram, data::kThreeChancesCountScripts + 4));
  shared(kThreeChancesFirstCue, data::kThreeChancesFirstCueScript);
  shared(kThreeChancesSecondCue, data::kThreeChancesSecondCueScript);
  if (three_chances_has_badge(rdram))
    shared(kThreeChancesBadge, kThreeChancesBadgeScripts[state.variant()]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandThreeChancesSection, 0x802A9000, action_command_three_chances_init)

// (prepare time, input time, difficulty)
int32_t action_command_three_chances_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // The reads must keep the script's argument order.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  // The level starts at 1 and a hit adds one, so it runs from 1 to 4 over the three chances.
  battle.action_level() = 1;
  battle.action_result() = 0;
  battle.action_rating() = kRatingNone;
  state.command_state() = kCommandPrepare;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandThreeChancesSection, 0x802A9398, action_command_three_chances_start)

void action_command_three_chances_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  // Keeps the popup up from show through the last chance; the outcome then sets its time to 0.
  if (state.command_state() >= kCommandShow && state.command_state() <= kThreeChancesLastChance)
    call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  switch (state.command_state()) {
    case kCommandShow: {
      const bool badge = three_chances_has_badge(rdram);
      // Icons 6 to 8 are left out, so they stay hidden until their chance is decided.
      for (const int32_t k : {0, 1, 2, 3, 4, 10, 11, 12, 13}) {
        if (k == kThreeChancesBadge && !badge)
          continue;
        call::hud_element_set_opacity(rdram, state.hud_element_ids(k), 255);
        reveal_command_element(rdram, k);
      }
      state.command_state() = kCommandSlideIn;
      break;
    }
    case kCommandSlideIn:
      // After 30 calls of delay the slide repeats until start writes kCommandPrepare.
      if (state.slide_delay() != 0) {
        state.slide_delay() -= 1;
        break;
      }
      slide_command_hud(rdram);
      place_command_element(rdram, kThreeChancesPrompt, 0, 0);
      place_command_element(rdram, kThreeChancesPanel, 28, 28);
      for (int32_t c = 0; c < kThreeChancesChances; ++c)
        place_command_element(rdram, kThreeChancesFirstLight + c, 21 + 20 * c, 24);
      // The counter's height depends on the variant; with one outside 0 to 2 it is not placed here
      // at all.
      if (state.variant() == 0)
        place_command_element(rdram, kThreeChancesCount, 91, 7);
      else if (state.variant() == 1 || state.variant() == 2)
        place_command_element(rdram, kThreeChancesCount, 91, 13);
      place_command_element(rdram, kThreeChancesFirstCue, -5, 29);
      place_command_element(rdram, kThreeChancesSecondCue, 7, 29);
      if (three_chances_has_badge(rdram))
        place_command_element(rdram, kThreeChancesBadge, 92, 23);
      break;
    case kCommandPrepare:
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      // An input time of 120 leaves a countdown of 60 frames; 90 would leave 30 and is raised to
      // 42.
      state.phase_timer() = static_cast<int16_t>(
          std::max<int32_t>(state.input_duration() - kThreeChancesCountdownCut, kThreeChancesShortestCountdown));
      state.command_state() = kThreeChancesCountdown;
      // Run in this same call, so a countdown of 42 plays its first cue at once.
      three_chances_countdown(rdram);
      break;
    case kThreeChancesCountdown:
      three_chances_countdown(rdram);
      break;
    case kThreeChancesFirstChance:
    case kThreeChancesFirstChance + 1:
    case kThreeChancesLastChance:
      three_chances_chance(rdram);
      break;
    case kThreeChancesOutcome: {
      // The outcome takes one call. The level goes out through action_result, while the rating is
      // the same for every level.
      const int8_t level = battle.action_level();
      battle.action_result() = level == 0 ? int8_t{-1} : level;
      battle.action_rating() = kRatingGood;
      if (battle.action_result() == kThreeChancesSuccessResult)
        call::record_action_command_success(rdram);
      call::btl_message_popup_set_time(rdram, 0);
      state.phase_timer() = kCommandLingerFrames;
      // This command lingers in its own state, so update needs a separate case that calls
      // linger_command.
      state.command_state() = kThreeChancesLinger;
      break;
    }
    case kThreeChancesLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandThreeChancesSection, 0x802A948C, action_command_three_chances_update)

void action_command_three_chances_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  draw_command_elements(rdram, {0, 1, 2, 3, 4, 6, 7, 8});
  if (three_chances_has_badge(rdram))
    draw_command_elements(rdram, {kThreeChancesBadge});
  const int32_t count = state.hud_element_ids(kThreeChancesCount);
  // Level 1 reads the entry 4 bytes in, the script init gave the counter, so the picture first
  // changes with a hit.
  const guest::addr_t script = guest::load<guest::addr_t>(
      rdram, data::kThreeChancesCountScripts + 4 * static_cast<uint32_t>(battle_record(rdram).action_level()));
  if (call::hud_element_current_script(rdram, count) != script)
    call::hud_element_change_script(rdram, count, script);
  draw_command_elements(rdram, {kThreeChancesCount, kThreeChancesFirstCue, kThreeChancesSecondCue});
}
GUEST_FUNCTION(kActionCommandThreeChancesSection, 0x802AA014, action_command_three_chances_draw)

void action_command_three_chances_free(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // Slots 5 and 9 hold no element and are skipped. The badge below is destroyed under the test
  // init used, so the variant must not change in between.
  for (const int32_t k : {0, 1, 2, 3, 4, 6, 7, 8, 10, 11, 12})
    call::hud_element_destroy(rdram, state.hud_element_ids(k));
  if (three_chances_has_badge(rdram))
    call::hud_element_destroy(rdram, state.hud_element_ids(kThreeChancesBadge));
}
GUEST_FUNCTION(kActionCommandThreeChancesSection, 0x802AA0D8, action_command_three_chances_free)

}  // namespace game
