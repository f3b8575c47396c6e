// The battle areas' tinted effect and travel wait: every copy registered at its address
// in its area's section with its code's size and called through the lookup with the
// section brought in; the effect's spawn, the actor lookup and the positional sounds
// recording stand-ins, and the spawn's arguments, the colours and the frames of the wait
// compared with values worked out by hand.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle_shared_2/tinted_effect_and_travel.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "effect_overlays/table_animated_puff.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace tinted_effect_and_travel_test {
namespace {

using guest::addr_t;

// Each record gets its own address range, so a write through the wrong pointer can't land
// unnoticed in another record. The effect's data starts 0x100 past the instance, which leaves room
// for the 0x44 bytes the spawn test fills and checks.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000, kEffect = 0x80382000,
                 kEffectData = 0x80382100;
// The script's owner, and the one id for which `actor_stand_in` finds an actor. The low speed
// warning is expected to print this same number in hex.
constexpr int32_t kOwnActorId = 0x208;
constexpr int32_t kUntouched = 0x5A5A5A5A;

std::vector<std::string> calls;
// The returned instance must point at a data record, because the code under test writes the
// colours through it after the spawn. `std::to_string` prints a float with six decimals, which is
// why the expected texts read 10.000000.
addr_t spawn_stand_in(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration) {
  calls.push_back("6f " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(z) + " " + std::to_string(scale) + " " + std::to_string(duration));
  EffectObject(rdram, kEffect).data() = kEffectData;
  return kEffect;
}
void sound_stand_in(guest::Rdram, int32_t sound, uint32_t flags, float x, float y, float z) {
  calls.push_back("sound " + std::to_string(sound) + " " + std::to_string(flags) + " " + std::to_string(x) + " " +
                  std::to_string(y) + " " + std::to_string(z));
}
// Works on raw registers: r4 holds the first argument and r2 the result. Going through int32_t
// keeps the address sign-extended in a wider register. Any id but the owner's gives 0, so a copy
// that looks up the wrong actor doesn't get this one.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(static_cast<int32_t>(ctx->r4) == kOwnActorId ? kActor : 0);
}

class TintedEffectAndTravel : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the argument decoding
    recomp::overlays::replace_function(effects::spawn_effect_6f.address, &guest::entry<&spawn_stand_in>);
    recomp::overlays::replace_function(call::sound_play_positional.address, &guest::entry<&sound_stand_in>);
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
    script().ownerActorId() = kOwnActorId;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Lays the arguments out as consecutive 32-bit words and points the script at the first one
  // again before each call, so that every call decodes from the start. With no arguments, the
  // words at `kArgs` stay as they were.
  int32_t call(addr_t address, const std::vector<int32_t>& args, bool initial) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

TEST_F(TintedEffectAndTravel, EveryCopySpawnsTheEffectAtThePointWithTheScriptsColour) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnTintedEffect6fAtCopies);
    for (const auto& row : kSpawnTintedEffect6fAtCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnTintedEffect6fAt>(row, sections, kSpawnTintedEffect6fAtSize));
      // Refilled for each copy, so colours written by the previous copy can't make this one pass,
      // and a word that is wrongly written shows up.
      for (addr_t a = kEffectData; a < kEffectData + 0x44; a += 4)
        guest::store<int32_t>(rdram, a, kUntouched);
      calls.clear();
      // In order: the unused word, the point, the scale as an encoded float, the duration, and
      // red, green and blue. The kind 1 in the expected text comes from the copy itself, since a
      // first argument of 0 and one of 77 both give it.
      EXPECT_EQ(call(row.address, {0, 10, 20, 30, ScriptArgWord::encode(1.5f), 0, 255, 128, 0}, true), kScriptDoneGoOn);
      EXPECT_EQ(calls, std::vector<std::string>{"6f 1 10.000000 20.000000 30.000000 1.500000 0"});
      const Effect6fPart part(rdram, kEffectData);
      EXPECT_EQ(part.prim_rgb(0), 255);
      EXPECT_EQ(part.prim_rgb(1), 128);
      EXPECT_EQ(part.prim_rgb(2), 0);
      // The environment colour is white whatever colour the script gives; only the primitive
      // colour follows the arguments.
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(part.env_rgb(i), 255) << i;
      EXPECT_EQ(part.alpha(), kUntouched);
      EXPECT_EQ(part.unread_word(), kUntouched);
      // The first argument is read and not used; a negative point and a duration pass as given.
      calls.clear();
      // Passing false for a later call still spawns, so the effect doesn't depend on the
      // first-call flag.
      call(row.address, {77, -5, 0, -250, ScriptArgWord::encode(0.25f), 40, 1, 2, 3}, false);
      EXPECT_EQ(calls, std::vector<std::string>{"6f 1 -5.000000 0.000000 -250.000000 0.250000 40"});
      EXPECT_EQ(part.prim_rgb(2), 3);
    }
  });
}

TEST_F(TintedEffectAndTravel, EveryCopyWaitsHalfTheTravelTimeBetweenItsTwoSounds) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      float dx, dy, dz, speed;
      int32_t frames;  // trunc(d / speed * 0.5 + 1)
    };
    // The distance is the straight line over all three axes: 36 and 48 give 60, and 2, 3 and 6
    // give 7. The added 1 keeps the wait at one frame or more even when there is no distance.
    const Case cases[] = {
        {"60 apart at speed 4", 36.0f, 0.0f, 48.0f, 4.0f, 8},  // 60 / 4 * 0.5 + 1 = 8.5
        {"no distance", 0.0f, 0.0f, 0.0f, 4.0f, 1},
        {"10 at speed 3", 0.0f, 10.0f, 0.0f, 3.0f, 2},  // 2.67
        {"up and across", 2.0f, 3.0f, 6.0f, 0.5f, 8},   // 7 / 0.5 * 0.5 + 1 = 8
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kWaitTravelTimeWithSoundsCopies);
    for (const auto& row : kWaitTravelTimeWithSoundsCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&WaitTravelTimeWithSounds>(row, sections, kWaitTravelTimeWithSoundsSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        const BattleActor actor(rdram, kActor);
        actor.position().set(10.0f, 20.0f, 30.0f);
        actor.motion().goal().set(10.0f + c.dx, 20.0f + c.dy, 30.0f + c.dz);
        actor.motion().pace() = c.speed;
        calls.clear();
        int32_t frame = 0;
        // The limit of 40 lies well above the longest wait of 8, so a copy that never finishes
        // fails the frame count instead of hanging the test.
        for (; frame < 40; ++frame) {
          // Moving the actor after the first call also shows that the length of the wait is fixed
          // by then: the expected frames still come from the first distance.
          if (frame == 1)
            actor.position().set(1.0f, 2.0f, 3.0f);  // the end sound reads the position anew
          const int32_t status = call(row.address, {}, frame == 0);
          if (status == kScriptDoneGoOn)
            break;
          EXPECT_EQ(status, kScriptBlocked) << where;
        }
        EXPECT_EQ(frame, c.frames) << where;  // 0 on the first `frames` calls, 2 on the next
        EXPECT_EQ(calls, (std::vector<std::string>{"sound 857 0 10.000000 20.000000 30.000000",
                                                   "sound 1881 0 1.000000 2.000000 3.000000"}))
            << where;
        // A wait of 8 frames takes 9 calls, and 8 - 9 = -1, so the count ends one below zero.
        EXPECT_EQ(static_cast<int32_t>(script().scratch(0)), -1) << where;
      }
    }
  });
}

TEST_F(TintedEffectAndTravel, ASpeedThatIsNotPositiveWaitsOneFrame) {
  EXPECT_CHILD_OK([&] {
    // The last row of the table; one copy is enough for this case.
    const auto& row = std::end(kWaitTravelTimeWithSoundsCopies)[-1];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kWaitTravelTimeWithSoundsCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    const BattleActor actor(rdram, kActor);
    actor.position().set(0.0f, 0.0f, 0.0f);
    // The goal is 30 away, so the single frame of waiting must come from the speed and not from a
    // distance of zero.
    actor.motion().goal().set(30.0f, 0.0f, 0.0f);
    for (const float speed : {0.0f, -2.0f}) {
      actor.motion().pace() = speed;
      ::testing::internal::CaptureStderr();
      // The capture covers just the first call, where the warning is expected; reading the
      // captured text ends it before the second call.
      EXPECT_EQ(call(row.address, {}, true), kScriptBlocked) << speed;
      EXPECT_NE(::testing::internal::GetCapturedStderr().find("[WARN] Actor 0x208 travels at speed"),
                std::string::npos);
      EXPECT_EQ(call(row.address, {}, false), kScriptDoneGoOn) << speed;
    }
  });
}

}  // namespace
}  // namespace tinted_effect_and_travel_test
}  // namespace game
