// The bouncing pieces (effect 0x7e) spawned through the effect system from their overlay
// on a test cartridge: six pieces with speeds, colours and angles from the library's
// random integers in their order, the fall and the bounce on y = 0, the spin alternating
// by piece, the shared fade over the last 8 frames, the end by life and by the end
// request, and the draw: each piece facing the camera, turned by its spin, in its colours
// with the shared alpha and one of four shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/bouncing_pieces.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace bouncing_pieces_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSetupList = 0x09000000;
uint32_t piece_list(int32_t k) { return 0x09000400u + 0x200u * static_cast<uint32_t>(k); }
constexpr double kEnvFactor = 0.75, kRiseUnit = 1.5, kBounce = -0.5;
constexpr float kX = 4.0f, kY = 1.0f, kZ = -8.0f;

// What the entry should have drawn for each piece, from the scripted random integers.
struct ExpectedPiece {
  float vx, vy, vz, spin;
  int32_t prim[3], env[3];
};
// The bounds asked for, in their order, go to `asked`.
std::vector<ExpectedPiece> expected_pieces(std::vector<int32_t>* asked = nullptr) {
  std::vector<ExpectedPiece> out;
  size_t draw = 0;
  const auto next = [&](int32_t n) {
    if (asked != nullptr)
      asked->push_back(n);
    return testing::scripted_answer(n, draw++);
  };
  for (int32_t i = 0; i < 6; ++i) {
    ExpectedPiece e{};
    e.vx = static_cast<float>((next(10) - 5) * 0.5);
    e.vy = static_cast<float>((next(5) + 1) * kRiseUnit);
    e.vz = static_cast<float>((next(10) - 5) * 0.5);
    const int32_t r1 = next(255), r2 = next(255 - r1), r3 = 255 - r1 - r2;
    const int32_t r[3] = {r1, r2, r3};
    for (int c = 0; c < 3; ++c) {
      e.prim[c] = std::min(r[c] + 168, 255);
      e.env[c] = static_cast<int32_t>(r[c] * kEnvFactor);
    }
    e.spin = static_cast<float>(next(359));
    out.push_back(e);
  }
  return out;
}

class BouncingPieces : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kBouncingPiecesEffectId, kBouncingPiecesSection.value, 0xE0118000, call::effect_7e_main.address);
    for (int32_t k = 0; k < 4; ++k)
      overlay_word(data::effect_7e_piece_lists.address + 4u * static_cast<uint32_t>(k), piece_list(k));
    overlay_word(data::effect_7e_setup_list.address, kSetupList);
    overlay_double(data::effect_7e_env_factor.address, kEnvFactor);
    overlay_double(data::effect_7e_rise_unit.address, kRiseUnit);
    overlay_double(data::effect_7e_bounce.address, kBounce);
  }
  EffectObject spawn(int32_t kind, float scale, int32_t life) {
    effects::spawn_effect_7e(rdram, kind, kX, kY, kZ, scale, life);
    return spawned();
  }
  Effect7ePart part(EffectObject effect, int32_t i) const { return effect_part<Effect7ePart>(rdram, effect, i); }
};

TEST_F(BouncingPieces, TheEntryThrowsSixPiecesWithRandomSpeedsColoursAndAngles) {
  const struct {
    int32_t kind;
    float scale;
    int32_t life, want_life;
  } cases[] = {{0, 1.0f, 30, 30}, {2, 2.5f, 1, 1}, {1, 0.5f, 0, 1000}, {0, 1.0f, -7, 1000}};
  std::vector<int32_t> asked;
  const std::vector<ExpectedPiece> want = expected_pieces(&asked);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, c.scale, c.life);
    EXPECT_EQ(effect.effect_id(), kBouncingPiecesEffectId);
    EXPECT_EQ(effect.part_count(), 6);
    const Effect7ePart h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.life(), c.want_life);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    for (int32_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const Effect7ePart p = part(effect, i);
      const ExpectedPiece& e = want[static_cast<size_t>(i)];
      EXPECT_EQ(p.x(), kX);
      EXPECT_EQ(p.y(), kY);
      EXPECT_EQ(p.z(), kZ);
      EXPECT_EQ(p.vx(), e.vx);
      EXPECT_EQ(p.vy(), e.vy);
      EXPECT_EQ(p.vz(), e.vz);
      EXPECT_EQ(p.scale(), c.scale);
      EXPECT_EQ(p.spin(), e.spin);
      for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(p.prim_rgb(k), e.prim[k]) << k;
        EXPECT_EQ(p.env_rgba(k), e.env[k]) << k;
      }
      EXPECT_EQ(p.env_rgba(3), 0) << "the environment alpha is held cleared";
    }
    EXPECT_EQ(testing::rand_asked(), asked) << "the draws of each piece in their order: 10, 5, 10, 255, 255 - r1, 359";
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_7e_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_7e_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  // By hand, piece 0: draws 5, 3, 7, 130, 66 (of 125), 184: speeds (0, 6, 1), shares 130, 66
  // and 59, so colours (255, 234, 227) and (97, 49, 44), and angle 184.
  EXPECT_EQ(want[0].vx, 0.0f);
  EXPECT_EQ(want[0].vy, 6.0f);
  EXPECT_EQ(want[0].vz, 1.0f);
  EXPECT_EQ(want[0].prim[0], 255);
  EXPECT_EQ(want[0].prim[1], 234);
  EXPECT_EQ(want[0].prim[2], 227);
  EXPECT_EQ(want[0].env[0], 97);
  EXPECT_EQ(want[0].env[1], 49);
  EXPECT_EQ(want[0].env[2], 44);
  EXPECT_EQ(want[0].spin, 184.0f);
}

TEST_F(BouncingPieces, ThePiecesFallBounceOnTheGroundSpinAndFadeTogether) {
  const EffectObject effect = spawn(0, 1.0f, 30);
  const std::vector<ExpectedPiece> want = expected_pieces();
  struct Model {
    float x, y, z, vx, vy, vz, spin;
  };
  std::vector<Model> model;
  for (const ExpectedPiece& e : want)
    model.push_back({kX, kY, kZ, e.vx, e.vy, e.vz, e.spin});
  // A piece below the ground that is already rising is left alone.
  part(effect, 3).y() = -5.0f;
  part(effect, 3).vy() = 3.0f;
  model[3].y = -5.0f;
  model[3].vy = 3.0f;
  const Effect7ePart h = part(effect, 0);
  bool bounced = false;
  for (int32_t n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(h.age(), n);
    EXPECT_EQ(h.life(), 30 - n);
    const int32_t left = 30 - n;
    EXPECT_EQ(h.alpha(), left < 8 ? left * 32 : 255);
    for (size_t i = 0; i < model.size(); ++i) {
      Model& m = model[i];
      m.vy = static_cast<float>(m.vy - 0.5);
      m.x += m.vx;
      m.y += m.vy;
      m.z += m.vz;
      if (m.y < 0.0f && m.vy < 0.0f) {
        m.y = 0.0f;
        m.vy = static_cast<float>(m.vy * kBounce);
        bounced = true;
      }
      m.spin += i % 2 == 1 ? 14.0f : -14.0f;
      const Effect7ePart p = part(effect, static_cast<int32_t>(i));
      ASSERT_EQ(p.x(), m.x) << i;
      ASSERT_EQ(p.y(), m.y) << i;
      ASSERT_EQ(p.z(), m.z) << i;
      ASSERT_EQ(p.vy(), m.vy) << i;
      ASSERT_EQ(p.spin(), m.spin) << i;
    }
    if (n == 1) {
      // By hand, piece 0: 6 - 0.5 up, from y 1; the rising piece 3 only slows.
      EXPECT_EQ(part(effect, 0).y(), 6.5f);
      EXPECT_EQ(part(effect, 0).z(), kZ + 1.0f);
      EXPECT_EQ(part(effect, 3).y(), -2.5f);
      EXPECT_EQ(part(effect, 3).vy(), 2.5f);
      EXPECT_EQ(part(effect, 0).spin(), 170.0f);
    }
    if (n == 23) {
      EXPECT_EQ(h.alpha(), 224);
    }
  }
  EXPECT_TRUE(bounced) << "the pieces reached the ground";
  EXPECT_EQ(h.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect)) << "the 31st update ends it";
}

TEST_F(BouncingPieces, TheEndRequestLeavesSixteenFrames) {
  const EffectObject effect = spawn(0, 1.0f, 0);
  step(50);
  EXPECT_EQ(part(effect, 0).life(), 1000);
  request_end(effect);
  step();
  EXPECT_EQ(part(effect, 0).life(), 15);
  EXPECT_FALSE(end_requested(effect));
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BouncingPieces, TheDrawFacesEachPieceToTheCameraInItsColoursAndShape) {
  const EffectObject effect = spawn(0, 3.0f, 30);
  step(26);  // 4 frames left: alpha 128
  cameras(rdram, 0).yaw() = 30.0f;
  for (int32_t i = 0; i < 6; ++i) {
    const Effect7ePart p = part(effect, i);
    for (uint32_t k = 0; k < 3; ++k) {
      p.prim_rgb(k) = static_cast<int16_t>(0x100 + 10 * i + static_cast<int32_t>(k));  // the low byte is drawn
      p.env_rgba(k) = static_cast<int16_t>(20 * i + static_cast<int32_t>(k));
    }
    p.env_rgba(3) = static_cast<int16_t>(i);
    p.alpha() = 7;  // only part 0's alpha is drawn
  }
  part(effect, 0).alpha() = 0x180;
  const Effect7ePart first = part(effect, 0);
  first.spin() = 0.0f;
  first.x() = 1.0f;
  first.y() = 2.0f;
  first.z() = 3.0f;
  const std::vector<gbi::Command> got = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back({0xDE000000, kSetupList});
  for (uint32_t i = 0; i < 6; ++i) {
    want.push_back({0xDA380002, matrix_slot(i)});
    want.push_back({0xFA000000, (10 * i) << 24 | (10 * i + 1) << 16 | (10 * i + 2) << 8 | 0x80});
    want.push_back({0xFB000000, (20 * i) << 24 | (20 * i + 1) << 16 | (20 * i + 2) << 8 | i});
    want.push_back({0xDE000000, piece_list(static_cast<int32_t>(i & 3))});
    want.push_back({0xD8380002, 0x00000040});
  }
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].w0, want[k].w0) << k;
    EXPECT_EQ(got[k].w1, want[k].w1) << k;
  }
  // Piece 0, unspun: half its scale, turned by -30 degrees about the vertical, at its place.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 1.5f * 0.8660254f, 1e-2f);
  EXPECT_NEAR(std::fabs(m.element(0, 2)), 0.75f, 1e-2f);
  EXPECT_NEAR(m.element(1, 1), 1.5f, 1e-3f);
  EXPECT_NEAR(m.element(3, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace bouncing_pieces_test
}  // namespace game
