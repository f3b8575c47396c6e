// Sounds at actors and parts from battle scripts, and the two looping-sound slots: the
// sound word is passed as written, a slot is overwritten without a stop, and a stop
// halts the slot's sound once.

#include "battle_script_api/actor_sounds.h"

#include "battle_script_fixture.h"
#include "calls/audio_engine.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace actor_sounds_test {
namespace {

using testing::LW;

struct Played {
  int32_t sound;
  uint32_t flags;
  float x, y, z;
  // Lets whole lists of calls be compared at once, order and exact float values included.
  bool operator==(const Played&) const = default;
};

class ActorSoundsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    stand_in(call::sound_play_positional.address, record_only<call::sound_play_positional.address>);
    stand_in(call::sound_halt.address, record_only<call::sound_halt.address>);
    actor = add_actor(kOwner, {1, 2});
    actor.position().set(10.0f, -2.5f, 30.0f);
    // The part's place differs from the actor's on each axis, so a sound played at the wrong one
    // is noticed.
    part(actor, 1).world_position().set(11.0f, 12.0f, 13.5f);
  }
  // The recorded call carries the sound, a flags word and then the position as three floats.
  std::vector<Played> played() {
    std::vector<Played> out;
    for (const Recorded& c : calls_to(call::sound_play_positional.address))
      out.push_back({c.arg(0), c.word[1], c.farg(2), c.farg(3), c.farg(4)});
    return out;
  }
  std::vector<int32_t> halted() {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(call::sound_halt.address))
      out.push_back(c.arg(0));
    return out;
  }
  BattleActor actor{nullptr, 0};
};

TEST_F(ActorSoundsTest, SoundsPlayAtTheActorOrThePartWithTheWordAsWritten) {
  const ScriptInstance script = call_script(call::StartSoundAtActor.address, {-127, 0x2031});
  // If the argument were evaluated the sound could be a variable's content, such as 0x99; the test
  // expects the word LW(0) itself to arrive.
  script.localWords(0) = 0x99;
  frames(1);
  run(call::StartSoundAtPart.address, {-127, 2, LW(0)});
  run(call::StartSoundAtActor.address, {actor_id::enemy(7), 0x2032});  // no actor there
  EXPECT_EQ(played(), (std::vector<Played>{{0x2031, 0, 10.0f, -2.5f, 30.0f}, {LW(0), 0, 11.0f, 12.0f, 13.5f}}));
}

TEST_F(ActorSoundsTest, LoopSlotsAreOverwrittenWithoutAStopAndStoppedOnce) {
  run(call::StartActorLoopSound.address, {-127, 0, 0x100});
  run(call::StartActorLoopSound.address, {-127, 1, 0x200});
  // Takes the place of 0x100 in slot 0. That sound gets no halt, then or later, since its id is no
  // longer stored.
  run(call::StartActorLoopSound.address, {-127, 0, 0x300});
  EXPECT_EQ(actor.looping_sound(0), 0x300);
  EXPECT_EQ(actor.looping_sound(1), 0x200);
  EXPECT_TRUE(halted().empty());
  run(call::StopActorLoopSound.address, {-127, 0});
  // The first stop left the slot at zero, so this one has nothing to halt. Only 0x300 and 0x200
  // are stopped in the end.
  run(call::StopActorLoopSound.address, {-127, 0});
  run(call::StopActorLoopSound.address, {kOwner, 1});
  EXPECT_EQ(halted(), (std::vector<int32_t>{0x300, 0x200}));
  EXPECT_EQ(actor.looping_sound(0), 0);
  EXPECT_EQ(actor.looping_sound(1), 0);
  EXPECT_EQ(played().size(), 3u);
  // Slots past the two are left alone.
  run(call::StartActorLoopSound.address, {-127, 2, 0x400});
  // A third slot must neither write into other actor fields nor play its sound, so the count stays
  // at three.
  EXPECT_EQ(actor.status_display(), 0u);
  EXPECT_EQ(played().size(), 3u);
}

}  // namespace
}  // namespace actor_sounds_test
}  // namespace game::battle_testing
