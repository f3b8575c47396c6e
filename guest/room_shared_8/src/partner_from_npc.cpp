// The NPC replaced by a partner, one shared source of the rooms that carry it.

#include "room_shared_8/partner_from_npc.h"

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "script_api/partner_natives.h"
#include "script_interpreter/native.h"

namespace game {

namespace partner_from_npc {

// The steps, in scratch word 0.
enum Step : int32_t { kPutAway = 0, kWaitForPutAway = 1, kBringOut = 2, kTurnAndHide = 3 };
constexpr int kStepWord = 0, kWaitWord = 1;
constexpr int32_t kNoPartner = 0;
constexpr int32_t kPutAwayFrames = 30;  // counted down to -1
constexpr float kHiddenHeight = -1000.0f;

}  // namespace partner_from_npc

// Where the NPC is missing, the steps that would touch it leave it out: the trail keeps
// its place, and nothing is turned or hidden.
int32_t ReplaceNpcWithPartner(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                              bool isInitialCall) {
  using namespace partner_from_npc;
  ScriptArgs args(script);
  const int32_t npc_id = args.next_int();
  const int32_t partner = args.next_int();
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, npc_id);
  const PlayerStatsRecord stats = player_stats(rdram);
  if (isInitialCall)
    script.scratch(kStepWord) = stats.current_partner() == kNoPartner ? kBringOut : kPutAway;
  switch (static_cast<int32_t>(script.scratch(kStepWord).get())) {
    case kPutAway:
      call::partner_request_change(rdram, kNoPartner);
      script.scratch(kWaitWord) = kPutAwayFrames;
      script.scratch(kStepWord) = kWaitForPutAway;
      return kScriptBlocked;
    case kWaitForPutAway: {
      const int32_t left = static_cast<int32_t>(script.scratch(kWaitWord).get()) - 1;
      script.scratch(kWaitWord) = static_cast<uint32_t>(left);
      if (left == -1)
        script.scratch(kStepWord) = kBringOut;
      return kScriptBlocked;
    }
    case kBringOut:
      // The id goes through the partner byte, and is read back from it.
      stats.current_partner() = static_cast<int8_t>(partner);
      stats.partner_in_party(stats.current_partner()) = 1;
      if (!npc.is_null())
        call::partner_reset_follow_trail(rdram, npc);
      call::partner_request_change_alt(rdram, stats.current_partner());
      script.scratch(kStepWord) = kTurnAndHide;
      return kScriptBlocked;
    case kTurnAndHide: {
      if (npc.is_null())
        return kScriptDoneGoOn;
      const NpcRecord partner_npc = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
      if (!partner_npc.is_null())
        call::npc_set_angle_and_facing(rdram, partner_npc, npc.yaw());
      npc.flags() &= ~kNpcFrozen;
      call::npc_disable_shadow(rdram, npc);
      npc.pos().y() = kHiddenHeight;
      return kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}

}  // namespace game
