// Section 240's item: status 12 on the player, shown by four frames of sparkles about
// him, after which the battle lifts its refusals of statuses.

#include "../overlay_actors.h"
#include "battle_unique/item_statuses.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Puts a status on the player through a command that is called again for as long as it answers
// kScriptBlocked. The first call inflicts the status and arms a countdown in scratch word 1, and
// each later call throws one batch of sparkles at the player's current position. The call that
// finds the countdown at zero still sparkles, then resets the battle record's fields and lets the
// script go on. Scratch word 0 carries the state between calls.
constexpr int32_t kSparklingStatus = 12;
constexpr uint32_t kSparklingStart = 0, kSparklingShowing = 1;
// Counted down as 3, 2, 1, 0 with a batch at each value, so four batches or 40 sparkles in all.
constexpr uint32_t kSparklingFramesAfterFirst = 3;
constexpr int32_t kSparklesPerFrame = 10;
constexpr int32_t kSparkleSpread = 20, kSparkleHalfSpread = 10, kSparkleLift = 10;
constexpr float kSparkleDepth = 5.0f, kSparkleScale = 1.0f;
constexpr int32_t kSparkleLife = 25;
constexpr uint32_t kBattleStatusAnimsFlag = 0x4000000;  // BattleRecord flags1

void sparkle_about_player(guest::Rdram rdram) {
  const BattleActor player = overlay_player(rdram);
  for (int32_t i = 0; i < kSparklesPerFrame; ++i) {
    const float scale = player.size_factor();
    // A draw of 5 at size factor 0.5 lands 2.5 left of the player here and 7.5 above him below;
    // the depth offset is not scaled.
    const float x = player.position().x() +
                    static_cast<float>(call::random_number(rdram, kSparkleSpread) - kSparkleHalfSpread) * scale;
    const float y =
        player.position().y() + static_cast<float>(call::random_number(rdram, kSparkleSpread) + kSparkleLift) * scale;
    const float z = player.position().z() + kSparkleDepth;
    effects::spawn_effect_69(rdram, 0, x, y, z, kSparkleScale, kSparkleLife);
  }
}

}  // namespace

int32_t battle_move_s240_InflictStatusWithSparkles(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kSparklingStart;
  switch (script.scratch(0)) {
    case kSparklingStart: {
      const BattleActor player = overlay_player(rdram);
      call::inflict_status(rdram, player, kSparklingStatus, script.localWords(0));
      // Zeroed after the inflict call, so the key ends at zero whatever that call left in it.
      player.last_status_key() = 0;
      script.scratch(1) = kSparklingFramesAfterFirst;
      script.scratch(0) = kSparklingShowing;
      return kScriptBlocked;
    }
    case kSparklingShowing: {
      sparkle_about_player(rdram);
      if (script.scratch(1) != 0) {
        script.scratch(1) -= 1;
        return kScriptBlocked;
      }
      const BattleRecord battle = battle_record(rdram);
      battle.room_set_byte() = 0;
      battle.refuse_statuses() = 0;
      battle.flags1() &= ~kBattleStatusAnimsFlag;
      return kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kItemOverlay240, 0x802A123C, battle_move_s240_InflictStatusWithSparkles)

}  // namespace game
