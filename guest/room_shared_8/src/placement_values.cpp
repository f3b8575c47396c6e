// The placement and script-value functions, one shared source of the rooms that carry
// them.

#include "room_shared_8/placement_values.h"

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

// An id that no NPC has places nothing.
int32_t PlaceNpcAtRest(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const float x = args.next_float(), y = args.next_float(), z = args.next_float(), angle = args.next_float();
  // All the arguments have been read by now, so an unknown id still consumes the full list.
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, id);
  if (npc.is_null())
    return kScriptDoneGoOn;
  npc.pos().x() = x;
  npc.pos().y() = y;
  npc.pos().z() = z;
  npc.yaw() = angle;
  // The previous position is set to match, so the placement leaves no difference that could be
  // taken for movement.
  npc.previous_pos().x() = x;
  npc.previous_pos().y() = y;
  npc.previous_pos().z() = z;
  // The flag is added with OR, leaving the NPC's other flags as they were.
  npc.flags() |= kNpcShadowRayDue;
  return kScriptDoneGoOn;
}

int32_t PlacePlayer(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The fourth value is the facing heading; only these four player fields change.
  const float x = args.next_float(), y = args.next_float(), z = args.next_float(), heading = args.next_float();
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = x;
  player.pos_y() = y;
  player.pos_z() = z;
  player.facing_heading() = heading;
  return kScriptDoneGoOn;
}

int32_t AdvanceBufferPos(guest::Rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto a = static_cast<uint32_t>(args.next_int());
  const auto b = static_cast<uint32_t>(args.next_int());
  const auto c = static_cast<uint32_t>(args.next_int());
  // The offset is counted in 4-byte words: 2, 3 and 4 give 2 + 3 * 4 = 14 words, or 56 bytes.
  // Unsigned wrapping lets a negative total move the cursor back.
  script.bufferCursor() = script.bufferCursor() + (a + b * c) * 4u;
  return kScriptDoneGoOn;
}

int32_t IsFloatGreater(guest::Rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float a = args.next_float(), b = args.next_float();
  // The third argument receives the result; equal values give 0.
  args.next_var().set_int(a > b ? 1 : 0);
  return kScriptDoneGoOn;
}

}  // namespace game
