/*
 * Runs the level-up choice between HP, FP and BP, from building its HUD elements to handing over
 * to the end of the battle. The step functions pass control along through the battle substate: 7
 * slides in, 8 chooses, 9 and 10 raise and fade, 11 closes, and 15 and 16 show that a stat is at
 * its limit before returning to 8. draw reads the same substate to pick what is shown. Element ids
 * live in guest data between calls, so build_screen must come first, and the elements are
 * destroyed in raise and close_screen.
 */
#include "levelup_screen.h"

#include <algorithm>
#include <array>

#include "battle_actors/celebration_choice.h"
#include "battle_core/battle_celebration.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/frame.h"

namespace game::levelup {

namespace {

// The numbers follow the panels from left to right on screen. choose steps through them by one,
// and they also index the capped marks and the pointer angles.
constexpr int32_t kChoiceHp = 0, kChoiceFp = 1, kChoiceBp = 2;
constexpr uint32_t kHudHidden = 0x2, kHudOwnDrawing = 0x80;
constexpr int32_t kRowDigitsY = 46;
constexpr int32_t kChoiceWindow = 8, kCappedWindow = 9;
constexpr int32_t kWindowOpen = 1, kWindowClose = 2;
constexpr int32_t kCappedMessage = 0x1D00AB;
// 8-byte records, the HUD script at +0
constexpr uint32_t kButtonA = 0x8000, kButtonsAB = 0xC000, kLeft = 0x40000, kRight = 0x80000;
constexpr uint32_t kKeepMusic = 0x2000000;
constexpr int32_t kSlideFrames = 10, kSlideStep = 20;

// One stat's panel, in the order the rows are filled: FP, HP, BP.
struct StatPanel {
  int32_t choice;                  // also its index in data::btl_celebration_second_text
  int32_t row;                     // in btl_levelup_columns
  std::array<int32_t, 2> headers;  // its header slots (one twice for a single header)
  // label_word is the address of a word that holds the label's script, the two digit fields are
  // tables of ten script addresses, and arrow is a script address itself.
  guest::addr_t label_word, now_digits, raised_digits, arrow;
  // Used for the number shown. raise_stat has its own constants for the real increase, so a change
  // must be made in both places.
  int32_t raise;
  // Start positions off to the sides or below. Ten steps of 20 bring FP from y 317 to 117, HP from
  // x 312 to 112 and BP from x 8 to 208.
  int32_t x, y;    // where the row is made
  int32_t dx, dy;  // its slide each frame
  // A negative value means the panel has no icon; icon_index is then not read.
  int32_t icon_ability;
  guest::addr_t icon_index;  // a halfword
};
constexpr StatPanel kPanels[] = {
    {kChoiceFp, 0, {1, 3}, 0x802841B4, 0x80284238, 0x802841C0, 0x802AA320, 5, 160, 317, 0, -kSlideStep, 12, 0x800897E4},
    {kChoiceHp, 1, {0, 0}, 0x802841B8, 0x80284260, 0x802841E8, 0x802AA694, 5, 312, 117, -kSlideStep, 0, 4, 0x800895C4},
    {kChoiceBp, 2, {2, 2}, 0x802841BC, 0x80284288, 0x80284210, 0x802AAA08, 3, 8, 117, kSlideStep, 0, -1, 0},
};

struct Header {
  int32_t slot;
  guest::addr_t script;
  int32_t x, y;
};
constexpr Header kHeaders[] = {
    {0, 0x802A9F0C, 310, 140}, {1, 0x802A9F5C, 158, 340}, {3, 0x802A9F84, 158, 340}, {2, 0x802A9FAC, 6, 140}};
GUEST_DATA(kBattleSection, 0x80292C28, kPointerScript, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802AAA30, kBannerScript, guest::addr_t)

const StatPanel& panel_of(int32_t choice) {
  // The result is used without a test for the end, so the choice must be 0, 1 or 2.
  return *std::find_if(std::begin(kPanels), std::end(kPanels), [&](const StatPanel& p) { return p.choice == choice; });
}

// The columns are one flat array, a row after another. Slot 0 is the label, 1 and 2 the present
// value, 3 the arrow, 4 and 5 the raised value, and 6 the icon.
int32_t slot(guest::Rdram rdram, const StatPanel& panel, int32_t i) {
  return data::btl_levelup_columns(rdram, panel.row * kLevelUpRowSlots + i);
}

// The number shown is the total maximum, while capped tests the base for HP and FP, so a total
// above 50 can still be raised.
int32_t shown_value(PlayerStatsRecord stats, int32_t choice) {
  return choice == kChoiceHp ? stats.max_hp() : choice == kChoiceFp ? stats.max_fp() : stats.max_bp();
}
bool capped(PlayerStatsRecord stats, int32_t choice) {
  return choice == kChoiceHp   ? stats.base_max_hp() == 50
         : choice == kChoiceFp ? stats.base_max_fp() == 50
                               : stats.max_bp() == 30;
}

int32_t create(guest::Rdram rdram, guest::addr_t script, int32_t x, int32_t y, uint32_t flags) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_add_flags(rdram, id, flags);
  return id;
}

// A slot given a digit (or an arrow or icon) at its place, shown or left hidden.
void place(guest::Rdram rdram, int32_t id, guest::addr_t script, int32_t x, int32_t y, bool shown) {
  call::hud_element_change_script(rdram, id, script);
  call::hud_element_set_screen_pos(rdram, id, x, y);
  if (shown)
    call::hud_element_remove_flags(rdram, id, kHudHidden);
}
guest::addr_t digit(guest::Rdram rdram, guest::addr_t table, int32_t d) {
  return guest::load<uint32_t>(rdram, table + 4u * static_cast<uint32_t>(d));
}

// Fills the slots that build_screen has made. An HP of 25 reads 2, 5, arrow, 3, 0; an HP of 5
// leaves its tens slot hidden and reads 5, arrow, 1, 0.
void fill_row(guest::Rdram rdram, const StatPanel& p, PlayerStatsRecord stats) {
  const int32_t value = shown_value(stats, p.choice);
  const int32_t y = p.y + kRowDigitsY;
  if (!capped(stats, p.choice)) {
    const int32_t raised = value + p.raise;
    place(rdram, slot(rdram, p, 1), digit(rdram, p.now_digits, value / 10), p.x - 14, y, value / 10 != 0);
    place(rdram, slot(rdram, p, 2), digit(rdram, p.now_digits, value % 10), p.x - 8, y, true);
    place(rdram, slot(rdram, p, 3), p.arrow, p.x - 3, y, true);
    place(rdram, slot(rdram, p, 4), digit(rdram, p.raised_digits, raised / 10), p.x + 3, y, raised / 10 != 0);
    place(rdram, slot(rdram, p, 5), digit(rdram, p.raised_digits, raised % 10), p.x + 10, y, true);
  } else {
    // This mark is what makes choose refuse the stat. The single value reuses the raised-digit
    // slots, moved left to sit nearer the middle, and slots 1 to 3 stay hidden.
    data::btl_celebration_second_text(rdram, p.choice) = 1;
    place(rdram, slot(rdram, p, 4), digit(rdram, p.raised_digits, value / 10), p.x - 6, y, value / 10 != 0);
    place(rdram, slot(rdram, p, 5), digit(rdram, p.raised_digits, value % 10), p.x + 2, y, true);
  }
  if (p.icon_ability >= 0 && call::is_ability_active(rdram, p.icon_ability) != 0) {
    // The halfword picks a record in a table of 8-byte entries, and the script address is the word
    // at its start.
    const int32_t icon = guest::load<int16_t>(rdram, p.icon_index);
    const int32_t id = slot(rdram, p, 6);
    call::hud_element_change_script(
        rdram, id, guest::load<uint32_t>(rdram, data::kItemIconScripts + 8u * static_cast<uint32_t>(icon)));
    call::hud_element_set_screen_pos(rdram, id, p.x + 17, y);
    call::hud_element_set_zoom(rdram, id, 0.5f);
    call::hud_element_remove_flags(rdram, id, kHudHidden);
  }
}

// Moves relative to the present position, which is returned through two guest stack words. The
// offsets between the elements of a panel are kept that way.
void move_element(guest::Rdram rdram, int32_t id, int32_t dx, int32_t dy) {
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, id, x, y);
  call::hud_element_set_screen_pos(rdram, id, guest::load<int32_t>(rdram, x) + dx, guest::load<int32_t>(rdram, y) + dy);
}

// Expects a stat that is not capped, since the base values are not limited here; choose sees to
// that through the capped marks.
void raise_stat(guest::Rdram rdram, BattleRecord battle, int32_t choice) {
  PlayerStatsRecord stats = player_stats(rdram);
  if (choice == kChoiceHp) {
    stats.base_max_hp() = static_cast<int8_t>(stats.base_max_hp() + 5);
    stats.max_hp() = static_cast<int8_t>(std::min(stats.max_hp() + 5, 75));
    // The current value is limited by the maximum just raised, so the maximum must be stored
    // first. With 10 of 25 HP the result is 15 of 30.
    stats.hp() = static_cast<int8_t>(std::min(stats.hp() + 5, static_cast<int32_t>(stats.max_hp())));
    // The battle actor has its own copy of the player's HP, which would otherwise keep the old
    // numbers.
    BattleActor player(rdram, battle.player_actor());
    player.max_hp() = stats.max_hp().get();
    player.hp() = stats.hp().get();
  } else if (choice == kChoiceFp) {
    stats.base_max_fp() = static_cast<int8_t>(stats.base_max_fp() + 5);
    stats.max_fp() = static_cast<int8_t>(std::min(stats.max_fp() + 5, 75));
    stats.fp() = static_cast<int8_t>(std::min(stats.fp() + 5, static_cast<int32_t>(stats.max_fp())));
  } else {
    stats.max_bp() = static_cast<int8_t>(std::min(stats.max_bp() + 3, 30));
  }
}

}  // namespace

// The headers, the rows of each stat with the value now and after the raise (or the capped
// value alone), the pointer and the banner; FP is chosen first.
void build_screen(guest::Rdram rdram) {
  for (const Header& h : kHeaders)
    data::btl_levelup_headers(rdram, h.slot) = create(rdram, h.script, h.x, h.y, kHudOwnDrawing);
  for (const StatPanel& p : kPanels) {
    data::btl_levelup_columns(rdram, p.row * kLevelUpRowSlots) =
        create(rdram, guest::load<uint32_t>(rdram, p.label_word), p.x, p.y, kHudOwnDrawing);
    // The digit 0 is a placeholder script. Slots that fill_row does not use for a stat simply stay
    // hidden, but exist, so moving, drawing and destroying can treat each row alike.
    for (int32_t i = 1; i < kLevelUpRowSlots; ++i)
      data::btl_levelup_columns(rdram, p.row * kLevelUpRowSlots + i) =
          create(rdram, digit(rdram, p.raised_digits, 0), p.x, p.y, kHudOwnDrawing | kHudHidden);
  }
  // Must come before fill_row, which sets the marks of the capped stats; clearing them afterwards
  // would let such a stat be raised.
  for (int32_t i = 0; i < 3; ++i)
    data::btl_celebration_second_text(rdram, i) = 0;
  const PlayerStatsRecord stats = player_stats(rdram);
  for (const StatPanel& p : kPanels)
    fill_row(rdram, p, stats);

  const int32_t pointer = call::hud_element_alloc(rdram, data::kPointerScript);
  data::btl_levelup_pointer(rdram) = pointer;
  call::hud_element_add_transform(rdram, pointer);
  call::hud_element_set_screen_pos(rdram, pointer, 156, 13);
  call::hud_element_tint(rdram, pointer, 255, 255, 255);
  call::hud_element_pivot_at(rdram, pointer, 0, -35);
  // 180 degrees is the pointer's angle for FP in kPointerAngles and matches the first choice set
  // below.
  call::hud_element_turn(rdram, pointer, 0.0f, 0.0f, 180.0f);
  call::hud_element_stretch(rdram, pointer, 1.0f, 1.5f, 1.0f);
  call::hud_element_set_opacity(rdram, pointer, 200);
  call::hud_element_add_flags(rdram, pointer, 0x8080);
  data::btl_levelup_banner(rdram) = create(rdram, data::kBannerScript, 0, 0, kHudOwnDrawing);

  battle_record(rdram).celebration_choice() = kChoiceFp;
  data::btl_celebration_timer(rdram) = kSlideFrames;
  data::battle_substate(rdram) = 7;
}

// The three panels slide in from the sides and from below, then the text window opens.
void slide_in(guest::Rdram rdram) {
  for (const StatPanel& p : kPanels) {
    move_element(rdram, data::btl_levelup_headers(rdram, p.headers[0]), p.dx, p.dy);
    // A panel with a single header lists it twice; without this test it would move 40 pixels a
    // frame and part from its row.
    if (p.headers[1] != p.headers[0])
      move_element(rdram, data::btl_levelup_headers(rdram, p.headers[1]), p.dx, p.dy);
    for (int32_t i = 0; i < kLevelUpRowSlots; ++i)
      move_element(rdram, slot(rdram, p, i), p.dx, p.dy);
  }
  // The move comes before the countdown, so the tenth call makes the tenth step, reaches 0 and
  // opens the choice window in the same frame.
  data::btl_celebration_timer(rdram) = data::btl_celebration_timer(rdram) - 1;
  if (data::btl_celebration_timer(rdram) > 0)
    return;
  call::window_setup(rdram, kChoiceWindow, 20, 186, 280, 32, 20, call::btl_celebration_choice_text_draw.address, 0, -1);
  call::window_queue_update_fn(rdram, kChoiceWindow, kWindowOpen);
  data::battle_substate(rdram) = 8;
}

// A confirms a stat that can rise; left and right move the choice without wrapping; the
// confetti falls while the player hesitates.
void choose(guest::Rdram rdram, BattleRecord battle) {
  const int32_t choice = battle.celebration_choice();
  // A is tested first, so a direction pressed in the same frame is ignored.
  if (battle.buttons_pressed() & kButtonA) {
    // A capped stat leads to the message and back, so nothing is raised; the other path goes on to
    // the raise.
    if (data::btl_celebration_second_text(rdram, choice)) {
      call::sound_start(rdram, 541);
      data::battle_substate(rdram) = 15;
    } else {
      call::sound_start(rdram, 201);
      call::sound_start(rdram, 1865);
      data::battle_substate(rdram) = 9;
    }
  } else {
    const uint32_t held = battle.buttons_repeated() & (kLeft | kRight);
    int32_t next = choice;
    // The comparison is with the whole masked value, so left and right held together match neither
    // and the choice stays.
    if (held == kLeft)
      next = choice - 1;
    if (held == kRight)
      next = choice + 1;
    next = std::clamp(next, kChoiceHp, kChoiceBp);
    // At either end the clamp gives back the old choice, and then no sound is played.
    if (next != choice) {
      battle.celebration_choice() = static_cast<int8_t>(next);
      call::sound_start(rdram, 199);
    }
  }
  data::btl_celebration_frames(rdram) = data::btl_celebration_frames(rdram) + 1;
  // Counted from 0, the counter passes 100 on the 101st call. Moving the choice does not restart
  // it.
  if (data::btl_celebration_frames(rdram) > 100) {
    effects::spawn_confetti(rdram, 3, 0.0f, 100.0f, 0.0f, 1.0f, 120);
    data::btl_celebration_frames(rdram) = 0;
  }
}

void raise(guest::Rdram rdram, BattleRecord battle) {
  // From here the pointer's id is no longer valid. Substates 9 and 10 are therefore drawn without
  // draw_choice, which turns and draws the pointer.
  call::hud_element_destroy(rdram, data::btl_levelup_pointer(rdram));
  call::window_queue_update_fn(rdram, kChoiceWindow, kWindowClose);
  raise_stat(rdram, battle, battle.celebration_choice());
  call::change_actor_part_anim(rdram, 0, 0, 0x30009);
  // The partner is optional. Both the script's address and its id are stored in the actor, and
  // 0x100 marks the script as belonging to the partner.
  if (battle.partner_actor() != 0) {
    BattleActor partner(rdram, battle.partner_actor());
    const ScriptInstance script = call::launch_script(rdram, partner.script_source(1), 10, 0);
    partner.script(1) = script.address();
    partner.script_id(1) = script.scriptId();
    script.ownerActorId() = 0x100;
  }
  if (!(battle.flags2() & kKeepMusic))
    call::music_set_song(rdram, 0, -1, 0, 2000, 8);
  // The fade in blink_and_fade counts up from this value, so it has to be 0 before substate 10
  // begins.
  data::btl_celebration_fade(rdram) = 0;
  data::battle_substate(rdram) = 10;
}

// The chosen panel's header blinks with the frame counter while the screen fades out.
void blink_and_fade(guest::Rdram rdram, BattleRecord battle) {
  const StatPanel& p = panel_of(battle.celebration_choice());
  const bool hidden = game_status(rdram).step_counter() & 1;
  for (const int32_t h : {p.headers[0], p.headers[1]}) {
    const int32_t id = data::btl_levelup_headers(rdram, h);
    if (hidden)
      call::hud_element_add_flags(rdram, id, kHudHidden);
    else
      call::hud_element_remove_flags(rdram, id, kHudHidden);
    if (p.headers[1] == p.headers[0])
      break;
  }
  if (data::btl_celebration_fade(rdram) == 255)
    data::battle_substate(rdram) = 11;
  else
    data::btl_celebration_fade(rdram) = std::min(data::btl_celebration_fade(rdram) + 10, 255);
}

// Leaves out the pointer, which raise has already destroyed.
void close_screen(guest::Rdram rdram) {
  for (int32_t i = 0; i < 4; ++i)
    call::hud_element_destroy(rdram, data::btl_levelup_headers(rdram, i));
  for (int32_t i = 0; i < 3 * kLevelUpRowSlots; ++i)
    call::hud_element_destroy(rdram, data::btl_levelup_columns(rdram, i));
  call::hud_element_destroy(rdram, data::btl_levelup_banner(rdram));
  call::set_model_blend_color(rdram, 0, 0, 0, 0);
  call::btl_enter_state(rdram, kBattleStateEndBattle);
  // Set after btl_enter_state so that the end of the battle begins at substate 2, its post-battle
  // script. Its substates 0 and 1 do a fade of their own, and this screen has already faded out.
  data::battle_substate(rdram) = 2;
}

void show_capped(guest::Rdram rdram) {
  // The window is centred on x 160: a message 169 wide gives a window of 200 that starts at 60.
  // The choice window stays open underneath.
  const int32_t width = call::msg_measure_width(rdram, kCappedMessage, 0) + 31;
  call::window_setup(rdram, kCappedWindow, static_cast<int16_t>(160 - width / 2), 80, static_cast<int16_t>(width), 28,
                     10, call::btl_celebration_caption_draw.address, 0, -1);
  call::window_queue_update_fn(rdram, kCappedWindow, kWindowOpen);
  data::btl_celebration_timer(rdram) = 60;
  data::battle_substate(rdram) = 16;
}

void wait_capped(guest::Rdram rdram) {
  // A or B empties the timer, so the window closes in this same call. Otherwise 60 calls count
  // down and the next one closes it, and the player is back at the choice that was refused.
  if (game_status(rdram).buttons_pressed(0) & kButtonsAB)
    data::btl_celebration_timer(rdram) = 0;
  if (data::btl_celebration_timer(rdram) != 0) {
    data::btl_celebration_timer(rdram) = data::btl_celebration_timer(rdram) - 1;
    return;
  }
  call::window_queue_update_fn(rdram, kCappedWindow, kWindowClose);
  data::battle_substate(rdram) = 8;
}

namespace {

// The headers in their drawing order: HP, both FP headers, BP.
constexpr int32_t kHeaderDrawOrder[] = {0, 3, 1, 2};
// The scripts of the headers once HP has been shown chosen, by header slot.
constexpr guest::addr_t kHpChosenHeaderScripts[] = {0x802A9F34, 0x802A9F5C, 0x802A9FAC, 0x802A9F84};
constexpr float kPointerAngles[] = {152.0f, 180.0f, 208.0f};  // over HP, FP, BP
constexpr int32_t kDim = 128, kLit = 255;

bool header_of(const StatPanel& p, int32_t h) { return p.headers[0] == h || p.headers[1] == h; }

void tint(guest::Rdram rdram, int32_t id, int32_t level) { call::hud_element_tint(rdram, id, level, level, level); }

// A level of 0 or less leaves the tints alone, which lets a caller keep the lit and dimmed panels
// set earlier by draw_choice.
void draw_headers_and_rows(guest::Rdram rdram, int32_t tint_level) {
  for (const int32_t h : kHeaderDrawOrder) {
    const int32_t id = data::btl_levelup_headers(rdram, h);
    if (tint_level > 0)
      tint(rdram, id, tint_level);
    call::hud_element_draw(rdram, id);
  }
  for (const StatPanel& p : kPanels) {
    for (int32_t i = 0; i < kLevelUpRowSlots; ++i) {
      const int32_t id = slot(rdram, p, i);
      if (tint_level > 0)
        tint(rdram, id, tint_level);
      call::hud_element_draw(rdram, id);
    }
  }
}

// The chosen panel lit and the others dimmed; choosing HP turns every header to the
// scripts of the HP choice for good.
void draw_choice(guest::Rdram rdram, int32_t choice) {
  const StatPanel& chosen = panel_of(choice);
  for (int32_t h = 0; h < 4; ++h)
    tint(rdram, data::btl_levelup_headers(rdram, h), header_of(chosen, h) ? kLit : kDim);
  for (const StatPanel& p : kPanels)
    for (int32_t i = 0; i < kLevelUpRowSlots; ++i)
      tint(rdram, slot(rdram, p, i), p.choice == choice ? kLit : kDim);
  // Compared with build_screen, just slot 0 gets a new script; the other three entries repeat the
  // ones in kHeaders. The test keeps the change from being repeated on each frame while HP stays
  // chosen.
  if (choice == kChoiceHp) {
    for (const int32_t h : kHeaderDrawOrder) {
      const int32_t id = data::btl_levelup_headers(rdram, h);
      if (call::hud_element_current_script(rdram, id) != kHpChosenHeaderScripts[h])
        call::hud_element_change_script(rdram, id, kHpChosenHeaderScripts[h]);
    }
  }
  call::btl_draw_celebration_choice_boxes(rdram, 1);
  // The tints were set above, so 0 is passed; a level here would give all panels the same
  // brightness.
  draw_headers_and_rows(rdram, 0);
  call::hud_element_draw_3d(rdram, -1);
  const int32_t pointer = data::btl_levelup_pointer(rdram);
  call::hud_element_turn(rdram, pointer, 0.0f, 0.0f, kPointerAngles[choice]);
  call::hud_element_draw_3d_batched(rdram, pointer);
}

void draw_fade(guest::Rdram rdram) {
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(data::btl_celebration_fade(rdram)));
}

// The banner falls in and bounces to rest at 200, and leaves faster once the choice is made.
void move_banner(guest::Rdram rdram, int32_t step) {
  // Speed and position are kept between calls and advance once per draw, so calling draw twice in
  // a frame would double the banner's pace.
  int32_t speed = data::btl_celebration_banner_speed(rdram), x = data::btl_celebration_banner_x(rdram);
  if (step != 10) {
    speed += 2;
    x += speed;
    // The rebound keeps a third of the speed: 20 becomes -6, and the next calls move by -4, -2, 0,
    // 2 and so on. At rest the speed goes from 0 to 2, is cut back to 2 / 3 = 0, and x stays 200.
    if (x > 200) {
      x = 200;
      speed = -(speed / 3);
    }
  } else {
    // Whatever is left of the bounce carries over into the exit, which gains 4 a call and stops at
    // 500.
    speed += 4;
    x = std::min(x + speed, 500);
  }
  data::btl_celebration_banner_speed(rdram) = speed;
  data::btl_celebration_banner_x(rdram) = x;
  const int32_t banner = data::btl_levelup_banner(rdram);
  call::hud_element_set_screen_pos(rdram, banner, x - 43, 176);
  call::hud_element_draw(rdram, banner);
}

}  // namespace

// A substate without a case, such as the steps before 7, draws nothing.
void draw(guest::Rdram rdram) {
  const int32_t step = data::battle_substate(rdram);
  switch (step) {
    case 7:
      call::btl_draw_celebration_choice_boxes(rdram, 0);
      // Everything is dimmed during the slide, since no panel is marked as chosen until substate
      // 8.
      draw_headers_and_rows(rdram, kDim);
      break;
    case 8:
    case 15:
    case 16:
      draw_choice(rdram, battle_record(rdram).celebration_choice());
      break;
    case 9:
    case 10:
      call::btl_draw_celebration_choice_boxes(rdram, 1);
      // The tints from the last draw_choice are still in place, so the chosen panel stays lit
      // under the fade.
      draw_headers_and_rows(rdram, 0);
      draw_fade(rdram);
      break;
    case 11:
      draw_fade(rdram);
      break;
    default:
      break;
  }
  // Substates 15 and 16 lie outside this range, so the banner is neither moved nor drawn while the
  // limit message is up, and goes on from the same place afterwards.
  if (step >= 7 && step <= 10)
    move_banner(rdram, step);
}

}  // namespace game::levelup
