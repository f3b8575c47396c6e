// Room pra_x631's front overlay, item entity placing and effect at the player.

#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/item_entities.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

// Three script commands that read their arguments in order, act once and return done, so the
// script goes on in the same call. One passes a float on to the front overlay, one looks up an
// item entity and overwrites its position, and one spawns an effect near the player and hands a
// word from that call back to the script.
int32_t pra_x631_SetFrontOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::screen_overlay_set_front(rdram, 0, args.next_float());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX631Section, 0x80240090, pra_x631_SetFrontOverlayAmount)

int32_t pra_x631_SetItemEntityPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemEntity item = call::item_entity_lookup(rdram, args.next_int());
  // Coordinates are cut toward zero before they are stored: 12.75 becomes 12 and -12.75 becomes
  // -12.
  const auto whole = [](float v) { return static_cast<float>(guest::trunc_w(v)); };
  const float x = whole(args.next_float()), y = whole(args.next_float()), z = whole(args.next_float());
  item.position_x() = x;
  item.position_y() = y;
  item.position_z() = z;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX631Section, 0x802400C0, pra_x631_SetItemEntityPosition)

int32_t pra_x631_SpawnEffectAtPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The arguments are read in separate initialisers because the script fixes their order, while
  // the operands of one call could be read in another.
  const float a = args.next_float(), dx = args.next_float(), dy = args.next_float(), dz = args.next_float();
  const float b = args.next_float();
  // Read raw, since the word names the variable to store into, not a value.
  const int32_t variable = args.next_raw();
  const PlayerRecord player = player_record(rdram);
  const int32_t h = player.collision_height();
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(4);
  // The thirds are integer divisions: a collision height of 37 gives 24 above the player's y, and
  // 12 to which b is added.
  effects::spawn_effect_29(rdram, 0, player.pos_x() + dx, player.pos_y() + static_cast<float>(2 * h / 3) + dy,
                           player.pos_z() + dz, static_cast<float>(h / 3) + b, a, out);
  call::evt_store_int(rdram, script, variable, guest::load<int32_t>(rdram, out));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX631Section, 0x80240238, pra_x631_SpawnEffectAtPlayer)

}  // namespace game
