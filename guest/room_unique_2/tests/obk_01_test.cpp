// Room obk_01 with its section resident: a whole chandelier ride and its reset frame by
// frame (states, sounds, flags, the carried player and model 1's matrix), the two
// release functions, the camera and button functions, and the crossing NPC. Stand-ins
// answer the heap, the model lookups, the sounds, room variable 11 and the random numbers;
// the trigonometry is the host's (the game's tables are cartridge data).

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/obk_01.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace obk_01_test {
namespace {

using guest::addr_t;

// The tests call the room's functions a frame at a time and compare guest memory and a log of
// sounds with worked-out values. The script's first argument points at a link, through which a
// test gives commands; the first update call allocates a record, ties it to the link and keeps its
// address in scratch word 1, with the state in scratch word 0. Replaced engine calls take their
// answers from one World object and log into it, so a test fills it before a call and inspects it
// afterwards.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kLink = 0x80320400, kRecordBlock = 0x80320500,
                 kModels = 0x80321000, kStatus = 0x80322000, kNpc = 0x80323000;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Shared by the free functions below, which cannot reach the fixture; SetUp replaces it with a
// fresh one so that no sound or queued number carries over into the next test.
struct World {
  std::vector<std::string> sounds;
  int32_t room_var = 0;
  std::deque<int32_t> randoms;
  std::vector<int32_t> looked_up;
};
World world;
// Only a request of exactly the record's size gets the block. Another size gets 0, so a wrong size
// shows up as a wrong record address.
addr_t alloc(guest::Rdram, uint32_t size) { return size == ChandelierRecord::kSize ? kRecordBlock : 0; }
// The offset of 1000 keeps indices apart from ids, so a lookup made with an unconverted id is
// noticed.
int32_t index_for_id(guest::Rdram, int32_t id) { return id + 1000; }
// Undoes both offsets: index 1072 belongs to id 72 and gives the model at slot 2 from kModels.
Model lookup(guest::Rdram rdram, int32_t index) {
  world.looked_up.push_back(index);
  return Model(rdram, kModels + static_cast<addr_t>(index - 1000 - 70) * Model::kSize);
}
// Ids are logged in decimal here but in hexadecimal by the next two functions, so expected strings
// must follow suit.
void near_player(guest::Rdram, int32_t id, uint32_t flags) {
  world.sounds.push_back("near " + std::to_string(id) + " " + std::to_string(flags));
}
// Two decimals hide small float differences, which lets positions be compared as text.
void positional(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  char text[96];
  std::snprintf(text, sizeof text, "at %X %u %.2f %.2f %.2f", static_cast<uint32_t>(id), flags, x, y, z);
  world.sounds.push_back(text);
}
void halt(guest::Rdram, int32_t id) {
  char text[32];
  std::snprintf(text, sizeof text, "halt %X", static_cast<uint32_t>(id));
  world.sounds.push_back(text);
}
// One particular word is answered with the test's room variable. For other words the argument word
// is ignored and the first script argument comes back raw, which is the link's address unless a
// test overwrites kArgs.
int32_t resolve(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  if (word == -49999989)
    return world.room_var;
  return static_cast<int32_t>(guest::load<uint32_t>(rdram, script.argPointer()));
}
// The collider number comes back as x, so the position of a sound tells which collider was asked
// for.
void midpoint(guest::Rdram rdram, int32_t collider, addr_t x, addr_t y, addr_t z) {
  guest::store<float>(rdram, x, static_cast<float>(collider));
  guest::store<float>(rdram, y, 2.0f);
  guest::store<float>(rdram, z, 3.0f);
}
float host_sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kDegree)); }
float host_cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kDegree)); }
float host_wrap(guest::Rdram, float d) {
  // fmod keeps the sign of its input, so -90 stays -90 here and needs the extra turn to become
  // 270.
  const float r = std::fmod(d, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}
// About z, for row vectors: (x, y) -> (x c - y s, x s + y c).
void host_rotate(guest::Rdram, FloatMatrix out, float angle, float, float, float) {
  // The host functions ignore their memory argument, so null is enough here.
  const float s = host_sine(nullptr, angle), c = host_cosine(nullptr, angle);
  // Entries 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so this writes the identity
  // before the turn is filled in.
  for (int i = 0; i < 16; ++i)
    out.entry(i) = (i % 5 == 0) ? 1.0f : 0.0f;
  out.m(0, 0) = c;
  out.m(0, 1) = s;
  out.m(1, 0) = -s;
  out.m(1, 1) = c;
}
// The requested range is ignored. A test must queue one number for every call it causes, in call
// order, because front() on an empty deque is undefined.
int32_t random(guest::Rdram, int32_t) {
  const int32_t r = world.randoms.front();
  world.randoms.pop_front();
  return r;
}
float fraction(guest::Rdram) { return 0.25f; }
// Id 7 finds the NPC; other ids get a record at address 0.
NpcRecord owner(guest::Rdram rdram, int32_t id) { return NpcRecord(rdram, id == 7 ? kNpc : 0); }
// Only x moves, which is all the crossing test follows: heading 90 adds the distance and 270
// subtracts it.
void move_along(guest::Rdram, NpcRecord npc, float distance, float heading) {
  npc.pos().x() = npc.pos().x() + distance * host_sine(nullptr, heading);
}

class Obk01 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kObk01Section.value));
    world = World{};
    script.argPointer() = kArgs;
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::sound_play_near_player.address, &guest::entry<&near_player>);
    replace_function(call::sound_play_positional.address, &guest::entry<&positional>);
    replace_function(call::sound_halt.address, &guest::entry<&halt>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::get_collider_midpoint.address, &guest::entry<&midpoint>);
    replace_function(call::sine_degrees.address, &guest::entry<&host_sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&host_cosine>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&host_wrap>);
    replace_function(call::mtx_f_rotate_axis.address, &guest::entry<&host_rotate>);
    replace_function(call::random_number.address, &guest::entry<&random>);
    replace_function(call::random_fraction.address, &guest::entry<&fraction>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&owner>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
    for (int k = 0; k < 4; ++k)
      data::obk_01_chandelier_models(rdram, k) = 70 + k;
    // Model 1 stands translated by (10, 20, 30).
    const FloatMatrix base = model(0).transform();
    for (int i = 0; i < 16; ++i)
      base.entry(i) = (i % 5 == 0) ? 1.0f : 0.0f;
    // Row 3 holds the translation, in keeping with the row-vector form used by host_rotate.
    base.m(3, 0) = 10.0f;
    base.m(3, 1) = 20.0f;
    base.m(3, 2) = 30.0f;
    guest::store<uint32_t>(rdram, kArgs, kLink);
  }
  // Counts from 0, so model(0) is the one called model 1 elsewhere and has id 70.
  Model model(int k) const { return Model(rdram, kModels + static_cast<addr_t>(k) * Model::kSize); }
  int32_t frame(bool initial = false) {
    return testing::call_room_native(rdram, call::obk_01_UpdateChandelier.address, script, initial);
  }
  // Frames until the state leaves `state` (the frame that leaves counted); -1 on a hang.
  int frames_in(uint32_t state) {
    // The cap turns a state that never ends into a failed comparison with -1 instead of an endless
    // loop.
    for (int n = 1; n < 1000; ++n) {
      EXPECT_EQ(frame(), 0);
      if (script.scratch(0) != state)
        return n;
    }
    return -1;
  }
  const ScriptInstance script{rdram, kScript};
  const ChandelierLink link{rdram, kLink};
  const ChandelierRecord rec{rdram, kRecordBlock};
};

TEST_F(Obk01, TheFirstCallSetsUpTheRecordFromTheLinkAndTheModels) {
  // A bit set beforehand shows that the update adds 0x1400 to the flags and keeps the rest: 0x0001
  // becomes 0x1401.
  model(0).flags() = 0x0001;
  EXPECT_EQ(frame(true), 0);
  EXPECT_EQ(script.scratch(1).get(), kRecordBlock);
  EXPECT_EQ(link.record().get(), kRecordBlock);
  EXPECT_EQ(rec.link().get(), kLink);
  EXPECT_EQ(world.looked_up, (std::vector<int32_t>{1070, 1071, 1072, 1073}));
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(rec.models(k).get(), model(k).address());
  EXPECT_EQ(rec.base().m(3, 1).get(), 20.0f);
  // A phase of 180 has a sine of 0, so the chandelier hangs straight although the amplitude is
  // already 10.
  EXPECT_EQ(rec.phase().get(), 180.0f);
  EXPECT_EQ(rec.amplitude().get(), 10.0f);
  EXPECT_EQ(rec.flags().get(), 0u);
  EXPECT_EQ(script.scratch(0).get(), 0u);
  // At rest the models keep the base matrix, all four flagged.
  EXPECT_EQ(model(0).transform().m(3, 1).get(), 20.0f);
  EXPECT_EQ(model(3).transform().m(3, 2).get(), 30.0f);
  EXPECT_EQ(model(0).flags().get(), 0x1401);
  EXPECT_EQ(model(2).flags().get(), 0x1400);
  EXPECT_TRUE(world.sounds.empty());
}

TEST_F(Obk01, ARideSwingsLowersCalmsAndIsReleasedThenAResetRaisesIt) {
  frame(true);
  link.command() = 1;
  // The start frame: the stored angle of 0 counts as 1, the first new angle (phase 183.6)
  // is negative, so the swing sound plays; d0 is 0, so no lowering sound yet.
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(script.scratch(0).get(), 1u);
  // Bit 0x1 stands for swinging and 0x2 for carrying the player; 0x4, lowered, joins them later in
  // the ride.
  EXPECT_EQ(rec.flags().get(), 3u);
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"near 157 0"}));
  // The phase went from 180 to 183.6, and 10 x sin 183.6 is about -0.63 degrees.
  const float a = static_cast<float>(std::sin(183.6f * kDegree)) * 10.0f;
  EXPECT_FLOAT_EQ(rec.angle().get(), a);
  // Carried on the pendulum: x = 445 - sin a x (0 - 300), y = 300 - 300 cos a - 135.
  const PlayerRecord player = player_record(rdram);
  // With an angle of about -0.63 degrees the player is at x = 445 - 3.29 = 441.71 and y = -134.98.
  EXPECT_NEAR(player.pos_x().get(), 445.0f + 300.0f * std::sin(a * kDegree), 1e-3);
  EXPECT_NEAR(player.pos_y().get(), 300.0f - 300.0f * std::cos(a * kDegree) - 135.0f, 1e-3);
  EXPECT_EQ(player.pos_z().get(), 279.0f);

  EXPECT_EQ(frames_in(1), 36);  // 35 down to -1 after the start frame
  world.sounds.clear();
  const int lowering = frames_in(2);
  // 220 units in about 150 frames is roughly 1.47 a frame, the same step as the height of -1.47 in
  // the first sound. The margin of one frame allows for accumulated float error.
  EXPECT_GE(lowering, 149);
  EXPECT_LE(lowering, 151);
  EXPECT_EQ(rec.drop().get(), -220.0f);
  ASSERT_FALSE(world.sounds.empty());
  EXPECT_TRUE(world.sounds.front().starts_with("at 8000000F 0 440.00 -1.47 271.00")) << world.sounds.front();
  world.sounds.clear();
  const int calming = frames_in(3);
  EXPECT_GE(calming, 149);
  EXPECT_LE(calming, 151);
  EXPECT_EQ(world.sounds.front(), "halt 8000000F");  // the first frame the drop stood still
  EXPECT_EQ(rec.amplitude().get(), 0.0f);
  EXPECT_EQ(rec.flags().get(), 0x6u);  // lowered and carrying, no longer swinging

  // The release answers 2 and clears only the carrying bit, so 0x6 becomes 0x4 and the chandelier
  // stays lowered.
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_ReleaseWhenLowered.address, script, true), 2);
  EXPECT_EQ(rec.flags().get(), 0x4u);

  link.command() = 2;
  frame();
  // The update changes the request from 2 to 3 when it takes it up, and writes 0 once the raising
  // is over.
  EXPECT_EQ(link.command().get(), 3);
  EXPECT_EQ(script.scratch(0).get(), 10u);
  EXPECT_EQ(frames_in(10), 10);  // 11 waiting frames with the one that saw the request
  world.sounds.clear();
  EXPECT_EQ(frames_in(11), 55);  // 220 / 4
  EXPECT_EQ(link.command().get(), 0);
  EXPECT_EQ(rec.drop().get(), 0.0f);
  EXPECT_EQ(rec.flags().get(), 0u);
  // The first raising step goes from -220 to -216, and the sound already uses the new height.
  EXPECT_EQ(world.sounds.front(), "at 8000000F 0 440.00 -216.00 271.00");
  // The drop still changed in the last raising frame, so the sound is halted only in this next
  // one, where it stands still.
  frame();
  EXPECT_EQ(world.sounds.back(), "halt 8000000F");
}

TEST_F(Obk01, AResetFromTheFirstSetUpEndsOnlyWhenBothEndsAreReachedAndTheMatrixDrops) {
  frame(true);
  link.command() = 2;  // while idle: a reset, not a ride
  frame();
  EXPECT_EQ(script.scratch(0).get(), 10u);
  EXPECT_EQ(frames_in(10), 10);
  // Drop 0 is reached at once, the amplitude 10 only after 10 / 0.2 = 50 frames (51 with
  // float steps at most).
  const int raising = frames_in(11);
  EXPECT_GE(raising, 50);
  EXPECT_LE(raising, 51);
  EXPECT_EQ(link.command().get(), 0);
  // Angle 0 with a drop: model 1's matrix is the base moved straight down.
  rec.drop() = -100.0f;
  frame();
  EXPECT_EQ(model(0).transform().m(3, 0).get(), 10.0f);
  // The base height of 20 plus the drop of -100 gives -80, while x keeps its 10.
  EXPECT_EQ(model(0).transform().m(3, 1).get(), -80.0f);
  EXPECT_EQ(model(1).transform().m(3, 1).get(), -80.0f);
}

TEST_F(Obk01, TheRoomVariableSoundRunsWhileTheVariableKeepsChanging) {
  frame(true);
  // Local word 1 holds the last value seen. 5 differs from 0 and starts the sound, 6 differs from
  // 5 and lets it run on without a second start, and a repeated 6 halts it.
  script.localWords(1) = 0;
  world.room_var = 5;
  frame();
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"at 80000010 0 110.00 2.00 3.00"}));
  world.room_var = 6;
  frame();
  EXPECT_EQ(world.sounds.size(), 1u);
  frame();
  EXPECT_EQ(world.sounds.back(), "halt 80000010");
  EXPECT_EQ(script.localWords(1).get(), 6);
}

TEST_F(Obk01, ReleaseOnButtonATellsWhetherTheChandelierWasAtRest) {
  rec.flags() = 0x6;
  // No update call has run in this test, so the link to the record is made by hand for the release
  // functions to find.
  link.record() = kRecordBlock;
  game_status(rdram).buttons_pressed(0) = 0;
  // A held button is not enough: with nothing newly pressed the function answers 0, and it must be
  // called again.
  game_status(rdram).buttons_held(0) = 0x8000;
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_ReleaseOnButtonA.address, script, true), 0);
  game_status(rdram).buttons_pressed(0) = 0x8000;
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_ReleaseOnButtonA.address, script, false), 2);
  EXPECT_EQ(script.localWords(0).get(), 1);
  EXPECT_EQ(rec.flags().get(), 0x4u);
  // Swinging and carrying but not lowered: the player is still released, 0x3 becoming 0x1, but
  // local word 0 reports 0.
  rec.flags() = 0x3;
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_ReleaseOnButtonA.address, script, true), 2);
  EXPECT_EQ(script.localWords(0).get(), 0);
  EXPECT_EQ(rec.flags().get(), 0x1u);
  // The flags are now 0x1, without the lowered bit, and the answer is 0 where the ride's 0x6 gave
  // 2.
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_ReleaseWhenLowered.address, script, true), 0);
}

TEST_F(Obk01, CameraAndButtonFunctions) {
  guest::store<int32_t>(rdram, kArgs, ScriptArgWord::encode(42.5f));
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_SetCameraFieldOfView.address, script, true), 2);
  EXPECT_EQ(cameras(rdram, 0).fov_y().get(), 42.5f);
  // 0x8010 shows that other buttons pressed together with 0x8000 do not matter, and 0x4000 that
  // another button alone gives 0.
  for (const uint32_t pressed : {0x8000u, 0x4000u, 0x8010u, 0u}) {
    game_status(rdram).buttons_pressed(0) = pressed;
    EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_GetButtonAPressed.address, script, true), 2);
    EXPECT_EQ(script.localWords(6).get(), (pressed & 0x8000) ? 1 : 0);
  }
}

TEST_F(Obk01, TheCrossingNpcIsPlacedOnASideAndFliesUntilItIsOut) {
  // The owner must be 7, the one id for which the NPC lookup gives a record.
  script.ownerNpcId() = 7;
  const NpcRecord npc(rdram, kNpc);
  // Depth 180 + 30, height 40 - 200, speed 0.25 x 2 + 2; 49 < 50: from the east end.
  world.randoms = {30, 40, 49};
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_01_UpdateCrossingNpc.address, script, true), 0);
  EXPECT_EQ(npc.pos().z().get(), 210.0f);
  EXPECT_EQ(npc.pos().y().get(), -160.0f);
  EXPECT_EQ(npc.move_speed().get(), 2.5f);
  EXPECT_EQ(npc.pos().x().get(), 920.0f);
  EXPECT_EQ(npc.yaw().get(), 270.0f);
  int frames = 0;
  // Scratch word 1 reads 1 while the NPC is in flight; the limit of 1000 keeps a flight that never
  // ends from hanging the test.
  while (script.scratch(1) == 1u && frames < 1000) {
    testing::call_room_native(rdram, call::obk_01_UpdateCrossingNpc.address, script, false);
    ++frames;
  }
  EXPECT_EQ(frames, 381);  // from 920 past -30 by 2.5 a frame: 950 / 2.5 = 380, then one more
  EXPECT_LT(npc.pos().x().get(), -30.0f);
  world.randoms = {0, 100, 50};  // 50 is not below 50: from the west end
  // The flight is over, so this call places the NPC anew although it is not marked as the initial
  // one. It takes three more queued numbers: height 100 - 200 = -100, and side 50.
  testing::call_room_native(rdram, call::obk_01_UpdateCrossingNpc.address, script, false);
  EXPECT_EQ(npc.pos().x().get(), -20.0f);
  EXPECT_EQ(npc.yaw().get(), 90.0f);
  EXPECT_EQ(npc.pos().y().get(), -100.0f);
}

}  // namespace
}  // namespace obk_01_test
}  // namespace game
