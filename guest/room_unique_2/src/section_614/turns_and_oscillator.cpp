// Room flo_x614's turns about the origin, its cosine oscillator and the back overlay.

#include <cmath>

#include "../pivot_turn.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/flo_pivot_turns.h"
#include "script_interpreter/native.h"

namespace game {

namespace flo_x614_room {
// Script functions that turn the player or an NPC about the point (0, 0), run a value along a
// cosine and pass a level to the back screen overlay. Both turns go through turn_about, which is
// given the position fields and a set of locals for the kind of character. None of them waits, so
// a script calls them again for each step of a motion.
constexpr float kPi = 3.141592f;
constexpr int32_t kBackOverlay = 1;
}  // namespace flo_x614_room

int32_t flo_x614_RotatePlayerAboutOrigin(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord p = player_record(rdram);
  flo_pivot_turn::turn_about(rdram, script, 0.0f, 0.0f, flo_pivot_turn::kPlayerLocals, p.pos_x(), p.pos_y(), p.pos_z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFloX614Section, 0x80240540, flo_x614_RotatePlayerAboutOrigin)

int32_t flo_x614_RotateNpc0AboutOrigin(guest::Rdram rdram, ScriptInstance script, bool) {
  // Chosen by place in the NPC list, not by NPC id.
  const NpcRecord npc = call::npc_by_list_index(rdram, 0);
  flo_pivot_turn::turn_about(rdram, script, 0.0f, 0.0f, flo_pivot_turn::kNpcLocals, npc.pos().x(), npc.pos().y(),
                             npc.pos().z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFloX614Section, 0x80240660, flo_x614_RotateNpc0AboutOrigin)

int32_t flo_x614_CosineOscillate(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace flo_x614_room;
  ScriptArgs args(script);
  // Both stay raw variable words because results are stored through them; the counter's value is
  // resolved separately.
  const int32_t counter_word = args.next_raw(), output_word = args.next_raw();
  int32_t counter = call::evt_resolve_int(rdram, script, counter_word);
  const float a = args.next_float(), b = args.next_float();
  const int32_t period = args.next_int(), clamp = args.next_int();
  const float phase = args.next_float();
  const float h = std::fabs(b - a) * 0.5f;
  const float ph = phase / 180.0f * kPi;
  // The limit is written back too, so the script's own counter stops at the period instead of
  // running on.
  if (clamp != 0 && counter > period) {
    counter = period;
    call::evt_store_int(rdram, script, counter_word, period);
  }
  // With a = 10, b = 30, period 60 and phase 0, h is 10: counter 0 gives 10, 30 gives 20 and 60
  // gives 30. Unclamped, it is back at 10 by 120. The period must not be 0.
  const float c = call::cosine_radians(rdram, static_cast<float>(counter) * kPi / static_cast<float>(period) + ph);
  call::evt_store_float(rdram, script, output_word, a + h - h * c);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFloX614Section, 0x80240340, flo_x614_CosineOscillate)

int32_t flo_x614_SetBackOverlayFromLocal0(guest::Rdram rdram, ScriptInstance script, bool) {
  call::screen_overlay_set_back(rdram, flo_x614_room::kBackOverlay, static_cast<float>(script.localWords(0).get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFloX614Section, 0x80240784, flo_x614_SetBackOverlayFromLocal0)

}  // namespace game
