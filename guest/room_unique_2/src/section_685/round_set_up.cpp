// Room mgm_02's pop-up minigame around the driver: the record, the round's set-up, the
// strikes, the NPCs' end, the result with its payout, and the room entity.

#include <algorithm>

#include "../minigame_payout.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/mgm_02.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mgm_02_round {

// Keeps the state of one round in a guest record with a set of spots, each with a kind, a state
// and the NPC or model dealt to it. The record's address sits in a variable of NPC 0's enemy, so
// the record has to be created before the other natives run. Set-up deals kinds and NPCs to the
// spots, a strike moves one spot to its reaction state, and the end puts the NPCs away. The score
// comes from the time left and is then drained into coins, so the result must be stored before the
// payout starts.
constexpr int32_t kStruckWord = ScriptArgWord::variable(VarSpace::LocalWords, 10).word;
constexpr int32_t kKindWord = ScriptArgWord::variable(VarSpace::LocalWords, 12).word;
constexpr int32_t kNpcWord = ScriptArgWord::variable(VarSpace::LocalWords, 13).word;
constexpr int32_t kResultWord = ScriptArgWord::variable(VarSpace::LocalWords, 0).word;
// kRecordVar and kTakenVar share slot 0 without a clash: the first is used on NPC 0's enemy, the
// second on the enemies of the ids in kKinds, none of which is 0. A range that took in id 0 would
// let the set-up overwrite the record's address.
constexpr int kRecordVar = 0, kPhaseVar = 3, kTakenVar = 0;
constexpr int32_t kEndPhase = 4;
constexpr int32_t kShuffles = 10000;
constexpr uint32_t kNpcHidden = 0x2;
constexpr uint32_t kTotalLimit = 99999;
constexpr int32_t kPaySound = 0x211, kVanishSound = 0x283;

// Each kind's first state and the NPC ids it draws from (kind 3 has none).
struct KindSetUp {
  int32_t first_state, first_npc, npcs;
};
// Kind 0 owns NPC ids 10 to 14, kind 1 owns 30 to 34 and kind 2 owns 100 to 109. The ranges must
// stay apart, since a taken mark belongs to the enemy and not to the kind.
constexpr KindSetUp kKinds[4] = {{10, 10, 5}, {30, 30, 5}, {70, 100, 10}, {50, 0, 0}};
// Each kind's end pose and the NPC's animation in it (kinds 0 and 1 only).
struct EndPose {
  int32_t state;
  uint32_t animation;
};
constexpr EndPose kEndPoses[2] = {{18, 0x2B000E}, {37, 0x2C001C}};

EnemyRecord keeper(guest::Rdram rdram) { return call::find_enemy_by_npc_id(rdram, 0); }
Mgm02GameRecord game_record(guest::Rdram rdram) {
  return Mgm02GameRecord(rdram, static_cast<guest::addr_t>(keeper(rdram).vars(kRecordVar).get()));
}
NpcRecord npc_of(guest::Rdram rdram, EnemyRecord enemy) { return call::find_npc_by_id(rdram, enemy.npc_id()); }

// The first NPC id of the kind's range not taken yet, taken and put out of sight; -1 when
// all are taken.
int32_t take_npc(guest::Rdram rdram, const KindSetUp& kind) {
  for (int32_t id = kind.first_npc; id < kind.first_npc + kind.npcs; ++id) {
    const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, id);
    if (enemy.vars(kTakenVar) != 0)
      continue;
    enemy.vars(kTakenVar) = 1;
    const NpcRecord npc = npc_of(rdram, enemy);
    call::npc_disable_shadow(rdram, npc);
    npc.flags() = npc.flags() | kNpcHidden;
    return id;
  }
  return -1;
}
// Hands out the models in index order and marks each one, giving -1 once all are marked. The marks
// live in guest data, so SetUpRound has to clear them before it deals.
int32_t take_carried_model(guest::Rdram rdram) {
  for (int32_t j = 0; j < kMgm02CarriedModels; ++j) {
    if (data::mgm_02_carried_model_taken(rdram, j) != 0)
      continue;
    data::mgm_02_carried_model_taken(rdram, j) = 1;
    return data::mgm_02_carried_models(rdram, j);
  }
  return -1;
}

}  // namespace mgm_02_round

int32_t mgm_02_CreateGameRecord(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_02_round;
  const Mgm02GameRecord g(rdram, call::game_alloc(rdram, Mgm02GameRecord::kSize));
  keeper(rdram).vars(kRecordVar) = static_cast<int32_t>(g.address());
  g.left_panel_x() = -80;
  g.right_panel_x() = 320;
  g.timer() = 900;
  call::status_bar_pin(rdram);
  call::status_bar_hide(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80242274, mgm_02_CreateGameRecord)

int32_t mgm_02_SetUpRound(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_02_round;
  const Mgm02GameRecord g = game_record(rdram);
  g.prizes_found() = 0;
  g.timer() = 910;
  g.score() = 0;
  g.presses() = 0;
  g.control() = 0;
  const int32_t layout = call::random_number(rdram, 1000) % 3;
  int32_t kinds[kMgm02Spots];
  for (int32_t k = 0; k < kMgm02Spots; ++k)
    kinds[k] = data::mgm_02_spot_layouts(rdram, layout * kMgm02Spots + k);
  // Swaps only move kinds about, so the chosen layout alone fixes how many spots of each kind the
  // round has. A draw with i equal to j still uses up one of the turns.
  for (int32_t n = 0; n < kShuffles; ++n) {
    const int32_t i = call::random_number(rdram, 1000) % kMgm02Spots;
    const int32_t j = call::random_number(rdram, 1000) % kMgm02Spots;
    if (i != j)
      std::swap(kinds[i], kinds[j]);
  }
  for (int32_t k = 0; k < kMgm02Spots; ++k) {
    const Mgm02Spot s = g.spot(k);
    s.state() = -1;
    s.timer() = 0;
    s.kind() = kinds[k];
    s.spot_id() = data::mgm_02_spot_ids(rdram, k);
    s.npc_id() = -1;
    s.carried_model_id() = -1;
  }
  // Marks left from an earlier round have to go before the dealing below, or take_npc would run
  // out of ids and return -1.
  for (const KindSetUp& kind : kKinds)
    for (int32_t id = kind.first_npc; id < kind.first_npc + kind.npcs; ++id)
      call::find_enemy_by_npc_id(rdram, id).vars(kTakenVar) = 0;
  for (int32_t j = 0; j < kMgm02CarriedModels; ++j)
    data::mgm_02_carried_model_taken(rdram, j) = 0;
  for (int32_t k = 0; k < kMgm02Spots; ++k) {
    const Mgm02Spot s = g.spot(k);
    if (s.kind() < 0 || s.kind() > 3)
      continue;
    const KindSetUp& kind = kKinds[s.kind()];
    s.state() = kind.first_state;
    if (kind.npcs != 0)
      s.npc_id() = take_npc(rdram, kind);
    if (s.kind() == 2)
      s.carried_model_id() = take_carried_model(rdram);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80240790, mgm_02_SetUpRound)

int32_t mgm_02_StrikeSpot(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_02_round;
  const Mgm02GameRecord g = game_record(rdram);
  // The script passes a spot id, which is matched against spot_id and is not the spot's index.
  const int32_t id = call::evt_resolve_int(rdram, script, kStruckWord);
  for (int32_t k = 0; k < kMgm02Spots; ++k) {
    const Mgm02Spot s = g.spot(k);
    if (s.spot_id() != id)
      continue;
    call::evt_store_int(rdram, script, kKindWord, s.kind());
    // The reaction each kind starts: 0 and 1 the NPC's, 2 the prize's rise, 3 none.
    constexpr int32_t kStruckStates[4] = {13, 33, 73, 52};
    if (s.kind() < 0 || s.kind() > 3)
      break;
    // A prize is counted and leaves the NPC word as it was. The other kinds store their NPC id
    // there, which is -1 for kind 3 because it draws none.
    if (s.kind() == 2)
      g.prizes_found() = g.prizes_found() + 1;
    else
      call::evt_store_int(rdram, script, kNpcWord, s.npc_id());
    s.state() = kStruckStates[s.kind()];
    break;
  }
  return kScriptDoneGoOn;  // an id no spot has changes nothing
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80240644, mgm_02_StrikeSpot)

int32_t mgm_02_EndRoundPopUps(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_02_round;
  const EnemyRecord main = keeper(rdram);
  const Mgm02GameRecord g(rdram, static_cast<guest::addr_t>(main.vars(kRecordVar).get()));
  // Read once, so one call treats all spots alike. Until the keeper's phase is 4 the native
  // returns blocked and puts visible NPCs of kinds 0 and 1 in their end pose; the call that sees 4
  // hides the NPCs and finishes.
  const bool vanish = main.vars(kPhaseVar) == kEndPhase;
  guest::Frame frame(rdram);
  const guest::addr_t words = frame.bytes(16);
  for (int32_t k = 0; k < kMgm02Spots; ++k) {
    const Mgm02Spot s = g.spot(k);
    if (s.npc_id() == -1)
      continue;
    const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, s.npc_id());
    const NpcRecord npc = npc_of(rdram, enemy);
    if ((npc.flags() & kNpcHidden) != 0)
      continue;
    if (vanish) {
      call::project_to_screen(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z(), words, words + 4, words + 8);
      const int32_t screen_x = guest::load<int32_t>(rdram, words);
      // Only the effect and the sound depend on the NPC being on screen; hiding it and freeing its
      // mark happen either way.
      if (screen_x >= 1 && screen_x <= 319) {
        effects::spawn_effect_07(rdram, 1, npc.pos().x(), npc.pos().y(), npc.pos().z(), 0.0f, 0.0f);
        call::sound_start(rdram, kVanishSound);
      }
      npc.flags() = npc.flags() | kNpcHidden;
      call::npc_disable_shadow(rdram, npc);
      enemy.vars(kTakenVar) = 0;
    } else if (s.kind() == 0 || s.kind() == 1) {
      const EndPose& pose = kEndPoses[s.kind()];
      // The state doubles as a done mark: without this test, each repeated call would spawn the
      // effect and set the animation again.
      if (s.state() == pose.state)
        continue;
      s.state() = pose.state;
      effects::spawn_effect_10(rdram, 2, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f, 0.0f,
                               30, words + 12);
      npc.animation() = pose.animation;
      call::npc_enable_shadow(rdram, npc);
    }
  }
  return vanish ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80241FE4, mgm_02_EndRoundPopUps)

int32_t mgm_02_StoreResult(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_02_round;
  const Mgm02GameRecord g = game_record(rdram);
  const int32_t t = g.timer();
  const int32_t seconds = t / 30;
  // The remainder of 0 to 29 becomes tenths, cut toward zero. With t at 100, seconds is 3, the
  // remaining 10 gives 3.33 and so 3 tenths, and the score is 33; a full 910 gives 303.
  const int32_t tenths = guest::trunc_w(static_cast<double>(t - 30 * seconds) * 10.0 / 30.0);
  const int32_t score = 10 * seconds + tenths;
  g.score() = score;
  const PlayerStatsRecord stats = player_stats(rdram);
  const auto total = static_cast<uint32_t>(stats.game_total_b() + score);
  // A total of 99900 plus a score of 303 is stored as 99999, not 100203.
  stats.game_total_b() = static_cast<int32_t>(std::min(total, kTotalLimit));
  if (static_cast<uint32_t>(stats.game_best_b()) < static_cast<uint32_t>(score))
    stats.game_best_b() = static_cast<uint16_t>(score);
  call::msg_var_store_number(rdram, seconds, 0);
  call::msg_var_store_number(rdram, tenths, 1);
  call::msg_var_store_number(rdram, score, 2);
  // With t below 3 the score is 0 even when the full number of prizes was found, so that case is
  // stored as -1 to tell it from a plain 0.
  call::evt_store_int(rdram, script, kResultWord, score == 0 && g.prizes_found() >= kMgm02Prizes ? -1 : score);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80241DCC, mgm_02_StoreResult)

int32_t mgm_02_PayOutScore(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_02_round;
  const Mgm02GameRecord g = game_record(rdram);
  // One call moves one chunk from the score to the coins and blocks while some score is left. The
  // record's score is used up on the way; the saved total and best stay as they are.
  const int32_t chunk = minigame_payout::chunk(g.score());
  g.score() = g.score() - chunk;
  call::player_coins_add(rdram, chunk);
  call::sound_start(rdram, kPaySound);
  return g.score() <= 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80241F38, mgm_02_PayOutScore)

int32_t mgm_02_CreateGameEntity(guest::Rdram rdram, ScriptInstance, bool) {
  const Mgm02GameRecord g = mgm_02_round::game_record(rdram);
  // The index is kept in the record because DeleteGameEntity finds the entity through it.
  g.entity_index() = call::create_entity(rdram, EntityKindDescriptor(rdram, data::mgm_02_entity_blueprint), 355, 20,
                                         -180, 0, 0, 0, 0, 0x80000000u);
  call::entity_lookup(rdram, g.entity_index()).bound_script_source() = data::mgm_02_entity_script;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x802405D0, mgm_02_CreateGameEntity)

int32_t mgm_02_DeleteGameEntity(guest::Rdram rdram, ScriptInstance, bool) {
  call::entity_destroy(rdram, mgm_02_round::game_record(rdram).entity_index());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x802405A4, mgm_02_DeleteGameEntity)

}  // namespace game
