// Room mgm_x684's game entities, the tries text and the light that follows the player.

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/script_api.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "hud_sprites/sprite_shading.h"
#include "room_unique_2/mgm_x684.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mgm_x684_entities {

// Deals hidden contents to the room's spots, sets an entity on each spot over successive script
// calls, and later removes those still standing. Contents and entity indices live in the game
// record reached through the enemy of NPC id 0, where the scoring code reads them too, so spawning
// has to run before an entity is opened or cleared. Two further natives put the remaining tries
// into message variables and turn the player's position into script variables and a light
// position.
constexpr int32_t kLayouts = 4, kShuffles = 1000;
constexpr int32_t kAppearSound = 0x213, kClearSound = 0x283;
constexpr int32_t kFramesApart = 3;
constexpr float kLightHeight = 80.0f, kLightAhead = 50.0f;

// Float forms of the spot tables for the effect calls in mgm_x684_ClearEntities; the spawner reads
// the same tables as integers because it passes whole coordinates to create_entity.
float spot_x(guest::Rdram rdram, int32_t k) { return data::mgm_x684_spot_x(rdram, k); }
float spot_y(guest::Rdram rdram, int32_t k) { return data::mgm_x684_spot_y(rdram, k); }
float spot_z(guest::Rdram rdram, int32_t k) { return data::mgm_x684_spot_z(rdram, k); }
int32_t local_float_word(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

}  // namespace mgm_x684_entities

int32_t mgm_x684_SpawnEntities(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mgm_x684_entities;
  // The first call deals the contents; that call and the later ones place the entities, one spot
  // at a time, until the script is let go on.
  const MgmX684GameRecord g = mgm_x684_record_of(call::find_enemy_by_npc_id(rdram, 0));
  uint32_t scripts[kMgmX684Spots];
  for (int32_t k = 0; k < kMgmX684Spots; ++k)
    scripts[k] = data::mgm_x684_entity_scripts(rdram, k);
  if (isInitialCall) {
    // The table is flat, one run of kMgmX684Spots entries per layout, so layout 2 starts at entry
    // 2 * kMgmX684Spots.
    const int32_t layout = call::random_number(rdram, 1000) % kLayouts;
    for (int32_t k = 0; k < kMgmX684Spots; ++k)
      g.contents(k) = data::mgm_x684_content_layouts(rdram, layout * kMgmX684Spots + k);
    // Shuffling by swaps moves the contents about but keeps how many of each kind the chosen
    // layout has.
    for (int32_t n = 0; n < kShuffles; ++n) {
      const int32_t i = call::random_number(rdram, 10000) % kMgmX684Spots;
      const int32_t j = call::random_number(rdram, 10000) % kMgmX684Spots;
      if (i != j) {
        // The value at i is held here because the next line overwrites it.
        const int32_t c = g.contents(i);
        g.contents(i) = g.contents(j).get();
        g.contents(j) = c;
      }
    }
    // Scratch 0 counts down to the next entity and scratch 1 is the next spot to fill.
    script.scratch(0) = 0;
    script.scratch(1) = 0;
  }
  // On the first call this gives -1, which the signed test below takes as due, so spot 0 is filled
  // at once. After that the count restarts at 3, so entities appear on calls 1, 4, 7 and so on.
  script.scratch(0) = script.scratch(0) - 1;
  if (static_cast<int32_t>(script.scratch(0).get()) < 1) {
    const auto i = static_cast<int32_t>(script.scratch(1).get());
    const int32_t x = data::mgm_x684_spot_x(rdram, i), y = data::mgm_x684_spot_y(rdram, i),
                  z = data::mgm_x684_spot_z(rdram, i);
    const int32_t index = call::create_entity(rdram, EntityKindDescriptor(rdram, data::mgm_x684_entity_blueprint), x,
                                              y, z, 0, 0, 0, 0, 0x80000000u);
    // This field belongs to the spot, although it sits in a prize entry: the entry's kind, state
    // and tray describe a prize that may come from another spot.
    g.prize(i).entity_index() = index;
    call::entity_lookup(rdram, index).bound_script_source() = scripts[i];
    effects::spawn_sparkles(rdram, 3, static_cast<float>(x), static_cast<float>(y + 13), static_cast<float>(z + 5),
                            23.0f);
    call::sound_start(rdram, kAppearSound);
    script.scratch(0) = kFramesApart;
    script.scratch(1) = script.scratch(1) + 1;
  }
  // The call that fills the last spot also ends the wait, so scratch 1 is not used as a spot index
  // once it has reached kMgmX684Spots.
  return static_cast<int32_t>(script.scratch(1).get()) >= kMgmX684Spots ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80241234, mgm_x684_SpawnEntities)

int32_t mgm_x684_ClearEntities(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_x684_entities;
  const MgmX684GameRecord g = mgm_x684_record_of(call::find_enemy_by_npc_id(rdram, 0));
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    const int32_t index = g.prize(k).entity_index();
    // mgm_x684_OpenEntity writes -1 for a spot whose entity was opened, so that spot gets no
    // effect and no destroy call.
    if (index < 0)
      continue;
    effects::spawn_effect_07(rdram, 1, spot_x(rdram, k), spot_y(rdram, k) + 13.0f, spot_z(rdram, k) + 5.0f, 0.0f,
                             0.0f);
    call::entity_destroy(rdram, index);
  }
  call::sound_start_ex(rdram, kClearSound, 80, 0, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240F90, mgm_x684_ClearEntities)

int32_t mgm_x684_SetTriesText(guest::Rdram rdram, ScriptInstance, bool) {
  const EnemyRecord keeper = call::find_enemy_by_npc_id(rdram, 0);
  // The try in progress counts as still available: with 5 tries and 2 opened the text says 4.
  const int32_t tries = keeper.vars(kMgmX684TriesVar) - keeper.vars(kMgmX684OpenedVar) + 1;
  call::msg_var_store_number(rdram, tries, 0);
  // The unit word of one try follows the unit word of many.
  call::msg_var_store_text(
      rdram, static_cast<int32_t>(tries == 1 ? data::message_text_buffer_index.address : data::kUnitTextMany), 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x802416F8, mgm_x684_SetTriesText)

int32_t mgm_x684_TrackPlayerLight(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_entities;
  const PlayerRecord player = player_record_ptr(rdram);
  float x = player.pos_x();
  // The limits come from data as doubles, so the comparison is made in double; beyond a limit x
  // becomes a fixed 95 either way, not the limit itself.
  if (static_cast<double>(x) < data::mgm_x684_light_x_lower(rdram))
    x = -95.0f;
  if (static_cast<double>(x) > data::mgm_x684_light_x_upper(rdram))
    x = 95.0f;
  const float z = std::clamp(player.pos_z().get(), -80.0f, 80.0f);
  // Local variables 0 and 1 take the bounded x and z, 2 and 3 the scaled z and x. The script has
  // to call again for new values as the player moves.
  call::evt_store_float(rdram, script, local_float_word(0), x);
  call::evt_store_float(rdram, script, local_float_word(1), z);
  call::evt_store_float(rdram, script, local_float_word(2),
                        static_cast<float>(static_cast<double>(z) * data::mgm_x684_light_z_factor_a(rdram) *
                                           data::mgm_x684_light_z_factor_b(rdram)));
  call::evt_store_float(rdram, script, local_float_word(3),
                        static_cast<float>(static_cast<double>(x) * data::mgm_x684_light_x_factor(rdram)));
  const ShadingLight light = shading_profile_current(rdram).light(0);
  // The light uses the player's own position, not the bounded one: at z 120 the script variable
  // holds 80 while the light stands at 170.
  light.position(0) =
      static_cast<float>(static_cast<double>(player.pos_x()) * data::mgm_x684_light_factor(rdram));
  light.position(1) = kLightHeight;
  light.position(2) = player.pos_z() + kLightAhead;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240000, mgm_x684_TrackPlayerLight)

}  // namespace game
