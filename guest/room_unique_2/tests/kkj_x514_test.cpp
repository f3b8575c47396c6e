// Room kkj_x514 with its section resident: the ring functions at each of their addresses
// against a stand-in spawn, and the flash and fade frame by frame, their overlay calls
// compared with the sequences worked out from the rule (7 and 14 a frame up, 16 down).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "effect_overlays/circling_satellites.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/kkj_x514.h"

namespace game {
namespace kkj_x514_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kInstance = 0x80321000, kRing = 0x80321100;

struct Overlay {
  std::vector<std::string> calls;
  std::string spawn;
};
Overlay seen;
void rgb(guest::Rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  seen.calls.push_back("rgb " + std::to_string(which) + " " + std::to_string(r) + " " + std::to_string(g) + " " +
                       std::to_string(b));
}
void front(guest::Rdram, int32_t type, float amount) {
  seen.calls.push_back("front " + std::to_string(type) + " " + std::to_string(static_cast<int>(amount)));
}
// The new instance is handed back through the result address and not as a return value, so the
// native must pass a guest address that it can read afterwards.
void spawn(guest::Rdram rdram, int32_t kind, float x, float y, float z, float radius, int32_t parts,
           addr_t result) {
  // std::to_string prints floats with six decimals, which is why the expected text has 10.000000
  // where the integers stay bare.
  seen.spawn = std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
               " " + std::to_string(radius) + " " + std::to_string(parts);
  guest::store<uint32_t>(rdram, result, kInstance);
}

class KkjX514 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kKkjX514Section.value));
    seen = Overlay{};
    using recomp::overlays::replace_function;
    replace_function(call::screen_overlay_set_rgb.address, &guest::entry<&rgb>);
    replace_function(call::screen_overlay_set_front.address, &guest::entry<&front>);
    replace_function(effects::spawn_effect_2f.address, &guest::entry<&spawn>);
    EffectObject(rdram, kInstance).data() = kRing;
    script.argPointer() = kArgs;
  }
  int32_t run_native(addr_t address, bool initial) {
    return testing::call_room_native(rdram, address, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const Effect2FData ring{rdram, kRing};
};

TEST_F(KkjX514, EachCopyOfTheRingFunctionsSpawnsAndEndsFromTheLocals) {
  for (const addr_t address : {call::kkj_x514_SpawnEffect2F.address, call::kkj_x514_SpawnEffect2F_B.address,
                               call::kkj_x514_SpawnEffect2F_C.address}) {
    const int32_t locals[] = {10, -20, 30, 15, 0};
    // The locals are filled again for each copy, because a spawn overwrites local 0, first the x
    // position, with the instance's address.
    for (int i = 0; i < 5; ++i)
      script.localWords(i) = locals[i];
    // Cleared so that a copy which spawns nothing cannot pass on the text left by the one before.
    seen.spawn.clear();
    EXPECT_EQ(run_native(address, true), 2);
    EXPECT_EQ(seen.spawn, "0 10.000000 -20.000000 30.000000 15.000000 0") << std::hex << address;
    EXPECT_EQ(script.localWords(0).get(), static_cast<int32_t>(kInstance));
  }
  for (const addr_t address :
       {call::kkj_x514_EndEffect.address, call::kkj_x514_EndEffect_B.address, call::kkj_x514_EndEffect_C.address}) {
    // Set to 1 before each copy, so the 0 found afterwards is the work of that copy. The instance
    // is found through local 0, where the spawn functions leave it.
    ring.active() = 1;
    script.localWords(0) = static_cast<int32_t>(kInstance);
    EXPECT_EQ(run_native(address, true), 2);
    EXPECT_EQ(ring.active().get(), 0) << std::hex << address;
  }
}

TEST_F(KkjX514, MoveEffectPlacesTheRingsCentreFromItsArguments) {
  const int32_t args[] = {static_cast<int32_t>(kInstance), -75, 12, 400};
  for (int i = 0; i < 4; ++i)
    guest::store<int32_t>(rdram, kArgs + 4 * i, args[i]);
  EXPECT_EQ(run_native(call::kkj_x514_MoveEffect.address, true), 2);
  // The arguments are integers and the ring's fields are floats, so the native has to convert the
  // values and not copy the words.
  EXPECT_EQ(ring.x().get(), -75.0f);
  EXPECT_EQ(ring.y().get(), 12.0f);
  EXPECT_EQ(ring.z().get(), 400.0f);
}

TEST_F(KkjX514, TheFlashBuildsUpRedThenPalesAndRestartsOnAnInitialCall) {
  // Red at 0, 7, ..., 252, then 255 (38 frames); then full while green and blue are
  // level x 208 / 255 for the levels 0, 14, ..., 252, 255 (20 frames).
  std::vector<std::string> want;
  // Steps of 7 from 0 to 252 make 37 frames; the next step would be 259, so the last red frame is
  // held at 255.
  for (int level = 0; level <= 252; level += 7)
    want.insert(want.end(), {"rgb 0 208 0 0", "front 1 " + std::to_string(level)});
  want.insert(want.end(), {"rgb 0 208 0 0", "front 1 255"});
  for (int level = 0;; level += 14) {
    // Integer division rounds down: level 14 gives 2912 / 255 = 11. After 252 the level is 266,
    // past the end, so the last frame shows the full 208 and the loop stops.
    const int pale = level > 255 ? 208 : level * 208 / 255;
    want.insert(want.end(), {"rgb 0 208 " + std::to_string(pale) + " " + std::to_string(pale), "front 1 255"});
    if (level > 255)
      break;
  }
  // The second round starts with an initial call after a finished flash and must give the same 58
  // frames, which proves that the stored levels are reset.
  for (int round = 0; round < 2; ++round) {
    seen.calls.clear();
    int frames = 0;
    int32_t status = 0;
    for (; status == 0 && frames < 100; ++frames)
      status = run_native(call::kkj_x514_FlashScreenRed.address, frames == 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(frames, 58);
    EXPECT_EQ(seen.calls, want);
  }
}

TEST_F(KkjX514, TheFadeShowsSeventeenAmountsDownToZero) {
  std::vector<std::string> want;
  // 255 down to 15 in steps of 16 makes 16 amounts. The next would be -1, so it is held at 0, the
  // seventeenth.
  for (int level = 255; level > 0; level -= 16)
    want.push_back("front 1 " + std::to_string(level));
  want.push_back("front 1 0");
  int frames = 0;
  int32_t status = 0;
  for (; status == 0 && frames < 100; ++frames)
    status = run_native(call::kkj_x514_FadeScreenOverlayOut.address, frames == 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(frames, 17);
  // The list has no colour calls: the fade changes the amount and leaves the overlay's colour as
  // it was.
  EXPECT_EQ(seen.calls, want);
}

}  // namespace
}  // namespace kkj_x514_test
}  // namespace game
