// Room hos_x452's orbiting NPC and its one effect.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/hos_x452.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_x452 {

// Moves an NPC around the player, first at a fixed distance and then on a shrinking spiral, until
// the script call ends. The initial call stores the arguments, the phase and a counter in scratch
// words, and later calls work from those alone. Each call places the NPC afresh from the player's
// current position, so the circle follows the player. The counter drives the angle, the distance
// and the sparkles.
enum Phase : int32_t { kCircling = 0, kSpiralling = 1 };
constexpr int kKeptVar = 15;
constexpr float kTurnStep = 3.0f, kSlotSpacing = 51.0f, kHeadingOffset = 153.0f, kRadius = 70.0f;
constexpr int32_t kCircleFrames = 351, kSpiralFrames = 190, kSparkleEvery = 13;
constexpr float kSpiralInnermost = 3.0f, kSpiralSpan = 67.0f;
constexpr int32_t kSparkleKind = 3;
constexpr float kSparkleAbove = 10.0f, kSparkleSize = 10.0f;

guest::Field<int32_t> word(ScriptInstance script, int i) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(i).address());
}
guest::Field<int32_t> phase(ScriptInstance s) { return word(s, 0); }
guest::Field<int32_t> npc_id(ScriptInstance s) { return word(s, 1); }
guest::Field<int32_t> slot(ScriptInstance s) { return word(s, 2); }
guest::Field<int32_t> counter(ScriptInstance s) { return word(s, 3); }

// The NPC on the player, then `distance` out along its heading, sparkling on its frames.
void place(guest::Rdram rdram, ScriptInstance script, NpcRecord npc, float distance) {
  const PlayerRecord player = player_record(rdram);
  npc.pos().x() = player.pos_x();
  npc.pos().y() = player.pos_y();
  npc.pos().z() = player.pos_z();
  npc.target().y() = kTurnStep;
  npc.target().x() = static_cast<float>(3 * counter(script));
  // Slots spread several NPCs around one circle: slot 2 at count 10 gives 102 + 30 + 153 = 285
  // degrees.
  const float heading = static_cast<float>(51 * slot(script)) + npc.target().x() + kHeadingOffset;
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), distance, heading);
  // Adding the slot staggers the sparkles: slot 0 has them at counts 0, 13 and 26, slot 1 at 12
  // and 25.
  if ((counter(script) + slot(script)) % kSparkleEvery == 0)
    effects::spawn_sparkles(rdram, kSparkleKind, npc.pos().x(), npc.pos().y() + kSparkleAbove, npc.pos().z(),
                            kSparkleSize);
}

}  // namespace hos_x452

int32_t hos_x452_OrbitNpcAroundPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_x452;
  if (isInitialCall) {
    ScriptArgs args(script);
    npc_id(script) = args.next_int();
    slot(script) = args.next_int();
    script.localWords(kKeptVar) = args.next_int();
    phase(script) = kCircling;
    counter(script) = 0;
  }
  const NpcRecord npc = call::find_npc_by_id(rdram, npc_id(script));
  if (phase(script) == kCircling) {
    place(rdram, script, npc, kRadius);
    if (counter(script) >= kCircleFrames) {
      phase(script) = kSpiralling;
      // The increment below still runs, so the spiral's first placement is at count 1.
      counter(script) = 0;
    }
  } else if (phase(script) == kSpiralling) {
    const float left = static_cast<float>(kSpiralFrames - counter(script));
    // The distance shrinks evenly: about 69.6 at count 1, 36.5 at 95 and 3 at 190. Count 191
    // places the NPC once more, at about 2.6, and ends the call.
    place(rdram, script, npc, kSpiralInnermost + kSpiralSpan * left / static_cast<float>(kSpiralFrames));
    if (counter(script) > kSpiralFrames)
      return kScriptDoneGoOn;
  }
  counter(script) += 1;
  npc.target().x() += npc.target().y();
  return kScriptBlocked;
}
GUEST_FUNCTION(kHosX452Section, 0x80240770, hos_x452_OrbitNpcAroundPlayer)

int32_t hos_x452_SpawnEffect0F(guest::Rdram rdram, ScriptInstance, bool) {
  effects::spawn_effect_0f(rdram, 1, 200.0f, 400.0f, 1200.0f, -300.0f, -100.0f, 0.0f, 30.0f);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX452Section, 0x80240404, hos_x452_SpawnEffect0F)

}  // namespace game
