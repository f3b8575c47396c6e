// Positional and looping sounds of rooms: every placement called through the lookup with
// its section resident; the sound and effect calls seen by stand-ins that read their
// arguments where the guest's calling convention puts them (a0-a3, then sp+0x10 on).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "entities_models/render_hooks.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/room_sounds.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_sounds_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

constexpr addr_t kNpc = 0x80470000, kEnemy = 0x80470400, kEntity = 0x80470800, kArgs = 0x80470C00;

// A sound or effect call: the callee, a0, a1, the floats from a2 on (x, y, z) and, for
// the effect, its scale and duration.
struct Call {
  addr_t callee;
  uint32_t a0, a1;
  float x, y, z;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;
std::vector<int32_t> npc_lookups;

uint32_t stack_word(uint8_t* rdram, recomp_context* ctx, addr_t at) {
  return guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + at);
}

// (id, flags, x, y as bit patterns in a2 and a3, z at sp+0x10): both sound calls.
template <addr_t Callee>
void sound_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back({Callee, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r7)),
                   std::bit_cast<float>(stack_word(rdram, ctx, 0x10))});
  ctx->r2 = 1;
}

// (kind, x, y, z in a1 to a3, scale at sp+0x10, duration at sp+0x14): kept as the call's
// a1 the scale's bits, checked apart.
std::vector<std::pair<uint32_t, int32_t>> effect_tails;
void effect_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back({effect_spawn_address(0x27), static_cast<uint32_t>(ctx->r4), 0,
                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)),
                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r7))});
  effect_tails.push_back({stack_word(rdram, ctx, 0x10), static_cast<int32_t>(stack_word(rdram, ctx, 0x14))});
}

void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  npc_lookups.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}

constexpr addr_t kLoop = 0x801499EC;  // sound_loop_set_position
const addr_t kPositional = call::sound_play_positional.address;

class RoomSounds : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The script tables' reset adds a render hook each time; the tests of one program
    // share guest memory, so the table is emptied again.
    render_hook_list_init(rdram);
    recomp::overlays::replace_function(kLoop, &sound_stand_in<kLoop>);
    recomp::overlays::replace_function(call::sound_play_positional.address,
                                       &sound_stand_in<call::sound_play_positional.address>);
    recomp::overlays::replace_function(effect_spawn_address(0x27), &effect_stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, &find_npc_stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &find_npc_stand_in);
    calls.clear();
    npc_lookups.clear();
    effect_tails.clear();
  }
  template <class Values>
  void place(std::span<const guest::CopyRow<Values>> rows, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  template <class Values>
  void resident(const guest::CopyRow<Values>& row) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(row.section));
    guest::testing::make_section_resident(row.section, range.guest_address);
  }
  // Calls the copy through the lookup as the interpreter's call would, for a script
  // with local word 3 = -75 whose argument words are a, b, c, d (the scratch words,
  // which the copy keeps its point in, are the interpreter's own once the script steps
  // on); checks that it lets the script go on at once.
  ScriptInstance run(const Row& row, int32_t a, int32_t b, int32_t c, int32_t d) {
    resident(row);
    const ScriptInstance script = start(bytecode().op(op::PAUSE_FRAMES, 100).end());
    script.localWords(3) = -75;
    script.localWords(0) = -5;
    for (uint32_t i = 0; i < 4; ++i)
      script.scratch(i) = 0xAAAA0000 + i;
    const int32_t words[] = {a, b, c, d};
    for (addr_t i = 0; i < 4; ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * i, words[i]);
    script.argPointer() = kArgs;
    calls.clear();
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true), kScriptDoneGoOn)
        << "section " << row.section;
    return script;
  }
};

TEST_F(RoomSounds, LoopingSoundsMoveToTheScriptsPointAndKeepIt) {
  EXPECT_CHILD_OK([&] {
    struct Family {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      uint32_t id;
      bool guarded;  // the first argument word gates the move
    };
    const Family families[] = {
        {"SetLoopingSoundPosition194", kSetLoopingSoundPosition194Copies,
         &guest::copy_entry<&SetLoopingSoundPosition194>, 0x194, false},
        {"SetLoopingSoundPosition52", kSetLoopingSoundPosition52Copies, &guest::copy_entry<&SetLoopingSoundPosition52>,
         0x52, false},
        {"SetLoopingSoundPosition9E", kSetLoopingSoundPosition9ECopies, &guest::copy_entry<&SetLoopingSoundPosition9E>,
         0x9E, false},
        {"SetLoopingSoundPositionIf185", kSetLoopingSoundPositionIf185Copies,
         &guest::copy_entry<&SetLoopingSoundPositionIf185>, 0x185, true},
        {"SetLoopingSoundPositionIf168", kSetLoopingSoundPositionIf168Copies,
         &guest::copy_entry<&SetLoopingSoundPositionIf168>, 0x168, true},
        {"SetLoopingSoundPositionIf4E", kSetLoopingSoundPositionIf4ECopies,
         &guest::copy_entry<&SetLoopingSoundPositionIf4E>, 0x4E, true},
    };
    for (const Family& f : families) {
      place(f.rows, f.entry);
      for (const Row& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        if (!f.guarded) {
          const ScriptInstance script = run(row, 120, LW(3), -16777217, 0);
          EXPECT_EQ(calls, (std::vector<Call>{{kLoop, f.id, 0, 120.0f, -75.0f, -16777216.0f}})) << where;
          EXPECT_EQ(script.scratch(0), 120u) << where;
          EXPECT_EQ(static_cast<int32_t>(script.scratch(1)), -75) << where;
          EXPECT_EQ(static_cast<int32_t>(script.scratch(2)), -16777217) << where;
          EXPECT_EQ(script.scratch(3), 0xAAAA0003u) << where;
          continue;
        }
        // A raw 0 does nothing; a variable reference moves the sound whatever it holds.
        ScriptInstance script = run(row, 0, 1, 2, 3);
        EXPECT_TRUE(calls.empty()) << where;
        EXPECT_EQ(script.scratch(0), 0xAAAA0000u) << where;
        script = run(row, LW(5), 40, LW(3), 6);
        EXPECT_EQ(calls, (std::vector<Call>{{kLoop, f.id, 0, 40.0f, -75.0f, 6.0f}})) << where;
        EXPECT_EQ(script.scratch(0), 40u) << where;
        EXPECT_EQ(static_cast<int32_t>(script.scratch(1)), -75) << where;
        EXPECT_EQ(script.scratch(2), 6u) << where;
      }
    }
  });
}

// The sound follows NPC 1, and its height goes to local word 0 truncated toward zero.
TEST_F(RoomSounds, TheNpcSoundFollowsNpcOne) {
  EXPECT_CHILD_OK([&] {
    place(Rows(kTrackLoopingSound23DOnNpc1Copies), &guest::copy_entry<&TrackLoopingSound23DOnNpc1>);
    const NpcRecord npc(rdram, kNpc);
    for (const Row& row : kTrackLoopingSound23DOnNpc1Copies) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      npc.pos().x() = 5.5f;
      npc.pos().y() = -12.7f;
      npc.pos().z() = 300.25f;
      npc_lookups.clear();
      const ScriptInstance script = run(row, 0, 0, 0, 0);
      EXPECT_EQ(npc_lookups, std::vector<int32_t>{1}) << where;
      EXPECT_EQ(calls, (std::vector<Call>{{kLoop, 0x23D, 0, 5.5f, -12.7f, 300.25f}})) << where;
      EXPECT_EQ(script.localWords(0), -12) << where;
    }
  });
}

TEST_F(RoomSounds, TheAiNpcLandsOnThePlayerWithItsSound) {
  EXPECT_CHILD_OK([&] {
    place(Rows(kAiTeleportToPlayerWithSoundCopies), &guest::copy_entry<&ai_teleport_to_player_with_sound>);
    for (const Row& row : kAiTeleportToPlayerWithSoundCopies) {
      const std::string where = "section " + std::to_string(row.section);
      resident(row);
      const EnemyRecord enemy(rdram, kEnemy);
      enemy.npc_id() = 7;
      enemy.vars(0) = 0x4;
      enemy.vars(1) = 9;
      const NpcRecord npc(rdram, kNpc);
      npc.pos().x() = 1.0f;
      npc.pos().y() = 20.0f;
      npc.pos().z() = 3.0f;
      npc.state_timer() = 33;
      player_record(rdram).pos_x() = -40.5f;
      player_record(rdram).pos_y() = 99.0f;
      player_record(rdram).pos_z() = 62.0f;
      const ScriptInstance script = start(bytecode().op(op::PAUSE_FRAMES, 100).end());
      script.ownerActorId() = static_cast<int32_t>(kEnemy);
      ai_state(script) = 2;
      npc_lookups.clear();
      calls.clear();
      guest::call_copy<&ai_teleport_to_player_with_sound>(rdram, row.address, script, NpcAiSettings(rdram, 0),
                                                          AiTerritoryView(rdram, 0));
      EXPECT_EQ(npc_lookups, std::vector<int32_t>{7}) << where;
      EXPECT_EQ(npc.pos().x(), -40.5f) << where;
      EXPECT_EQ(npc.pos().y(), 20.0f) << where << ": the height stays";
      EXPECT_EQ(npc.pos().z(), 62.0f) << where;
      EXPECT_EQ(calls, (std::vector<Call>{{kPositional, 0x80000011u, 2, -40.5f, 20.0f, 62.0f}})) << where;
      EXPECT_EQ(enemy.vars(0), 0x1104) << where;
      EXPECT_EQ(enemy.vars(1), 9) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(ai_state(script), 15) << where;
    }
  });
}

// 28 steps over the overlay's own table: the sound on step 0, an effect on each odd step
// from 5, and 1 only from the last step.
TEST_F(RoomSounds, TheBounceFollowsItsOverlaysTable) {
  EXPECT_CHILD_OK([&] {
    place(std::span<const guest::CopyRow<EntityBounceCopy>>(kEntityBounceStepCopies),
          &guest::copy_entry<&entity_bounce_step>);
    const Entity entity(rdram, kEntity);
    for (const auto& row : kEntityBounceStepCopies) {
      const std::string where = "section " + std::to_string(row.section);
      resident(row);
      // Sentinels in the copy's own table; the other copy's table holds other values.
      for (const auto& other : kEntityBounceStepCopies)
        for (addr_t i = 0; i < 28; ++i)
          guest::store<float>(rdram, other.values.bounce_table + 4 * i, &other == &row ? 0.5f * i : 1000.0f);
      const ScriptInstance script = start(bytecode().op(op::PAUSE_FRAMES, 100).end());
      script.scratch(0) = 0;
      script.localWords(0) = 40;
      entity.pos().x() = 3.0f;
      entity.pos().z() = -9.0f;
      calls.clear();
      effect_tails.clear();
      std::vector<Call> expected;
      for (int32_t t = 0; t < 28; ++t) {
        const int32_t done = guest::call_copy<&entity_bounce_step>(rdram, row.address, entity, script);
        const float y = 40.0f - 25.0f * (0.5f * static_cast<float>(t));
        EXPECT_EQ(done, t == 27 ? 1 : 0) << where << " step " << t;
        EXPECT_EQ(entity.pos().y(), y) << where << " step " << t;
        EXPECT_EQ(script.scratch(0), static_cast<uint32_t>(t + 1)) << where;
        if (t == 0)
          expected.push_back({kPositional, 0x1DA, 0, 3.0f, y, -9.0f});
        if (t > 4 && t % 2 != 0)
          expected.push_back({effect_spawn_address(0x27), 1, 0, 3.0f, y, -9.0f});
      }
      EXPECT_EQ(calls, expected) << where;
      EXPECT_EQ(effect_tails.size(), 12u) << where;
      for (const auto& [scale, duration] : effect_tails) {
        EXPECT_EQ(scale, std::bit_cast<uint32_t>(1.0f)) << where;
        EXPECT_EQ(duration, 20) << where;
      }
    }
  });
}

}  // namespace
}  // namespace room_sounds_test
}  // namespace game
