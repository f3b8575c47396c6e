/*
 * Lets a test drive the battle states one frame at a time and observe them from outside. SetUp
 * writes small scripts into guest memory and puts host functions at the addresses that the scripts
 * and the battle code call. Those functions have no access to the fixture object, so they exchange
 * data with the test through world() and the recorded call list. A test adds actors, enters a
 * state, runs frames, releases scripts by tag, then takes what was seen and called.
 */
#pragma once

// The fixture of the tests of the states that close a battle: the battle actor fixture's
// guest memory and real script interpreter, a player, a partner and enemies laid out by
// the test, and battle scripts of the test's own. Each script tells what it saw when it
// started (its owner and the action cue) and then waits until the test releases it, so a
// test decides frame by frame when a script ends. The routines of other systems are
// recording stand-ins, put back when the test ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_core/battle_states.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game::closing_testing {

using battle_testing::calls_to;
using battle_testing::record_only;
using battle_testing::recorded;
using guest::addr_t;

// The test's scripts, by tag.
enum Tag : int32_t {
  // Tags also select addresses: script_at() gives each its own 0x40-byte slot, so tag 2 lies at
  // kBytecode + 0x80. The player, leave and arrive scripts are written at the battle code's own
  // addresses instead.
  kPlayerScript = 1,  // the player's action script
  kPartnerTurn = 2,
  kPartnerPhase = 3,
  kPlayerEvent = 4,
  kPartnerEvent = 5,
  kLeaveScript = 6,
  kArriveScript = 7,
  kPostBattle = 8,
  kNewPartnerAction = 9,
  kNewPartnerPhase = 10,
  kOtherScript = 11,
};

// What a script saw when it started.
struct Seen {
  int32_t tag;
  int32_t owner;
  int32_t cue;
  bool operator==(const Seen&) const = default;
  // Lets a failed comparison print the fields in readable form.
  friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{tag " << s.tag << ", owner " << s.owner << ", cue " << s.cue << "}";
  }
};

struct ScriptWorld {
  std::vector<Seen> seen;
  std::map<int32_t, int32_t> releases;  // by tag: waits still to be let through
  bool escape_succeeds = false;
  bool carries_revival_item = false;
  int8_t created_partner_y = 0;
  addr_t new_partner_phase = 0;
};
inline ScriptWorld& world() {
  static ScriptWorld w;
  return w;
}

// The test's script functions (addresses of no guest function).
inline constexpr addr_t kSawNative = 0x80700000, kWaitNative = 0x80700010, kEscapeNative = 0x80700020;

// Called by a script with its tag as argument. It returns at once with the go-on result, so each
// run of a script adds one entry.
inline void saw_native(uint8_t* rdram, recomp_context* ctx) {
  const ScriptInstance script(rdram, static_cast<addr_t>(ctx->r4));
  ScriptArgs args(script);
  world().seen.push_back({args.next_int(), script.ownerActorId(), battle_record(rdram).situation()});
  ctx->r2 = kScriptDoneGoOn;
}
inline void wait_native(uint8_t* rdram, recomp_context* ctx) {
  ScriptArgs args(ScriptInstance(rdram, static_cast<addr_t>(ctx->r4)));
  // A tag that was never released gets a new entry of 0 here, which blocks the script.
  int32_t& left = world().releases[args.next_int()];
  // The result is chosen before the count drops: with one release left, this wait passes and
  // leaves 0, so the next wait on the same tag blocks.
  ctx->r2 = left > 0 ? kScriptDoneGoOn : kScriptBlocked;
  if (left > 0)
    --left;
}
inline void escape_native(uint8_t* rdram, recomp_context* ctx) {
  if (world().escape_succeeds)
    battle_record(rdram).flags1() |= BattleRecord::kOutcomeByScript;
  ctx->r2 = kScriptDoneGoOn;
}

class ClosingStateTest : public battle_testing::BattleActorTest {
 public:
  // Where the test's script of a tag lives, apart from the battle code's own scripts.
  static addr_t script_at(int32_t tag) { return kBytecode + 0x40u * static_cast<uint32_t>(tag); }

 protected:
  // The stage entry holds the stage's address at +4, and the stage holds its post-battle script at
  // +0x10, where 0 stands for none.
  static constexpr addr_t kStage = 0x80510000, kStageEntry = 0x80510100;

  void SetUp() override {
    BattleActorTest::SetUp();
    // Drops sightings and unused releases of an earlier case, which would otherwise let a new
    // script run straight through its wait.
    world() = ScriptWorld{};
    clear(encounter_status.address, EncounterStatusRecord::kSize);
    clear(player_stats.address, PlayerStatsRecord::kSize);
    stand_in(kSawNative, saw_native);
    stand_in(kWaitNative, wait_native);
    stand_in(kEscapeNative, escape_native);
    for (const addr_t at : kRecorded)
      stand_in(at, recorder(at));
    stand_in(call::start_player_event_script.address, [](uint8_t* rdram, recomp_context* ctx) {
      battle_testing::record(rdram, ctx, call::start_player_event_script.address);
      start_event(rdram, BattleActor(rdram, battle_record(rdram).player_actor()), kPlayerEvent, actor_id::kPlayer);
    });
    stand_in(call::send_event_to_partner.address, [](uint8_t* rdram, recomp_context* ctx) {
      battle_testing::record(rdram, ctx, call::send_event_to_partner.address);
      start_event(rdram, BattleActor(rdram, battle_record(rdram).partner_actor()), kPartnerEvent, actor_id::kPartner);
    });
    stand_in(call::player_locate_item.address, [](uint8_t* rdram, recomp_context* ctx) {
      battle_testing::record(rdram, ctx, call::player_locate_item.address);
      // Both conditions must hold for the 3; a search for another item gives -1 even when the flag
      // is set.
      ctx->r2 = world().carries_revival_item && ctx->r4 == 149 ? 3 : -1;
    });
    stand_in(call::actor_side_has_ability.address, [](uint8_t* rdram, recomp_context* ctx) {
      battle_testing::record(rdram, ctx, call::actor_side_has_ability.address);
      // Looks only at the ability number in r5, so an ability set active counts for whichever
      // actor is asked about.
      ctx->r2 = battle_testing::stand_ins().active_abilities.contains(static_cast<int32_t>(ctx->r5)) ? 1 : 0;
    });
    // Deleting the partner or an enemy clears its place in the battle record.
    stand_in(call::btl_delete_actor.address, [](uint8_t* rdram, recomp_context* ctx) {
      battle_testing::record(rdram, ctx, call::btl_delete_actor.address);
      const BattleRecord battle = battle_record(rdram);
      const addr_t actor = static_cast<addr_t>(ctx->r4);
      // Places are matched by address alone and the actor's memory is not touched, so a test may
      // use an address with no actor behind it. An address found nowhere changes nothing.
      if (battle.partner_actor() == actor)
        battle.partner_actor() = 0;
      for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
        if (battle.enemy_actors(i) == actor)
          battle.enemy_actors(i) = 0;
    });
    stand_in(call::find_map_indices_by_name.address, [](uint8_t* rdram, recomp_context* ctx) {
      battle_testing::record(rdram, ctx, call::find_map_indices_by_name.address);
      // The two results go out as 16-bit values through the pointers in r5 and r6, so a caller
      // that uses them ends up with area 3 and room 4.
      guest::store<int16_t>(rdram, static_cast<addr_t>(ctx->r5), 3);
      guest::store<int16_t>(rdram, static_cast<addr_t>(ctx->r6), 4);
      ctx->r2 = 1;
    });
    // The player's script alone gets the escape step.
    write_script(data::btl_player_action_script, kPlayerScript, true);
    for (const Tag tag : {kPartnerTurn, kPartnerPhase, kPlayerEvent, kPartnerEvent, kPostBattle, kNewPartnerAction,
                          kNewPartnerPhase, kOtherScript})
      write_script(script_at(tag), tag);
    write_script(data::kBtlPartnerLeaveScript, kLeaveScript);
    write_script(data::kBtlPartnerArriveScript, kArriveScript);
    data::current_battle_stage_entry(rdram) = kStageEntry;
    guest::store<uint32_t>(rdram, kStageEntry + 4, kStage);
    guest::store<uint32_t>(rdram, kStage + 0x10, 0);
    battle().flags1() = BattleRecord::kActorsLive;
    // A default; a test that counts fade frames sets its own step after this.
    battle().fade_step() = 10;
    data::demo_battle_fade_level(rdram) = -1;
  }

  // A fresh battle for the next case of a table.
  void restart() {
    // Both calls are virtual, so a derived fixture's SetUp runs too and lays out its actors again.
    // Actor handles kept from before are stale afterwards.
    TearDown();
    SetUp();
  }

  // Writes report, wait, optional escape, finish. At a script_at() address the result must stay
  // within 0x40 bytes, or it runs into the next tag's slot.
  void write_script(addr_t at, int32_t tag, bool may_escape = false) {
    testing::Bytecode code(rdram, at);
    code.op(op::CALL_NATIVE, static_cast<int32_t>(kSawNative), tag)
        .op(op::CALL_NATIVE, static_cast<int32_t>(kWaitNative), tag);
    // Placed after the wait, so the escape flag cannot appear before the test releases the script.
    if (may_escape)
      code.op(op::CALL_NATIVE, static_cast<int32_t>(kEscapeNative));
    code.op(op::FINISH).end();
  }
  // Releases add up and may come early: one given before the script reaches its wait is kept and
  // lets it pass.
  static void release(int32_t tag) { ++world().releases[tag]; }
  std::vector<Seen> take_seen() {
    std::vector<Seen> out = std::move(world().seen);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    world().seen.clear();
    return out;
  }

  // An event script started the way the damage code starts one.
  static void start_event(guest::Rdram rdram, BattleActor actor, int32_t tag, int32_t owner) {
    // The event script goes into the actor's script slot 2, address and id together. The owner
    // must be set before the script's first command, because saw_native reports it.
    const ScriptInstance script = launch_script(rdram, script_at(tag), 10, 0x20);
    actor.script(2) = script.address();
    actor.script_id(2) = script.scriptId();
    script.ownerActorId() = owner;
  }

  // Gives the actor a status display, which shown_turns() reads through. The actor is not yet part
  // of the battle; the add functions enter it in the battle record.
  BattleActor make_actor(int16_t id) {
    const BattleActor actor(rdram, alloc(BattleActor::kSize));
    actor.id() = id;
    actor.status_display() = battle_testing::make_effect(rdram);
    return actor;
  }
  BattleActor add_player() {
    const BattleActor player = make_actor(actor_id::kPlayer);
    battle().player_actor() = player.address();
    return player;
  }
  BattleActor add_partner(bool with_phase = true) {
    const BattleActor partner = make_actor(actor_id::kPartner);
    partner.script_source(1) = script_at(kPartnerTurn);
    // Without a phase script the source is 0, for tests of a partner that has none.
    partner.script_source(3) = with_phase ? script_at(kPartnerPhase) : 0;
    battle().partner_actor() = partner.address();
    return partner;
  }
  BattleActor add_enemy(int32_t slot, uint8_t escape_chance, uint32_t flags = 0, int8_t status = 0) {
    const BattleActor enemy = make_actor(static_cast<int16_t>(actor_id::enemy(slot)));
    // Each enemy gets a blueprint of its own, since the escape chance is stored there and would
    // otherwise be shared.
    const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
    blueprint.escape_chance() = escape_chance;
    enemy.blueprint_ptr() = blueprint.address();
    enemy.flags() = flags;
    enemy.status_key() = status;
    battle().enemy_actors(slot) = enemy.address();
    return enemy;
  }
  int32_t shown_turns(BattleActor actor) {
    return StatusDisplayData(rdram, EffectObject(rdram, actor.status_display()).data()).turn_count();
  }

  // One battle frame: the current state's update, then the scripts.
  void frame() {
    // The state is read once per frame, so a state entered during an update first runs in the next
    // frame.
    switch (data::battle_state(rdram)) {
      case 24:
        call::btl_state_update_run_away(rdram);
        break;
      case 26:
        call::btl_state_update_victory(rdram);
        break;
      case 27:
        call::btl_state_update_defeat(rdram);
        break;
      case 29:
        call::btl_state_update_change_partner(rdram);
        break;
      case 30:
        call::btl_state_update_scripted_end(rdram);
        break;
      case 32:
        call::btl_state_update_end_battle(rdram);
        break;
      case 35:
        call::btl_state_update_end_demo_battle(rdram);
        break;
      default:
        break;  // a state these tests do not run: the battle rests there
    }
    // Scripts run after the state, so a state notices a script's end one frame late: after
    // release(), the first frame ends the script and the second lets the state move on.
    update_scripts_frame(rdram);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      frame();
  }
  // Frames until `done` holds, at most `limit` (which only a hang reaches); the count run.
  int frames_until(const std::function<bool()>& done, int limit = 2000) {
    // The condition is tested before the first frame, so 0 is returned if it already holds. It is
    // called once more after the loop and should have no side effects.
    int count = 0;
    while (!done() && count < limit) {
      frame();
      ++count;
    }
    // Reaching the limit marks the test as failed but does not stop it.
    EXPECT_TRUE(done()) << "still waiting after " << limit << " frames";
    return count;
  }
  void enter(int32_t state, int32_t substate = 0) {
    call::btl_enter_state(rdram, state);
    // Written after the state is entered, so the requested substate stands; a test can thus start
    // at a late step, such as 4 for the clean-up.
    data::battle_substate(rdram) = substate;
  }
  std::pair<int32_t, int32_t> where() { return {data::battle_state(rdram), data::battle_substate(rdram)}; }
  // The addresses the stand-ins saw since the last look, in order.
  static std::vector<addr_t> take_calls() {
    std::vector<addr_t> out;
    for (const auto& c : recorded())
      out.push_back(c.address);
    // Arguments are lost here, so a test that checks them must read recorded() or calls_to()
    // first.
    recorded().clear();
    return out;
  }

 private:
  // Must stay constexpr, because each address serves as a template argument of record_only.
  static constexpr addr_t kRecorded[] = {
      call::btl_cam_use_preset_unless_locked.address,
      call::btl_cam_set_target_actor.address,
      call::btl_cam_set_point.address,
      call::btl_cam_set_boom_length.address,
      call::btl_cam_set_boom_pitch.address,
      call::btl_cam_unlock.address,
      call::sound_start.address,
      call::music_set_song.address,
      call::status_bar_blink_points_start.address,
      call::status_bar_blink_points_stop.address,
      call::btl_counter_start_blink.address,
      call::btl_counter_stop_blink.address,
      call::status_icon_end_group_a.address,
      call::deduct_move_fp_cost.address,
      call::btl_delete_player_actor.address,
      call::purge_battle_effects.address,
      call::windows_select_group.address,
      call::status_bar_resume.address,
      call::switch_game_mode.address,
      call::set_encounter_battle_done.address,
      call::screen_overlay_set_rgb.address,
      call::screen_overlay_set_point.address,
      call::screen_overlay_set_front.address,
  };
  // Turns a run-time address into the matching record_only instance: the fold compares it with
  // each entry and keeps the function of the one that is equal. For sound_start.address that is
  // index 6. An address not in the list gives null.
  template <size_t... I>
  static recomp_func_t* recorder_at(addr_t at, std::index_sequence<I...>) {
    recomp_func_t* found = nullptr;
    ((kRecorded[I] == at ? (found = record_only<kRecorded[I]>, 0) : 0), ...);
    return found;
  }
  // Supplies the indices 0 to size - 1, so a new entry in kRecorded needs no change here.
  static recomp_func_t* recorder(addr_t at) {
    return recorder_at(at, std::make_index_sequence<std::size(kRecorded)>{});
  }
};

}  // namespace game::closing_testing
