#pragma once

// The fixture of the battle script function tests: the battle actor fixture's guest
// memory and stand-ins, actors laid out by the test (each part with its blueprint index
// and a movement record of its own), and scripts that call one function with the words
// the test gives and then mark the step in which the next command ran.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "battle_actor_fixture.h"
#include "game_data/battle_record.h"

namespace game::battle_testing {

// The local word the script sets right after the call, in the same step or a later one.
inline constexpr int32_t kAfterCall = 15;

class BattleScriptTest : public BattleActorTest {
 protected:
  // An actor with one part per index given, linked in order, placed in the battle
  // record's slot for its id.
  BattleActor add_actor(int32_t id, std::initializer_list<int8_t> part_indexes = {1}) {
    const BattleActor actor(rdram, alloc(BattleActor::kSize));
    clear(actor.address(), BattleActor::kSize);
    actor.id() = static_cast<int16_t>(id);
    actor.size_factor() = 1.0f;
    ActorPartRecord previous(rdram, 0);
    for (const int8_t index : part_indexes) {
      const ActorPartRecord part(rdram, alloc(ActorPartRecord::kSize));
      clear(part.address(), ActorPartRecord::kSize);
      const PartBlueprint blueprint(rdram, alloc(PartBlueprint::kSize));
      clear(blueprint.address(), PartBlueprint::kSize);
      blueprint.index() = index;
      part.blueprint_ptr() = blueprint.address();
      part.motion_ptr() = alloc(PartMotion::kSize);
      clear(part.motion_ptr(), PartMotion::kSize);
      if (previous)
        previous.next() = part.address();
      else
        actor.first_part_ptr() = part.address();
      previous = part;
    }
    switch (actor_id::actor_class(id)) {
      case actor_id::kPlayer:
        battle().player_actor() = actor.address();
        break;
      case actor_id::kPartner:
        battle().partner_actor() = actor.address();
        break;
      default:
        battle().enemy_actors(id & actor_id::kSlotMask) = actor.address();
    }
    return actor;
  }

  ActorPartRecord part(BattleActor actor, int32_t n) {
    ActorPartRecord p = actor.first_part();
    for (int32_t i = 0; i < n; ++i)
      p = p.next_part();
    return p;
  }

  // A script owned by `owner` that calls `native` with `words`, sets local word 15 to 1,
  // and then waits.
  ScriptInstance call_script(addr_t native, std::initializer_list<int32_t> words, int32_t owner = kOwner,
                             uint32_t at = 0) {
    return call_script(native, std::vector<int32_t>(words), owner, at);
  }
  ScriptInstance call_script(addr_t native, const std::vector<int32_t>& words, int32_t owner = kOwner,
                             uint32_t at = 0) {
    std::vector<int32_t> command{testing::ADDR(native)};
    command.insert(command.end(), words.begin(), words.end());
    testing::Bytecode code = bytecode(at);
    code.raw(testing::op::CALL_NATIVE, static_cast<uint32_t>(command.size()), {});
    // The command's words follow its count word.
    const addr_t words_at = code.here();
    for (size_t i = 0; i < command.size(); ++i)
      guest::store<int32_t>(rdram, words_at + 4 * static_cast<uint32_t>(i), command[i]);
    testing::Bytecode(rdram, words_at + 4 * static_cast<uint32_t>(command.size()))
        .op(testing::op::ASSIGN, testing::LW(kAfterCall), 1)
        .op(testing::op::PAUSE_FRAMES, 100000)
        .end();
    const ScriptInstance script = start(code);
    script.ownerActorId() = owner;
    return script;
  }

  // Runs the call for one frame; the function is expected to finish at once and let the
  // next command run in the same step.
  ScriptInstance run(addr_t native, std::initializer_list<int32_t> words, int32_t owner = kOwner) {
    const ScriptInstance script = call_script(native, words, owner);
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1) << "the next command did not run in the same step";
    return script;
  }

  static constexpr int32_t kOwner = actor_id::enemy(3);
};

}  // namespace game::battle_testing
