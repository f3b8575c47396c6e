#pragma once

// The fixture of the encounter, AI and drop tests: the NPC fixture's world with the
// script interpreter, a fresh encounter status, room data laid out by the tests
// (settings records, blueprints, group lists, bytecode) and recording stand-ins at the
// battle start, the emote, the stars and the item entities.

#include "boot_core/random.h"
#include "boot_core/time_freeze.h"
#include "calls/battle_core.h"
#include "calls/messages_items.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/partner_action.h"
#include "game_states/encounters.h"
#include "game_states/ui_tasks.h"
#include "npc_fixture.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/scheduler.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter_testing/bytecode.h"

namespace game::encounter_testing {

using namespace npc_testing;
using guest::addr_t;
using testing::ADDR;
using testing::Bytecode;
namespace op = ::game::op;

inline constexpr addr_t kBytecode = 0x80600000;

// One enemy kind's scripts and tuning, as a room's data has them.
struct EnemyKind {
  addr_t main = 0, contact = 0, creation = 0, talk = 0, after_battle = 0, second = 0;
  uint32_t flags = kEnemyNeverCulled;
  int16_t level = 5, height = 20, diameter = 24;
  uint16_t ai_flags = 0;
};

class EncounterTest : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    load_section(guest::kSection3);
    data::nextScriptId(rdram) = 1;
    data::time_freeze_mode(rdram) = 0;
    data::defaultStepRate(rdram) = 1.0f;
    for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
      fieldScriptTable(rdram).slots(i) = 0;
      battleScriptTable(rdram).slots(i) = 0;
    }
    reset_script_tables(rdram);
    for (addr_t a = encounter_status(rdram).address();
         a < encounter_status(rdram).address() + EncounterStatusRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    data::touch_distance_factor(rdram) = 1.0;
    data::random_seed(rdram) = 0x12345678;
    for (uint32_t a = 0; a < PartnerActionRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, partner_action(rdram).address() + a, 0);
    code_ = kBytecode;
    // The built-in scripts of the game's data end at once.
    for (const addr_t builtin : {data::kDefaultAfterBattleScript, data::kCoinDropScript, data::kOutcome2Script})
      Bytecode(rdram, builtin).op(op::FINISH).end();
    stand_in_effect<0x01>();
    stand_in_effect<0x10>();
    stand_in_effect<0x18>();
    for (const addr_t a : {call::start_battle.address, call::make_item_entity.address})
      recomp::overlays::replace_function(a, a == call::start_battle.address
                                                ? &record_call<call::start_battle.address, -1>
                                                : &record_call<call::make_item_entity.address, -1>);
    reset_encounter_status(rdram);
    data::display_list_head(rdram) = display_list_pool_address(0) + kPoolMainList;
  }

  template <int32_t Id>
  void stand_in_effect() {
    effect_catalog(rdram, Id).entry() = kEffectStandIns + 0x100 * Id;
    recomp::overlays::replace_function(kEffectStandIns + 0x100 * Id, &effect_entry<Id>);
  }

  // A script of the tests' own.
  Bytecode code() {
    Bytecode b(rdram, code_);
    code_ += 0x400;
    return b;
  }
  // A script that waits for ever.
  addr_t waiting_script() { return code().op(op::PAUSE_FRAMES, 100000).op(op::FINISH).end().start(); }

  addr_t settings_for(const EnemyKind& kind) {
    const EnemySettingsRecord s(rdram, alloc(EnemySettingsRecord::kSize));
    s.animation() = 0x00050001;
    s.height() = kind.height;
    s.diameter() = kind.diameter;
    s.creation_source() = kind.creation;
    s.slot_source(0) = kind.talk;
    s.slot_source(1) = kind.main;
    s.slot_source(2) = kind.contact;
    s.slot_source(3) = kind.second;
    s.slot_source(4) = kind.after_battle;
    s.flags() = kind.flags;
    s.aux_source() = 0;
    s.level() = kind.level;
    s.ai_flags() = kind.ai_flags;
    return s.address();
  }

  // Blueprints of one kind at the positions given, ids from `first_id`.
  addr_t blueprints(addr_t settings, std::initializer_list<std::array<float, 3>> positions, int32_t first_id) {
    const addr_t array = alloc(NpcBlueprintRecord::kSize * static_cast<uint32_t>(positions.size()));
    int32_t i = 0;
    for (const auto& p : positions) {
      const NpcBlueprintRecord b = NpcBlueprintRecord(rdram, array).at(i);
      b.id() = first_id + i;
      b.settings() = settings;
      b.pos_x() = p[0];
      b.pos_y() = p[1];
      b.pos_z() = p[2];
      b.yaw() = 90;
      ++i;
    }
    return array;
  }

  struct Group {
    addr_t blueprints;
    int32_t count;
    int16_t battle, stage;
  };
  addr_t group_list(std::initializer_list<Group> groups) {
    const addr_t list = alloc(EncounterGroupEntry::kSize * static_cast<uint32_t>(groups.size() + 1));
    int32_t i = 0;
    for (const Group& g : groups) {
      const EncounterGroupEntry e = EncounterGroupEntry(rdram, list).at(i++);
      e.count() = g.count;
      e.blueprints() = g.blueprints;
      e.battle_id() = g.battle;
      e.stage() = g.stage;
    }
    return list;
  }

  // One frame of the field: the scripts, then the encounters and their UI draw.
  void frame() {
    update_scripts_frame(rdram);
    update_encounters(rdram);
    data::display_list_head(rdram) = display_list_pool_address(0) + kPoolMainList;
    draw_encounter_ui(rdram);
  }
  void frames_of_scripts(int n) {
    for (int i = 0; i < n; ++i)
      update_scripts_frame(rdram);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      frame();
  }

  // Sets a room up through its data as the room's main script does, and runs frames
  // until the phase is neutral.
  void set_up_room(addr_t groups, int32_t room = 4) {
    status.room() = static_cast<int16_t>(room);
    const addr_t main = code().op(op::CALL_NATIVE, ADDR(0x80044298), 0, ADDR(groups)).op(op::FINISH).end().start();
    launch_script(rdram, main, 1, 0);
    frame();
    for (int i = 0; i < 20 && data::encounter_phase(rdram) != kPhaseNeutral; ++i)
      frame();
    ASSERT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  }

  EnemyRecord enemy(int32_t encounter, int32_t slot) {
    return encounter_status(rdram).encounter_at(encounter).enemy_at(slot);
  }

 private:
  addr_t code_ = kBytecode;
};

}  // namespace game::encounter_testing
