// The sentinel behaviour's root, one body for the copies of its four rooms: the records
// and the territory view, the flying set-up on the first call, and the handlers of the
// state, each the copy of the root's own room.

#include "behaviour_steps.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "guest/frame.h"
#include "room_npc_5/sentinel_behaviour.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kSentinelHeightBand = 125.0f;
constexpr int16_t kNoticeHang = 6;  // frames the sentinel hangs where it noticed the player

// The handlers of a state. The second runs right after the first: always, or, where
// `second_when` is not negative, only when the state now reads it. After the roaming and
// pausing states (`watch`) a sighting in this frame starts the hang before the aim; state
// 0 also clears the NPC's image effects between its two handlers.
struct SentinelState {
  guest::addr_t SentinelRootCopy::*first;
  guest::addr_t SentinelRootCopy::*second;
  int32_t second_when;
  bool watch;
  bool clear_effects;
};

using C = SentinelRootCopy;
constexpr SentinelState kNone{nullptr, nullptr, -1, false, false};
constexpr SentinelState kSentinelStates[] = {
    {&C::roam_start, &C::roam_step, -1, true, true},     // 0
    {&C::roam_step, nullptr, -1, true, false},           // 1
    {&C::pause_start, &C::pause_step, -1, true, false},  // 2
    {&C::pause_step, nullptr, -1, true, false},          // 3
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,                                                                  // 4 to 11
    {&C::pursue_start, &C::pursue_step, kSentinelPursue, false, false},     // 12
    {&C::pursue_step, nullptr, -1, false, false},                           // 13
    {&C::capture_start, &C::descend_step, kSentinelDescend, false, false},  // 14
    {&C::descend_step, nullptr, -1, false, false},                          // 15
    {&C::release_start, &C::rise_step, -1, false, false},                   // 16
    {&C::rise_step, nullptr, -1, false, false},                             // 17
    {&C::return_delay, nullptr, -1, false, false},                          // 18
    kNone,                                                                  // 19
    {&C::hold_player, nullptr, -1, false, false},                           // 20
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,                                                  // 21 to 29
    {&C::return_start, &C::return_step, -1, false, false},  // 30
    {&C::return_step, nullptr, -1, false, false},           // 31
};
static_assert(std::size(kSentinelStates) == 32);

}  // namespace

int32_t SentinelAI_Main(guest::Rdram rdram, const SentinelRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kSentinelHeightBand);
  if (isInitialCall) {
    ai_state(script) = kAiRoamBegin;
    guest::call_pointer<void(NpcRecord, EnemyRecord, ScriptInstance, NpcAiSettings)>(rdram, copy.init, npc, enemy,
                                                                                     script, settings);
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < std::size(kSentinelStates)) {
    const SentinelState& handlers = kSentinelStates[state];
    if (handlers.first != nullptr)
      steps::run_handler(rdram, copy.*handlers.first, script, settings, view);
    if (handlers.clear_effects)
      call::npc_sprite_apply_imgfx_simple(rdram, npc.sprite_instance(), 0, 0, 0, 0, 0, 0);
    if (handlers.second != nullptr && (handlers.second_when < 0 || ai_state(script) == handlers.second_when))
      steps::run_handler(rdram, copy.*handlers.second, script, settings, view);
    if (handlers.watch && ai_state(script) == kSentinelAim)
      npc.state_timer() = kNoticeHang;
  }
  return ai_state(script) == kSentinelHandedOver ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace game
