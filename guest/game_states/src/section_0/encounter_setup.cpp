// The set-up phase: a room's encounters, enemies and their NPCs are built from the
// room's data, and the enemies' scripts start in three waves (creation, init, then main
// and second), each waiting for the one before.

#include <algorithm>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "encounter_loops.h"
#include "game_states/encounters.h"
#include "game_states/npc_queries.h"
#include "game_states/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "npc_fatal.h"
#include "recomp/main_section.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

// Enemy flags that the creation turns into NPC flags.
struct FlagMapping {
  uint32_t enemy, npc;
};
// Each pair is tested on its own and the NPC bits are ORed in, so one enemy can gain several.
// Enemy flags 0x00000180 match the first two pairs and add NPC flags 0x00000400 and 0x00000040,
// 0x00000440 together.
constexpr FlagMapping kCreationFlags[] = {
    {0x00000080, 0x00000400}, {0x00000100, 0x00000040}, {0x00000200, 0x00000100}, {0x00000400, 0x00008000},
    {0x00000800, 0x00000008}, {0x00001000, 0x00000200}, {0x00002000, 0x00000020}, {0x00004000, 0x01000000},
    {0x00008000, 0x10000000}, {0x00010000, 0x20000000},
};

// Forgets a room's defeats unless the room is one of the last two set up, then moves the history
// on. With history 3, 5, setting up room 7 clears row 7 and leaves 5, 7; going back to 5 then
// keeps its row and leaves 7, 5. Setup mode 1 touches neither the row nor the history.
void clear_room_row_unless_recent(EncounterStatusRecord status) {
  if (status.setup_mode() == 1)
    return;
  const int32_t room = status.room_index();
  // The range test keeps the row index inside the defeat table. A room outside it clears nothing
  // but still enters the history below.
  if (status.history_older() != room && status.history_newer() != room && room >= 0 && room < kDefeatRows) {
    for (int32_t w = 0; w < kDefeatWordsPerRow; ++w)
      status.defeat_words(room * kDefeatWordsPerRow + w) = 0;
  }
  // The older entry must take the newer one before that is overwritten, or the previous room would
  // be lost.
  status.history_older() = status.history_newer();
  status.history_newer() = static_cast<int16_t>(room);
}

// A zero block goes to stop_npc_thread with the name of what was wanted, so the callers use the
// result without testing it.
guest::addr_t alloc_or_stop(guest::Rdram rdram, uint32_t size, const char* what) {
  const guest::addr_t block = call::game_alloc(rdram, size);
  if (block == 0)
    stop_npc_thread(rdram, "no memory for %s", what);
  return block;
}

// The enemy record's fields from its blueprint and the blueprint's settings.
void fill_enemy(guest::Rdram rdram, EnemyRecord enemy, int32_t index, NpcBlueprintRecord blueprint,
                EnemySettingsRecord settings) {
  // All 16 variables are zeroed first because the blueprint may supply fewer.
  for (int32_t v = 0; v < 16; ++v)
    enemy.vars(v) = 0;
  // Must come before the script group below and before create_enemy_npc, as both read the combined
  // flags from the enemy record.
  enemy.flags() = settings.flags() | blueprint.flags();
  // This is the encounter's place in the room's list, not the enemy's slot within the encounter.
  enemy.encounter_index() = static_cast<uint8_t>(index);
  enemy.contact_kind() = 0;
  enemy.script_group() = (enemy.flags() & kEnemyPassive) != 0 ? 10 : 11;
  enemy.fixed_centre_on() = 0;
  enemy.npc_id() = static_cast<int16_t>(blueprint.id());
  // The spawn position is held as 16-bit whole numbers, while the NPC's own position takes the
  // blueprint's floats directly.
  enemy.spawn_pos(0) = static_cast<int16_t>(guest::trunc_w(blueprint.pos_x()));
  enemy.spawn_pos(1) = static_cast<int16_t>(guest::trunc_w(blueprint.pos_y()));
  enemy.spawn_pos(2) = static_cast<int16_t>(guest::trunc_w(blueprint.pos_z()));
  enemy.settings() = settings.address();
  // A value at or above the limit is not taken as a script address. It is stored as 0, which the
  // set-up phase reads as having no init script.
  enemy.source(EnemySlot::Init) = blueprint.init_source() < NpcBlueprintRecord::kScriptAddressLimit
                                      ? static_cast<uint32_t>(blueprint.init_source())
                                      : 0;
  // Slot 0 was filled from the blueprint above, so the settings' sources are shifted by one: slot
  // 1 takes settings source 0, slot 2 takes source 1.
  for (int32_t s = 1; s < kEnemyScriptSlots; ++s)
    enemy.script_source(s) = settings.slot_source(s - 1);
  for (int32_t s = 0; s < kEnemyScriptSlots; ++s) {
    // A zero handle marks a slot with no script started. The creation script has to start after
    // this loop, or its handle would be wiped.
    enemy.script(s) = 0;
    if (s > 0)
      enemy.script_id(s) = 0;
  }
  enemy.owned_block() = 0;
  const int32_t var_count = std::min<int32_t>(blueprint.var_count(), 16);
  // A single variable is stored in the blueprint word itself; otherwise the word is the address of
  // a table of 32-bit values. A count of 3 reads offsets 0, 4 and 8, a count of 20 stops after 16
  // values, and a count of 0 reads nothing.
  if (var_count == 1) {
    enemy.vars(0) = static_cast<int32_t>(blueprint.vars());
  } else {
    for (int32_t v = 0; v < var_count; ++v)
      enemy.vars(v) = guest::load<int32_t>(rdram, blueprint.vars() + 4u * static_cast<uint32_t>(v));
  }
  enemy.detection_flags() = static_cast<uint8_t>(blueprint.detection_word());
  enemy.ai_flags() = blueprint.ai_flags();
  enemy.suspend_countdown() = 0;
  enemy.battle_byte() = 0;
  enemy.aux_source() = settings.aux_source();
  enemy.aux_script() = 0;
  enemy.aux_script_id() = 0;
  enemy.aux_value() = 0;
  enemy.main_value() = 0;
  // The animations and the territory are addresses inside the blueprint, not copies, so the
  // blueprint must stay in place while the enemy uses them.
  enemy.animations() = blueprint.address() + NpcBlueprintRecord::kAnimations;
  enemy.territory() = blueprint.address() + NpcBlueprintRecord::kTerritory;
  // Markers from 0x8000 to 0x80FF select the blueprint's own drop table; any other value gives the
  // default one.
  enemy.drop_table() = (blueprint.drop_marker() >> 8) == 0x80 ? blueprint.address() + NpcBlueprintRecord::kDropTable
                                                              : data::kDefaultDropTable;
  enemy.extra_word() = blueprint.extra_word();
  enemy.hit_centre_offset() = 0;
  enemy.saved_yaw() = kNoSavedYaw;
}

// The enemy's NPC, placed and shaped as its blueprint and settings say.
void create_enemy_npc(guest::Rdram rdram, EnemyRecord enemy, NpcBlueprintRecord blueprint,
                      EnemySettingsRecord settings) {
  guest::Frame frame(rdram);
  const NpcCreateInfo info = frame.alloc<NpcCreateInfo>();
  info.flags() = 0;
  // The settings' animation wins when it is not zero. The fallback reads through the enemy's
  // animation address, so fill_enemy must have run first.
  info.animation() = settings.animation() != 0 ? static_cast<uint32_t>(settings.animation())
                                               : static_cast<uint32_t>(enemy.animation(0).get());
  info.update_callback() = 0;
  info.draw_callback() = 0;
  const int32_t list_index = (enemy.flags() & kEnemyOnPlayerSprite) != 0
                                 ? call::create_npc_on_player_sprite(rdram, info)
                                 : call::create_npc_with_anims(rdram, info, blueprint.extra_animations());
  const NpcRecord npc = call::npc_by_list_index(rdram, list_index);
  // The NPC gets the id as a signed byte while the enemy record keeps 16 bits, so the two agree
  // only for ids from -128 to 127.
  npc.npc_id() = static_cast<int8_t>(blueprint.id());
  npc.collision_diameter() = settings.diameter();
  npc.collision_height() = settings.height();
  npc.pos().x() = blueprint.pos_x();
  npc.pos().y() = blueprint.pos_y();
  npc.pos().z() = blueprint.pos_z();
  for (int32_t a = 0; a < 3; ++a)
    npc.home_pos(a) = enemy.spawn_pos(a);
  npc.cleared_096() = 0;
  npc.encounter_word() = 0;
  call::npc_set_angle_and_facing(rdram, npc, static_cast<float>(blueprint.yaw()));
  // The shadow grows with the diameter but never shrinks below full size: 36 gives 1.5, while 24
  // and 12 both give 1.0.
  npc.shadow_scale() = npc.collision_diameter() >= 24 ? static_cast<float>(npc.collision_diameter()) / 24.0f : 1.0f;
  for (const FlagMapping& m : kCreationFlags) {
    if ((enemy.flags() & m.enemy) != 0)
      npc.flags() |= m.npc;
  }
  if ((enemy.flags() & kEnemyPassive) == 0)
    npc.flags() |= kNpcNoPush;
}

// Builds one enemy and its NPC from a blueprint.
EnemyRecord create_enemy(guest::Rdram rdram, EncounterRecord encounter, int32_t index, int32_t slot,
                         NpcBlueprintRecord blueprint) {
  // The order matters: the record is filled before the NPC is made from it, and the creation
  // script starts last, when the enemy already has its slot, its fields and its NPC.
  const EnemyRecord enemy(rdram, alloc_or_stop(rdram, EnemyRecord::kSize, "an enemy"));
  encounter.enemy(slot) = enemy.address();
  const EnemySettingsRecord settings(rdram, blueprint.settings());
  fill_enemy(rdram, enemy, index, blueprint, settings);
  create_enemy_npc(rdram, enemy, blueprint, settings);
  // The creation script borrows the Main slot. That is why step 1 of the set-up waits on Main, and
  // why the real main script can start only after that wait.
  if (settings.creation_source() != 0)
    start_enemy_script(rdram, enemy, EnemySlot::Main, settings.creation_source());
  return enemy;
}

// Step 0: every group of the room's list (at most 24) and every blueprint not defeated.
void build_encounters(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  // Must run before the defeat tests below, which would otherwise read bits left from an earlier
  // stay in the room.
  clear_room_row_unless_recent(status);
  // The first defeat bit of the current group. Groups of 3 and 2 enemies use bits 0 to 2 and 3 to
  // 4; a defeated enemy keeps its bit, so the numbering is the same on every visit.
  int32_t defeat_base = 0;
  int32_t index = 0;
  // The list ends at an entry whose count is 0, or once kRoomEncounters groups have been taken.
  for (EncounterGroupEntry group(rdram, status.encounter_set()); index < kRoomEncounters && group.count() != 0;
       group = group.at(1), ++index) {
    const EncounterRecord encounter(rdram, alloc_or_stop(rdram, EncounterRecord::kSize, "an encounter"));
    status.encounter(index) = encounter.address();
    // A negative count becomes 0 and still makes an encounter, without enemies. A count above
    // kEncounterSlots is cut, and the defeat bits advance by the cut count.
    const int32_t count = std::clamp<int32_t>(group.count(), 0, kEncounterSlots);
    encounter.count() = count;
    encounter.battle_id() = group.battle_id();
    encounter.defeat_base() = static_cast<int16_t>(defeat_base);
    encounter.stage() = static_cast<int16_t>(group.stage() - 1);
    for (int32_t k = 0; k < count; ++k) {
      // A defeated enemy leaves a zero in its slot while the encounter's count still includes it,
      // so code that walks the slots must expect gaps.
      if (call::defeat_flag_test(rdram, status.room_index(), defeat_base + k) != 0)
        encounter.enemy(k) = 0;
      else
        create_enemy(rdram, encounter, index, k, NpcBlueprintRecord(rdram, group.blueprints()).at(k));
    }
    defeat_base += count;
  }
  status.encounter_count() = static_cast<int8_t>(index);
}

bool any_running(guest::Rdram rdram, EnemySlot slot) {
  bool running = false;
  for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
    // The script test stands before the || so that it is made for every enemy, even after one has
    // been found running. Returning false keeps the walk going.
    running = enemy_script_running(rdram, enemy, slot) || running;
    return false;
  });
  return running;
}

}  // namespace

// Takes at most one step per call. A wait that is not over leaves the substate unchanged, so the
// same test is made again on the next call.
void update_encounters_setup(guest::Rdram rdram) {
  switch (data::encounter_phase_substate(rdram)) {
    case 0:
      build_encounters(rdram);
      data::encounter_phase_substate(rdram) = 1;
      break;
    case 1:
      // Returning true ends the walk at the first creation script still live and makes the whole
      // condition true. The handle alone is not enough, since it can remain set after the script
      // has ended; the id decides.
      if (for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
            return enemy.running(EnemySlot::Main) != 0 &&
                   call::is_script_id_live(rdram, enemy.id(EnemySlot::Main)) != 0;
          }))
        break;
      for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
        if (enemy.source(EnemySlot::Init) != 0)
          start_enemy_script(rdram, enemy, EnemySlot::Init, enemy.source(EnemySlot::Init));
        return false;
      });
      data::encounter_phase_substate(rdram) = 2;
      break;
    case 2:
      if (any_running(rdram, EnemySlot::Init))
        break;
      // With the slots as the outer loop, every enemy's main script is started before any second
      // script. The disabled flag is read here, after the init scripts, so what they did to it
      // counts.
      for (const EnemySlot slot : {EnemySlot::Main, EnemySlot::Second}) {
        for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
          if ((enemy.flags() & kEnemyDisabled) == 0 && enemy.source(slot) != 0) {
            start_enemy_script(rdram, enemy, slot, enemy.source(slot));
            // Marks the first start of the main script; enemy_restart_ai_and_aux_scripts stores
            // its caller's value instead.
            if (slot == EnemySlot::Main)
              enemy.main_value() = 100;
          }
          return false;
        });
      }
      call::resume_scripts_in_group(rdram, 0x10);
      set_encounter_phase(rdram, kPhaseNeutral);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800436B0, update_encounters_setup)

void setup_phase_draw_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80044140, setup_phase_draw_noop)

}  // namespace game
