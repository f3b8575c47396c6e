// Room iwa_01's falling particles and the defeat blink of the iwa room of section 355,
// with their rooms brought in: the seeded block, a frame of the builder with its moves,
// respawns and display list, and the blink's frames with what it spawns.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/room_unique_1.h"
#include "calls/system_library.h"
#include "data/room_unique_1.h"
#include "game_data/effect_spawn.h"
#include "game_data/matrix.h"
#include "room_test.h"
#include "room_unique_1/iwa_01.h"
#include "room_unique_1/iwa_s355.h"

namespace game {
namespace falling_particles_test {
namespace {

using namespace game::testing;

constexpr addr_t kBlock = kTestHeap;

// Stands in for the game's allocator. The expected 800 bytes are 20 particles of 40 bytes, and the
// fixed address lets particle(i) find each record without asking the room.
addr_t alloc(guest::Rdram, uint32_t size) {
  EXPECT_EQ(size, 800u);
  return kBlock;
}

// Holds the shared setup for the seed and the per-frame builder. Both work on the same block at
// kBlock, whose address passes between them in room variable 15.
class Iwa01Particles : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in_field_room(kIwa01Section.value);
    test_data::install_trigonometry_tables(rdram);  // the real matrix builder's
    // These three constants are exact in binary, so they add no rounding of their own and the
    // tests can compare floats with EXPECT_EQ.
    data::iwa_01_particle_drag(rdram) = 0.5;
    data::iwa_01_particle_fall(rdram) = -0.25;
    data::iwa_01_particle_seed_fall(rdram) = 0.125;
    recomp::overlays::replace_function(call::game_alloc.address, &guest::entry<&alloc>);
  }
  FallingParticle particle(int32_t i) const { return FallingParticle(rdram, kBlock + 40 * i); }
  // Calls the builder directly through its guest address, as it is no script native. No
  // expectation below depends on the argument 7.
  void build() { guest::call_pointer<void(int32_t)>(rdram, call::iwa_01_build_falling_particles.address, 7); }
};

TEST_F(Iwa01Particles, TheSeedStacksTheParticlesDownToMinus28WithTheirOwnFallAndTurn) {
  // Each particle draws its vertical speed (i here), then its three turns.
  for (int32_t i = 0; i < 20; ++i)
    randoms.answers.insert(randoms.answers.end(), {i % 10, 10 + i, 100 + i, 200 + i});
  EXPECT_EQ(run_native(call::iwa_01_InitFallingParticles.address, true), 2);
  // The seed leaves the block's address in room variable 15, which is where the builder looks for
  // it.
  EXPECT_EQ(resolve(room_var(15)), static_cast<int32_t>(kBlock));
  // -30 i / 20 toward zero.
  const std::array<float, 20> heights = {0,   -1,  -3,  -4,  -6,  -7,  -9,  -10, -12, -13,
                                         -15, -16, -18, -19, -21, -22, -24, -25, -27, -28};
  for (int32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const FallingParticle p = particle(i);
    EXPECT_EQ(p.y(), heights[i]);
    EXPECT_EQ(p.x(), 0.0f);
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.velocity_x(), 0.0f);
    EXPECT_EQ(p.velocity_z(), 0.0f);
    EXPECT_EQ(p.scale(), 1.0f);
    // Later particles start with more downward speed. Particle 13, for example, draws 3, so it
    // gets 3 / 10 - 13 * 0.125 = -1.325.
    EXPECT_EQ(p.velocity_y(), static_cast<float>((i % 10) / 10.0 - i * 0.125));
    // The three turns were answered from separate ranges (10 to 29, 100 to 119, 200 to 219), so a
    // swapped axis would show up here.
    EXPECT_EQ(p.rotation_x(), static_cast<float>(10 + i));
    EXPECT_EQ(p.rotation_y(), static_cast<float>(100 + i));
    EXPECT_EQ(p.rotation_z(), static_cast<float>(200 + i));
  }
  // Comparing the whole list fixes the bounds, their order within a particle and the total of 80
  // draws.
  std::vector<int32_t> asked;
  for (int32_t i = 0; i < 20; ++i)
    asked.insert(asked.end(), {10, 359, 359, 359});
  EXPECT_EQ(randoms.asked, asked);
}

// Room variable 15 is not set here. The builder must then emit no commands, take no matrix slot
// and use up no random numbers.
TEST_F(Iwa01Particles, BeforeTheSeedTheBuilderDrawsNothing) {
  build();
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(data::matrix_slot_count(rdram), 0);
  EXPECT_TRUE(randoms.asked.empty());
}

TEST_F(Iwa01Particles, AFrameMovesEveryParticleRespawnsTheFallenAndDrawsTwentyMatrices) {
  // Takes the place of the seeding native, so that the particles can be given simple values by
  // hand. Without it the builder would draw nothing.
  set_var(room_var(15), static_cast<int32_t>(kBlock));
  for (int32_t i = 0; i < 20; ++i) {
    const FallingParticle p = particle(i);
    p.x() = 1.0f, p.y() = -1.0f * i, p.z() = 2.0f, p.scale() = 1.0f;
    p.rotation_x() = 10.0f, p.rotation_y() = 20.0f, p.rotation_z() = 30.0f;
    p.velocity_x() = 4.0f, p.velocity_y() = -1.0f, p.velocity_z() = 8.0f;
  }
  // Particle 19 is just above the stream's end and stays; particle 0 is put below it.
  particle(0).y() = -30.5f;
  // One respawn takes exactly these five answers: three for the speeds and two for the turns. The
  // fourth, 7, becomes the turn of 87, which is 80 + 7.
  randoms.answers = {6, 5, 2, 7, 300};
  // Starting at 4 shows that the builder appends after slots already in use; its matrices land in
  // slots 4 to 23.
  data::matrix_slot_count(rdram) = 4;
  build();

  // The respawn: (0, 5, -20), speeds (6 - 4) / 10, 5 / 10, (2 + 30) / 10, turned 87 and
  // 300; then its first move: x and z speeds halved, 0.25 more fall.
  const FallingParticle first = particle(0);
  // The casts repeat the rounding steps: the respawn speed is stored as a float first, then
  // changed in double and rounded again. With exact comparison, dropping a cast could change the
  // last bit.
  EXPECT_EQ(first.velocity_x(), static_cast<float>(static_cast<float>(0.2) * 0.5));
  EXPECT_EQ(first.velocity_y(), static_cast<float>(static_cast<float>(0.5) - 0.25));
  EXPECT_EQ(first.velocity_z(), static_cast<float>(static_cast<float>(3.2) * 0.5));
  EXPECT_EQ(first.x(), first.velocity_x());
  EXPECT_EQ(first.y(), 5.0f + 0.25f);
  EXPECT_EQ(first.z(), -20.0f + first.velocity_z());
  // The respawn sets 87 and the same frame's move adds 2, the step that takes the other particles
  // from 10 to 12.
  EXPECT_EQ(first.rotation_x(), 89.0f);
  EXPECT_EQ(first.rotation_y(), 300.0f);
  EXPECT_EQ(first.rotation_z(), 0.0f);
  // A single set of five draws also proves that no other particle respawned.
  EXPECT_EQ(randoms.asked, (std::vector<int32_t>{8, 10, 10, 20, 359}));
  // The others: speeds 2, -1.25, 4.
  for (int32_t i = 1; i < 20; ++i) {
    SCOPED_TRACE(i);
    const FallingParticle p = particle(i);
    // The move uses the speeds after drag: 1 + 4 * 0.5 = 3. With the undamped speed x would be 5.
    EXPECT_EQ(p.x(), 3.0f);
    EXPECT_EQ(p.y(), -1.0f * i - 1.25f);
    EXPECT_EQ(p.z(), 6.0f);
    EXPECT_EQ(p.rotation_x(), 12.0f);
  }

  const std::vector<gbi::Command> list = commands();
  // Five commands for each particle, then two that close the list once.
  ASSERT_EQ(list.size(), 20u * 5 + 2);
  for (uint32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    // The alpha follows the height after this frame's move, so y is read back from the block.
    // Particle 19 ends at -20.25 and gets 172.
    const float y = particle(static_cast<int32_t>(i)).y();
    // y 255 / -30, toward zero, clamped to 0..255: 0 for the respawned one at 5.25.
    int32_t alpha = static_cast<int32_t>(y * 255.0f / -30.0f);
    alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    const addr_t slot = matrix_slot(4 + i);
    // In order: primitive colour, environment colour with the alpha in its low byte, the
    // particle's matrix pushed by physical address, its model, and a pop of one 64-byte matrix.
    // The pop must balance the push, or the matrix stack would grow with each particle.
    const std::vector<gbi::Command> expected = {{0xFA000000, 0xE6FFFFFF},
                                                {0xF9000000, static_cast<uint32_t>(alpha)},
                                                {0xDA380000, slot - 0x80000000},
                                                {0xDE000000, data::iwa_01_particle_list},
                                                {0xD8380002, 0x40}};
    EXPECT_EQ(std::vector<gbi::Command>(list.begin() + 5 * i, list.begin() + 5 * i + 5), expected);
  }
  // After the last particle, alpha compare is turned off and a pipe sync follows.
  EXPECT_EQ(list[100], (gbi::Command{0xE2001E01, 0}));
  EXPECT_EQ(list[101], (gbi::Command{0xE7000000, 0}));
  EXPECT_EQ(data::matrix_slot_count(rdram), 24);
  EXPECT_EQ(list[1].w1, 0u);
  EXPECT_EQ(list[6].w1, 19u);  // -2.25: 19.125
  // Particle 1's slot ends in its place (3, -2.25, 6) and w 1, in 16.16: the integer
  // halves in words 6 and 7, the fractions in words 14 and 15.
  const addr_t slot = matrix_slot(5);
  // The integer half is rounded down, not toward zero: -2.25 is -3 + 0.75, stored as 0xFFFD here
  // and 0xC000 in word 14.
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot + 4 * 6), 0x0003FFFDu);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot + 4 * 7), 0x00060001u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot + 4 * 14), 0x0000C000u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot + 4 * 15), 0x00000000u);
}

// The defeat blink, with stand-ins that find the owner's NPC and record the sound, the
// spawns and the drops.
constexpr addr_t kEnemy = 0x80322000, kNpc = 0x80322400;
std::vector<std::string> blink_calls;
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 5);
  return NpcRecord(rdram, kNpc);
}
void sound(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  blink_calls.push_back("sound " + std::to_string(id) + " " + std::to_string(flags) + " " + std::to_string(x) + " " +
                        std::to_string(y) + " " + std::to_string(z));
}
void stars(guest::Rdram, int32_t kind, float x, float y, float z, float a, float b, float c, int32_t d) {
  blink_calls.push_back("stars " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(z) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c) + " " + std::to_string(d));
}
void puff(guest::Rdram, float x, float y, float z) {
  blink_calls.push_back("puff " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
}
void drops(guest::Rdram, EnemyRecord enemy) {
  EXPECT_EQ(enemy.address(), kEnemy);
  blink_calls.push_back("drops");
}

// Lays out the chain the blink follows: the script's owner is the enemy at kEnemy, its npc_id is
// 5, and the lookup of 5 gives the record at kNpc.
class IwaS355Blink : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in_field_room(kIwaS355Section.value);
    blink_calls.clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::sound_play_positional.address, &guest::entry<&sound>);
    replace_function(effects::spawn_damage_stars.address, &guest::entry<&stars>);
    replace_function(effects::spawn_effect_01.address, &guest::entry<&puff>);
    replace_function(call::spawn_enemy_drops.address, &guest::entry<&drops>);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    EnemyRecord(rdram, kEnemy).npc_id() = 5;
    npc.pos().x() = 10.0f, npc.pos().y() = 20.0f, npc.pos().z() = -4.0f;
    // An odd height makes the truncation visible: 25 / 2 gives 12, so the sound and stars appear
    // at y 32, not 32.5.
    npc.collision_height() = 25;
    // An unrelated flag that must survive while the blink sets and clears kNpcNotDrawn.
    npc.flags() = 0x1;
  }
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(IwaS355Blink, TwentyFramesHideTheNpcOnEvenCountsWithTheStarsAt15AndThePuffAndDropsAt10) {
  for (int32_t frame = 1; frame <= 20; ++frame) {
    SCOPED_TRACE(frame);
    const int32_t n = 21 - frame;  // the count the frame sees
    EXPECT_EQ(run_native(call::iwa_s355_DefeatBlink.address, frame == 1), frame == 20 ? 1 : 0);
    // Frame 1 sees count 20 and hides the NPC; frame 20 sees count 1, so the blink ends with it
    // drawn.
    EXPECT_EQ((npc.flags() & kNpcNotDrawn) != 0, n % 2 == 0);
    EXPECT_EQ(npc.flags() & 1, 1u);
    // Frame 6 sees count 15. Comparing the whole record also shows that nothing was spawned in the
    // frames before.
    if (frame == 6) {
      // Half the height toward zero: 12.
      EXPECT_EQ(blink_calls,
                (std::vector<std::string>{"sound 997 0 10.000000 32.000000 -4.000000",
                                          "stars 1 10.000000 32.000000 -4.000000 0.000000 -1.000000 0.000000 10"}));
    }
  }
  // The puff sits 10 above the NPC's position and 10 further along z: 20 + 10 and -4 + 10. The
  // first two entries were checked at frame 6.
  EXPECT_EQ(std::vector<std::string>(blink_calls.begin() + 2, blink_calls.end()),
            (std::vector<std::string>{"puff 10.000000 30.000000 6.000000", "drops"}));
  EXPECT_EQ(script.scratch(0), 0u);
  // A fresh call starts over.
  EXPECT_EQ(run_native(call::iwa_s355_DefeatBlink.address, true), 0);
  // The count is kept in scratch word 1. The first call loads 20 and already takes one off.
  EXPECT_EQ(script.scratch(1), 19u);
}

}  // namespace
}  // namespace falling_particles_test
}  // namespace game
