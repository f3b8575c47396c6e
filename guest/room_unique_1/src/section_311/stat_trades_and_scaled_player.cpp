// Room mac_04's stat trades and its scaled drawing of the player.

#include "room_unique_1/mac_04.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/item_table.h"
#include "game_data/matrix.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "game_data/render_queue.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mac_04_trades {

constexpr int32_t kEquipSlots = 64;
constexpr int8_t kStatCap = 75, kAllowanceCap = 30;
// Set in the player's second flag word for as long as the room's own drawing hook is in place.
constexpr uint32_t kDrawnByRoom = 0x2000;
// Room variable 10 holds the drawing scale, room variable 11 the hook's id.
constexpr int32_t kScaleWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
// mac_04_StartScaledPlayerDraw writes the id and mac_04_StopScaledPlayerDraw reads it. There is
// room for one id, so each start needs its stop before the next.
constexpr int32_t kHookWord = ScriptArgWord::variable(VarSpace::ContextWords, 11).word;
constexpr int kTradeLocal = 10;

// Signed changes to max HP, max FP and max BP. Each trade raises one and lowers the other two:
// choice 0 gives 10 HP for 5 FP and 3 BP.
struct Trade {
  int8_t hp, fp, allowance;
};
// By script local word 10; any other value trades nothing but still caps.
constexpr Trade kTrades[] = {{10, -5, -3}, {-5, 10, -3}, {-5, -5, 6}};

// Adds d to a maximum and its base, caps the maximum at 75 and lowers the current value
// to it.
template <class Field>
void trade_stat(Field max, Field base, Field current, int8_t d) {
  // The fields refer to guest memory, so these assignments write the player's record directly. The
  // sum is narrowed to 8 bits before the cap is tested: 70 + 10 gives 80, which becomes 75.
  max = static_cast<int8_t>(max + d);
  base = static_cast<int8_t>(base + d);
  if (max >= kStatCap + 1)
    max = kStatCap;
  // The current value is only ever lowered. With 28 of 30 and a change of -5 it drops to 25; a
  // raised maximum leaves it where it was.
  if (max < current)
    current = max.get();
}

}  // namespace mac_04_trades

int32_t mac_04_sum_equipped_badge_cost(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t total = 0;
  for (int32_t i = 0; i < mac_04_trades::kEquipSlots; ++i) {
    // The cost is reached in three steps: the equipped badge's item id, that item's move id, and
    // the move's BP cost. Empty slots hold 0 and are skipped rather than ending the loop, so gaps
    // are allowed.
    const int16_t badge = stats.equipped_badges(i);
    if (badge != 0)
      total += move_table(rdram, item_record(rdram, badge).move_id()).bp_cost();
  }
  return total;
}
GUEST_FUNCTION(kMac04Section, 0x80241848, mac_04_sum_equipped_badge_cost)

int32_t mac_04_UnequipBadgesOverAllowance(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t out = args.next_raw();
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t removed = 0;
  // A cost equal to the allowance still fits. One point over takes off every badge, not just
  // enough to fit: an allowance of 27 with badges costing 28 empties all 64 slots.
  if (stats.max_bp() < call::mac_04_sum_equipped_badge_cost(rdram)) {
    for (int32_t i = mac_04_trades::kEquipSlots - 1; i >= 0; --i)
      stats.equipped_badges(i) = 0;
    // Comes after the slots are cleared, so the maximums are refreshed with no badges equipped.
    call::player_refresh_max_hp_fp(rdram);
    removed = 1;
  }
  // Written in both cases, so the script can rely on 0 for nothing removed and 1 for badges taken
  // off.
  call::evt_store_int(rdram, script, out, removed);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac04Section, 0x802418AC, mac_04_UnequipBadgesOverAllowance)

int32_t mac_04_GetBaseStats(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const PlayerStatsRecord stats = player_stats(rdram);
  // The list needs one element type, hence the widening to int32_t. The output variables are taken
  // in the order base HP, base FP, max BP.
  for (const int32_t value : {int32_t{stats.base_max_hp()}, int32_t{stats.base_max_fp()}, int32_t{stats.max_bp()}})
    call::evt_store_int(rdram, script, args.next_raw(), value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac04Section, 0x802419E4, mac_04_GetBaseStats)

int32_t mac_04_ApplyStatTrade(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_04_trades;
  const int32_t choice = script.localWords(kTradeLocal);
  // The range test keeps the index within the three rows.
  const Trade trade = choice >= 0 && choice < 3 ? kTrades[choice] : Trade{0, 0, 0};
  const PlayerStatsRecord stats = player_stats(rdram);
  trade_stat(stats.max_hp(), stats.base_max_hp(), stats.hp(), trade.hp);
  trade_stat(stats.max_fp(), stats.base_max_fp(), stats.fp(), trade.fp);
  // BP is a single field with no base or current value to adjust, and its cap is 30: 28 + 6 gives
  // 34, stored as 30. Equipped badges are not checked here; mac_04_UnequipBadgesOverAllowance does
  // that against the new allowance.
  stats.max_bp() = static_cast<int8_t>(stats.max_bp() + trade.allowance);
  if (stats.max_bp() > kAllowanceCap)
    stats.max_bp() = kAllowanceCap;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac04Section, 0x80241A64, mac_04_ApplyStatTrade)

int32_t mac_04_GetMaxStats(guest::Rdram rdram, ScriptInstance script, bool) {
  // Reports the maximums, not the base values that mac_04_GetBaseStats gives, and into fixed local
  // words instead of variables named by the script.
  const PlayerStatsRecord stats = player_stats(rdram);
  script.localWords(0) = stats.max_hp();
  script.localWords(1) = stats.max_fp();
  script.localWords(2) = stats.max_bp();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac04Section, 0x80241B90, mac_04_GetMaxStats)

int32_t mac_04_StartScaledPlayerDraw(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_04_trades;
  player_record(rdram).flags2() |= kDrawnByRoom;
  // Registers mac_04_queue_scaled_player by its guest address. The id returned is the only handle
  // for removing the hook, so it is kept in the room variable.
  const int32_t id = call::render_hook_add_world(rdram, 0, call::mac_04_queue_scaled_player.address);
  call::evt_store_int(rdram, script, kHookWord, id);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac04Section, 0x80241C90, mac_04_StartScaledPlayerDraw)

int32_t mac_04_StopScaledPlayerDraw(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_04_trades;
  // Relies on the id that mac_04_StartScaledPlayerDraw stored, so that call must have come first.
  const int32_t id = call::evt_resolve_int(rdram, script, kHookWord);
  player_record(rdram).flags2() &= ~kDrawnByRoom;
  call::render_hook_remove(rdram, id);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac04Section, 0x80241CEC, mac_04_StopScaledPlayerDraw)

void mac_04_queue_scaled_player(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  // Room for three 4-byte results of the projection. Only the third, at offset 8, is used, as the
  // distance in the draw request.
  const guest::addr_t screen = frame.bytes(12);
  call::project_to_screen(rdram, data::active_camera_index(rdram), player.pos_x(), player.pos_y(), player.pos_z(),
                          screen, screen + 4, screen + 8);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = static_cast<int8_t>(player.render_mode());
  request.distance() = guest::load<int32_t>(rdram, screen + 8);
  // The queue hands this address to the draw function, which takes it as its PlayerRecord.
  request.argument() = player.address();
  request.draw_function() = call::mac_04_draw_scaled_player.address;
  call::render_queue_push(rdram, request);
}
GUEST_FUNCTION(kMac04Section, 0x80241D30, mac_04_queue_scaled_player)

void mac_04_draw_scaled_player(guest::Rdram rdram, PlayerRecord player) {
  using namespace mac_04_trades;
  // Read again on every draw, so a script can change the player's size while the hook is running.
  const float s = call::evt_resolve_float(rdram, ScriptInstance(rdram, 0), kScaleWord);
  // The product is formed in double precision and rounded to float once.
  const auto k = static_cast<float>(static_cast<double>(s) * data::mac_04_player_scale_factor(rdram));
  guest::Frame frame(rdram);
  const auto m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // Rows as vectors: turned, then scaled, then moved.
  call::mtx_f_rotate_axis(rdram, m, player.sprite_rotation(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_scale(rdram, step, k, k, k);
  call::mtx_f_multiply(rdram, m, step, m);
  // Moving comes last so that the position is not scaled: at x = 100 with k = 0.5 the player still
  // stands at 100, not 50.
  call::mtx_f_translate(rdram, step, player.pos_x(), player.pos_y(), player.pos_z());
  call::mtx_f_multiply(rdram, m, step, m);
  // The animation call comes before the render call, and its result, cut to 16 bits, is kept in
  // the player's record.
  player.anim_notify() = static_cast<uint16_t>(call::player_sprite_animate(rdram, 0, player.sprite_anim(), 1.0f));
  call::player_sprite_render(rdram, 0, 0, 0, 0, m.address());
}
GUEST_FUNCTION(kMac04Section, 0x80241DAC, mac_04_draw_scaled_player)

}  // namespace game
