// Effect 0x10, the sign above a character, spawned through the effect system from its
// overlay on a test cartridge: its place on the arc round its anchor, its sequence with
// its jumps and its end, its life, and the draws of the single sign and the fan.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/character_sign.h"
#include "game_data/effect_spawn.h"
#include "game_states/npc_record.h"
#include "player_movement/player_record.h"

namespace game {
namespace character_sign_test {
namespace {

using guest::addr_t;

constexpr addr_t kInstanceWord = 0x80420000, kNpc = 0x80421000;
constexpr uint32_t kCellLists[5] = {0x09000300, 0, 0x09000320, 0x09000330, 0x09000340};
constexpr uint32_t kSetupLists[5] = {0x09000400, 0, 0, 0x09000430, 0x09000440};
constexpr addr_t kSequences = 0xE0020E00;  // + 0x10 n
const std::vector<uint8_t> kBytes[5] = {{0, 1, 2, 3, 0xFF},
                                        {0, 1, 0xF4},  // -12: on to sequence 2
                                        {2, 0xFF},
                                        {1, 2, 3, 4, 5, 6, 7, 1, 2},
                                        {0, 0xFF}};

class CharacterSign : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kCharacterSignEffectId, kCharacterSignSection.value, 0xE0020000, call::effect_10_main.address);
    for (uint32_t k = 0; k < 5; ++k) {
      overlay_word(data::character_sign_cell_lists.address + 4 * k, kCellLists[k]);
      overlay_word(data::character_sign_setup_lists.address + 4 * k, kSetupLists[k]);
      overlay_word(data::character_sign_sequences.address + 4 * k, kSequences + 0x10 * k);
      overlay_bytes(kSequences + 0x10 * k, kBytes[k]);
    }
    overlay_bytes(data::character_sign_colours.address, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90});
    guest::store<uint32_t>(rdram, kInstanceWord, 0);
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = 100.0f;
    player.pos_y() = 0.0f;
    player.pos_z() = -50.0f;
    const NpcRecord npc(rdram, kNpc);
    npc.pos().x() = -7.0f;
    npc.pos().y() = 3.0f;
    npc.pos().z() = 9.0f;
  }
  EffectObject spawn(int32_t kind, uint32_t anchor, float radius, float angle, int32_t life) {
    effects::spawn_effect_10(rdram, kind, anchor, std::bit_cast<int32_t>(10.0f), 20.0f, 30.0f, radius, angle, life,
                             kInstanceWord);
    return spawned();
  }
  Effect10Data part(EffectObject effect, int32_t i) const { return effect_part<Effect10Data>(rdram, effect, i); }
  // The unit vector the placement turns: the second row of the rotation by -a about the
  // camera's horizontal axis (yaw 0: (0, 0, -1)), through the engine's rotation.
  std::array<float, 3> arc(float a) {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    call::mtx_f_rotate_axis(rdram, m, -a, sin_deg(0.0f), 0.0f, -cos_deg(0.0f));
    return {m.m(1, 0), m.m(1, 1), m.m(1, 2)};
  }
  void expect_placed(Effect10Data p, float a, float radius, std::array<float, 3> base) {
    const std::array<float, 3> u = arc(a);
    const float r = radius + 16.0f;
    EXPECT_EQ(p.angle(), a);
    EXPECT_FLOAT_EQ(p.x(), base[0] + r * u[0]);
    EXPECT_FLOAT_EQ(p.y(), base[1] + r * u[1]);
    EXPECT_FLOAT_EQ(p.z(), base[2] + r * u[2]);
  }
};

// The single sign sits at exactly the start angle, 16 past the radius, and is scaled by
// half a twelfth of the radius plus a half; the instance goes to the caller's word.
TEST_F(CharacterSign, TheEntryPlacesTheSignOnItsArc) {
  const EffectObject effect = spawn(0, 0, 12.0f, 30.0f, 5);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kInstanceWord), effect.address());
  EXPECT_EQ(effect.part_count(), 1);
  const Effect10Data p = part(effect, 0);
  EXPECT_EQ(p.kind(), 0);
  EXPECT_EQ(p.sequence(), 0);
  EXPECT_EQ(p.position(), 0);
  EXPECT_EQ(p.frames_left(), 5);
  EXPECT_EQ(p.anchor(), 0u);
  EXPECT_EQ(p.offset_x(), 10.0f);
  EXPECT_EQ(p.radius(), 12.0f);
  EXPECT_EQ(p.scale(), 1.0f);
  expect_placed(p, 30.0f, 12.0f, {10.0f, 20.0f, 30.0f});
  EXPECT_NEAR(p.y(), 20.0f + 28.0f * 0.866025f, 0.05f) << "up the arc at 30 degrees from the vertical";
  fxlib::destroy_instance(rdram, effect);

  const EffectObject wide = spawn(2, 0, 24.0f, 0.0f, 0);
  EXPECT_EQ(part(wide, 0).scale(), 1.5f);
  EXPECT_EQ(part(wide, 0).frames_left(), kCharacterSignUnlimited);
}

// Anchored to the player or to a character record, the sign is placed round it and
// follows it every update; the fan's three parts lie 20 degrees apart.
TEST_F(CharacterSign, AnAnchoredSignFollowsItsAnchor) {
  const EffectObject on_player = spawn(0, kSignFollowsPlayer, 12.0f, 30.0f, 0);
  const Effect10Data p = part(on_player, 0);
  expect_placed(p, 30.0f, 12.0f, {110.0f, 20.0f, -20.0f});
  player_record(rdram).pos_x() = 200.0f;
  step();
  expect_placed(p, 30.0f, 12.0f, {210.0f, 20.0f, -20.0f});
  fxlib::destroy_instance(rdram, on_player);

  const EffectObject fan = spawn(kCharacterSignFanKind, kNpc, 0.0f, 90.0f, 0);
  ASSERT_EQ(fan.part_count(), 3);
  for (int32_t i = 0; i < 3; ++i)
    expect_placed(part(fan, i), 70.0f + 20.0f * static_cast<float>(i), 0.0f, {3.0f, 23.0f, 39.0f});
  NpcRecord(rdram, kNpc).pos().y() = 13.0f;
  step();
  expect_placed(part(fan, 2), 110.0f, 0.0f, {3.0f, 33.0f, 39.0f});
}

// Unanchored, the sign keeps its place when the camera turns.
TEST_F(CharacterSign, AnUnanchoredSignKeepsItsPlace) {
  const EffectObject effect = spawn(0, 0, 12.0f, 30.0f, 0);
  const float x = part(effect, 0).x();
  cameras(rdram, 0).yaw() = 90.0f;
  step();
  EXPECT_EQ(part(effect, 0).x(), x);
}

// A byte a frame; -1 ends; a jump byte reads the new sequence's first byte at once.
TEST_F(CharacterSign, ItStepsItsSequenceAndEndsOnMinusOne) {
  const EffectObject effect = spawn(0, 0, 12.0f, 30.0f, 0);
  for (int32_t k = 0; k < 4; ++k) {
    step();
    EXPECT_EQ(part(effect, 0).current(), k);
    EXPECT_EQ(part(effect, 0).position(), k + 1);
  }
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject jumping = spawn(kCharacterSignFanKind, 0, 12.0f, 30.0f, 0);
  const Effect10Data p = part(jumping, 0);
  step(2);
  EXPECT_EQ(p.current(), 1);
  step();
  EXPECT_EQ(p.sequence(), 2);
  EXPECT_EQ(p.current(), 2);
  EXPECT_EQ(p.position(), 1);
  step();
  EXPECT_FALSE(live(jumping));
}

// A finite life of N keeps the sign for N updates; the next ends it.
TEST_F(CharacterSign, AFiniteLifeEndsIt) {
  const EffectObject effect = spawn(3, 0, 12.0f, 30.0f, 2);
  request_end(effect);
  step(2);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  EXPECT_EQ(part(effect, 0).frames_left(), 0);
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// The sign: the backing shape under the squashed, turned matrix, then the kind's colour,
// set-up, cell tile and cell list under the facing matrix.
TEST_F(CharacterSign, TheSignDrawsItsBackingAndItsCell) {
  const struct {
    int32_t kind, byte;
    std::vector<gbi::Command> colour;
    uint32_t tile[2];
  } cases[] = {
      {0, 3, {{0xFA000000, 0xDC0000FF}}, {0xF2140000, 0x00180040}},
      {2, 0, {{0xFA000000, 0xDC0000FF}}, {0xF2200000, 0x002800C0}},
      {3, 1, {{0xFA000000, 0x607080FF}}, {0xF2180000, 0x00200080}},  // frames left 10000: row 30000 rem 7 = 5
      {4, 2, {}, {0xF2100000, 0x00180020}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0, 12.0f, 30.0f, 0);
    step();
    part(effect, 0).current() = c.byte;
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    const std::vector<gbi::Command> backing = {
        {0xDA380002, matrix_slot(1)}, {0xDE000000, 0x09002170}, {0xD8380002, 0x40}, {0xDA380002, matrix_slot(0)}};
    expected.insert(expected.end(), backing.begin(), backing.end());
    expected.insert(expected.end(), c.colour.begin(), c.colour.end());
    const auto k = static_cast<size_t>(c.kind);
    if (kSetupLists[k] != 0)
      expected.push_back({0xDE000000, kSetupLists[k]});
    expected.push_back({c.tile[0], c.tile[1]});
    expected.push_back({0xDE000000, kCellLists[k]});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(list, expected);
    // The facing matrix places the sign; the backing's is squashed to 0.8 in height.
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
    EXPECT_NEAR(m.m(3, 1), part(effect, 0).y(), 1e-3f);
    EXPECT_NEAR(m.m(1, 1), 1.0f, 1e-4f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The fan blinks: three red signs on the byte 0, nothing past the opening otherwise.
TEST_F(CharacterSign, TheFanShowsOnlyOnByteZero) {
  const EffectObject effect = spawn(kCharacterSignFanKind, 0, 12.0f, 30.0f, 0);
  step();
  std::vector<gbi::Command> expected = opening(effect);
  for (uint32_t i = 0; i < 3; ++i) {
    const gbi::Command sign[] = {
        {0xFA000000, 0xEB1C00FF}, {0xDA380002, matrix_slot(i)}, {0xDE000000, 0x09002578}, {0xD8380002, 0x40}};
    expected.insert(expected.end(), std::begin(sign), std::end(sign));
  }
  EXPECT_EQ(draw_frame(), expected);
  step();
  EXPECT_EQ(draw_frame(), opening(effect)) << "byte 1";
}

// A kind without a row in the overlay's tables has no sequence to play: it ends at once.
TEST_F(CharacterSign, AKindWithoutARowEnds) {
  const EffectObject effect = spawn(7, 0, 12.0f, 30.0f, 0);
  step();
  EXPECT_FALSE(live(effect));
}

}  // namespace
}  // namespace character_sign_test
}  // namespace game
