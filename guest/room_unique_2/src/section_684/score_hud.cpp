// Room mgm_x684's score display: its record, hook and icon, and its drawing.

#include "room_unique_2/mgm_x684.h"

#include "../minigame_payout.h"

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/game_data.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace mgm_x684_hud {

// Keeps the minigame's score and draws it in a panel that slides in from the right.
// mgm_x684_CreateGameRecord must run first, because it allocates the shared record and stores its
// address in the keeper enemy's variable 5, where the rest find it. Opening an entity changes only
// the target score; the draw function then rolls the shown score toward it frame by frame.
// Storing, paying out and doubling work on the shown score, so they see the full result only once
// the roll has caught up.
constexpr uint32_t kHookDraw = 0x802403C4;  // the room's copy of the shared render-task pusher
constexpr uint32_t kHudMenuFlag = 0x80;
constexpr int kOpenedVar = 2, kRecordVar = 5;
// The panel counts as gone at 321, just past the 320-wide screen, and rests at 220. Sliding in
// takes 11 frames, the last one cut to a single unit.
constexpr int32_t kAway = 321, kIn = 220, kSlide = 10;
constexpr int32_t kRollSound = 0x211;

EnemyRecord keeper(guest::Rdram rdram) { return call::find_enemy_by_npc_id(rdram, 0); }
MgmX684GameRecord game_record(EnemyRecord enemy) {
  // The variable holds the record's guest address as a signed word, hence the cast back.
  return MgmX684GameRecord(enemy.rdram(), static_cast<guest::addr_t>(enemy.vars(kRecordVar).get()));
}

// The roll's step by how far the shown score is below the target.
struct RollStep {
  // The row applies when the difference is strictly greater than this limit.
  int32_t above, step;
};
// Rows must stay in descending order because the first match wins. No step is larger than the
// smallest difference that selects it, so the roll cannot pass the target.
constexpr RollStep kRollSteps[] = {{100, 40}, {75, 35}, {50, 30}, {30, 20}, {20, 10}, {10, 5}, {5, 2}, {0, 1}};
// A difference of 60 gives 30; the remaining 30 gives 10, then 20 gives 5, so the roll slows as it
// closes in. Zero or less gives 0.
int32_t roll_step(int32_t d) {
  for (const RollStep& s : kRollSteps)
    if (d > s.above)
      return s.step;
  return 0;
}

constexpr uint32_t kTotalLimit = 99999;
// Contents and prize kinds share these codes: mgm_x684_OpenEntity compares one with the other
// directly.
constexpr int32_t kContentOne = 0, kContentFive = 1, kContentTimesFive = 2, kContentReset = 3;
constexpr int32_t kResetSound = 0x21D;
// mgm_x684_ResetPrizes leaves the state at 0, which matches neither value, so a prize has to be
// set to 1 before an opened entity can claim it.
constexpr int32_t kPrizeFree = 1, kPrizeAssigned = 2;
constexpr int32_t kPaySound = 0x211;

}  // namespace mgm_x684_hud

int32_t mgm_x684_CreateGameRecord(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_x684_hud;
  const EnemyRecord enemy = keeper(rdram);
  enemy.vars(kRecordVar) = static_cast<int32_t>(call::general_heap_alloc(rdram, MgmX684GameRecord::kSize));
  const MgmX684GameRecord g = game_record(enemy);
  g.hud_hook() = call::render_hook_add_world(rdram, 0, kHookDraw);
  g.icon_hud() = call::hud_element_alloc(rdram, data::kCoinCounterScriptB);  // the coin icon
  call::hud_element_add_flags(rdram, g.icon_hud(), kHudMenuFlag);
  call::hud_element_tint(rdram, g.icon_hud(), 255, 255, 255);
  // Starts off screen, so the panel slides in once the opened count leaves -1.
  g.panel_x() = kAway;
  call::status_bar_pin(rdram);
  call::status_bar_hide(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x802415EC, mgm_x684_CreateGameRecord)

int32_t mgm_x684_DestroyHud(guest::Rdram rdram, ScriptInstance, bool) {
  const MgmX684GameRecord g = mgm_x684_hud::game_record(mgm_x684_hud::keeper(rdram));
  // The hook goes together with the icon, since its drawing uses that element.
  call::render_hook_remove(rdram, g.hud_hook());
  call::hud_element_destroy(rdram, g.icon_hud());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80241690, mgm_x684_DestroyHud)

int32_t mgm_x684_ResetPrizes(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_x684_hud;
  const MgmX684GameRecord g = game_record(keeper(rdram));
  g.score() = 0;
  // Score and target are cleared together; otherwise the next frames would roll the score back up.
  g.target_score() = 0;
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    const MgmX684Prize p = g.prize(k);
    p.state() = 0;
    p.id() = data::mgm_x684_prize_ids(rdram, k);
    // No tray until the prize is claimed.
    p.tray() = -1;
    p.kind() = data::mgm_x684_prize_kinds(rdram, k);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80241574, mgm_x684_ResetPrizes)

int32_t mgm_x684_OpenEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_hud;
  ScriptArgs args(script);
  const int32_t spot = args.next_int();
  const EnemyRecord enemy = keeper(rdram);
  const MgmX684GameRecord g = game_record(enemy);
  // The number opened before this one, used both as history slot and as tray number. It must have
  // been raised from -1 to 0 before the first opening.
  const int32_t n = enemy.vars(kOpenedVar);
  const int32_t content = g.contents(spot);
  g.history(n) = content;
  // Marks the spot as empty so mgm_x684_ClearEntities passes over it.
  g.prize(spot).entity_index() = -1;
  // The whole history again: a reset plays its sound each time it is counted.
  int32_t v = 0;
  // Order matters, since times five acts on what came before it: one, five, times five, reset, one
  // runs 1, 6, 30, 0, 1. A times five opened first leaves 0.
  for (int32_t j = 0; j <= n; ++j) {
    switch (g.history(j)) {
      case kContentOne:
        v += 1;
        break;
      case kContentFive:
        v += 5;
        break;
      case kContentTimesFive:
        v *= 5;
        break;
      case kContentReset:
        call::sound_start(rdram, kResetSound);
        v = 0;
        break;
      default:
        break;
    }
  }
  g.target_score() = v;
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    const MgmX684Prize p = g.prize(k);
    // The first free prize of this kind is claimed, whatever its entry number. If none is free,
    // the score still counts but no prize is tied to the spot.
    if (p.kind() == content && p.state() == kPrizeFree) {
      p.state() = kPrizeAssigned;
      p.origin() = spot;
      p.tray() = n;
      break;
    }
  }
  // Raised last, because n above had to be the slot of this opening.
  enemy.vars(kOpenedVar) += 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80241090, mgm_x684_OpenEntity)

int32_t mgm_x684_StoreResult(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_x684_hud;
  const MgmX684GameRecord g = game_record(keeper(rdram));
  const PlayerStatsRecord stats = player_stats(rdram);
  // Adds the shown score to the running total and caps it, so 100050 is stored as 99999. This has
  // to come before the payout, which brings the score down to 0.
  const uint32_t total = static_cast<uint32_t>(stats.game_total_a() + g.score());
  stats.game_total_a() = static_cast<int32_t>(std::min(total, kTotalLimit));
  if (static_cast<int32_t>(stats.game_best_a()) < g.score())
    stats.game_best_a() = static_cast<uint16_t>(g.score());
  call::msg_var_store_number(rdram, g.score(), 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240C54, mgm_x684_StoreResult)

int32_t mgm_x684_PayOutScore(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_x684_hud;
  const MgmX684GameRecord g = game_record(keeper(rdram));
  // One chunk is moved from score to coins a call, and the script stays blocked until nothing is
  // left.
  const int32_t chunk = minigame_payout::chunk(g.score());
  g.score() = g.score() - chunk;
  call::player_coins_add(rdram, chunk);
  // Keeps the target level with the score, or the draw function would roll the paid coins back up.
  g.target_score() = g.score();
  call::sound_start(rdram, kPaySound);
  return g.score() <= 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240CD0, mgm_x684_PayOutScore)

int32_t mgm_x684_DoubleScore(guest::Rdram rdram, ScriptInstance, bool) {
  const MgmX684GameRecord g = mgm_x684_hud::game_record(mgm_x684_hud::keeper(rdram));
  g.score() = 2 * g.score();
  // The target moves too, so the doubled score shows at once without a roll.
  g.target_score() = g.score();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240D84, mgm_x684_DoubleScore)

void mgm_x684_draw_hud(guest::Rdram rdram, uint32_t) {
  using namespace mgm_x684_hud;
  const EnemyRecord enemy = keeper(rdram);
  const MgmX684GameRecord g = game_record(enemy);
  // Away while the scripts say -1, in otherwise; 10 a frame.
  if (enemy.vars(kOpenedVar) == -1) {
    if (g.panel_x() <= kAway - 1)
      g.panel_x() = std::min(g.panel_x() + kSlide, kAway);
  } else if (g.panel_x() > kIn) {
    g.panel_x() = std::max(g.panel_x() - kSlide, kIn);
  }
  const int32_t x = g.panel_x();
  // While the panel is fully away the roll stands still too, so a changed target waits until the
  // panel is back.
  if (x < kAway) {
    call::ui_box_render(rdram, 0, 9, x, 28, 0, 72, 20, 255, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
    call::hud_element_set_screen_pos(rdram, g.icon_hud(), x + 15, 39);
    call::hud_element_draw(rdram, g.icon_hud());
    // The shown score drops at once to a lower target and rolls up to a higher one.
    if (g.target_score() < g.score()) {
      g.score() = g.target_score();
    } else if (g.target_score() > g.score()) {
      g.score() = g.score() + roll_step(g.target_score() - g.score());
      // Plays on each frame in which the score climbs; a drop is silent here.
      call::sound_start_ex(rdram, kRollSound, 0, 64, 50);
    }
  }
  call::msg_draw_number_text(rdram, g.score(), x + 63, 32, 1, 0, 255, 3);
}
GUEST_FUNCTION(kMgmX684Section, 0x802401D0, mgm_x684_draw_hud)

}  // namespace game
