// One-call game, player and partner controls, shared by the rooms and battle areas that
// need one base call from a script.

#include "room_shared_9/one_call_controls.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "script_interpreter/native.h"

namespace game {

// Wraps single base calls as script functions, each with its argument fixed in the code, so a
// script can add a coin, change the fade step, take a hit point or switch the game mode without
// passing anything. None reads script arguments or keeps state between calls. All but
// SwitchToGameMode10 let the script go on after the call.
int32_t AddOneCoin(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::player_coins_add(rdram, 1);
  return kScriptDoneGoOn;
}

// The three fade-step functions differ only in the number they pass, and the value set last is the
// one a later map change would find.
int32_t SetFadeStep10(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::set_map_change_fade_step(rdram, 10);
  return kScriptDoneGoOn;
}

int32_t SetFadeStep5(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::set_map_change_fade_step(rdram, 5);
  return kScriptDoneGoOn;
}

int32_t SetFadeStep1(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::set_map_change_fade_step(rdram, 1);
  return kScriptDoneGoOn;
}

int32_t SetAllModelsTintMode3(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::all_models_set_tint_mode(rdram, 3);
  return kScriptDoneGoOn;
}

int32_t ChooseMapTransition4(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::choose_map_transition(rdram, 4);
  return kScriptDoneGoOn;
}

int32_t SetStageFxTargetA2(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::stage_fx_set_target_a(rdram, 2.0f);
  return kScriptDoneGoOn;
}

int32_t LoseOneHp(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::player_lose_hp(rdram, 1);
  return kScriptDoneGoOn;
}

int32_t SwitchToGameMode10(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::switch_game_mode(rdram, int16_t{10});
  // Returns kScriptDone where the others return kScriptDoneGoOn, so the script does not carry
  // straight on after the mode switch.
  return kScriptDone;
}

int32_t EndProxyNpc(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::player_end_proxy_npc(rdram, 0);
  return kScriptDoneGoOn;
}

int32_t SetPartnerFollowParam20(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::partner_set_follow_param(rdram, 20.0f);
  return kScriptDoneGoOn;
}

}  // namespace game
