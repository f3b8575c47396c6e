// The game's road on a synthetic cartridge: the game's own code from its entry, on the
// real runtime, OS services, scheduler and RSP task path, drawn by the real renderer on
// lavapipe into an offscreen swap chain and heard through the program's audio output.
// Buttons go in through the controller path. At each stop the presented picture is read
// back and checked, and at the title the song heard; a stop that is not
// reached within its deadline names the game state, the frame and the last state
// function entered. The battle's stops and the pause menu's partner page and collection
// keep their pictures (road_pictures/ in the test's folder; the ones kept in
// battle_pictures/ beside this file were taken so).

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "action_commands/command_frame.h"
#include "battle_actors/action_command.h"
#include "battle_actors/hit_presentation.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/moves_submenu.h"
#include "battle_menus/player_menu.h"
#include "battle_menus/strategies_submenu.h"
#include "boot_core/boot.h"
#include "boot_core/camera.h"
#include "calls/battle_actors.h"
#include "calls/effect_overlays.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "effect_overlays/dust_puff.h"
#include "field_actions/npc_icon.h"
#include "frontend/vyre_context.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/collision.h"
#include "game_data/effects.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "game_data/ui_windows.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "game_states/state_battle.h"
#include "game_states/state_demo.h"
#include "game_states/state_file_select.h"
#include "game_states/state_logos.h"
#include "game_states/state_map.h"
#include "game_states/state_pause.h"
#include "game_states/state_title_screen.h"
#include "guest/frame.h"
#include "guest/section.h"
#include "guest/section_binding.h"
#include "heard_audio.h"
#include "hud_sprites/sprites.h"
#include "partners/vovedizez.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_badges.h"
#include "pause_file_menus/pause_items.h"
#include "pause_file_menus/pause_map.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_file_menus/pause_tabs.h"
#include "pause_file_menus_testing/file_menu_data.h"
#include "pause_file_menus_testing/flash_reader.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "platform/testing/child_process.h"
#include "player_data/partner_state.h"
#include "player_movement/player_actions.h"
#include "recomp/overlays.h"
#include "recomp/runtime.h"
#include "road/road_battle.h"
#include "road/road_battle_hud.h"
#include "road/road_battle_moves.h"
#include "road/road_battle_strategies.h"
#include "road/road_cartridge.h"
#include "road/road_effects.h"
#include "road/road_file_menu.h"
#include "road/road_file_menu_windows.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "road/road_partner.h"
#include "road/road_pause_menu.h"
#include "road/road_pause_pages.h"
#include "road/road_pipelines.h"
#include "road/road_songs.h"
#include "road/road_speech.h"
#include "road_expected_warnings.h"
#include "runtime_fixture.h"
#include "script_api/speech_natives.h"
#include "script_interpreter/script_tables.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/hle/microcode_registry.h"
#include "zuvududezi/video_interface.h"

namespace game {
namespace {

using guest::addr_t;
using guest::SectionBinding;
using guest::testing::Bytes;

// The road is drawn at the game's own size: a presented pixel is a game pixel, scaled by
// kOutputScale, and the stops' probes name game pixels.
constexpr uint32_t kOutputScale = 1;
constexpr uint32_t kOutputWidth = 320 * kOutputScale, kOutputHeight = 240 * kOutputScale;
constexpr int kColourTolerance = 12;
constexpr uint16_t kStartButton = 0x1000, kAButton = 0x8000, kBButton = 0x4000, kRButton = 0x0010, kZButton = 0x2000,
                   kCDownButton = 0x0004;
constexpr float kWalkDistance = 40.0f;   // how far the walk stop wants the player from its entry
constexpr float kWalkOnDistance = 8.0f;  // how far the player walks on after the pause
constexpr float kJumpHeight = 8.0f;      // how high above the floor the jump stop wants the player

using guest::testing::road::Colour;
using guest::testing::road::colour16;
using guest::testing::road::kBackgroundBottom;
using guest::testing::road::kBackgroundTop;
using guest::testing::road::kFileMenuSegment;
using guest::testing::road::kLogoFill;
using guest::testing::road::kLogoTexels;
using guest::testing::road::kPauseMenuSegment;
using guest::testing::road::kPauseTabCentreY;
using guest::testing::road::kPauseTabShown;
using guest::testing::road::kPauseTabTexel;
using guest::testing::road::kRoomFloorHalfWidth;
using guest::testing::road::kRoomFloorTexel;
using guest::testing::road::kTitleLogoTexel;
using guest::testing::road::ModeRow;
using guest::testing::road::pause_tab_centre_x;
using guest::testing::road::pause_tab_slot;
constexpr auto& kModes = guest::testing::road::kModes;
constexpr Colour kWhite = {255, 255, 255}, kBlack = {0, 0, 0};

// Where the road presses a button: while the state's step runs (and its sub-state is
// the one given, unless it is -1), the button is down in every second game frame, so
// that every second frame sees a new press, however often the controller is polled.
// The state's step in that sub-state waits until the press has been read (`gate`), so
// that a busy machine cannot let the state run past the frames where the press counts
// (the title's time-out to the demo, say).
// The battle's states the road names.
constexpr int32_t kBattleStateBeginTurn = 5, kBattleStatePlayerMenu = 13, kBattleStatePartnerMenu = 14,
                  kBattleStateSelectTarget = 17, kBattleStatePlayerMove = 18, kBattleStatePartnerMove = 19,
                  kBattleStateEnemyMove = 21, kBattleStateVictory = 26, kBattleStateDefeat = 27;
// The partner NPC's id, the one the partner manager gives it.
constexpr int32_t kPartnerNpcId = -4;
// The animation of its sprite the partner's tattle turns the partner to.
constexpr int32_t kTattleAnimationIndex = 1;

// Whether `wanted` appears in `seen` in its order, other states between.
bool in_order(const std::vector<int32_t>& seen, const std::vector<int32_t>& wanted) {
  auto at = seen.begin();
  for (const int32_t state : wanted) {
    at = std::find(at, seen.end(), state);
    if (at == seen.end())
      return false;
    ++at;
  }
  return true;
}

struct Press {
  addr_t step;
  int8_t sub_state;
  uint16_t buttons;
  bool gate;
};
const Press kPresses[] = {
    {call::state_step_intro.address, -1, kStartButton, true},  // skips the intro's chapters
    {call::state_step_title_screen.address, 2, kStartButton, true},
};

// Where the road pushes the stick: while the state's step runs, the stick is held at
// (x, y), full tilt being 1.
struct Tilt {
  addr_t step;
  float x, y;
};
const Tilt kTilts[] = {
    {call::state_step_field.address, 1.0f, 0.0f},  // the player runs (a weaker tilt walks)
};

struct Road {
  std::atomic<uint8_t*> rdram{nullptr};
  std::atomic<uint32_t> last_state_function{0};
  std::mutex mutex;
  std::condition_variable presented;
  uint64_t frames = 0;
  Bytes bgra;
  std::atomic<bool> failed{false};
  std::atomic<bool> gate_open{false};    // the current state's gating press has been read
  std::atomic<bool> pausing{false};      // the walk is done: Start in the field, the stick let go
  std::atomic<bool> talking{false};      // the walk is done: the stick let go for the talk
  std::atomic<bool> standing{false};     // the stick let go for the player's picture
  std::atomic<bool> approaching{false};  // the stick walks the player to the talker
  std::atomic<bool> talk_asked{false};   // once the game offers the talk, A takes it
  std::atomic<bool> tattling{false};     // C-down, in every second frame, the stick let go
  std::atomic<bool> answering{false};    // A, in every second frame, for the message
  std::atomic<bool> closing{false};      // the pause menu is seen: Start in the menu
  std::atomic<bool> jumping{false};      // A, in every second frame, running back, away from the talker
  // What the pause pages' and the battle menus' stops press in the menu (in every second
  // frame) and where they hold the stick (full tilt 1, right and up positive).
  std::atomic<uint16_t> menu_buttons{0};
  std::atomic<float> menu_x{0}, menu_y{0};
  std::atomic<bool> choosing{false};         // A, in every second frame, in the battle's menus
  std::atomic<bool> pressing_on{false};      // A, in every second frame, all through the battle
  std::atomic<bool> intro_watched{false};    // the intro plays without Start
  std::atomic<bool> title_waits{false};      // the title waits without Start
  std::atomic<bool> leaving_menu{false};     // B on the file menu's first page
  std::atomic<bool> menu_left_alone{false};  // nothing pressed on the file menu
  // The stop the road waits for: once its function is entered with its condition met,
  // the function is held (not run) until the road releases it, so that the state stays
  // on the screen while the picture is read however slowly the renderer draws.
  // The armed stop is read only until its hold begins, while its waiter keeps it alive;
  // the hold, which lasts until the next stop is armed, keeps the stop's function and end.
  std::mutex hold_mutex;
  const struct Stop* armed = nullptr;
  addr_t held_function = 0;
  bool held_end = false;
  std::atomic<bool> held_updates{false};
  std::atomic<bool> held{false};
  std::atomic<uint64_t> held_at{0};  // pictures presented when the hold began
  // What the road watches for while a stop holds its function, checked on the game's
  // thread each time the function is entered; `watched` once it held.
  std::function<bool(uint8_t*)> watch;
  std::atomic<bool> watched{false};
  std::vector<guest::SectionBinding> bindings;  // what the cartridge's catalogues bound at start-up
  // The game modes in the order their init ran, as the game's thread entered them.
  std::mutex modes_mutex;
  std::vector<int16_t> modes_entered;
  // The battle's states in the order the battle's step saw them, each once per entry,
  // and the player's hit as the battle's step saw it.
  std::mutex battle_mutex;
  std::vector<int32_t> battle_states;
  struct Hit {
    int32_t hp_before = -1, hp_after = -1, damage = 0, command_result = 0;
  } hit;
  // The player's HP as the enemy's first move begins and once it has ended; the enemy's
  // as the partner's first move begins and once it has ended.
  int32_t player_hp_before = -1, player_hp_after = -1;
  int32_t enemy_hp_before_partner = -1, enemy_hp_after_partner = -1;
  std::atomic<bool> losing{false};  // the defeat's road's first battle: the player stands at low HP
  std::atomic<int> battles{0};      // the battles the road has come to
  // The file menu's errand under way before the road's file starts (file_menu_copy_and_delete).
  std::atomic<const guest::testing::road::FileErrand*> file_errand{nullptr};
  // Where the road ends: at the pause menu, or, with the walk going on past the NPC, back
  // in the field after the enemy's battle is won, or at its defeat; or, with no press on
  // the title screen, at the battle of the demo its time-out plays.
  // Or, back on the title from the file menu, at the file select entered again.
  enum class End { Pause, Encounter, Defeat, Demo, FileMenuAgain } end = End::Pause;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
} road;

// A line of the road's timeline: how long after the road's start it was written.
void tell(const std::string& text) {
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - road.started;
  std::printf("[road %6.2f s] %s\n", since.count(), text.c_str());
  std::fflush(stdout);
}

// What the program's audio output received.
frontend::testing::HeardAudio heard;
void push_samples(const int16_t* samples, size_t count) { heard.push(samples, count); }

// A game pixel a stop's picture shows in a colour (red, green, blue).
struct Probe {
  uint32_t x, y;
  Colour colour;
};

struct Stop {
  const char* name;
  addr_t function;
  std::function<bool(uint8_t*)> reached;
  std::vector<Probe> probes;
  bool end = false;  // the end of the road: every function of the state is held, no picture is read
  // The name its picture is kept under once its probes show (keep_picture), or none.
  const char* picture = nullptr;
  // Whether the hold stops the frame's other updates too (the scripts and the action
  // command's), so that neither a script waiting out frames nor an action command's window
  // runs on past what the held step shows.
  bool holds_updates = false;
};

// The state (its row of kModes) a state function belongs to.
const ModeRow* mode_of(addr_t function) {
  for (const ModeRow& m : kModes) {
    if (m.init == function || m.step == function || m.draw == function)
      return &m;
  }
  return nullptr;
}

uint64_t frames_presented() {
  std::lock_guard lock(road.mutex);
  return road.frames;
}

// Whether `function` is held now.
bool holds(addr_t function, uint8_t* rdram) {
  std::lock_guard lock(road.hold_mutex);
  if (!road.held) {
    if (road.armed == nullptr || road.armed->function != function || !road.armed->reached(rdram))
      return false;
    road.held_function = road.armed->function;
    road.held_end = road.armed->end;
    road.held_updates = road.armed->holds_updates;
    road.held_at = frames_presented();
    road.held = true;
  }
  if (road.held_end)
    return mode_of(function) == mode_of(road.held_function);
  if (road.held_function != function)
    return false;
  if (road.watch && !road.watched && road.watch(rdram))
    road.watched = true;
  return true;
}

void arm(const Stop* stop) {
  std::lock_guard lock(road.hold_mutex);
  road.armed = stop;
  road.held = false;
}

const char* state_name(addr_t step) {
  for (const ModeRow& m : kModes) {
    if (m.step == step)
      return m.name;
  }
  return "another state";
}

const char* function_name(addr_t address) {
  static std::string text;
  for (const ModeRow& m : kModes) {
    for (const auto& [a, kind] : {std::pair{m.init, "init"}, {m.step, "step"}, {m.draw, "draw"}}) {
      if (a == address) {
        text = std::string(m.name) + " " + kind;
        return text.c_str();
      }
    }
  }
  return "none yet";
}

addr_t current_step(uint8_t* rdram) { return game_mode_slots(rdram, 0).step(); }

// The current state's sub-state: the file menu's states and the room's load keep their
// own, the others the game status's.
int sub_state(uint8_t* rdram) {
  const addr_t step = current_step(rdram);
  if (step == call::state_step_file_select.address || step == call::state_step_exit_file_select.address)
    return data::menu_substate(rdram);
  if (step == call::state_step_load_field.address)
    return data::map_change_substate(rdram);
  if (step == call::state_step_pause_menu.address || step == call::state_step_leave_pause.address)
    return data::pause_substate(rdram);
  return game_status(rdram).state_step();
}

// The glyphs of the speech's text (the codes below the control codes; spaces and the
// other control codes are written differently in a text and in a print buffer).
Bytes glyph_codes(const Bytes& codes) {
  Bytes glyphs;
  std::copy_if(codes.begin(), codes.end(), std::back_inserter(glyphs), [](uint8_t c) { return c < 0xF0; });
  return glyphs;
}
Bytes speech_glyphs() { return glyph_codes(guest::testing::message_glyphs(guest::testing::road::kNpcSpeechText)); }
// How many of the speech's glyphs the printer's print buffer holds: the longest run of
// them from the first on.
size_t speech_typed(MessagePrinter printer) {
  const Bytes text = speech_glyphs();
  Bytes buffer;
  for (int32_t i = 0; i < printer.print_pos(); ++i)
    buffer.push_back(printer.print_buffer(i));
  buffer = glyph_codes(buffer);
  size_t typed = 0;
  while (typed < text.size() && std::search(buffer.begin(), buffer.end(), text.begin(),
                                            text.begin() + static_cast<ptrdiff_t>(typed + 1)) != buffer.end())
    ++typed;
  return typed;
}
size_t speech_length() { return speech_glyphs().size(); }
// The printer the script API's speech opened, while it is in use.
MessagePrinter speech_printer(uint8_t* rdram) {
  const MessagePrinter printer(rdram, data::scriptMessagePrinter(rdram));
  return printer && (printer.flags() & MessagePrinter::kInUse) != 0 ? printer : MessagePrinter(rdram, 0);
}

// Notes the battle's state when it differs from the last one noted.
void note_battle_state(uint8_t* rdram) {
  const int32_t state = data::battle_state(rdram);
  std::lock_guard lock(road.battle_mutex);
  if (road.battle_states.empty() || road.battle_states.back() != state)
    road.battle_states.push_back(state);
  // The enemy's HP as the player's move begins, and once its hit has landed: the hit's
  // damage and the command's result as the HP drops (the battle record keeps the last
  // battle's until the first hit of the next).
  const BattleRecord battle = battle_record(rdram);
  const BattleActor enemy(rdram, battle.enemy_actors(0));
  Road::Hit& hit = road.hit;
  if (state == kBattleStatePlayerMove && hit.hp_before < 0 && enemy)
    hit.hp_before = enemy.hp();
  if (state == kBattleStatePlayerMove && hit.damage == 0 && enemy && enemy.hp() < hit.hp_before) {
    hit.damage = battle.hit_damage();
    hit.hp_after = enemy.hp();
    hit.command_result = battle.action_result();
  }
  if (state == kBattleStatePartnerMove && road.enemy_hp_before_partner < 0 && enemy)
    road.enemy_hp_before_partner = enemy.hp();
  if (state != kBattleStatePartnerMove && road.enemy_hp_before_partner >= 0 && road.enemy_hp_after_partner < 0)
    road.enemy_hp_after_partner = enemy ? enemy.hp().get() : -1;
  if (state == kBattleStateEnemyMove && road.player_hp_before < 0)
    road.player_hp_before = player_stats(rdram).hp();
  if (state != kBattleStateEnemyMove && road.player_hp_before >= 0 && road.player_hp_after < 0)
    road.player_hp_after = player_stats(rdram).hp();
}

// Before another battle: what the last one was seen to do is forgotten.
void forget_the_last_battle() {
  std::lock_guard lock(road.battle_mutex);
  road.battle_states.clear();
  road.hit = {};
  road.player_hp_before = road.player_hp_after = -1;
  road.enemy_hp_before_partner = road.enemy_hp_after_partner = -1;
}

Road::Hit hit_seen() {
  std::lock_guard lock(road.battle_mutex);
  return road.hit;
}

std::vector<int32_t> battle_states_seen() {
  std::lock_guard lock(road.battle_mutex);
  return road.battle_states;
}

// Where the road is: the game state, its sub-state, the frame and the last state
// function entered.
std::string where(uint8_t* rdram) {
  if (rdram == nullptr)
    return "before the renderer existed";
  const GameStatusRecord status = game_status(rdram);
  char text[200];
  std::snprintf(text, sizeof text, "state %s, sub-state %d, frame %u, last state function entered: %s",
                state_name(current_step(rdram)), sub_state(rdram), status.step_counter().get(),
                function_name(road.last_state_function.load()));
  // The menus' page records are read from this thread while the game's thread sets them
  // up and takes them down: a page whose record is not (or no longer) there is said so.
  if (current_step(rdram) == call::state_step_file_select.address && data::menu_frame_counter(rdram) < 0) {
    const MenuPageDesc page = filemenu_page(rdram, data::filemenu_current_page(rdram));
    if (!page)
      return text + std::string("; the file menu's page record is not there");
    char menu[160];
    std::snprintf(menu, sizeof menu,
                  "; the file menu on page %d in state %d, cell %d (column %d, row %d) chosen, %d "
                  "characters of the name typed",
                  data::filemenu_current_page(rdram).get(), page.page_state().get(), page.selected().get(),
                  page.col().get(), page.row().get(), data::filemenu_name_cursor(rdram).get());
    return text + std::string(menu);
  }
  if (current_step(rdram) == call::state_step_pause_menu.address && data::pause_frame_counter(rdram) < 0) {
    const MenuPageDesc bar = pause_page(rdram, kPauseTabBar);
    const int32_t index = data::pause_page_index(rdram);
    const MenuPageDesc page = pause_page(rdram, index);
    if (!bar || !page)
      return text + std::string("; the pause menu's page records are not there");
    const int32_t window = data::pause_tab_content_windows(rdram, bar.col());
    char menu[240];
    std::snprintf(menu, sizeof menu,
                  "; the pause menu on page %d (tab %d chosen, its window %d with flags 0x%02X), its cursor in "
                  "column %d, row %d on cell %d, the pointer at (%d, %d)",
                  index, bar.col().get(), window, ui_windows(rdram, window).flags().get(), page.col().get(),
                  page.row().get(), page.selected().get(), data::pause_cursor_x(rdram).get(),
                  data::pause_cursor_y(rdram).get());
    return text + std::string(menu);
  }
  if (current_step(rdram) == call::state_step_battle.address) {
    // The first states and the latest, where a battle went round many turns.
    const std::vector<int32_t> seen = battle_states_seen();
    std::string states;
    for (size_t i = 0; i < seen.size(); ++i) {
      if (seen.size() > 40 && i == 20) {
        states += ", ...";
        i = seen.size() - 20;
      }
      states += (states.empty() ? "" : ", ") + std::to_string(seen[i]);
    }
    char battle[120];
    std::snprintf(battle, sizeof battle,
                  "; the battle in state %d, sub-state %d (its states so far: ", data::battle_state(rdram).get(),
                  data::battle_substate(rdram).get());
    const BattleRecord record = battle_record(rdram);
    const BattleActor enemy(rdram, record.enemy_actors(0)), player(rdram, record.player_actor());
    char actors[160];
    std::snprintf(actors, sizeof actors,
                  "; the enemy's HP %d, the player's battle HP %d, the last hit's damage %d, "
                  "the action command's result %d",
                  enemy ? enemy.hp().get() : -1, int{player_stats(rdram).hp().get()}, record.hit_damage().get(),
                  record.action_result().get());
    return text + std::string(battle) + states + ")" + actors;
  }
  if (current_step(rdram) != call::state_step_field.address)
    return text;
  std::string text_so_far = text;
  if (const MessagePrinter printer = speech_printer(rdram)) {
    char speech[120];
    std::snprintf(speech, sizeof speech, "; the speech's printer in state %d with %zu of %zu glyphs typed",
                  printer.state().get(), speech_typed(printer), speech_length());
    text_so_far += speech;
  }
  const PlayerRecord player = player_record(rdram);
  char more[160];
  std::snprintf(more, sizeof more, "; the player at (%.1f, %.1f, %.1f) in action state %d; encounter phase %u",
                player.pos_x().get(), player.pos_y().get(), player.pos_z().get(), player.action_state().get(),
                data::encounter_phase(rdram).get());
  return text_so_far + more;
}

// The demo's road presses nothing on the title screen, which then times out to the demo;
// nor does it skip the intro that a later time-out plays, whose room it watches.
bool pressed_on_this_road(const Press& p) {
  if (p.step == call::state_step_intro.address)
    return !road.intro_watched;
  if (p.step == call::state_step_title_screen.address && road.title_waits)
    return false;
  return road.end != Road::End::Demo || p.step != call::state_step_title_screen.address;
}

// The frame's updates that run beside the state's step: the game's scripts and the action
// command's update (a render hook's), run each frame unless the stop held asks that they
// wait too. Their code comes in after the game starts (copied in at start-up, and with the
// battle code): each is taken from the section table and replaced before the game runs.
constexpr std::pair<addr_t, size_t> kFrameUpdates[] = {
    {call::update_scripts_frame.address, call::update_scripts_frame.section},
    {call::action_command_update.address, call::action_command_update.section}};
recomp_func_t* frame_update_originals[std::size(kFrameUpdates)] = {};
template <size_t I>
void frame_update(uint8_t* rdram, recomp_context* ctx) {
  if (!(road.held && road.held_updates))
    frame_update_originals[I](rdram, ctx);
}

// Each frame update's function in its section's row of the table, replaced there alone:
// another section's code at the same address keeps its own.
bool hold_frame_updates(const guest::SectionTable& table) {
  const auto replacement = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<recomp_func_t*, sizeof...(I)>{&frame_update<I>...};
  }
  (std::make_index_sequence<std::size(kFrameUpdates)>{});
  for (size_t i = 0; i < std::size(kFrameUpdates); ++i) {
    const auto [address, section] = kFrameUpdates[i];
    for (size_t e = 0; e < table.sections.size() && frame_update_originals[i] == nullptr; ++e) {
      const SectionTableEntry& entry = table.sections[e];
      for (size_t f = 0; table.numbers[e] == section && f < entry.function_count; ++f) {
        const uint32_t offset = entry.functions[f].offset;
        if (entry.guest_address + offset != address)
          continue;
        frame_update_originals[i] = entry.functions[f].function;
        if (!recomp::overlays::replace_section_function(recomp::overlays::section_position(section), offset,
                                                        replacement[i])) {
          ADD_FAILURE() << "the section of " << std::hex << address << " takes no replacement there";
          return false;
        }
        break;
      }
    }
    if (frame_update_originals[i] == nullptr) {
      ADD_FAILURE() << "no function at " << std::hex << address << " in its section";
      return false;
    }
  }
  return true;
}

// Every state function goes through this, so that a stop names the last one entered.
recomp_func_t* originals[3 * std::size(kModes)];
template <size_t I>
void entered(uint8_t* rdram, recomp_context* ctx) {
  const ModeRow& m = kModes[I / 3];
  const addr_t self = I % 3 == 0 ? m.init : I % 3 == 1 ? m.step : m.draw;
  // A state's step that starts its state over (the intro's skip) calls the state's init
  // itself, through the lookup: no state is entered.
  const bool restart = I % 3 == 0 && road.last_state_function == m.step;
  road.last_state_function = self;
  if (I % 3 == 0 && !restart) {
    road.gate_open = false;
    std::lock_guard lock(road.modes_mutex);
    road.modes_entered.push_back(m.id);
  }
  if (self == call::state_step_battle.address)
    note_battle_state(rdram);
  if (holds(self, rdram))
    return;
  if (I % 3 == 1 && !road.gate_open) {
    for (const Press& p : kPresses) {
      if (!pressed_on_this_road(p))
        continue;
      if (p.gate && p.step == self && (p.sub_state < 0 || p.sub_state == game_status(rdram).state_step())) {
        if ((game_status(rdram).buttons_pressed(0) & p.buttons) == 0)
          return;
        road.gate_open = true;
      }
    }
  }
  originals[I](rdram, ctx);
}

void on_init(uint8_t*, recomp_context*) {
  // The replacements hold for the sections loaded later.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((originals[I] = get_function(static_cast<int32_t>(I % 3 == 0   ? kModes[I / 3].init
                                                       : I % 3 == 1 ? kModes[I / 3].step
                                                                    : kModes[I / 3].draw))),
     ...);
    (recomp::overlays::replace_function(I % 3 == 0   ? kModes[I / 3].init
                                        : I % 3 == 1 ? kModes[I / 3].step
                                                     : kModes[I / 3].draw,
                                        &entered<I>),
     ...);
  }
  (std::make_index_sequence<3 * std::size(kModes)>{});
}

// Whether the game offers the player a talk with the talker: its interaction check found
// the talker in reach and in front of the player.
bool talk_offered(uint8_t* rdram) {
  const PlayerRecord player = player_record(rdram);
  const NpcRecord talker = find_npc_by_id_or_null(rdram, guest::testing::road::kTalkerId);
  return (player.flags() & PlayerRecord::kNpcContact) != 0 && !talker.is_null() &&
         player.encounter_npc() == talker.address();
}

// The stick that walks the player toward the talker. The player walks the stick's heading
// (0 for up, 90 for right) turned by the field camera's yaw, a heading of 0 being toward
// -z and 90 toward +x.
std::pair<float, float> stick_toward_the_talker(uint8_t* rdram) {
  constexpr float kWalkTilt = 0.35f, kRadiansPerDegree = 3.14159265f / 180.0f;
  const PlayerRecord player = player_record(rdram);
  const NpcRecord talker = find_npc_by_id_or_null(rdram, guest::testing::road::kTalkerId);
  if (talker.is_null())
    return {0.0f, 0.0f};
  const float dx = talker.pos().x() - player.pos_x(), dz = talker.pos().z() - player.pos_z();
  const float heading = std::atan2(dx, -dz) - cameras(rdram, 0).yaw() * kRadiansPerDegree;
  return {kWalkTilt * std::sin(heading), kWalkTilt * std::cos(heading)};
}

// Whether the battle waits in its menus, where A chooses the first command, its first
// move and the first target.
bool choosing_in_menus(uint8_t* rdram) {
  const int32_t state = data::battle_state(rdram);
  return state == kBattleStatePlayerMenu || state == kBattleStatePartnerMenu || state == kBattleStateSelectTarget;
}

// Whether the jump's action command takes its press now: in its window, no outcome yet.
bool jump_window_open(uint8_t* rdram) {
  const ActionCommandState command = action_command_state(rdram);
  return command.command_id() == 1 && command.command_state() == kCommandInput &&
         battle_record(rdram).action_result() < 0;
}

// Whether the file menu waits on its first page for a file to be chosen, its windows at
// rest.
bool file_menu_waits_on_its_files(uint8_t* rdram) {
  if (data::menu_substate(rdram) != 2 || data::menu_frame_counter(rdram) >= 0 ||
      filemenu_windows_in_transition(rdram) || data::filemenu_current_page(rdram) != kFileMenuMainPage)
    return false;
  const MenuPageDesc page = filemenu_page(rdram, kFileMenuMainPage);
  return page && page.page_state() == kFileMenuChoose;
}

// The controller: one standard controller, pressed where kPresses says.
void poll_pads() {}
bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = road.rdram.load();
  if (index != 0 || rdram == nullptr)
    return index == 0;
  const bool down = (game_status(rdram).step_counter() & 1) != 0;
  const addr_t step = current_step(rdram);
  for (const Press& p : kPresses) {
    if (pressed_on_this_road(p) && p.step == step &&
        (p.sub_state < 0 || p.sub_state == game_status(rdram).state_step()) && down)
      buttons = p.buttons;
  }
  for (const Tilt& t : kTilts) {
    if (t.step == step && !road.pausing && !road.talking && !road.standing && !road.tattling)
      x = t.x, y = t.y;
  }
  // Once the talk is asked for, A goes down with the stick still tilted toward the talker,
  // as a player walking up to it presses it.
  if (road.approaching && step == call::state_step_field.address) {
    if (data::encounter_phase(rdram) != kPhaseNeutral)
      road.approaching = false;
    else if (!talk_offered(rdram) || road.talk_asked)
      std::tie(x, y) = stick_toward_the_talker(rdram);
    if (road.approaching && road.talk_asked && down && talk_offered(rdram))
      buttons = kAButton;
  }
  if (road.tattling && step == call::state_step_field.address && down)
    buttons = kCDownButton;
  if (step == call::state_step_file_select.address && down && !road.menu_left_alone) {
    if (!road.leaving_menu) {
      const guest::testing::road::PadInput menu = guest::testing::road::file_menu_pad(rdram, road.file_errand.load());
      buttons = menu.buttons;
      x = menu.x, y = menu.y;
    } else if (file_menu_waits_on_its_files(rdram)) {
      buttons = kBButton;
    }
  }
  if (road.pausing && step == call::state_step_field.address && down)
    buttons = kStartButton;
  // The jump's run goes back the way the road came, away from the enemy its way leads to.
  if (road.jumping && step == call::state_step_field.address) {
    x = -x;
    if (down && !talk_offered(rdram))
      buttons = kAButton;
  }
  if (road.answering && down)
    buttons = kAButton;
  if (step == call::state_step_pause_menu.address || step == call::state_step_battle.address) {
    x = road.menu_x, y = road.menu_y;
    if (down && road.menu_buttons != 0)
      buttons = road.menu_buttons;
  }
  if (road.closing && step == call::state_step_pause_menu.address && down)
    buttons = kStartButton;
  if (road.choosing && step == call::state_step_battle.address && down && choosing_in_menus(rdram))
    buttons = kAButton;
  // On the encounter's road A goes on being pressed through the whole battle, from its
  // start through the enemy's turn to the victory, as by a player who keeps at it; only
  // the jump's command is left to the press in its window.
  if (road.pressing_on && step == call::state_step_battle.address && down && !choosing_in_menus(rdram) &&
      action_command_state(rdram).command_id() == 0)
    buttons = kAButton;
  // The demo's battle plays itself: a press would end the demo.
  if (step == call::state_step_battle.address && down && jump_window_open(rdram) && !road.losing &&
      road.end != Road::End::Demo)
    buttons = kAButton;
  return true;
}
void set_pad_rumble(uint32_t, bool) {}
uint64_t describe_pad(int index) { return index == 0 ? 1 : 0; }

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                     const zuvududezi::WindowHandle* window, bool) {
  Vyre::AppSetupOptions options;
  options.useUserDataFolder = false;
  options.useConfigurationFile = false;
  guest::testing::road::ask_for_road_pipelines(options);
  options.offscreenSwapChain = [](Vyre::RenderCommandQueue& queue, uint32_t count, Vyre::RenderPixelFormat format) {
    auto chain = std::make_unique<Vyre::VulkanOffscreenSwapChain>(static_cast<Vyre::VulkanCommandQueue*>(&queue),
                                                                  kOutputWidth, kOutputHeight, count, format);
    chain->setFrameSink([](const Vyre::OffscreenFrame& frame) {
      bool first = false;
      {
        std::lock_guard lock(road.mutex);
        road.bgra.assign(frame.pixels, frame.pixels + size_t{frame.width} * frame.height * 4);
        first = road.frames++ == 0;
      }
      road.presented.notify_all();
      if (first)
        tell("the first picture presented");
    });
    return chain;
  };
  tell("the renderer's set-up begins");
  out = std::make_unique<Vyre::VyreContext>(rdram, *window, false, options);
  tell("the renderer is set up");
  road.rdram = rdram;
}

int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {nullptr, 0}; }
void pump(zuvududezi::GraphicsHandle) {}

// Waits, frame by frame, until `reached` holds of guest memory; false after a deadline
// only a hang reaches. Then waits for two more presented frames, so that the picture
// shows the state reached.
// Reports every change of the game state, so that the output shows where the road
// was when the process ended on a guest fault.
void report_state_change() {
  static addr_t reported = 0;
  uint8_t* rdram = road.rdram.load();
  if (rdram == nullptr || current_step(rdram) == reported)
    return;
  reported = current_step(rdram);
  tell("now " + where(rdram) + " (" + std::to_string(frames_presented()) + " pictures presented)");
}

// The last presented picture's colour at the game's pixel (x, y), red, green, blue;
// the caller holds the road's mutex.
std::array<uint8_t, 3> seen_at(uint32_t x, uint32_t y) {
  const size_t at = (size_t{y} * kOutputScale * kOutputWidth + x * kOutputScale) * 4;
  if (at + 4 > road.bgra.size())
    return {0, 0, 0};
  return {road.bgra[at + 2], road.bgra[at + 1], road.bgra[at]};
}

// The first probe the last presented picture does not show in its colour, or none; the
// caller holds the road's mutex.
const Probe* off_colour(const std::vector<Probe>& probes) {
  for (const Probe& probe : probes) {
    const std::array<uint8_t, 3> seen = seen_at(probe.x, probe.y);
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int{seen[c]} - int{probe.colour[c]}) > kColourTolerance)
        return &probe;
    }
  }
  return nullptr;
}

// Writes the last presented picture as road_pictures/<road>_<name>.png in the working
// folder, <road> naming the road's end (and <road>_next_<name>.png in a battle after the
// road's first), so that a stop's picture can be looked at; the caller holds the road's
// mutex.
void keep_picture(const char* name) {
  constexpr const char* kRoads[] = {"pause", "encounter", "defeat", "demo"};
  const std::filesystem::path folder = "road_pictures";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::vector<uint8_t> rgba(size_t{kOutputWidth} * kOutputHeight * 4);
  for (size_t at = 0; at + 4 <= rgba.size() && at + 4 <= road.bgra.size(); at += 4) {
    rgba[at] = road.bgra[at + 2];
    rgba[at + 1] = road.bgra[at + 1];
    rgba[at + 2] = road.bgra[at];
    rgba[at + 3] = 255;
  }
  const std::string file =
      (folder / (std::string(kRoads[static_cast<int>(road.end)]) + (road.battles > 1 ? "_next_" : "_") + name + ".png"))
          .string();
  EXPECT_NE(stbi_write_png(file.c_str(), kOutputWidth, kOutputHeight, 4, rgba.data(), kOutputWidth * 4), 0)
      << "the picture of " << name << " could not be written";
}

// Whether the last presented picture shows every probe in its colour.
bool shows(const std::vector<Probe>& probes) {
  std::lock_guard lock(road.mutex);
  return off_colour(probes) == nullptr;
}

// Waits until the stop's function is held, then until a picture presented since shows
// the stop's probe colour (the renderer's frames in flight lie between what the game
// draws and what is presented); false (reported) after a deadline only a hang reaches. The state stays held until the
// next stop is armed.
bool wait_for_stop(const Stop& stop) {
  arm(&stop);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
  std::unique_lock lock(road.mutex);
  bool ok = false;
  // Woken by every presented picture, and every few milliseconds besides, so that a
  // state reached without a picture is seen too.
  while (!ok && std::chrono::steady_clock::now() < deadline) {
    ok = road.presented.wait_for(lock, std::chrono::milliseconds(20), [&] { return road.held.load(); });
    lock.unlock();
    report_state_change();
    lock.lock();
  }
  if (!ok) {
    arm(nullptr);  // the stop ends with its waiter
    ADD_FAILURE() << "The road stopped before " << stop.name << ": " << where(road.rdram.load());
    road.failed = true;
    return false;
  }
  if (stop.end) {
    tell(std::string("reached the end of the built road, ") + stop.name + ": " + where(road.rdram.load()));
    return true;
  }
  const auto held = std::chrono::steady_clock::now();
  // The picture of the held state: every probe in its colour, on a picture presented
  // after the hold began.
  if (!road.presented.wait_until(lock, deadline,
                                 [&] { return road.frames > road.held_at && off_colour(stop.probes) == nullptr; })) {
    road.failed = true;
    const Probe* off = off_colour(stop.probes);
    if (off == nullptr) {
      ADD_FAILURE() << "No picture was presented at " << stop.name << " after it was reached; "
                    << where(road.rdram.load());
      return false;
    }
    const Probe& probe = *off;
    const std::array<uint8_t, 3> seen = seen_at(probe.x, probe.y);
    if (stop.picture != nullptr)
      keep_picture((std::string(stop.picture) + "_failed").c_str());
    ADD_FAILURE() << "The picture at " << stop.name << " never showed " << int{probe.colour[0]} << ", "
                  << int{probe.colour[1]} << ", " << int{probe.colour[2]} << " at (" << probe.x << ", " << probe.y
                  << "): the last one shows " << int{seen[0]} << ", " << int{seen[1]} << ", " << int{seen[2]} << "; "
                  << where(road.rdram.load());
    return false;
  }
  if (stop.picture != nullptr)
    keep_picture(stop.picture);
  lock.unlock();
  const std::chrono::duration<double> picture = std::chrono::steady_clock::now() - held;
  char shown[60];
  std::snprintf(shown, sizeof shown, " (its picture %.2f s after the hold)", picture.count());
  tell(std::string("reached ") + stop.name + shown + ": " + where(road.rdram.load()));
  return true;
}

// At most as many pictures of frames the game drew before a hold as can be on their way
// to the screen when it begins: the graphics tasks in flight (3), the buffers drawn and
// not yet shown (2) and the presents queued (3), more on a busy machine than on an idle
// one.
constexpr uint64_t kPicturesInFlight = 8;

// The picture of a held stop over many frames: once the stop holds and a picture shows
// its probes, each of the next `pictures` pictures presented after those of the frames
// drawn before the hold must show them too, so that a place drawn wrong on some frames
// only (a second entry drawing what the first left behind) is seen. (A picture before
// the hold may be of the state before, the end of a battle's black frames among them.)
// The state stays held until the next stop is armed.
bool steady_stop(const Stop& stop, uint64_t pictures = 60) {
  if (!wait_for_stop(stop))
    return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
  std::unique_lock lock(road.mutex);
  const uint64_t first = std::max(road.frames, road.held_at + kPicturesInFlight);
  uint64_t seen = first, wrong = 0;
  std::string first_wrong;
  while (seen < first + pictures) {
    if (!road.presented.wait_until(lock, deadline, [&] { return road.frames > seen; })) {
      ADD_FAILURE() << "Only " << seen - first << " pictures were presented at " << stop.name << "; "
                    << where(road.rdram.load());
      road.failed = true;
      return false;
    }
    seen = road.frames;
    if (const Probe* off = off_colour(stop.probes)) {
      if (wrong++ == 0) {
        const std::array<uint8_t, 3> c = seen_at(off->x, off->y);
        first_wrong = "(" + std::to_string(off->x) + ", " + std::to_string(off->y) + ") shows " + std::to_string(c[0]) +
                      ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]);
      }
    }
  }
  lock.unlock();
  if (wrong != 0) {
    ADD_FAILURE() << wrong << " of " << pictures << " pictures at " << stop.name
                  << " were wrong; the first: " << first_wrong << "; " << where(road.rdram.load());
    road.failed = true;
    return false;
  }
  tell(std::string("the picture at ") + stop.name + " held over " + std::to_string(pictures) + " pictures");
  return true;
}

// With the stop held, waits until a frame of the menu reads nothing pressed: the frames
// go on under the hold, and the one the next stop lets go of must not act on the presses
// that led here.
bool let_go(const Stop& stop) {
  {
    std::lock_guard lock(road.hold_mutex);
    road.watched = false;
    road.watch = [](uint8_t* rdram) {
      const GameStatusRecord status = game_status(rdram);
      return status.buttons_pressed(0) == 0 && status.buttons_repeat(0) == 0;
    };
  }
  std::unique_lock lock(road.mutex);
  const bool nothing_pressed =
      road.presented.wait_for(lock, std::chrono::seconds(200), [] { return road.watched.load(); });
  lock.unlock();
  {
    std::lock_guard hold(road.hold_mutex);
    road.watch = nullptr;
  }
  if (!nothing_pressed) {
    ADD_FAILURE() << "The pad was not let go at " << stop.name << ": " << where(road.rdram.load());
    road.failed = true;
  }
  return nothing_pressed;
}

// Holds the pad's buttons and stick in the menu (the pause menu's or the battle's) until
// the stop is reached, then lets go and waits, the stop still held, until a frame of the
// menu reads nothing pressed.
bool press_until(const Stop& stop, uint16_t buttons, float x = 0, float y = 0) {
  road.menu_buttons = buttons;
  road.menu_x = x;
  road.menu_y = y;
  const bool reached = wait_for_stop(stop);
  road.menu_buttons = 0;
  road.menu_x = 0;
  road.menu_y = 0;
  return reached && let_go(stop);
}

// The room's look, after the walk: the field camera frames the player from the room's
// camera zone, and the floor model's texture shows beside and below the player, while
// above the floor's far edge the camera's black background stays.
bool room_look_stop() {
  const Colour floor = colour16(kRoomFloorTexel);
  const Stop look{"the room's floor under the player",
                  call::state_step_field.address,
                  [](uint8_t*) { return true; },
                  {{190, 150, floor}, {130, 185, floor}, {160, 40, kBlack}}};
  return wait_for_stop(look);
}

// A world point in a colour (RGBA 5-5-5-1) where the game's own projection through the
// current camera (or the one given) puts it on the screen; none while that camera does
// not draw, or off the screen. Called on the game's thread.
std::optional<Probe> screen_probe(uint8_t* rdram, float wx, float wy, float wz, uint16_t colour, int32_t camera = -1) {
  const int32_t id = camera >= 0 ? camera : data::current_camera_id(rdram);
  const uint16_t flags = cameras(rdram, id).flags();
  if (flags == 0 || (flags & (kCameraDisabled | kCameraNotDrawn)) != 0)
    return std::nullopt;
  guest::Frame frame(rdram);
  const addr_t x = frame.bytes(4), y = frame.bytes(4), depth = frame.bytes(4);
  project_to_screen(rdram, id, wx, wy, wz, x, y, depth);
  const int32_t sx = guest::load<int32_t>(rdram, x), sy = guest::load<int32_t>(rdram, y);
  if (sx < 0 || sx >= 320 || sy < 0 || sy >= 240)
    return std::nullopt;
  return Probe{static_cast<uint32_t>(sx), static_cast<uint32_t>(sy), colour16(colour)};
}

// Where the picture shows the NPC icon while it holds: the middle of its image, which
// stands above the icon's place (image rows 26 down to -6 at the hold's scale).
std::optional<Probe> npc_icon_probe(uint8_t* rdram) {
  constexpr float kHoldScale = 0.55f, kImageMiddle = 10.0f;
  const NpcIconRecord icon = npc_icon_record(rdram);
  return screen_probe(rdram, icon.x(), icon.y() + kImageMiddle * kHoldScale, icon.z(),
                      guest::testing::road::kNpcIconColour);
}

// What the talk's encounter looks like while the talker speaks: the talk phase, with the
// talker as the current enemy, holds the player in the contact's action state, and the
// script that runs as the talker's talk script is its speech, owned by the talker.
struct TalkSeen {
  uint32_t phase = 0;
  int32_t current_npc = -1;
  int32_t action_state = -1;
  guest::addr_t talk_script = 0;
  int32_t talk_script_owner = -1;
};
TalkSeen talk_seen(uint8_t* rdram) {
  TalkSeen seen;
  seen.phase = data::encounter_phase(rdram);
  const EnemyRecord current = encounter_status(rdram).current_enemy_record();
  if (current)
    seen.current_npc = current.npc_id();
  seen.action_state = player_record(rdram).action_state();
  const EnemyRecord talker = find_enemy_by_npc_id_or_null(rdram, guest::testing::road::kTalkerId);
  if (talker && talker.running(EnemySlot::Talk) != 0) {
    if (const ScriptInstance script = find_script_by_id(rdram, talker.id(EnemySlot::Talk))) {
      seen.talk_script = script.firstCommand();
      seen.talk_script_owner = script.ownerNpcId();
    }
  }
  return seen;
}

// Beside the talker, its NPC icon shown, C-down asks the partner for its tattle, which
// begins in its talk mode: it takes the talker's tattle and ends (the road's ability
// script shows no message, so it ends within the frame it begins in), the player's input
// given back. A tattle that found no tattle of the talker would hold the player for good.
bool tattle_beside_the_talker() {
  road.tattling = true;
  const Stop tattled{"the partner's tattle of the talker",
                     call::state_step_field.address,
                     [](uint8_t* rdram) {
                       const NpcRecord talker = find_npc_by_id_or_null(rdram, guest::testing::road::kTalkerId);
                       return data::vovedizez_talk_mode(rdram) == 1 && data::vovedizez_npc(rdram) == talker.address() &&
                              data::vovedizez_input_locked(rdram) == 0 &&
                              partner_action(rdram).partner_ability_active() == 0 &&
                              player_record(rdram).input_lock_count() == 0;
                     },
                     {}};
  const bool ok = wait_for_stop(tattled);
  road.tattling = false;
  return ok;
}

// The message: the stick walks the player up to the talker, where the game's interaction
// check offers the talk, the NPC icon over the talker on the picture; the partner tattles
// (tattle_beside_the_talker), and A, pressed with the stick still tilted toward the
// talker, talks to it: the player stands in the contact's state, and the encounter
// system's talk phase starts the talker's talk script, its speech, which opens its bubble
// and types its text out; the picture shows the bubble's frame and the text's first
// glyph; A closes the message and the speech's wait ends, the talk script ends with it,
// and the talk phase gives the player back its input. The field's step is held from the
// typing on, so that the player stands while A is pressed.
bool the_message() {
  namespace road_data = guest::testing::road;
  road.talking = true;
  road.approaching = true;
  Stop offered{"the talk offered", call::state_step_field.address, nullptr, {}};
  offered.reached = [&offered](uint8_t* rdram) {
    const NpcIconRecord icon = npc_icon_record(rdram);
    const NpcRecord talker = find_npc_by_id_or_null(rdram, road_data::kTalkerId);
    if (!talk_offered(rdram) || (player_record(rdram).flags2() & PlayerRecord::kNpcIconOn) == 0 ||
        icon.phase() != kIconHold || icon.npc() != talker.address())
      return false;
    if (const std::optional<Probe> probe = npc_icon_probe(rdram))
      offered.probes = {*probe};
    return true;
  };
  if (!wait_for_stop(offered))
    return false;
  EXPECT_FALSE(offered.probes.empty()) << "the NPC icon stands off the screen";
  if (!tattle_beside_the_talker())
    return false;
  road.talk_asked = true;
  TalkSeen seen;
  const Stop typing{"the message typing out",
                    call::state_step_field.address,
                    [&seen](uint8_t* rdram) {
                      const MessagePrinter p = speech_printer(rdram);
                      const size_t typed = p ? speech_typed(p) : 0;
                      if (!(p && (p.state() == kMessageOpening || p.state() == kMessagePrinting) && typed > 0 &&
                            typed < speech_length()))
                        return false;
                      seen = talk_seen(rdram);
                      return true;
                    },
                    {}};
  if (!wait_for_stop(typing))
    return false;
  road.talk_asked = false;
  EXPECT_FALSE(road.approaching) << "the speech typed before the talk began";
  EXPECT_EQ(seen.phase, kPhaseTalk) << "the speech does not come from the encounter's talk";
  EXPECT_EQ(seen.current_npc, road_data::kTalkerId) << "the talk is not the talker's";
  EXPECT_EQ(seen.action_state, kActionEncounterContact) << "the talk does not hold the player";
  EXPECT_EQ(seen.talk_script, road_data::kSpeechScript) << "the talker's talk script is not its speech";
  EXPECT_EQ(seen.talk_script_owner, road_data::kTalkerId) << "the talk script is not the talker's own";
  const Colour frame = colour16(road_data::kBubbleFrameColour), glyph = colour16(road_data::kGlyphColour);
  const Stop message{"the message",
                     call::state_step_field.address,
                     [](uint8_t* rdram) {
                       const MessagePrinter p = speech_printer(rdram);
                       return p && p.state() == kMessageWaiting && speech_typed(p) == speech_length();
                     },
                     {{160, road_data::kBubbleY + road_data::kBubbleFrameTexels / 2, frame},
                      {road_data::kSpeechTextX + 7, road_data::kSpeechTextY + 7, glyph}}};
  if (!wait_for_stop(message))
    return false;
  // A, pressed through the controller, closes the message, and the speech's wait ends.
  {
    std::lock_guard lock(road.hold_mutex);
    road.watched = false;
    road.watch = [](uint8_t* rdram) { return !speech_printer(rdram) && data::scriptMessageDone(rdram) == 1; };
  }
  road.answering = true;
  std::unique_lock lock(road.mutex);
  const bool closed = road.presented.wait_for(lock, std::chrono::seconds(200), [] { return road.watched.load(); });
  lock.unlock();
  road.answering = false;
  {
    std::lock_guard hold(road.hold_mutex);
    road.watch = nullptr;
  }
  if (!closed) {
    ADD_FAILURE() << "A did not close the message: " << where(road.rdram.load());
    road.failed = true;
    return false;
  }
  tell("A closed the message: " + where(road.rdram.load()));
  // The talk phase sees its script end and hands the field back: the player stands, its
  // input no longer locked.
  const Stop talk_end{"the talk's end",
                      call::state_step_field.address,
                      [](uint8_t* rdram) {
                        return data::encounter_phase(rdram) == kPhaseNeutral &&
                               encounter_status(rdram).contact_kind() == kContactNone;
                      },
                      {}};
  if (!wait_for_stop(talk_end))
    return false;
  road.talking = false;
  const PlayerRecord player = player_record(road.rdram.load());
  EXPECT_EQ(player.action_state(), kActionStanding) << "the talk's end does not let the player stand";
  EXPECT_EQ(player.flags() & PlayerRecord::kInputLocked, 0u) << "the talk's end leaves the input locked";
  return !::testing::Test::HasFailure();
}

// The room's characters: the talker and the enemy that the room's encounter groups set
// up, found by the game's own lookups, each with its enemy record and its sprite.
struct RoomCharacter {
  const char* name;
  int32_t id;
  const float* pos;
  int32_t sprite;
};
const RoomCharacter kCharacters[] = {
    {"the talker", guest::testing::road::kTalkerId, guest::testing::road::kTalkerPos,
     guest::testing::road::kTalkerSprite},
    {"the enemy", guest::testing::road::kEnemyId, guest::testing::road::kEnemyPos, guest::testing::road::kEnemySprite},
};

bool characters_exist(uint8_t* rdram) {
  return std::all_of(std::begin(kCharacters), std::end(kCharacters), [&](const RoomCharacter& c) {
    return !find_npc_by_id_or_null(rdram, c.id).is_null() && !find_enemy_by_npc_id_or_null(rdram, c.id).is_null();
  });
}

// Where the picture shows the talker: a point of its sprite a little above its feet; none
// while no camera draws the field.
std::optional<Probe> talker_probe(uint8_t* rdram) {
  const NpcRecord npc = find_npc_by_id_or_null(rdram, guest::testing::road::kTalkerId);
  return screen_probe(rdram, npc.pos().x(), npc.pos().y() + 8.0f, npc.pos().z(), guest::testing::road::kTalkerColour);
}

// Where the picture shows the player: the middle of its sprite (its raster's height drawn
// at the sprite scale of 5/7, its base at the feet).
std::optional<Probe> player_probe(uint8_t* rdram) {
  constexpr float kMiddle = guest::testing::road::kSpriteHeight * 5.0f / 7.0f / 2.0f;
  const PlayerRecord player = player_record(rdram);
  return screen_probe(rdram, player.pos_x(), player.pos_y() + kMiddle, player.pos_z(),
                      guest::testing::road::kPlayerColour);
}

// Stop A, the room's NPC: in the field, once the encounters are set up, the talker and
// the enemy stand where their blueprints put them (the enemy within its territory), each
// drawn from its own sprite of the cartridge's bank; the talker passive with its speech as
// its talk script, the enemy's AI script running; the player's sprite loaded from the
// bank too. Where a camera draws the field, the picture shows the talker's colour where
// the game projects it.
bool npc_stop() {
  Stop stop{"the room's NPC", call::state_step_field.address, nullptr, {}};
  stop.reached = [&stop](uint8_t* rdram) {
    if (!characters_exist(rdram))
      return false;
    if (const std::optional<Probe> probe = talker_probe(rdram))
      stop.probes = {*probe};
    return true;
  };
  if (!wait_for_stop(stop))
    return false;
  uint8_t* rdram = road.rdram.load();
  if (stop.probes.empty()) {
    tell("no camera draws the field: the talker's picture is not checked");
  }
  EXPECT_NE(data::player_sprite_table(rdram, guest::testing::road::kPlayerSprite - 1), 0u) << "the player's sprite";
  EXPECT_LT(player_record(rdram).sprite_anim() & 0xFF, guest::testing::road::kPlayerAnimations)
      << "an animation the player's sprite lacks";
  for (const RoomCharacter& c : kCharacters) {
    SCOPED_TRACE(c.name);
    const NpcRecord npc = find_npc_by_id_or_null(rdram, c.id);
    const EnemyRecord enemy = find_enemy_by_npc_id_or_null(rdram, c.id);
    EXPECT_EQ(enemy.npc_id(), c.id);
    EXPECT_NEAR(npc.pos().x(), c.pos[0], 30.0f);
    EXPECT_NEAR(npc.pos().z(), c.pos[2], 30.0f);
    EXPECT_LT(std::abs(npc.pos().y() - c.pos[1]), 1.0f) << "off the floor";
    const int32_t instance = npc.sprite_instance();
    EXPECT_TRUE(instance >= 0 && instance < kNpcSpriteInstances &&
                npc_sprite_instances(rdram, instance).sprite_id() == c.sprite)
        << "the NPC's sprite instance " << instance << " does not show sprite " << c.sprite;
  }
  const EnemyRecord talker = find_enemy_by_npc_id_or_null(rdram, guest::testing::road::kTalkerId);
  EXPECT_NE(talker.flags() & kEnemyPassive, 0u);
  EXPECT_EQ(talker.source(EnemySlot::Talk), guest::testing::road::kSpeechScript);
  const EnemyRecord enemy = find_enemy_by_npc_id_or_null(rdram, guest::testing::road::kEnemyId);
  EXPECT_EQ(enemy.flags() & kEnemyPassive, 0u);
  EXPECT_EQ(enemy.source(EnemySlot::Main), guest::testing::road::kEnemyAiScript);
  EXPECT_NE(enemy.running(EnemySlot::Main), 0u) << "the enemy's AI script does not run";
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  return !::testing::Test::HasFailure();
}

// The player's sprite: the stick let go, the player stands, and once the camera rests
// (the player's projection the same in two frames in a row) the picture shows the
// player's colour where the game projects the player. The game queues the player's
// sprite only in a frame whose step updated it, so this stop holds the field's UI draw
// and lets the field's step run: a held step would leave the player out of the picture.
bool player_stop() {
  road.standing = true;
  Stop stop{"the player's sprite", call::state_drawUI_field.address, nullptr, {}};
  std::optional<Probe> before;
  stop.reached = [&stop, &before](uint8_t* rdram) {
    const std::optional<Probe> probe = player_probe(rdram);
    const bool resting = probe && before && probe->x == before->x && probe->y == before->y &&
                         player_record(rdram).action_state() == kActionStanding;
    before = probe;
    if (resting)
      stop.probes = {*probe};
    return resting;
  };
  const bool ok = wait_for_stop(stop);
  road.standing = false;
  return ok;
}

// The partner who joined in the room's main script: the party's current partner, its NPC
// out of the player and following it, and, once the two stand (the partner's projection
// the same in two frames in a row), the picture shows the partner's colour on the side of
// its sprite away from the player, where the player's sprite cannot hide it, and the
// player's colour where the game projects the player.
std::optional<Probe> partner_probe(uint8_t* rdram, const Probe& player) {
  namespace road_data = guest::testing::road;
  constexpr float kHeight = road_data::kSpriteHeight * 5.0f / 7.0f;
  const NpcRecord partner = find_npc_by_id_or_null(rdram, kPartnerNpcId);
  if (partner.is_null())
    return std::nullopt;
  const float x = partner.pos().x(), y = partner.pos().y(), z = partner.pos().z();
  const std::optional<Probe> middle = screen_probe(rdram, x, y + kHeight / 2, z, road_data::kPartnerColour),
                             base = screen_probe(rdram, x, y, z, 0), top = screen_probe(rdram, x, y + kHeight, z, 0);
  if (!middle || !base || !top)
    return std::nullopt;
  const float width = static_cast<float>(base->y - top->y) * road_data::kSpriteWidth / road_data::kSpriteHeight;
  const float side = middle->x < player.x ? -1.0f : 1.0f;
  const float at = static_cast<float>(middle->x) + side * 0.375f * width;
  if (at < 0 || std::abs(at - static_cast<float>(player.x)) <= width / 2 + 1)
    return std::nullopt;
  return Probe{static_cast<uint32_t>(at), middle->y, middle->colour};
}

bool partner_stop() {
  namespace road_data = guest::testing::road;
  constexpr float kBeside = 80.0f;  // the follow keeps the partner within its trail's length
  road.standing = true;
  Stop stop{"the partner beside the player", call::state_drawUI_field.address, nullptr, {}, false, "field_partner"};
  std::optional<Probe> before;
  stop.reached = [&stop, &before](uint8_t* rdram) {
    const NpcRecord partner = find_npc_by_id_or_null(rdram, kPartnerNpcId);
    const std::optional<Probe> player_at = player_probe(rdram);
    if (player_stats(rdram).current_partner() != road_data::kRoadPartner || partner.is_null() || !player_at ||
        data::partner_command(rdram) != kPartnerCommandIdle)
      return false;
    const PlayerRecord player = player_record(rdram);
    const float dx = partner.pos().x() - player.pos_x(), dz = partner.pos().z() - player.pos_z();
    const std::optional<Probe> probe = partner_probe(rdram, *player_at);
    const bool resting = probe && before && probe->x == before->x && probe->y == before->y &&
                         std::sqrt(dx * dx + dz * dz) < kBeside && std::abs(partner.pos().y() - player.pos_y()) < 1.0f;
    before = probe;
    if (resting)
      stop.probes = {*probe, *player_at};
    return resting;
  };
  const bool ok = wait_for_stop(stop);
  road.standing = false;
  return ok;
}

// What the battle's start left once the first turn begins: its actors and its stage's
// colliders.
struct BattleStartSeen {
  int32_t enemy_hp = -1, enemy_max_hp = -1, enemy_type = -1;
  bool player = false;
  int32_t colliders = -1, floor_triangles = -1;
  std::vector<std::pair<addr_t, bool>> camera_modes;  // each camera script's native, and whether it resolves
};
BattleStartSeen battle_start_seen(uint8_t* rdram) {
  BattleStartSeen seen;
  const BattleRecord battle = battle_record(rdram);
  if (const BattleActor enemy(rdram, battle.enemy_actors(0)); enemy) {
    seen.enemy_hp = enemy.hp();
    seen.enemy_max_hp = enemy.max_hp();
    seen.enemy_type = enemy.type();
  }
  seen.player = battle.player_actor() != 0;
  const CollisionSet colliders = collider_set(rdram);
  seen.colliders = colliders.count();
  if (seen.colliders > 0)
    seen.floor_triangles = colliders.entry(0).triangle_count();
  // The battle code's data names its camera modes' natives in its camera scripts: each
  // resolves through the lookup while the battle code is in.
  for (int32_t mode = 1; mode <= 14; ++mode) {
    const addr_t native = guest::load<uint32_t>(rdram, battle_cam_script(mode) + 8);
    seen.camera_modes.emplace_back(native, recomp::overlays::find_function(native) != nullptr);
  }
  return seen;
}

// The defeat: the player, brought down to the enemy's power in HP at the first turn,
// jumps without timing the command (the enemy keeps HP), and the enemy's turn takes the
// last of the player's: the battle goes to its defeat and ends.
// The defeat: the enemy's hit leaves the player without HP, and the battle is lost; the
// end of the battle then hands the player to the map change, which takes it to the
// defeat's map (the battle code's, the road's room), whose field runs with its floor on
// the picture, the player's HP and FP restored to their most.
bool defeat_stops() {
  const Stop defeat{"the defeat", call::state_step_battle.address,
                    [](uint8_t* rdram) { return data::battle_state(rdram) == kBattleStateDefeat; }, {}};
  if (!wait_for_stop(defeat))
    return false;
  road.choosing = false;
  EXPECT_TRUE(in_order(battle_states_seen(), {kBattleStatePlayerMove, kBattleStateEnemyMove, kBattleStateDefeat}))
      << "the battle's states in order; " << where(road.rdram.load());
  EXPECT_EQ(player_stats(road.rdram.load()).hp(), 0) << "the player's HP at the defeat";
  {
    std::lock_guard lock(road.modes_mutex);
    road.modes_entered.clear();
  }
  road.standing = true;
  const Colour floor = colour16(kRoomFloorTexel);
  const Stop field{"the field of the defeat's map",
                   call::state_step_field.address,
                   [](uint8_t* rdram) { return game_status(rdram).in_battle() == kContextField; },
                   {{190, 150, floor}, {130, 185, floor}, {160, 40, kBlack}}};
  const bool reached = wait_for_stop(field);
  road.standing = false;
  if (!reached)
    return false;
  namespace road_data = guest::testing::road;
  uint8_t* rdram = road.rdram.load();
  const GameStatusRecord status = game_status(rdram);
  EXPECT_EQ(status.area(), road_data::kRoadArea) << "not the defeat's map";
  EXPECT_EQ(status.room(), road_data::kRoadRoom) << "not the defeat's map";
  EXPECT_EQ(status.entry(), 0);
  const PlayerStatsRecord stats = player_stats(rdram);
  EXPECT_EQ(stats.hp(), stats.max_hp()) << "the player's HP is not restored after the defeat";
  EXPECT_EQ(stats.fp(), stats.max_fp()) << "the player's FP is not restored after the defeat";
  EXPECT_GT(stats.hp(), road_data::kBattleEnemyPower) << "the player could not stand one hit of the enemy";
  std::lock_guard lock(road.modes_mutex);
  const std::vector<int32_t> modes(road.modes_entered.begin(), road.modes_entered.end());
  EXPECT_TRUE(in_order(modes, {9, 5, 4})) << "not the end of the battle, the map change and then the field";
  return !::testing::Test::HasFailure();
}

// The hit's stars, number and burst, and the battle's song: the counted fan's and the
// burst's own code draw them from their graphics, a star in the palette's colour, the
// damage's one digit in its colour and the burst in its plain kind's white, on the
// picture once the count has been updated (and so is drawn). A 16-bit picture shows each
// 8-bit channel's top five bits, widened.
bool hit_effects_stop(int32_t damage) {
  namespace road_data = guest::testing::road;
  const auto shown = [](uint32_t rgba) {
    const auto top = [rgba](int shift) { return static_cast<uint16_t>(rgba >> shift & 0xF8u); };
    return colour16(static_cast<uint16_t>(top(24) << 8 | top(16) << 3 | top(8) >> 2 | 1));
  };
  const auto centre = [](const road_data::ScreenBox& box, const Colour& colour) {
    return Probe{static_cast<uint32_t>(box.x + box.width / 2), static_cast<uint32_t>(box.y + box.height / 2), colour};
  };
  const uint8_t* star = road_data::kCountedFanStarColour;
  const Stop stop{"the hit's stars, number and burst",
                  call::state_step_battle.address,
                  [](uint8_t* rdram) {
                    const uint32_t count = data::damage_count_effects(rdram, 0);
                    return count != 0 && (EffectObject(rdram, count).flags() & kEffectUpdated) != 0;
                  },
                  {centre(road_data::kCountedFanStarBox,
                          shown(uint32_t{star[0]} << 24 | uint32_t{star[1]} << 16 | uint32_t{star[2]} << 8)),
                   centre(road_data::kCountedFanOneDigitBox, shown(road_data::digit_colour(damage))),
                   centre(road_data::kThreefoldBurstBox, kWhite)},
                  false,
                  "battle_hit"};
  if (!wait_for_stop(stop))
    return false;
  // The battle's song, its own square wave, reaches the audio output at its period.
  heard.expect_wave("the battle's song", heard.size(), road_data::kBattleSongWavePeriod);
  return true;
}

// Where the battle's picture shows an actor: the middle of its sprite (the raster's height
// drawn at the sprite scale of 5/7, its base at the actor's feet) where battle camera 1
// projects it, in the actor's sprite colour.
std::optional<Probe> actor_probe(uint8_t* rdram, addr_t actor, uint16_t colour) {
  constexpr int32_t kBattleCamera = 1;
  constexpr float kMiddle = guest::testing::road::kSpriteHeight * 5.0f / 7.0f / 2.0f;
  if (actor == 0)
    return std::nullopt;
  const BattleActor a(rdram, actor);
  return screen_probe(rdram, a.position().x(), a.position().y() + kMiddle, a.position().z(), colour, kBattleCamera);
}

// The player, the enemy and the partner where the party has one, on the battle's picture,
// each in its sprite's colour where it stands; called on the game's thread once a stop is
// reached.
std::vector<Probe> actor_probes(uint8_t* rdram) {
  namespace road_data = guest::testing::road;
  const BattleRecord battle = battle_record(rdram);
  std::vector<Probe> probes;
  for (const auto& [actor, colour] : {std::pair{battle.player_actor().get(), road_data::kPlayerColour},
                                      {battle.enemy_actors(0).get(), road_data::kEnemyColour},
                                      {battle.partner_actor().get(), road_data::kPartnerColour}}) {
    if (const std::optional<Probe> probe = actor_probe(rdram, actor, colour))
      probes.push_back(*probe);
  }
  return probes;
}

// The status bar's HP: its emblem at (34, 31) and the player's HP over its most HP (the
// bar's shown HP counts toward the player's), each number's digits 8 pixels apart from
// (68, 34) and (94, 34), a number under 10 without its leading zero.
std::vector<Probe> hp_probes(uint8_t* rdram) {
  namespace road_data = guest::testing::road;
  const auto colour = [](const uint8_t* c) { return Colour{c[0], c[1], c[2]}; };
  std::vector<Probe> probes = {{34, 31, colour(road_data::kHpIconColour)}};
  const auto number = [&](uint32_t x, int32_t value) {
    if (value >= 10)
      probes.push_back({x, 34, colour(road_data::kDigitColours[value / 10 % 10])});
    probes.push_back({x + 8, 34, colour(road_data::kDigitColours[value % 10])});
  };
  number(68, player_stats(rdram).hp());
  number(94, player_stats(rdram).max_hp());
  return probes;
}

// The command wheel at rest, the player's or the partner's. Its 3D parts are drawn in
// white (the discs, the cursor) or in the tint the wheel gives them (the base, (0, 91,
// 127)) at their opacities, and its icons over them: the selected option's icon (the
// jump's on the player's wheel, the moves' on the partner's, which shows every command in
// the other commands' colour) opaque where the wheel's ring puts it, 87 pixels from the
// wheel's centre (54, 173) at 56 degrees, with the cursor (180) over the selected disc
// (150) showing 8 pixels to its left; another command's icon at the next place back on
// the ring (28 degrees), at the opacity of 180 the wheel gives the options not chosen,
// over its disc; each over the black above the stage; and the base at (40, 212) at its
// opacity of 254.
std::vector<Probe> command_menu_probes(const uint8_t* chosen) {
  namespace road_data = guest::testing::road;
  constexpr float kCentreX = 54, kCentreY = 173, kRadius = 87, kRadians = 3.14159265f / 180.0f;
  constexpr int kDisc = 150, kCursor = 180, kUnchosen = 180, kBase = 254;
  constexpr uint8_t kBaseTint[3] = {0, 91, 127}, kWhiteTint[3] = {255, 255, 255};
  // A colour at an opacity over what lies below it.
  const auto over = [](const uint8_t* colour, int opacity, const Colour& below) {
    const auto part = [&](int c) {
      return static_cast<uint8_t>((colour[c] * opacity + below[c] * (255 - opacity)) / 255);
    };
    return Colour{part(0), part(1), part(2)};
  };
  const auto on_ring = [&](float degrees, int dx, const Colour& colour) {
    return Probe{static_cast<uint32_t>(kCentreX + kRadius * std::sin(degrees * kRadians)) - dx,
                 static_cast<uint32_t>(kCentreY - kRadius * std::cos(degrees * kRadians)), colour};
  };
  const Colour disc = over(kWhiteTint, kDisc, kBlack);
  return {on_ring(56, 0, over(chosen, 255, kBlack)),
          on_ring(56, 8, over(kWhiteTint, kCursor, disc)),
          on_ring(28, 0, over(road_data::kCommandIconColour, kUnchosen, disc)),
          {40, 212, over(kBaseTint, kBase, kBlack)}};
}

// The command wheel's pointer at rest, where its turn puts it: its 8 x 8 image (from 4
// left of and below its place to 3 right of and above it) stretched to 1.8 times its
// height and turned 43 degrees clockwise about its place (79, 176), which the HUD camera
// draws a world unit a pixel, y upward, half a pixel up and left (its view is centred on
// the corner between the screen's middle pixels). On each side of the place, the pixel
// that lies farthest inside the turned image and outside the image unturned shows the
// pointer (white at its opacity of 200 over the stage's floor), and the pixel farthest
// inside the unturned image and outside the turned one shows the floor.
std::vector<Probe> wheel_pointer_probes(const Colour& floor) {
  constexpr float kX = 78.5f, kY = 175.5f, kStretch = 1.8f, kTurn = -43.0f * 3.14159265f / 180.0f;
  const float c = std::cos(kTurn), s = std::sin(kTurn);
  // How far a point of the screen lies inside the image, turned or not (negative: outside).
  const auto depth = [&](float px, float py, bool turned) {
    const float x = px - kX, y = kY - py;
    const float u = turned ? x * c + y * s : x, v = turned ? y * c - x * s : y;
    return std::min({u + 4.0f, 3.0f - u, v + 4.0f * kStretch, 3.0f * kStretch - v});
  };
  const auto part = [&](int channel) { return static_cast<uint8_t>((255 * 200 + floor[channel] * 55) / 255); };
  const Colour pointer{part(0), part(1), part(2)};
  std::vector<Probe> probes;
  for (const bool turned : {true, false}) {
    for (const bool left : {true, false}) {
      float best = 0.0f;
      Probe probe{0, 0, turned ? pointer : floor};
      for (uint32_t py = 160; py < 195; ++py) {
        for (uint32_t px = 60; px < 100; ++px) {
          const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
          const float margin = std::min(depth(x, y, turned), -depth(x, y, !turned));
          if ((x < kX) == left && margin > best) {
            best = margin;
            probe.x = px, probe.y = py;
          }
        }
      }
      if (best > 0.5f)
        probes.push_back(probe);
      else
        ADD_FAILURE() << "the pointer's turn leaves no pixel that tells it";
    }
  }
  return probes;
}

// A line of the road's texts where the game draws it from (x, y), every character of its
// font's block glyphs kGlyphAdvance further on: at each character, `inside` in from its place
// on both axes (a point of its own glyph's block that no other glyph covers), the glyph's
// colour for a glyph and the box's for a space; and the box's one place past the end. The
// probes tell the text from another of other words or of another length.
std::vector<Probe> text_probes(std::string_view text, uint32_t x, uint32_t y, uint32_t inside, const Colour& box) {
  namespace road_data = guest::testing::road;
  const Colour glyph = colour16(road_data::kGlyphColour);
  std::vector<Probe> probes;
  for (uint32_t i = 0; i <= text.size(); ++i) {
    const bool drawn = i < text.size() && text[i] != ' ';
    probes.push_back({x + road_data::kGlyphAdvance * i + inside, y + inside, drawn ? glyph : box});
  }
  return probes;
}
// Font 1's blocks in their 8-texel cells (the lists' names and header): the block's middle.
constexpr uint32_t kNameGlyphInside = 3;
// Font 0's blocks in their 16-texel cells (the descriptions), each reaching over the next
// character's place: past the block of the character before.
constexpr uint32_t kTextGlyphInside = 7;

// A row of a moves list: the move it shows and its icon's colour.
struct ListRow {
  int32_t move;
  const uint8_t* icon;
};

// A moves list at rest with its first row chosen: the list's window at (20, 68), as tall
// as its rows, its header's at (36, 62), its title's at (134, 56) with the FP emblem in it
// and the description's at (20, 186), each box in its colour; the rows' icons from
// (44, 92) and their names from (51, 87), 13 pixels a row, and the header's from (52, 64),
// in font 1's glyphs; the cursor beside the first row at (30, 94); and the first row's
// description from (28, 186) in font 0's; each glyph a block of the text's colour inside a
// one-texel border. The names and the description are the road's texts of the rows'
// moves.
std::vector<Probe> moves_list_probes(std::initializer_list<ListRow> rows) {
  namespace road_data = guest::testing::road;
  const auto colour = [](const uint8_t* c) { return Colour{c[0], c[1], c[2]}; };
  const Colour box = colour(road_data::kMovesListBoxColour);
  const uint32_t count = static_cast<uint32_t>(rows.size());
  std::vector<Probe> probes = {{100, 68 + 13 * count + 22, box},
                               {115, 66, colour(road_data::kMovesHeaderBoxColour)},
                               {137, 59, colour(road_data::kMovesTitleBoxColour)},
                               {290, 210, colour(road_data::kMovesDescBoxColour)},
                               {150, 71, colour(road_data::kFpIconColour)},
                               {30, 94, colour(road_data::kMovesCursorColour)}};
  const auto add = [&probes](const std::vector<Probe>& more) { probes.insert(probes.end(), more.begin(), more.end()); };
  add(text_probes(road_data::kMovesHeader, 52, 64, kNameGlyphInside, colour(road_data::kMovesHeaderBoxColour)));
  uint32_t row = 0;
  for (const ListRow& r : rows) {
    EXPECT_FALSE(road_data::battle_move_text(r.move).name.empty()) << "the road names no move " << r.move;
    probes.push_back({44, 92 + 13 * row, colour(r.icon)});
    add(text_probes(road_data::battle_move_text(r.move).name, 51, 87 + 13 * row, kNameGlyphInside, box));
    ++row;
  }
  add(text_probes(road_data::battle_move_text(rows.begin()->move).description, 28, 186, kTextGlyphInside,
                  colour(road_data::kMovesDescBoxColour)));
  return probes;
}

// The jump's list of moves: the plain jump (its icon the first row's) and the badge's jump;
// and the badge's jump's cost, its one digit ending at (159, 98) and its cost icon at
// (167, 107), where the first row, which costs nothing, shows the list's box.
std::vector<Probe> moves_menu_probes() {
  namespace road_data = guest::testing::road;
  const auto colour = [](const uint8_t* c) { return Colour{c[0], c[1], c[2]}; };
  const Colour text = colour16(road_data::kGlyphColour), box = colour(road_data::kMovesListBoxColour);
  std::vector<Probe> probes = moves_list_probes({{road_data::kPlainJumpMove, road_data::kPlainJumpIconColour},
                                                 {road_data::kBadgeJumpMove, road_data::kBadgeJumpIconColour}});
  probes.insert(probes.end(),
                {{154, 101, text}, {167, 107, colour(road_data::kMoveCostIconColour)}, {154, 88, box}, {167, 94, box}});
  return probes;
}

// Whether the player's list of a command waits for input: the jump's, the hammer's and the
// item command's.
bool player_list_waits(uint8_t* rdram) {
  constexpr int32_t kListInput = 2;
  return data::battle_state(rdram) == kBattleStatePlayerMenu && data::battle_substate(rdram) == kListInput &&
         data::moves_menu_state(rdram) == kMovesInput;
}

// The jump's list of moves: with the badge the player wears, the jump command lists two
// moves, so that choosing it opens the moves list rather than the target choice; the
// stop holds the list once it takes input, before A chooses its first row, the plain
// jump, which the target choice then follows.
bool moves_menu_stop() {
  namespace road_data = guest::testing::road;
  const Stop moves{
      "the jump's moves list", call::state_step_battle.address, player_list_waits, moves_menu_probes(), false,
      "battle_moves_menu"};
  if (!wait_for_stop(moves))
    return false;
  uint8_t* rdram = road.rdram.load();
  const BattleRecord battle = battle_record(rdram);
  EXPECT_EQ(data::moves_menu_count(rdram), 2) << "the jump's moves";
  EXPECT_EQ(data::moves_menu_row(rdram), 0) << "the moves list's first row is not chosen";
  const int32_t shown[2] = {battle.move_ids(data::moves_menu_order(rdram, 0)),
                            battle.move_ids(data::moves_menu_order(rdram, 1))};
  EXPECT_EQ(shown[0], road_data::kPlainJumpMove) << "the first row's move";
  EXPECT_EQ(shown[1], road_data::kBadgeJumpMove) << "the second row's move";
  return true;
}

// A battle menu's command wheel: whose it is, the battle state of its menu, the sub-state
// in which it takes input and the command it rests on when the menu opens, the jump on
// the player's and the moves on the partner's.
struct Wheel {
  const char* owner;
  int32_t state, input;
  int8_t resting;
};
constexpr int8_t kPartnerMovesCommand = 6;
const Wheel kPlayerWheel{"the player's", kBattleStatePlayerMenu, 1, menu_command::kJump};
const Wheel kPartnerWheel{"the partner's", kBattleStatePartnerMenu, 3, kPartnerMovesCommand};

// The wheel taking input with the command of this kind chosen.
Stop wheel_stop(const Wheel& wheel, const char* name, int8_t kind) {
  return {name,
          call::state_step_battle.address,
          [&wheel, kind](uint8_t* rdram) {
            const int32_t chosen = data::main_menu_base_option(rdram) + data::main_menu_offset(rdram);
            return data::battle_state(rdram) == wheel.state && data::battle_substate(rdram) == wheel.input &&
                   data::main_menu_state(rdram) == kWheelInput && chosen >= 0 && chosen < kWheelOptions &&
                   data::main_menu_option_kind(rdram, chosen) == kind;
          },
          {}};
}

// The item command's list, which A opens from the player's wheel: its one entry is the
// plain item use (the road's item has no badge that adds another), its icon the one every
// list's first entry takes, held once the list takes input.
bool item_list_stop(const Wheel&) {
  namespace road_data = guest::testing::road;
  const Stop list{"the item command's list",
                  call::state_step_battle.address,
                  player_list_waits,
                  moves_list_probes({{road_data::kItemUseMove, road_data::kPlainJumpIconColour}}),
                  false,
                  "battle_item_list"};
  if (!press_until(list, kAButton))
    return false;
  uint8_t* rdram = road.rdram.load();
  EXPECT_EQ(data::moves_menu_count(rdram), 1) << "the item command's entries";
  EXPECT_EQ(battle_record(rdram).move_ids(data::moves_menu_order(rdram, 0)), road_data::kItemUseMove)
      << "the item command's first entry";
  return true;
}

// A strategies list's entry: its kind (the road's texts give its name and description by
// it) and its icon's colour.
struct StrategyRow {
  int8_t kind;
  const uint8_t* icon;
};

// A strategies list at rest with this row chosen: the list's window at (20, 68), as tall
// as its rows, its title's at (38, 62) and the description's at (20, 186), each box in its
// colour; the rows' icons from (44, 92) and their names from (53, 87), 13 pixels a row, and
// the title's from (53, 64), in font 1's glyphs; the cursor beside the chosen row, from
// (30, 94); and the chosen row's description from (28, 186) in font 0's. The names and the
// description are the road's texts of the rows' strategies.
std::vector<Probe> strategies_list_probes(const std::vector<StrategyRow>& rows, uint32_t chosen) {
  namespace road_data = guest::testing::road;
  const auto colour = [](const uint8_t* c) { return Colour{c[0], c[1], c[2]}; };
  const Colour box = colour(road_data::kStrategiesListBoxColour), title = colour(road_data::kStrategiesTitleBoxColour);
  const uint32_t count = static_cast<uint32_t>(rows.size());
  std::vector<Probe> probes = {{100, 68 + 13 * count + 22, box},
                               {41, 74, title},
                               {290, 210, colour(road_data::kMovesDescBoxColour)},
                               {30, 94 + 13 * chosen, colour(road_data::kMovesCursorColour)}};
  const auto add = [&probes](const std::vector<Probe>& more) { probes.insert(probes.end(), more.begin(), more.end()); };
  add(text_probes(road_data::kStrategiesTitle, 53, 64, kNameGlyphInside, title));
  for (uint32_t row = 0; row < count; ++row) {
    EXPECT_FALSE(road_data::battle_strategy_text(rows[row].kind).name.empty())
        << "the road names no strategy " << int{rows[row].kind};
    probes.push_back({44, 92 + 13 * row, colour(rows[row].icon)});
    add(text_probes(road_data::battle_strategy_text(rows[row].kind).name, 53, 87 + 13 * row, kNameGlyphInside, box));
  }
  add(text_probes(road_data::battle_strategy_text(rows[chosen].kind).description, 28, 186, kTextGlyphInside,
                  colour(road_data::kMovesDescBoxColour)));
  return probes;
}

// The strategies list, which A opens from either wheel: the change of members first where
// the party has another partner to send in, the end of the turn, and on the player's list
// running away, which the road's encounters allow; each in the strategies' icon. The stop
// holds the list once it takes input with its first row chosen, and the stick moves the
// cursor down row by row to the last, each row's description shown under it.
bool strategies_list_stop(const Wheel& wheel) {
  namespace road_data = guest::testing::road;
  int32_t partners = 0;
  for (int32_t p = 0; p < kPartnerTableEntries; ++p)
    partners += player_stats(road.rdram.load()).partner_in_party(p) != 0 ? 1 : 0;
  std::vector<StrategyRow> rows;
  if (partners > 1)
    rows.push_back({menu_command::kChangeMember, road_data::kStrategyIconColour});
  rows.push_back({menu_command::kEndTurn, road_data::kStrategyIconColour});
  if (&wheel == &kPlayerWheel)
    rows.push_back({menu_command::kRunAway, road_data::kStrategyIconColour});
  const std::string name = std::string(wheel.owner) + " strategies list";
  const std::string picture =
      std::string(wheel.owner == kPlayerWheel.owner ? "battle" : "battle_partner") + "_strategies_list";
  for (uint32_t row = 0; row < rows.size(); ++row) {
    const std::string row_name = name + ", row " + std::to_string(row + 1);
    const std::string row_picture = picture + (row == 0 ? "" : "_row_" + std::to_string(row + 1));
    const Stop list{row_name.c_str(),
                    call::state_step_battle.address,
                    [&wheel, row](uint8_t* rdram) {
                      constexpr int32_t kStrategiesInput = 201;
                      constexpr int8_t kStratsInput = 1;
                      return data::battle_state(rdram) == wheel.state &&
                             data::battle_substate(rdram) == kStrategiesInput &&
                             data::strats_menu_state(rdram) == kStratsInput &&
                             data::strats_menu_row(rdram) == static_cast<int8_t>(row);
                    },
                    strategies_list_probes(rows, row),
                    false,
                    row_picture.c_str()};
    if (!(row == 0 ? press_until(list, kAButton) : press_until(list, 0, 0, -1.0f)))
      return false;
  }
  uint8_t* rdram = road.rdram.load();
  EXPECT_EQ(data::strats_menu_count(rdram), static_cast<int32_t>(rows.size())) << "the strategies";
  for (uint32_t row = 0; row < rows.size(); ++row)
    EXPECT_EQ(data::strats_entry_kind(rdram, static_cast<int32_t>(row)), rows[row].kind)
        << "the strategies list's row " << row + 1;
  return true;
}

// A list a wheel's command opens, away from the command the wheel rests on: its command,
// the stick that turns the wheel from the resting command to it, and its stops, which
// open it and leave it taking input.
struct WheelList {
  const char* command;
  int8_t kind;
  float turn;
  bool (*stops)(const Wheel&);
};
// The player's items and strategies, the partner's strategies: the commands before the
// resting one on each wheel.
constexpr WheelList kPlayerLists[] = {{"the items", menu_command::kItems, -1.0f, item_list_stop},
                                      {"the strategies", menu_command::kStrategies, -1.0f, strategies_list_stop}};
constexpr WheelList kPartnerLists[] = {{"the strategies", menu_command::kStrategies, -1.0f, strategies_list_stop}};

// The wheel's lists in turn: the stick turns the wheel to the list's command, A opens the
// list (its stops), B goes back to the wheel, still on the command, and the stick turns it
// back to the command it rests on.
bool wheel_list_stops(const Wheel& wheel, std::span<const WheelList> lists) {
  const std::string on = std::string("the command wheel of ") + wheel.owner;
  for (const WheelList& list : lists) {
    const std::string to = on + " turned to " + list.command, back = on + " back on " + list.command,
                      again = on + " turned back from " + list.command;
    if (!press_until(wheel_stop(wheel, to.c_str(), list.kind), 0, list.turn, 0) || !list.stops(wheel) ||
        !press_until(wheel_stop(wheel, back.c_str(), list.kind), kBButton) ||
        !press_until(wheel_stop(wheel, again.c_str(), wheel.resting), 0, -list.turn, 0))
      return false;
  }
  return true;
}

// The target choice: the marker over the enemy, the target's point projected through
// battle camera 1 and moved 5 right and 11 up; and the jump's action command while its
// window is open: the prompt, in its look that asks for the press, at the end of its
// slide in, (50, 80).
bool target_and_command_stops() {
  namespace road_data = guest::testing::road;
  Stop target{"the target choice", call::state_step_battle.address, nullptr, {}, false, "battle_target_marker"};
  target.reached = [&target](uint8_t* rdram) {
    constexpr int32_t kChoosing = 1;
    if (data::battle_state(rdram) != kBattleStateSelectTarget || data::battle_substate(rdram) != kChoosing)
      return false;
    const BattleActor player(rdram, battle_record(rdram).player_actor());
    const TargetEntry entry = player.target(player.target_order(player.target_cursor()));
    const uint8_t* marker = road_data::kTargetMarkerColour;
    Probe probe{0, 0, {marker[0], marker[1], marker[2]}};
    if (const std::optional<Probe> at = screen_probe(rdram, entry.point(0), entry.point(1), entry.point(2), 0, 1))
      probe.x = at->x + 5, probe.y = at->y - 11;
    target.probes = actor_probes(rdram);
    target.probes.push_back(probe);
    return true;
  };
  if (!wait_for_stop(target))
    return false;
  const uint8_t* prompt = road_data::kCommandPressColour;
  const Stop window{"the jump's action command",
                    call::state_step_battle.address,
                    [](uint8_t* rdram) { return jump_window_open(rdram) && action_command_state(rdram).hud_x() == 50; },
                    {{50, 80, {prompt[0], prompt[1], prompt[2]}}},
                    false,
                    "battle_action_command",
                    true};
  return wait_for_stop(window);
}

// The partner's turn, after the player's move: the partner's command menu, its wheel at
// rest with the moves chosen, the partner and the player having swapped places, each in
// its sprite's colour where it now stands; the wheel's lists are opened and left, and A
// then chooses its first command, which opens the partner's moves list, its first move
// and the enemy as its target (road.choosing), and the partner's move hits the enemy.
bool partner_turn_stop() {
  const Colour floor = colour16(kRoomFloorTexel);
  Stop menu{"the partner's command menu", call::state_step_battle.address, nullptr, {}, false,
            "battle_partner_command_menu"};
  bool swapped = false;
  menu.reached = [&menu, &swapped, floor](uint8_t* rdram) {
    if (data::battle_state(rdram) != kBattleStatePartnerMenu || data::main_menu_state(rdram) != kWheelInput)
      return false;
    const BattleRecord battle = battle_record(rdram);
    const BattleActor player(rdram, battle.player_actor()), partner(rdram, battle.partner_actor());
    swapped = player.position().x() < partner.position().x();
    menu.probes = actor_probes(rdram);
    const std::vector<Probe> wheel = command_menu_probes(guest::testing::road::kCommandIconColour);
    menu.probes.insert(menu.probes.end(), wheel.begin(), wheel.end());
    menu.probes.insert(menu.probes.end(), {{160, 200, floor}, {160, 40, kBlack}});
    return true;
  };
  road.choosing = false;
  if (!wait_for_stop(menu) || !let_go(menu))
    return false;
  EXPECT_TRUE(swapped) << "the partner did not take the player's place, in front";
  if (!wheel_list_stops(kPartnerWheel, kPartnerLists))
    return false;
  road.choosing = true;
  // A chooses the moves, and their list opens with the partner's two moves at its level,
  // each with its icon, the other commands' one, held once the list takes input.
  namespace road_data = guest::testing::road;
  const Stop list{"the partner's moves list",
                  call::state_step_battle.address,
                  [](uint8_t* rdram) {
                    constexpr int32_t kMovesListInput = 11;
                    return data::battle_state(rdram) == kBattleStatePartnerMenu &&
                           data::battle_substate(rdram) == kMovesListInput &&
                           data::moves_menu_state(rdram) == kMovesInput;
                  },
                  moves_list_probes({{road_data::kPartnerFirstMove, road_data::kCommandIconColour},
                                     {road_data::kPartnerSecondMove, road_data::kCommandIconColour}}),
                  false,
                  "battle_partner_moves_list"};
  if (!wait_for_stop(list))
    return false;
  uint8_t* rdram = road.rdram.load();
  EXPECT_EQ(data::moves_menu_count(rdram), 2) << "the partner's moves";
  EXPECT_EQ(data::moves_menu_row(rdram), 0) << "the partner's list's first row is not chosen";
  EXPECT_EQ(data::moves_entry_move_index(rdram, data::moves_menu_order(rdram, 0)), road_data::kPartnerFirstMove)
      << "the first row's move";
  EXPECT_EQ(data::moves_entry_move_index(rdram, data::moves_menu_order(rdram, 1)), road_data::kPartnerSecondMove)
      << "the second row's move";
  return true;
}

// The battle: the encounter's battle comes in with the battle code, loads its area's
// overlay, its stage (shape, model tree and collision) and its formation, spawns the enemy
// and the player, and after the fade in from black begins the first turn.
bool battle_stops() {
  namespace road_data = guest::testing::road;
  BattleStartSeen seen;
  const Stop start{"the battle's first turn",
                   call::state_step_battle.address,
                   [&seen](uint8_t* rdram) {
                     if (data::battle_state(rdram) != kBattleStateBeginTurn)
                       return false;
                     seen = battle_start_seen(rdram);
                     return true;
                   },
                   {}};
  if (!wait_for_stop(start))
    return false;
  // The player wears the road's jump badge in battle (a new file's player wears none), so
  // that its jump command lists the plain jump and the badge's.
  player_stats(road.rdram.load()).equipped_badges(0) = static_cast<int16_t>(road_data::kRoadJumpBadge);
  // The defeat's road: the player has no more HP than the enemy's hit takes, and lets
  // the jump's command pass.
  if (road.losing)
    player_stats(road.rdram.load()).hp() = static_cast<int8_t>(road_data::kBattleEnemyPower);
  const std::vector<int32_t> states = battle_states_seen();
  EXPECT_EQ(states, (std::vector<int32_t>{0, kBattleStateNormalStart, kBattleStateBeginTurn}))
      << "the battle's states in order; " << where(road.rdram.load());
  EXPECT_EQ(seen.enemy_type, road_data::kBattleEnemyType) << "the formation's enemy";
  EXPECT_EQ(seen.enemy_hp, road_data::kBattleEnemyHp);
  EXPECT_EQ(seen.enemy_max_hp, road_data::kBattleEnemyHp);
  EXPECT_TRUE(seen.player) << "no player actor";
  EXPECT_EQ(seen.colliders, 1) << "the stage's collision";
  EXPECT_EQ(seen.floor_triangles, 2) << "the stage floor's triangles";
  for (const auto& [native, resolves] : seen.camera_modes)
    EXPECT_TRUE(resolves) << "the battle camera's native at " << std::hex << native << " does not resolve";
  // The command wheel opens with the jump first; A chooses it, its first move and the
  // enemy as its target.
  // The battle camera frames the stage: its floor below, black above it.
  const Colour floor = colour16(kRoomFloorTexel);
  Stop menu{"the player's command menu", call::state_step_battle.address, nullptr, {}, false, "battle_command_menu"};
  bool partner = false;
  const std::vector<Probe> pointer = wheel_pointer_probes(floor);
  menu.reached = [&menu, &partner, &pointer, floor](uint8_t* rdram) {
    if (data::battle_state(rdram) != kBattleStatePlayerMenu || data::main_menu_state(rdram) != kWheelInput)
      return false;
    partner = battle_record(rdram).partner_actor() != 0;
    menu.probes = {{160, 200, floor}, {40, 220, floor}, {160, 40, kBlack}};
    for (const std::vector<Probe>& more :
         {actor_probes(rdram), command_menu_probes(guest::testing::road::kJumpIconColour), hp_probes(rdram), pointer})
      menu.probes.insert(menu.probes.end(), more.begin(), more.end());
    return true;
  };
  if (!wait_for_stop(menu))
    return false;
  EXPECT_TRUE(partner) << "the partner who joined in the room is not in the battle";
  if (!road.losing && !wheel_list_stops(kPlayerWheel, kPlayerLists))
    return false;
  road.choosing = true;
  if (!moves_menu_stop())
    return false;
  if (road.losing)
    return defeat_stops();
  if (!target_and_command_stops())
    return false;
  // The jump's action command is timed with A, and the hit lands: the jump's power and
  // one more for the command's success, taken from the enemy's HP. The enemy's turn hits
  // the player; the player's next jump leaves the enemy without HP, its event script
  // dismisses it, and the battle is won.
  if (!hit_effects_stop(road_data::kJumpPower + 1) || !partner_turn_stop())
    return false;
  // The victory: the player in its own colour. The enemy's hit flashed the player white
  // for one drawn picture; where the renderer falls behind, the game drops drawings but
  // not steps, so that picture may come as late as the victory, and the next one shows
  // the player's colour again.
  Stop victory{"the victory", call::state_step_battle.address, nullptr, {}, false, "battle_victory"};
  victory.reached = [&victory](uint8_t* rdram) {
    if (data::battle_state(rdram) != kBattleStateVictory)
      return false;
    const std::optional<Probe> player =
        actor_probe(rdram, battle_record(rdram).player_actor(), road_data::kPlayerColour);
    victory.probes = player ? std::vector<Probe>{*player} : std::vector<Probe>{};
    return true;
  };
  const bool won = wait_for_stop(victory);
  road.choosing = false;
  if (!won)
    return false;
  EXPECT_FALSE(victory.probes.empty()) << "no player actor at the victory";
  const Road::Hit hit = hit_seen();
  EXPECT_EQ(hit.command_result, 1) << "the jump's action command did not succeed";
  EXPECT_EQ(hit.hp_before, road_data::kBattleEnemyHp) << "the enemy's HP before the hit";
  EXPECT_EQ(hit.damage, road_data::kJumpPower + 1) << "the hit's damage";
  EXPECT_EQ(hit.hp_after, road_data::kBattleEnemyHp - road_data::kJumpPower - 1) << "the enemy's HP after the hit";
  {
    std::lock_guard lock(road.battle_mutex);
    EXPECT_EQ(road.player_hp_after, road.player_hp_before - road_data::kBattleEnemyPower)
        << "the enemy's turn did not take its power from the player's HP";
  }
  {
    std::lock_guard lock(road.battle_mutex);
    EXPECT_EQ(road.enemy_hp_before_partner, hit.hp_after) << "the enemy's HP as the partner's move began";
    EXPECT_EQ(road.enemy_hp_after_partner, hit.hp_after - road_data::kPartnerPower)
        << "the partner's move did not take its power from the enemy's HP";
  }
  EXPECT_TRUE(in_order(battle_states_seen(), {kBattleStateNormalStart, kBattleStateBeginTurn, kBattleStatePlayerMenu,
                                              kBattleStateSelectTarget, kBattleStatePlayerMove, kBattleStatePartnerMenu,
                                              kBattleStateSelectTarget, kBattleStatePartnerMove, kBattleStateEnemyMove,
                                              kBattleStatePlayerMenu, kBattleStatePlayerMove, kBattleStateVictory}))
      << "the battle's states in order; " << where(road.rdram.load());
  // The victory ends the battle and the game goes back to the field, where the defeated
  // enemy is gone and the talker stays.
  const Stop back{"the field after the victory",
                  call::state_step_field.address,
                  [](uint8_t* rdram) {
                    return data::encounter_phase(rdram) == kPhaseNeutral &&
                           find_npc_by_id_or_null(rdram, road_data::kEnemyId).is_null();
                  },
                  {{130, 150, floor}}};
  if (!steady_stop(back))
    return false;
  uint8_t* rdram = road.rdram.load();
  EXPECT_FALSE(find_npc_by_id_or_null(rdram, road_data::kTalkerId).is_null()) << "the talker went with the enemy";
  EXPECT_EQ(game_status(rdram).in_battle(), kContextField) << "the field's context did not come back";
  return !::testing::Test::HasFailure();
}

// Stop B, the encounter: the player walks on into the enemy, and the encounter system
// starts that enemy's battle: the game switches to the battle's mode, whose first step,
// its init run, waits to stop drawing; and the battle's stops follow, each battle read
// afresh. (The stop holds the step, not the init: a held init would not run, and the mode
// would go on with the state the last battle left.) The battle is lost where the road is
// losing, and otherwise won.
bool encounter_stop() {
  forget_the_last_battle();
  road.battles += 1;
  const Stop stop{"the encounter",
                  call::state_step_battle.address,
                  [](uint8_t* rdram) {
                    const EncounterStatusRecord status = encounter_status(rdram);
                    return status.current_enemy_record().npc_id() == guest::testing::road::kEnemyId &&
                           data::current_battle_id(rdram) == guest::testing::road::kEnemyBattle &&
                           data::battle_state_byte(rdram) == kBattleWaiting;
                  },
                  {}};
  if (!wait_for_stop(stop))
    return false;
  road.pressing_on = !road.losing;
  const bool ended = battle_stops();
  road.pressing_on = false;
  return ended;
}

// The title screen waiting for a press: the logo, the text and the background's two
// halves in their colours, black where the background leaves the screen open.
std::vector<Probe> title_probes() {
  return {{160, 70, {kTitleLogoTexel[0], kTitleLogoTexel[1], kTitleLogoTexel[2]}},
          {160, 200, kWhite},
          {30, 50, colour16(kBackgroundTop)},
          {30, 180, colour16(kBackgroundBottom)},
          {310, 100, kBlack},
          {150, 230, kBlack}};
}

// The title's time-out plays the demo: its first scene, the road's room found by its
// name, loads through the demo's room mode and runs in the field with the demo's input,
// its floor on the picture; the room's script then leaves it through a map change, which
// hands back to the demo, whose next scene is its battle.
void demo_battle_stop();
void demo_road() {
  const Colour floor = colour16(kRoomFloorTexel);
  // The field's step fades the room in, so the room is held once a picture of the demo's
  // field shows its floor; the demo's scene and room are taken then.
  static std::atomic<int32_t> scene{-1}, area{-1}, room_index{-1};
  const std::vector<Probe> floor_probes = {{190, 150, floor}, {130, 185, floor}};
  const Stop room{"the demo's room", call::state_step_field.address,
                  [floor_probes](uint8_t* rdram) {
                    const GameStatusRecord status = game_status(rdram);
                    if (status.demo_state() != kDemoRunning || !shows(floor_probes))
                      return false;
                    scene = status.demo_scene();
                    area = status.area();
                    room_index = status.room();
                    return true;
                  },
                  floor_probes};
  if (!wait_for_stop(room))
    return;
  EXPECT_EQ(scene, 1) << "the demo did not move on past its first scene";
  EXPECT_EQ(area, guest::testing::road::kRoadArea);
  EXPECT_EQ(room_index, guest::testing::road::kRoadRoom);
  demo_battle_stop();
}

// The demo's battle: the demo's step sets the battle up as the demo battles are (the
// world reset, the demo's loadout, its encounter and flags) and starts it from a screen
// covered by the front overlay; the battle's mode is held while it waits to set the
// battle up, its picture covered. The game modes ran in the road's order, and the
// player's statistics are the demo loadout's, worked out from its table (the first demo
// battle clears the byte after the level). The battle then plays itself (demo_battle_end).
void demo_battle_end();
void intro_again_stop();
void demo_battle_stop() {
  const Stop battle{"the demo's battle",
                    call::state_step_battle.address,
                    [](uint8_t* rdram) {
                      return game_status(rdram).demo_state() == kDemoRunning &&
                             data::battle_state_byte(rdram) == kBattleWaiting;
                    },
                    // Black where the room's floor was, and in a corner.
                    {{190, 150, kBlack}, {130, 185, kBlack}, {10, 10, kBlack}}};
  if (!wait_for_stop(battle))
    return;
  uint8_t* rdram = road.rdram.load();
  {
    // Start-up, logos, intro and title; then the demo, its room's load, the field, the map
    // change back to the demo and the battle. A renderer that lags far behind (pipelines
    // made with a cold shader cache on a busy machine) can leave a whole demo unshown, its
    // room never on the picture; the title then times out to the demo again, and the road
    // takes that one. Each demo that went unseen ran the whole round: the battle's end,
    // the demo, the title, the intro again, the title.
    const std::vector<int16_t> start = {0, 1, 16, 2}, demo = {17, 3, 4, 5, 17, 8};
    const std::vector<int16_t> unseen_round_end = {9, 17, 2, 16, 2};
    std::lock_guard lock(road.modes_mutex);
    const std::vector<int16_t>& modes = road.modes_entered;
    std::vector<int16_t> expected = start;
    while (expected.size() + demo.size() < modes.size()) {
      expected.insert(expected.end(), demo.begin(), demo.end());
      expected.insert(expected.end(), unseen_round_end.begin(), unseen_round_end.end());
    }
    expected.insert(expected.end(), demo.begin(), demo.end());
    EXPECT_EQ(modes, expected) << "the game modes did not run in the demo's order";
    if (expected.size() > start.size() + demo.size())
      std::printf("the road took a later demo: an earlier one went by before the picture showed its room\n");
  }
  const GameStatusRecord status = game_status(rdram);
  EXPECT_EQ(status.demo_scene(), 2) << "the demo did not move on past its battle";
  EXPECT_EQ(data::current_battle_id(rdram), 0x2700) << "not the first demo battle";
  // A demo battle (bit 0) of a listed demo (bits 4 to 6), no flag of its own.
  EXPECT_EQ(status.battle_flags(), 0x71);
  EXPECT_EQ(status.in_battle(), kContextField) << "the battle was set up before its wait";
  const EncounterStatusRecord encounter = encounter_status(rdram);
  EXPECT_EQ(encounter.first_strike(), 0);
  EXPECT_EQ(encounter.contact_kind(), 1);
  EXPECT_EQ(encounter.strike_kind(), 0);
  const PlayerStatsRecord stats = player_stats(rdram);
  const std::pair<const char*, int32_t> loadout[] = {
      {"boots", stats.boots_level()},
      {"hammer", stats.hammer_level()},
      {"HP", stats.hp()},
      {"max HP", stats.max_hp()},
      {"base max HP", stats.base_max_hp()},
      {"FP", stats.fp()},
      {"max FP", stats.max_fp()},
      {"base max FP", stats.base_max_fp()},
      {"level", stats.level()},
      {"byte 0x0A", stats.ability_6_granted()},
      {"coins", stats.coins()},
      {"star points", stats.star_points()},
      {"partner", stats.current_partner()},
  };
  const int32_t expected_loadout[] = {0, 0, 15, 15, 15, 10, 10, 10, 3, 0, 34, 55, 1};
  for (size_t i = 0; i < std::size(loadout); ++i)
    EXPECT_EQ(loadout[i].second, expected_loadout[i]) << loadout[i].first;
  for (int32_t k = 1; k <= 11; ++k) {
    EXPECT_EQ(stats.partner_in_party(k), 1) << "partner " << k;
    EXPECT_EQ(stats.partner_level(k), 2) << "partner " << k;
  }
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(stats.items(i), 0) << "item " << i;
  for (int32_t i = 0; i < 64; ++i)
    EXPECT_EQ(stats.equipped_badges(i), 0) << "equipped badge " << i;
  demo_battle_end();
}

// The demo battle's own flow: its area's stage comes in and its formation's script
// presses A through the demo's buttons, so that the command menu opens on the stage (its
// floor below, black above, the player, the enemy and the loadout's partner drawn where
// they stand) and the jump is chosen and made, with nothing pressed on the
// controller; the player's move ends the demo battle in its own end state, which hands
// over to the end of the battle, back to the demo, whose next scene ends it, and the
// title screen comes back with the demo over.
void demo_battle_end() {
  const Colour floor = colour16(kRoomFloorTexel);
  Stop menu{
      "the demo battle's command menu", call::state_step_battle.address, nullptr, {}, false, "battle_command_menu"};
  bool partner = false;
  menu.reached = [&menu, &partner, floor](uint8_t* rdram) {
    if (data::battle_state(rdram) != kBattleStatePlayerMenu)
      return false;
    partner = battle_record(rdram).partner_actor() != 0;
    menu.probes = actor_probes(rdram);
    menu.probes.insert(menu.probes.end(), {{160, 200, floor}, {40, 220, floor}, {160, 40, kBlack}});
    return true;
  };
  if (!wait_for_stop(menu))
    return;
  EXPECT_EQ(game_status(road.rdram.load()).demo_state(), kDemoRunning) << "a press ended the demo";
  EXPECT_TRUE(partner) << "the demo's loadout brings no partner into its battle";
  const Stop title{"the title after the demo", call::state_step_title_screen.address,
                   [](uint8_t* rdram) {
                     const GameStatusRecord status = game_status(rdram);
                     return status.state_step() == 2 && status.demo_state() == 0;
                   },
                   title_probes()};
  if (!wait_for_stop(title))
    return;
  EXPECT_TRUE(in_order(battle_states_seen(), {kBattleStateNormalStart, kBattleStateBeginTurn, kBattleStatePlayerMenu,
                                              kBattleStatePlayerMove, kBattleStateEndDemoBattle}))
      << "the demo battle's states in order; " << where(road.rdram.load());
  for (const int32_t state : {kBattleStateEnemyMove, kBattleStateVictory, kBattleStateDefeat})
    EXPECT_FALSE(in_order(battle_states_seen(), {state})) << "the demo battle went through state " << state;
  {
    // ... the demo battle, the end of the battle, the demo again and the title screen.
    const std::vector<int16_t> tail = {17, 8, 9, 17, 2};
    std::lock_guard lock(road.modes_mutex);
    const std::vector<int16_t>& modes = road.modes_entered;
    ASSERT_GE(modes.size(), tail.size());
    EXPECT_EQ(std::vector<int16_t>(modes.end() - static_cast<ptrdiff_t>(tail.size()), modes.end()), tail)
        << "the game modes did not run in the demo's order";
  }
  intro_again_stop();
}

// The title, left alone once more, times out to the intro, which plays a second time
// (no Start skips it): its first chapter's room, the road's, shows its floor on every
// picture, as on the intro's first play.
void intro_again_stop() {
  road.intro_watched = true;
  const Colour floor = colour16(kRoomFloorTexel);
  const std::vector<Probe> floor_probes = {{190, 150, floor}, {130, 185, floor}};
  const Stop room{"the intro's room, played again", call::state_step_intro.address,
                  [floor_probes](uint8_t*) { return shows(floor_probes); }, floor_probes};
  steady_stop(room);
}

// Whether the cartridge's segment descriptor bound a menu's section to its segment.
bool bound_to(size_t section, const guest::testing::CodeSegment& segment) {
  const SectionBinding expected{section, segment.rom_start, segment.rom_end - segment.rom_start, segment.address};
  const auto& bound = road.bindings;
  return std::find_if(bound.begin(), bound.end(), [&](const SectionBinding& b) {
           return b.number == expected.number && b.rom == expected.rom && b.size == expected.size &&
                  b.address == expected.address;
         }) != bound.end();
}

// The pause menu's pages, tab by tab: the stick (or R) chooses the tab, A opens its page,
// whose window shows with the page's data from the cartridge; the page's cursor moves (or
// its choice is made) as the pad says, and B goes back to the tab bar. Each step is held
// once the menu's state shows it, so that the picture and the values behind it are read
// while it stands.
struct PageRoad {
  const char* name;
  int32_t tab;
  int32_t window;             // the page's content window
  std::vector<Probe> probes;  // the page's picture: its boxes in their colours
  // The page's data as it opens, and the cursor after the page's move.
  std::function<void(uint8_t*)> opened;
  uint16_t move_buttons;
  float move_x, move_y;
  std::function<bool(uint8_t*)> moved;
  std::function<void(uint8_t*)> after_move;
  // What then follows from the move with the pad let go; none: nothing to wait for.
  std::function<bool(uint8_t*)> then = nullptr;
  // The page's picture after the move, where it differs; none: the picture as it opens.
  std::vector<Probe> moved_probes = {};
  // The picture once what follows the move has come, where the stop checks one.
  std::vector<Probe> then_probes = {};
  // The name its pictures are kept under (road_pictures/), or none.
  const char* picture = nullptr;
  // Whether the tab bar reaches the page's tab backward (Z) rather than forward (R).
  bool backward = false;
};

// Whether a window is up and still: in use, shown and out of its transitions.
bool window_settled(uint8_t* rdram, int32_t window) {
  const UiWindow w = ui_windows(rdram, window);
  return (w.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION)) == WINDOW_FLAG_IN_USE;
}

// The partner page as its window's drawing places it, from the carousel window's corner
// (x, y): the one partner, in front, its figure (its own sprite, 48 texels high at scale
// 1, turned upright from its feet at (x + 64, y + 101)); the portrait strip from (x + 130,
// y + 24) to (x + 280, y + 129); the frame's band at (x + 122, y + 16), 166 x 121, over
// the portrait's edge; the partner's name, centred in its window (on the label the page
// draws at (18, 158) while the carousel has the focus), font 0's glyphs 9 apart from one
// pixel down; and the heading's icon at (17, 16) in its window.
std::vector<Probe> partner_page_probes(bool choosing) {
  namespace road_data = guest::testing::road;
  const uint32_t x = road_data::kPausePartnerBox.x, y = road_data::kPausePartnerBox.y;
  const Colour portrait = colour16(road_data::kPausePortraitTexel), frame = colour16(road_data::kPauseListBoxTexel),
               glyph = colour16(road_data::kGlyphColour), label = colour16(road_data::kPauseLabelTexel);
  const road_data::ScreenBox name = road_data::kPausePartnerNameBox, heading_icon = road_data::kPausePartnerIconBox;
  const uint32_t name_length = static_cast<uint32_t>(std::string_view(road_data::kRoadPartnerName).size());
  const uint32_t name_x = x + name.x + ((name.width - road_data::kGlyphAdvance * name_length) >> 1);
  const uint32_t name_y = y + name.y + 1;
  std::vector<Probe> probes = {
      {x + 64, y + 101 - road_data::kSpriteHeight / 2, colour16(road_data::kPartnerColour)},
      {x + 64, y + 101 - road_data::kSpriteHeight + 2, colour16(road_data::kPartnerColour)},
      {x + 131, y + 25, portrait},
      {x + 205, y + 76, portrait},
      {x + 279, y + 128, portrait},
      {x + 205, y + 16, frame},
      {x + 122, y + 76, frame},
      {x + 287, y + 76, frame},
      {x + 205, y + 136, frame},
      {name_x + 7, name_y + 7, glyph},
      {name_x + road_data::kGlyphAdvance * (name_length - 1) + 7, name_y + 7, glyph},
      {x + heading_icon.x + 17, y + heading_icon.y + 16,
       Colour{road_data::kPauseIconTexel[0], road_data::kPauseIconTexel[1], road_data::kPauseIconTexel[2]}}};
  if (choosing) {
    probes.push_back({20, 166, label});
    probes.push_back({name_x + road_data::kGlyphAdvance * name_length + 8, name_y + 7, label});
  }
  return probes;
}

// The probes that do not fall in a screen box.
std::vector<Probe> outside(const std::vector<Probe>& probes, const guest::testing::road::ScreenBox& box) {
  std::vector<Probe> out;
  std::copy_if(probes.begin(), probes.end(), std::back_inserter(out), [&](const Probe& p) {
    return static_cast<int32_t>(p.x) < box.x || static_cast<int32_t>(p.x) >= box.x + box.width ||
           static_cast<int32_t>(p.y) < box.y || static_cast<int32_t>(p.y) >= box.y + box.height;
  });
  return out;
}

// The move list's box on the screen.
guest::testing::road::ScreenBox partner_moves_box() {
  namespace road_data = guest::testing::road;
  const road_data::ScreenBox w = road_data::kPausePartnerBox, m = road_data::kPausePartnerMovesBox;
  return {w.x + m.x, w.y + m.y, m.width, m.height};
}

// The partner page with the move list open: the page as it draws itself with the list
// focused, but where the list covers it.
std::vector<Probe> partner_page_under_moves_probes() {
  return outside(partner_page_probes(false), partner_moves_box());
}

// The move list once A has opened it, from its window's corner (x, y): its box; each row
// 13 pixels below the one before, its move's name from (x + 21, y + 22) in the style that
// draws font 1's smaller glyphs, glyph by glyph, and its icon at (x + 12, y + 28); the second move's
// cost, its digit ending at (x + 125, y + 22 + 13) and its FP icon at (x + 134, y + 29 +
// 13); and the page below it, where the list leaves it showing.
std::vector<Probe> partner_moves_probes() {
  namespace road_data = guest::testing::road;
  const uint32_t x = road_data::kPausePartnerBox.x + road_data::kPausePartnerMovesBox.x,
                 y = road_data::kPausePartnerBox.y + road_data::kPausePartnerMovesBox.y;
  const Colour icon{road_data::kPauseIconTexel[0], road_data::kPauseIconTexel[1], road_data::kPauseIconTexel[2]};
  const Colour glyph = colour16(road_data::kGlyphColour);
  const Colour box = colour16(road_data::kPauseMoveBoxTexel);
  std::vector<Probe> probes = {{x + 145, y + 4, box}};
  for (uint32_t row = 0; row < std::size(road_data::kPartnerListedMoves); ++row) {
    const std::vector<Probe> name = text_probes(road_data::battle_move_text(road_data::kPartnerListedMoves[row]).name,
                                                x + 21, y + 22 + 13 * row, kNameGlyphInside, box);
    probes.insert(probes.end(), name.begin(), name.end());
    probes.push_back({x + 12, y + 28 + 13 * row, icon});
  }
  probes.push_back({x + 125 - 4, y + 22 + 13 + 2, glyph});
  probes.push_back({x + 134, y + 29 + 13, icon});
  const std::vector<Probe> page = partner_page_under_moves_probes();
  probes.insert(probes.end(), page.begin(), page.end());
  return probes;
}

// The partner page's road: its picture and data as it opens, A opening the move list,
// whose rows list the partner's first move and the one three after it, the cursor on the
// first, and the list's picture once it has come.
PageRoad partner_page_road(const char* name, const char* picture, bool backward) {
  namespace road_data = guest::testing::road;
  PageRoad road{
      name, 3, kPausePartnerWindow, partner_page_probes(true),
      [](uint8_t* rdram) {
        EXPECT_EQ(data::pause_partner_count(rdram), 1) << "not the one partner who joined";
        const int32_t slot = data::pause_partner_slots(rdram, 0);
        EXPECT_EQ(data::pause_partner_ids(rdram, slot), road_data::kRoadPartner);
        EXPECT_EQ(data::pause_partner_selected(rdram), 0);
        EXPECT_GE(data::pause_partner_sprites(rdram, slot), 0) << "the partner has no sprite";
        EXPECT_EQ(data::pause_partner_portrait_cached(rdram, 0), slot) << "the partner's portrait was not read";
        EXPECT_EQ(data::pause_partner_first_move(rdram, slot), road_data::kPartnerListedMoves[0]);
        EXPECT_EQ(data::pause_help_msg(rdram), static_cast<uint32_t>(road_data::road_partner_help_message()))
            << "the help box does not show the partner's help";
      },
      // A opens the partner's move list.
      kAButton, 0, 0, [](uint8_t* rdram) { return data::pause_partner_focus(rdram) == kPausePartnerMoveList; },
      [](uint8_t* rdram) { EXPECT_EQ(data::pause_partner_move_row(rdram), 0); },
      [](uint8_t* rdram) {
        const UiWindow moves = ui_windows(rdram, kPausePartnerMoveWindow);
        return window_settled(rdram, kPausePartnerMoveWindow) &&
               data::pause_cursor_target_x(rdram) == ui_windows(rdram, kPausePartnerWindow).x() + moves.x() - 2 &&
               data::pause_help_msg(rdram) == static_cast<uint32_t>(road_data::battle_move_help_message(road_data::kPartnerListedMoves[0]));
      },
      partner_page_under_moves_probes(), partner_moves_probes(), picture, backward};
  return road;
}

// The collection as its window's drawing places it, from the window's corner (x, y):
// the backdrop from (x + 15, y + 22) to (x + 271, y + 132); the seven figures, none
// collected, black half-transparent silhouettes of the talker's sprite turned upright at
// 0.9 of its size from their feet at (x + 22, y + 77) and their places, over the
// backdrop; and the frame's band at (x + 7, y + 14), 272 x 126.
std::vector<Probe> collection_probes() {
  namespace road_data = guest::testing::road;
  const uint32_t x = road_data::kPauseRosterBox.x, y = road_data::kPauseRosterBox.y;
  const Colour backdrop = colour16(road_data::kPauseRosterBackdropTexel),
               frame = colour16(road_data::kPauseRosterBoxTexel);
  const auto half_dark = [](const Colour& c) {
    const auto part = [](uint8_t v) { return static_cast<uint8_t>(v * (255 - 128) / 255); };
    return Colour{part(c[0]), part(c[1]), part(c[2])};
  };
  std::vector<Probe> probes = {{x + 16, y + 23, backdrop}, {x + 270, y + 131, backdrop}, {x + 140, y + 14, frame},
                               {x + 7, y + 77, frame},     {x + 278, y + 77, frame},     {x + 140, y + 139, frame}};
  const uint32_t feet = y + 77 + road_data::kPauseRosterPlaceY;
  for (int32_t e = 0; e < kPauseRosterFigures; ++e) {
    const uint32_t place = x + 22 + static_cast<uint32_t>(road_data::pause_roster_place_x(e));
    probes.push_back({place, feet - road_data::kSpriteHeight * 9 / 20, half_dark(backdrop)});
    probes.push_back({place + 17, feet - road_data::kSpriteHeight * 9 / 20, backdrop});
  }
  return probes;
}

// The collection's road: its picture and data as it opens, and the stick moving its
// cursor to the next figure (back to the first when the page comes again, the cursor
// where the first visit left it).
PageRoad collection_page_road(const char* name, const char* picture, bool again) {
  namespace road_data = guest::testing::road;
  const int32_t to = again ? 0 : 1;
  return {name,
          4,
          kPauseRosterWindow,
          collection_probes(),
          [](uint8_t* rdram) {
            EXPECT_EQ(data::pause_roster_count(rdram), kPauseRosterFigures);
            for (int32_t f = 0; f < kPauseRosterFigures; ++f)
              EXPECT_GE(data::pause_roster_sprites(rdram, f), 0) << "figure " << f << " has no sprite";
          },
          0,
          again ? -1.0f : 1.0f,
          0.0f,
          [to](uint8_t* rdram) { return pause_page(rdram, kPauseCollectionPage).col() == to; },
          [to](uint8_t* rdram) {
            EXPECT_EQ(pause_page(rdram, kPauseCollectionPage).selected(), road_data::kPauseRosterCells[to]);
          },
          nullptr,
          {},
          {},
          picture,
          again};
}

std::vector<PageRoad> page_roads() {
  namespace road_data = guest::testing::road;
  using road_data::kRoadBadge;
  using road_data::kRoadItem;
  using road_data::kRoadKeyItem;
  const Colour list_box = colour16(road_data::kPauseListBoxTexel), kind_box = colour16(road_data::kPauseKindBoxTexel);
  const Colour icon{road_data::kPauseIconTexel[0], road_data::kPauseIconTexel[1], road_data::kPauseIconTexel[2]};
  // A kind box not chosen is drawn darkened by 128 of 255 and moved aside: once the cursor
  // moves to the second kind, the first kind's box at (60, 60) shows darkened.
  const auto darkened = [](const Colour& c) {
    const auto under = [](uint8_t v) { return static_cast<uint8_t>(v * (255 - 128) / 255); };
    return Colour{under(c[0]), under(c[1]), under(c[2])};
  };
  const std::vector<Probe> second_kind = {{200, 100, list_box}, {60, 60, darkened(kind_box)}};
  return {
      {"the stats page",
       0,
       kPauseStatsWindow,
       // The level's box, the level's icon beside it and the boots' icon.
       {{120, 66, colour16(road_data::kPauseStatsBoxTexel)}, {71, 61, icon}, {173, 69, icon}},
       [](uint8_t* rdram) {
         const MenuPageDesc page = pause_page(rdram, kPauseStatsPage);
         EXPECT_EQ(page.selected(), road_data::kPauseStatsCells[0]);
         EXPECT_EQ(player_stats(rdram).level(), 1) << "not a new game's player";
       },
       0,
       1.0f,
       0.0f,
       // The cursor on the second entry, and then the pointer sent to that entry's place.
       [](uint8_t* rdram) { return pause_page(rdram, kPauseStatsPage).col() == 1; },
       [](uint8_t* rdram) { EXPECT_EQ(pause_page(rdram, kPauseStatsPage).selected(), road_data::kPauseStatsCells[1]); },
       [](uint8_t* rdram) {
         const UiWindow w = ui_windows(rdram, kPauseStatsWindow);
         return data::pause_cursor_target_x(rdram) == w.x() + pause_stats_entries(rdram, 1).x();
       }},
      {"the badge page",
       1,
       kPauseBadgeWindow,
       {{200, 100, list_box}, {60, 60, kind_box}},
       [](uint8_t* rdram) {
         EXPECT_EQ(data::pause_badge_count(rdram), 1);
         EXPECT_EQ(data::pause_badge_list(rdram, 0), kRoadBadge) << "the room's badge is not listed";
         EXPECT_EQ(data::pause_badge_focus(rdram), 0);
       },
       // The stick moves the cursor from the owned badges to the equipped ones, of which
       // there are none.
       0,
       0,
       -1.0f,
       [](uint8_t* rdram) { return data::pause_badge_kind(rdram) == 1; },
       [](uint8_t* rdram) {
         EXPECT_EQ(data::pause_badge_list(rdram, 0), kListNoEntry) << "a badge is equipped";
         EXPECT_EQ(data::pause_badge_count(rdram), 1);
       },
       nullptr,
       second_kind},
      {"the item page",
       2,
       kPauseItemWindow,
       {{200, 100, list_box}, {60, 60, kind_box}},
       [](uint8_t* rdram) {
         EXPECT_EQ(data::pause_item_kind(rdram), 0);
         EXPECT_EQ(data::pause_item_list(rdram, 0), kRoadKeyItem) << "the room's key item is not listed";
       },
       0,
       0,
       -1.0f,
       [](uint8_t* rdram) { return data::pause_item_kind(rdram) == 1; },
       [](uint8_t* rdram) {
         EXPECT_EQ(data::pause_item_list(rdram, 0), kRoadItem) << "the room's item is not listed";
         EXPECT_EQ(data::pause_item_count(rdram), 1);
       },
       nullptr,
       second_kind},
      partner_page_road("the partner page", "partner_page", false),
      collection_page_road("the collection page", "collection_page", false),
      {"the map page",
       5,
       testing::kPauseMapWindow,
       {{150, 120, colour16(road_data::kPauseMapBoxTexel)}},
       [](uint8_t* rdram) {
         EXPECT_EQ(data::pause_map_selected(rdram), -1);
         EXPECT_GT(data::pause_map_hud(rdram), 0);
       },
       0,
       1.0f,
       0.0f,
       [](uint8_t* rdram) { return data::pause_map_cursor_x(rdram) > 2.0f; },
       [](uint8_t*) {}},
      // Back through the tabs, the collection and the partner page come again, drawn as
      // the first time.
      collection_page_road("the collection page on a second visit", "collection_page_again", true),
      partner_page_road("the partner page on a second visit", "partner_page_again", true),
  };
}

// A stop in the pause menu: its condition met in a frame whose buttons press nothing, so
// that the held frame, once let go, does not act on the presses that led to it.
Stop menu_stop(const char* name, std::function<bool(uint8_t*)> reached, std::vector<Probe> probes = {}) {
  return {name, call::state_step_pause_menu.address,
          [reached = std::move(reached)](uint8_t* rdram) {
            const GameStatusRecord status = game_status(rdram);
            return status.buttons_pressed(0) == 0 && status.buttons_repeat(0) == 0 && reached(rdram);
          },
          std::move(probes)};
}

bool pause_pages_stops() {
  for (const PageRoad& p : page_roads()) {
    SCOPED_TRACE(p.name);
    const int32_t tab = p.tab;
    // R (or Z, backward) takes the tab bar to the page's tab.
    const Stop chosen = menu_stop("the tab bar on the page's tab", [tab](uint8_t* rdram) {
      return data::pause_page_index(rdram) == kPauseTabBar && pause_page(rdram, kPauseTabBar).col() == tab;
    });
    const uint16_t turn = p.backward ? kZButton : kRButton;
    if (!press_until(chosen, tab == pause_page(road.rdram.load(), kPauseTabBar).col() ? 0 : turn))
      return false;
    // A enters the page, whose window then opens.
    const int32_t page_index = data::pause_tab_pages(road.rdram.load(), tab);
    const Stop entered_page = menu_stop(
        "A on the page's tab", [page_index](uint8_t* rdram) { return data::pause_page_index(rdram) == page_index; });
    if (!press_until(entered_page, kAButton))
      return false;
    const int32_t window = p.window;
    Stop opened = menu_stop(
        p.name, [window](uint8_t* rdram) { return window_settled(rdram, window); }, p.probes);
    opened.picture = p.picture;
    if (!press_until(opened, 0))
      return false;
    p.opened(road.rdram.load());
    const std::string moved_name = std::string(p.name) + " after its cursor's move";
    const Stop moved = menu_stop(moved_name.c_str(), p.moved, p.moved_probes.empty() ? p.probes : p.moved_probes);
    if (!press_until(moved, p.move_buttons, p.move_x, p.move_y))
      return false;
    p.after_move(road.rdram.load());
    if (p.then) {
      const std::string then_name = std::string(p.name) + " once its cursor's move is drawn";
      const std::string then_picture = p.picture != nullptr ? std::string(p.picture) + "_moved" : "";
      Stop then = menu_stop(then_name.c_str(), p.then, p.then_probes);
      then.picture = p.picture != nullptr ? then_picture.c_str() : nullptr;
      if (!press_until(then, 0))
        return false;
    }
    const Stop back =
        menu_stop("the tab bar again", [](uint8_t* rdram) { return data::pause_page_index(rdram) == kPauseTabBar; });
    if (!press_until(back, kBButton))
      return false;
  }
  return !::testing::Test::HasFailure();
}

// Start in the field, the stick let go, switches to the pause mode, which suspends the
// field, loads the menu's overlay and opens the menu: held once the tab bar's selected
// tab has been drawn, its box in the tabs' colour on the picture.
bool open_pause(const char* name) {
  road.pausing = true;
  const Stop pause{name,
                   call::state_step_pause_menu.address,
                   [](uint8_t* rdram) {
                     const UiWindow tab = ui_windows(rdram, kPauseFirstTabWindow);
                     return data::pause_substate(rdram) == 2 && data::pause_frame_counter(rdram) < 0 &&
                            (tab.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN)) == WINDOW_FLAG_IN_USE &&
                            tab.update_frames() > 0;
                   },
                   // The first tab's box, and its icon.
                   {{pause_tab_centre_x(pause_tab_slot(0)), kPauseTabCentreY, colour16(kPauseTabTexel)},
                    {guest::testing::road::pause_tab_icon_x(pause_tab_slot(0)), guest::testing::road::kPauseTabIconY,
                     Colour{guest::testing::road::kPauseIconTexel[0], guest::testing::road::kPauseIconTexel[1],
                            guest::testing::road::kPauseIconTexel[2]}}}};
  const bool opened = wait_for_stop(pause);
  road.pausing = false;
  return opened;
}

// Start in the menu closes it; the leave-pause mode restores the field, and the field runs
// again: the player, the stick tilted once more, runs on from where the pause found it.
bool close_pause(const char* name) {
  uint8_t* rdram = road.rdram.load();
  const PlayerRecord player = player_record(rdram);
  const float paused_x = player.pos_x(), paused_z = player.pos_z();
  road.closing = true;
  // The room, entered again once the menu has closed, shows its floor on every picture.
  const Colour floor = colour16(kRoomFloorTexel);
  const Stop resumed{name,
                     call::state_step_field.address,
                     [paused_x, paused_z](uint8_t* memory) {
                       const PlayerRecord p = player_record(memory);
                       return std::hypot(p.pos_x() - paused_x, p.pos_z() - paused_z) >= kWalkOnDistance;
                     },
                     {{190, 150, floor}, {130, 185, floor}}};
  const bool resumed_ok = steady_stop(resumed);
  road.closing = false;
  if (!resumed_ok)
    return false;
  EXPECT_EQ(game_status(rdram).in_battle(), kContextField) << "the field's context did not come back";
  EXPECT_EQ(player.action_state(), kActionRunning) << "the player does not run after the pause";
  return true;
}

// The pause menu: opened, the road goes through the pages behind the shown tabs
// (pause_pages_stops), and Start closes it again.
bool pause_and_resume() {
  if (!open_pause("the pause menu"))
    return false;
  uint8_t* rdram = road.rdram.load();
  EXPECT_TRUE(bound_to(kPauseMenuSection.value, kPauseMenuSegment))
      << "the pause menu's descriptor did not bind its section";
  // The pages' inits enabled every page with data to show: their tabs stand in a row from
  // the right, 45 pixels apart; the partner page's too, the road's partner having joined.
  for (int32_t k = 0; k < kPauseTabs; ++k) {
    SCOPED_TRACE("tab " + std::to_string(k));
    const UiWindow tab = ui_windows(rdram, kPauseFirstTabWindow + k);
    EXPECT_EQ(pause_page(rdram, k + 1).enabled(), kPauseTabShown[k] ? 1 : 0);
    if (!kPauseTabShown[k]) {
      EXPECT_NE(tab.flags() & WINDOW_FLAG_HIDDEN, 0u);
      continue;
    }
    EXPECT_EQ(tab.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_DISABLED), WINDOW_FLAG_IN_USE);
    EXPECT_EQ(tab.x(), 14 + 45 * pause_tab_slot(k));
  }
  return pause_pages_stops() && close_pause("the field after the pause");
}

// After the pause, A (away from the talker) makes the player, running back the way it
// came, jump: it rises off the floor, the button let go in the next frame, and comes down
// onto the floor again, where it stands, walks or runs as before. Standing, the partner
// idle beside it, the player asks for the partner's tattle with C-down, away from the
// talker: the tattle (of the room, of which the road's cartridge has no tattle) ends, and
// the partner's sprite plays the animation the tattle turned it to. Start then opens the pause menu once more,
// and closes it: a player the jump left in its fall would never be let open it.
bool jump_tattle_and_pause_again() {
  road.jumping = true;
  const Stop jump{"the player's jump",
                  call::state_step_field.address,
                  [](uint8_t* rdram) { return player_record(rdram).pos_y() >= kJumpHeight; },
                  {}};
  const bool jumped = wait_for_stop(jump);
  road.jumping = false;
  if (!jumped)
    return false;
  const Colour floor = colour16(kRoomFloorTexel);
  const Stop landed{"the jump's landing",
                    call::state_step_field.address,
                    [](uint8_t* rdram) {
                      const PlayerRecord p = player_record(rdram);
                      return (p.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling)) == 0 &&
                             p.action_state() >= kActionStanding && p.action_state() <= kActionRunning &&
                             std::abs(p.pos_y().get()) < 1.0f;
                    },
                    {{190, 150, floor}, {130, 185, floor}}};
  if (!wait_for_stop(landed))
    return false;
  road.tattling = true;
  const Stop tattled{
      "the partner's tattle in the open",
      call::state_step_field.address,
      [](uint8_t* rdram) {
        const NpcRecord partner = find_npc_by_id_or_null(rdram, kPartnerNpcId);
        return data::vovedizez_talk_mode(rdram) == 0 && partner && partner.sprite_instance() >= 0 &&
               (npc_sprite_instances(rdram, partner.sprite_instance()).animation() & 0xFF) == kTattleAnimationIndex &&
               partner_action(rdram).partner_ability_active() == 0 && player_record(rdram).input_lock_count() == 0;
      },
      {}};
  const bool tattle_ended = wait_for_stop(tattled);
  road.tattling = false;
  return tattle_ended && open_pause("the pause menu after the jump and the tattle") &&
         close_pause("the field after the second pause");
}

// The file menu, held as it opens (the first file's panel highlighted, the others not,
// the title's background between them) and on its name page (the name grid's box),
// before the road's presses name and start a new file in the first slot.
// The file menu as it opens: the first file's panel highlighted, the others not, the
// title's background between them.
Stop file_menu_opened(const char* name) {
  using namespace guest::testing::road;
  const auto centre = [](int32_t k) {
    return std::pair{static_cast<uint32_t>(testing::file_panel_x(k) + testing::kFilePanelWidth / 2),
                     static_cast<uint32_t>(testing::file_panel_y(k) + testing::kFilePanelHeight / 2)};
  };
  return {name,
          call::state_step_file_select.address,
          [](uint8_t* rdram) {
            return data::menu_frame_counter(rdram) < 0 && !filemenu_windows_in_transition(rdram) &&
                   data::filemenu_current_page(rdram) == kFileMenuMainPage &&
                   data::save_file_present(rdram, kRoadFileSlot) == 0;
          },
          {{centre(0).first, centre(0).second, colour16(kFilePanelHighlightTexel)},
           {centre(1).first, centre(1).second, colour16(kFilePanelTexel)},
           {centre(3).first, centre(3).second, colour16(kFilePanelTexel)},
           {static_cast<uint32_t>(testing::file_panel_x(0) + testing::kFilePanelWidth + testing::file_panel_x(1)) / 2,
            centre(0).second, colour16(kBackgroundTop)}}};
}

bool file_menu_stops() {
  using namespace guest::testing::road;
  const auto settled = [](uint8_t* rdram) {
    return data::menu_frame_counter(rdram) < 0 && !filemenu_windows_in_transition(rdram);
  };
  if (!wait_for_stop(file_menu_opened("the file menu")))
    return false;
  const Stop naming{"the file menu's name entry",
                    call::state_step_file_select.address,
                    [settled](uint8_t* rdram) {
                      return settled(rdram) && data::filemenu_current_page(rdram) == kFileMenuNamePage &&
                             data::filemenu_name_cursor(rdram) == 0;
                    },
                    {{kNameGridCentreX, kNameGridCentreY, colour16(kNameGridTexel)}}};
  return wait_for_stop(naming);
}

// Once the new file is created, before it starts: the file menu copies it onto the empty
// second slot (its result shown at once), copies it there again over the copy (the
// question, yes, the result), and deletes the copy (the question, yes, the result). Each
// question and result is held once its windows have settled, its boxes on the picture;
// after each result the save medium holds what the menu did. The road then starts its
// file.
bool file_menu_copy_and_delete() {
  using namespace guest::testing::road;
  const int32_t source = kRoadFileSlot, target = 1;
  const auto inside = [](const ScreenBox& box, uint16_t texel) {
    // Right of and below the window's text.
    return Probe{static_cast<uint32_t>(box.x + box.width - 5), static_cast<uint32_t>(box.y + box.height - 4),
                 colour16(texel)};
  };
  const auto at_page = [](int32_t current, int32_t state) {
    return [current, state](uint8_t* rdram) {
      return data::menu_frame_counter(rdram) < 0 && !filemenu_windows_in_transition(rdram) &&
             data::filemenu_current_page(rdram) == current && filemenu_page(rdram, current).page_state() == state;
    };
  };
  const std::array<uint8_t, 8> typed = testing::name_codes(kRoadFileName);
  const auto copied = [&](const char* what, std::optional<uint32_t> count_before) -> std::optional<uint32_t> {
    SCOPED_TRACE(what);
    uint8_t* rdram = road.rdram.load();
    EXPECT_EQ(data::save_file_present(rdram, target), 1);
    std::array<uint8_t, 8> shown{};
    for (int32_t i = 0; i < kFileNameLength; ++i)
      shown[static_cast<size_t>(i)] = save_summaries(rdram, target).name(i);
    EXPECT_EQ(shown, typed) << "the copy's panel shows another name";
    const testing::FlashReader flash;
    const std::optional<testing::FlashReader::Slot> original = flash.slot(source), copy = flash.slot(target);
    if (!original || !copy) {
      ADD_FAILURE() << "the save medium lacks the file or its copy: " << where(rdram);
      return std::nullopt;
    }
    EXPECT_EQ(copy->name, original->name);
    EXPECT_EQ(copy->play_time, original->play_time);
    EXPECT_EQ(copy->level, original->level);
    EXPECT_EQ(copy->first_player_byte, original->first_player_byte);
    if (count_before) {
      EXPECT_GT(copy->count, *count_before) << "the copy over the copy wrote no newer save";
    }
    return copy->count;
  };
  // A question's answers: their box, the two captions' first glyphs in the glyphs' colour,
  // and the pointer cursor on no, where the answers' drawing puts its goal.
  const std::vector<Probe> question{
      inside(kFileAnswersBox, kFileAnswersTexel),
      {static_cast<uint32_t>(kFileAnswersBox.x + 32), static_cast<uint32_t>(kFileAnswersBox.y + 9),
       colour16(guest::testing::road::kGlyphColour)},
      {static_cast<uint32_t>(kFileAnswersBox.x + 32), static_cast<uint32_t>(kFileAnswersBox.y + 26),
       colour16(guest::testing::road::kGlyphColour)},
      {static_cast<uint32_t>(kFileAnswersBox.x + 18), static_cast<uint32_t>(kFileAnswersBox.y + 29),
       Colour{kFileMenuCursorTexel[0], kFileMenuCursorTexel[1], kFileMenuCursorTexel[2]}}};
  // And the question above them: its text's first glyph in the glyphs' colour.
  const auto asking = [&question](const ScreenBox& box) {
    std::vector<Probe> probes = question;
    probes.push_back({static_cast<uint32_t>(box.x + 14), static_cast<uint32_t>(box.y + 9),
                      colour16(guest::testing::road::kGlyphColour)});
    return probes;
  };
  static constexpr FileErrand kCopy{kFileMenuCopyCell, 0, 1, false, false},
      kCopyOver{kFileMenuCopyCell, 0, 1, false, true}, kCopyOverYes{kFileMenuCopyCell, 0, 1, true, false},
      kDelete{kFileMenuDeleteCell, 0, 1, false, true}, kDeleteYes{kFileMenuDeleteCell, 0, 1, true, false};
  const struct {
    const FileErrand* errand;
    const char* name;
    int32_t page, state;
    std::vector<Probe> probes;
  } stops[] = {
      {&kCopy,
       "the file menu's copy onto the empty slot",
       kFileMenuInfoPage,
       kFileCopied,
       {inside(kCopiedResultBox, kFileResultTexel)}},
      {&kCopyOver, "the file menu's question before the copy over the copy", kFileMenuYesNoPage, kAskCopyOver,
       asking(kCopyOverQuestionBox)},
      {&kCopyOverYes,
       "the file menu's copy over the copy",
       kFileMenuInfoPage,
       kFileCopied,
       {inside(kCopiedResultBox, kFileResultTexel)}},
      {&kDelete, "the file menu's question before the delete", kFileMenuYesNoPage, kAskDelete,
       asking(kDeleteQuestionBox)},
      {&kDeleteYes,
       "the file menu's delete",
       kFileMenuInfoPage,
       kFileDeleted,
       {inside(kDeletedResultBox, kFileResultTexel)}},
  };
  // On its way to the copy button the cursor comes down onto delete and moves right onto
  // copy, which stands to delete's right: the pointer cursor rests at copy's place.
  road.file_errand = &kCopy;
  const Stop on_copy{"the file menu's cursor on the copy button",
                     call::state_step_file_select.address,
                     [](uint8_t* rdram) {
                       const MenuPageDesc main = filemenu_page(rdram, kFileMenuMainPage);
                       return data::filemenu_current_page(rdram) == kFileMenuMainPage &&
                              main.page_state() == kFileMenuChoose && main.selected() == kFileMenuCopyCell;
                     },
                     {{static_cast<uint32_t>(kFileCopyX + 4), 208,
                       Colour{kFileMenuCursorTexel[0], kFileMenuCursorTexel[1], kFileMenuCursorTexel[2]}}}};
  if (!wait_for_stop(on_copy))
    return false;
  {
    uint8_t* rdram = road.rdram.load();
    const UiWindow delete_button = ui_windows(rdram, 53), copy_button = ui_windows(rdram, 54),
                   cancel_button = ui_windows(rdram, kFileMenuCancelWindow);
    EXPECT_EQ(copy_button.x(), kFileCopyX) << "the copy button is not centred";
    EXPECT_LE(delete_button.x() + delete_button.width(), copy_button.x()) << "delete does not stand left of copy";
    EXPECT_LE(copy_button.x() + copy_button.width(), cancel_button.x()) << "cancel does not stand right of copy";
    EXPECT_EQ(filemenu_page(rdram, kFileMenuMainPage).col(), 1);
    EXPECT_EQ(filemenu_page(rdram, kFileMenuMainPage).row(), 2);
  }
  std::optional<uint32_t> count;
  for (const auto& s : stops) {
    road.file_errand = s.errand;
    if (!wait_for_stop({s.name, call::state_step_file_select.address, at_page(s.page, s.state), s.probes}))
      return false;
    if (s.errand == &kCopy)
      count = copied(s.name, std::nullopt);
    else if (s.errand == &kCopyOverYes)
      copied(s.name, count);
  }
  // The delete blanked the copy's panel and left the file alone, on the save medium too.
  uint8_t* rdram = road.rdram.load();
  EXPECT_EQ(data::save_file_present(rdram, target), 0);
  EXPECT_EQ(data::save_file_present(rdram, source), 1);
  EXPECT_EQ(save_summaries(rdram, target).name(0), kNameBlank);
  EXPECT_EQ(save_summaries(rdram, target).play_time(), 0u);
  const testing::FlashReader flash;
  EXPECT_FALSE(flash.slot(target).has_value()) << "the deleted copy is still on the save medium";
  EXPECT_TRUE(flash.slot(source).has_value()) << "the delete took the file with it";
  road.file_errand = nullptr;
  return !::testing::Test::HasFailure();
}

// The file menu left for the title and entered again: its picture held over sixty
// pictures as it opens; B on its first page goes back to the title, which, left alone,
// times out (to the demo, and then) to the intro, whose room is held over sixty pictures
// too; Start skips the intro, and Start on the title opens the file menu again, whose
// picture is held over sixty pictures as the first opening's was.
void file_menu_again_road() {
  // Nothing is pressed on the menu while its picture is held, however long the renderer
  // takes over it: the road's own presses would choose a file.
  road.menu_left_alone = true;
  if (!steady_stop(file_menu_opened("the file menu")))
    return;
  road.title_waits = true;
  road.intro_watched = true;
  road.menu_left_alone = false;
  road.leaving_menu = true;
  const Stop title{"the title screen after the file menu", call::state_step_title_screen.address,
                   [](uint8_t* rdram) { return game_status(rdram).state_step() == 2; }, title_probes()};
  const bool back = wait_for_stop(title);
  road.leaving_menu = false;
  if (!back)
    return;
  const Colour floor = colour16(kRoomFloorTexel);
  const std::vector<Probe> floor_probes = {{190, 150, floor}, {130, 185, floor}};
  const Stop intro{"the intro's room after the file menu", call::state_step_intro.address,
                   [floor_probes](uint8_t*) { return shows(floor_probes); }, floor_probes};
  if (!steady_stop(intro))
    return;
  road.intro_watched = false;
  road.title_waits = false;
  road.menu_left_alone = true;
  steady_stop(file_menu_opened("the file menu opened again"));
}

// The stops of the road, in order, each checked on the picture it presents.
void drive_road() {
  // Each logo, held uncovered, in its colour at its rectangle's centre.
  struct LogoStop {
    const char* name;
    int8_t hold_step;
    uint32_t x, y;
  } const logos[] = {{"logo 1", 1, 160, 120}, {"logo 2", 4, 160, 113}, {"logo 3", 7, 160, 115}};
  for (size_t i = 0; i < std::size(logos); ++i) {
    const Stop stop{logos[i].name,
                    call::state_step_logos.address,
                    [step = logos[i].hold_step](uint8_t* rdram) {
                      return game_status(rdram).state_step() == step && game_status(rdram).backdrop_level() == 0;
                    },
                    {{logos[i].x, logos[i].y, colour16(kLogoTexels[i])}, {10, 10, colour16(kLogoFill)}}};
    if (!wait_for_stop(stop))
      return;
  }
  // Nothing sounds before the title screen starts its song.
  const size_t before_title = heard.size();
  {
    std::lock_guard lock(heard.mutex);
    EXPECT_EQ(testing::first_sound(heard.left, 0), before_title) << "sound before the title screen";
  }
  // Start, pressed through the controller, skips the intro to the title screen, held
  // where it waits for a press: the logo, the text and the background's two halves in
  // their colours, black where the background leaves the screen open.
  const Stop title{"the title screen", call::state_step_title_screen.address,
                   [](uint8_t* rdram) { return game_status(rdram).state_step() == 2; }, title_probes()};
  if (!wait_for_stop(title))
    return;
  // The title's song, a square wave, reaches the audio output at its own period.
  heard.expect_wave("the title screen's song", before_title, testing::kSongWavePeriod);
  if (road.end == Road::End::Demo) {
    demo_road();
    return;
  }
  // Start on the title leads to the file select, held where it is about to load its
  // menu's overlay and open the menu. The cartridge's segment descriptor has bound the
  // overlay's section by then.
  const Stop file_select{
      "the file select",
      call::state_step_file_select.address,
      [](uint8_t* rdram) { return data::menu_substate(rdram) == 2 && data::menu_frame_counter(rdram) == 1; },
      {}};
  if (!wait_for_stop(file_select))
    return;
  EXPECT_TRUE(bound_to(kFileMenuSection.value, kFileMenuSegment))
      << "the file menu's descriptor did not bind its section";
  if (road.end == Road::End::FileMenuAgain) {
    file_menu_again_road();
    return;
  }
  // One road runs the file menu's copies and delete, the same on every road: the
  // defeat's, the shortest past the file select. The others start the file once named.
  if (!file_menu_stops() || (road.end == Road::End::Defeat && !file_menu_copy_and_delete()))
    return;
  // The menu started the new file; the exit plays the file's transition and goes on to
  // load the file's room, whose main script runs its course; the field then runs the
  // room. The file's name is the one typed, in the loaded save and on the save medium.
  const Stop field{"the field", call::state_step_field.address, [](uint8_t*) { return true; }, {}};
  if (!wait_for_stop(field))
    return;
  const std::array<uint8_t, 8> typed = testing::name_codes(guest::testing::road::kRoadFileName);
  const int32_t slot = guest::testing::road::kRoadFileSlot;
  std::array<uint8_t, 8> loaded_name{};
  for (int32_t i = 0; i < kFileNameLength; ++i)
    loaded_name[static_cast<size_t>(i)] = game_save(road.rdram.load()).summary().name(i);
  EXPECT_EQ(loaded_name, typed) << "the started file's name is not the one typed";
  EXPECT_EQ(game_status(road.rdram.load()).save_slot(), slot);
  const std::optional<testing::FlashReader::Slot> written = testing::FlashReader{}.slot(slot);
  ASSERT_TRUE(written.has_value()) << "no save of the new file on the save medium";
  EXPECT_EQ(written->name, typed) << "the save medium's file has another name";
  EXPECT_EQ(written->play_time, 0u) << "the new file is not a new game";
  // The player stands where the room's entry put it, on the floor.
  const PlayerRecord player = player_record(road.rdram.load());
  EXPECT_EQ(player.pos_x(), 0.0f);
  EXPECT_EQ(player.pos_z(), 0.0f);
  // The stick, tilted through the controller, runs the player along the floor: it
  // leaves its entry and keeps to the floor's height.
  const Stop walked{"the player's run",
                    call::state_step_field.address,
                    [](uint8_t* rdram) {
                      const PlayerRecord p = player_record(rdram);
                      return std::hypot(p.pos_x(), p.pos_z()) >= kWalkDistance;
                    },
                    {}};
  if (!wait_for_stop(walked))
    return;
  EXPECT_EQ(player.action_state(), kActionRunning) << "the player does not run";
  {
    // The run's step dust is the game's own effect: a puff at least every fifth frame
    // of the run, each ending with its sequence of eight cells, so that some live and
    // none is a stand-in, which would never end.
    uint8_t* rdram = road.rdram.load();
    int32_t puffs = 0, stand_ins = 0;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const EffectObject effect(rdram, data::effect_instances(rdram, i));
      if (effect.address() == 0 || effect.effect_id() != kDustPuffEffectId)
        continue;
      ++puffs;
      if (EffectCodeSlot(rdram, effect.code_slot()).update() != call::effect_07_update.address)
        ++stand_ins;
    }
    tell(std::to_string(puffs) + " dust puffs live at the run's stop");
    EXPECT_GT(puffs, 0) << "the run raised no dust";
    EXPECT_EQ(stand_ins, 0) << "the run's dust is a stand-in";
  }
  EXPECT_LT(std::abs(player.pos_y().get()), 1.0f) << "the player left the floor's height";
  EXPECT_LT(std::max(std::abs(player.pos_x()), std::abs(player.pos_z())), kRoomFloorHalfWidth)
      << "the player walked off the floor";
  if (!room_look_stop() || !npc_stop() || !player_stop() || !partner_stop())
    return;
  if (road.end == Road::End::Encounter || road.end == Road::End::Defeat) {
    // The defeat's road loses the enemy's battle, and in the defeat's map plays on into
    // the enemy's next battle, which it wins as the encounter's road does.
    road.losing = road.end == Road::End::Defeat;
    if (encounter_stop() && road.end == Road::End::Defeat) {
      road.losing = false;
      encounter_stop();
    }
    return;
  }
  if (!the_message())
    return;
  if (!pause_and_resume())
    return;
  jump_tattle_and_pause_again();
}

void register_stand_in_microcode() {
  const guest::testing::road::StandInMicrocode microcode = guest::testing::road::stand_in_microcode();
  Vyre::addGameMicrocodeDigests(microcode.text_size, microcode.text_digest, microcode.data_size, microcode.data_digest);
}

void run_road(const platform::testing::TempFolder& folder) {
  recomp::set_config_folder(folder.path());
  register_stand_in_microcode();
  const Bytes image = guest::testing::road::cartridge(/*sound=*/true);
  recomp::RegisteredGame game = recomp::testing::make_game("road.test", image, "TARVOLO");
  game.entry = &guest::entry<&boot_entry>;
  game.on_init = on_init;
  recomp::register_game(game);
  recomp::overlays::register_section_binder(
      [](std::span<const uint8_t> rom) { road.bindings = guest::bind_catalogued_sections(rom).bindings; });
  recomp::write_whole_file(recomp::installed_rom_path("road.test"), image);
  static guest::SectionTable table = guest::assemble_section_table();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  ASSERT_TRUE(hold_frame_updates(table));
  recomp::request_game_start("road.test");
  // The game paces itself by retraces, not by the clock, and the audio interface plays
  // at the same pace, waiting for the guest: sixteen times the console's rate brings the
  // road's frames sooner, and the title's song is still heard whole on a busy machine.
  ASSERT_TRUE(zuvududezi::set_retrace_rate(16 * zuvududezi::kDefaultRetraceRate));
  std::thread driver([] {
    drive_road();
    recomp::request_quit();
  });
  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  recomp::runtime_start(recomp::Version{0, 1, 1, ""}, &window, recomp::RspCallbackSet{}, {create_renderer, nullptr},
                        {push_samples, frontend::testing::audio_frames_pending, frontend::set_audio_rate},
                        {poll_pads, read_pad, set_pad_rumble, describe_pad}, {init_graphics, open_window, pump}, {}, {},
                        {});
  driver.join();
}

// The lines of the road's timeline in what the child wrote.
std::string timeline(const std::string& out) {
  std::string lines;
  for (size_t at = 0; at < out.size();) {
    const size_t end = std::min(out.find('\n', at), out.size());
    if (out.compare(at, 6, "[road ") == 0)
      lines.append(out, at, end - at).push_back('\n');
    at = end + 1;
  }
  return lines;
}

// The road run in a child process, up to the end given.
void run_road_in_child(Road::End end) {
  // The parent's folder: the child ends without destructors, so it could not remove it.
  const platform::testing::TempFolder folder;
  const platform::testing::ChildResult child = platform::testing::run_in_child([&folder, end] {
    road.started = std::chrono::steady_clock::now();
    road.end = end;
    // Audio lists go to the audio-list interpreter: the cartridge holds no microcode.
    setenv("TARVOLO_AUDIO_RSP", "hle", 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    run_road(folder);
    // Guest threads are never joined: the child ends here without destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() || road.failed ? 1 : 0);
  });
  EXPECT_EQ(child.exit_code, 0) << "stdout:\n" << child.out << "\nstderr:\n" << child.err;
  // The road's timeline, where a passing road shows where its time goes.
  if (child.exit_code == 0)
    std::fputs(timeline(child.out).c_str(), stdout);
  // Nothing on the road is reported as faulty: no warning but those the road's cartridge
  // is expected to bring, no display-list message, no stopped thread.
  for (const std::string& line : road_warnings::unexpected_warnings(child.err))
    ADD_FAILURE() << "an unexpected warning: " << line;
}

// The check of the road's standard error: the expected warnings by their texts, with
// their numbers and addresses; every other warning line, and every display-list
// message, is found.
TEST(GameRoad, OnlyTheExpectedWarningsPass) {
  const std::string err =
      "[WARN] Section table: battle-area table names 2 overlays where the table has 42 sections (178 to 219); they "
      "stay unbound\n"
      "a line that is no warning\n"
      "[WARN] Cartridge DMA of 0x00133340-0x00135340 to 0x80240000 matches no bound code section (section 307 at "
      "0x80240000 has no cartridge range)\n"
      "[WARN] heap_free: 0x80200000 is not a block of the heap at 0x802FB800; the heap is left unchanged (1 so far)\n"
      "Display list 0x0017D860: a triangle uses vertices that were never loaded; it is not drawn.\n"
      "[WARN] Section table: battle-area table names 2 overlays; they stay unbound";
  EXPECT_EQ(road_warnings::unexpected_warnings(err),
            (std::vector<std::string>{
                "[WARN] heap_free: 0x80200000 is not a block of the heap at 0x802FB800; the heap is left unchanged (1 "
                "so far)",
                "Display list 0x0017D860: a triangle uses vertices that were never loaded; it is not drawn.",
                "[WARN] Section table: battle-area table names 2 overlays; they stay unbound"}));
}

TEST(GameRoad, FromTheEntryThroughTheTitleAndTheFileSelectIntoTheRoom) { run_road_in_child(Road::End::Pause); }

// The same road, the walk going on past the room's NPC into the enemy and its battle, up
// to the battle's first turn.
TEST(GameRoad, IntoTheRoomAndOnIntoTheEnemysBattle) { run_road_in_child(Road::End::Encounter); }

// The same road into the enemy's battle, which the player, at low HP, loses; the player,
// its HP and FP restored on the defeat's map, then runs into the enemy again and wins its
// battle. On this road the file menu also copies the new file onto the second slot twice
// and deletes the copy before the file starts.
TEST(GameRoad, IntoTheEnemysBattleAndItsDefeat) { run_road_in_child(Road::End::Defeat); }

// The road into the file menu, back to the title with B, through the intro the title's
// time-out plays again, and into the file menu once more, which opens as the first time.
TEST(GameRoad, TheFileMenuLeftForTheTitleAndTheIntroPlayedAgainDrawAsTheFirstTime) {
  run_road_in_child(Road::End::FileMenuAgain);
}

// The road up to the title screen, which, left alone, plays the demo's room and its battle.
TEST(GameRoad, TheTitlesTimeOutPlaysTheDemoIntoItsBattleAndBackToTheTitle) { run_road_in_child(Road::End::Demo); }

}  // namespace
}  // namespace game
