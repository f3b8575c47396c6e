// Room x520's pulsing model through the lookup with the room resident: the vertex refit
// and the model's drawing are recorded stand-ins (the refit keeps the matrix it was
// handed, the drawing leaves a marker command where it drew); the matrix and the
// display list are checked against the pulse's rule, worked out here on the game's sine.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/x520_pulsing_model.h"

namespace game {
namespace x520_pulsing_model_test {
namespace {

using guest::addr_t;

constexpr addr_t kPool = 0x80200000, kList = 0x80300000, kReadBack = 0x80310000;
constexpr uint32_t kMarker = 0xAB000000;

struct Refit {
  uint16_t model;
  addr_t list, matrix, base;
  std::vector<float> m;
};
std::vector<Refit> refits;
void refit(guest::Rdram rdram, uint16_t model, addr_t list, addr_t matrix, addr_t base) {
  Refit r{model, list, matrix, base, {}};
  for (int i = 0; i < 16; ++i)
    r.m.push_back(FloatMatrix(rdram, matrix).entry(i));
  refits.push_back(r);
}
std::vector<int32_t> drawn_models;
void draw_into(guest::Rdram rdram, addr_t head, int32_t model) {
  drawn_models.push_back(model);
  EXPECT_EQ(head, data::display_list_head.address);
  const addr_t at = guest::load<uint32_t>(rdram, head);
  gfx_store(rdram, at, {kMarker, static_cast<uint32_t>(model)});
  guest::store<uint32_t>(rdram, head, at + 8);
}

class X520 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kX520Section.value));
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::model_project_tex_coords.address, &guest::entry<&refit>);
    recomp::overlays::replace_function(call::model_draw_into.address, &guest::entry<&draw_into>);
    refits.clear();
    drawn_models.clear();
    data::display_list_pool(rdram) = kPool;
    data::display_list_head(rdram) = kList;
    player_record(rdram).pos_x() = 40.0f;
    player_record(rdram).pos_y() = 77.0f;
    player_record(rdram).pos_z() = -120.0f;
    data::x520_pulse_rise(rdram) = 0.25;
  }
  void draw() { guest::call_pointer<void()>(rdram, call::x520_draw_pulsing_model.address); }
  // scale(sx, sy, sz) x translation(x, 0, z): the scales on the diagonal, the player's
  // ground position in the last row.
  std::vector<float> pulse(int32_t draws) const {
    const float u = static_cast<float>(draws) / 50.0f;
    const float s = call::sine_radians(rdram, u), c = call::cosine_radians(rdram, u);
    const float sxz = static_cast<float>(0.5 * s + 0.5);
    const float sy = static_cast<float>(static_cast<double>(c * c) + 0.25);
    return {sxz, 0, 0, 0, 0, sy, 0, 0, 0, 0, sxz, 0, 40.0f, 0, -120.0f, 1};
  }
  std::vector<uint32_t> words(addr_t from, addr_t to) const {
    std::vector<uint32_t> w;
    for (addr_t a = from; a < to; a += 4)
      w.push_back(guest::load<uint32_t>(rdram, a));
    return w;
  }
};

// Two draws from a count of 99: u = 100 / 50 = 2, then 101 / 50. Each refits the room's
// list to model 1 with the pulse's matrix and no vertex base, writes that matrix into the
// slot at the list position (taken before the draw, then advanced by one) and the list:
// pipe sync, one-cycle mode, render mode 0x00552078, model 1's set-up, the matrix loaded
// and pushed, the room list, one pop.
TEST_F(X520, EachDrawFitsAndDrawsTheListUnderThePulseInTheNextMatrixSlot) {
  data::x520_pulse_draws(rdram) = 99;
  data::matrix_slot_count(rdram) = 5;
  addr_t head = kList;
  for (int32_t draws : {100, 101}) {
    const uint16_t position = data::matrix_slot_count(rdram);
    const addr_t slot = kPool + 0x11630 + 64u * position;
    draw();
    EXPECT_EQ(data::x520_pulse_draws(rdram), draws);
    EXPECT_EQ(data::matrix_slot_count(rdram), position + 1);
    ASSERT_EQ(refits.size(), static_cast<size_t>(draws - 99));
    const Refit& r = refits.back();
    EXPECT_EQ(r.model, 1);
    EXPECT_EQ(r.list, 0x80242860u);
    EXPECT_EQ(r.base, 0u);
    EXPECT_EQ(r.m, pulse(draws)) << draws;

    call::mtx_fixed_to_f(rdram, FloatMatrix(rdram, kReadBack), FixedMatrix(rdram, slot));
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(FloatMatrix(rdram, kReadBack).entry(i), pulse(draws)[i], 1.0 / 65536) << draws << " " << i;

    const std::vector<uint32_t> want = {0xE7000000, 0x00000000, 0xE3000A01, 0x00000000, 0xE200001C,
                                        0x00552078, kMarker,    1,          0xDA380002, slot,
                                        0xDE000000, 0x80242860, 0xD8380002, 0x00000040};
    EXPECT_EQ(words(head, head + 56), want) << draws;
    EXPECT_EQ(data::display_list_head(rdram), head + 56);
    head += 56;
  }
  EXPECT_EQ(drawn_models, (std::vector<int32_t>{1, 1}));
}

// The pulse itself over the period: x and z scales between 0 and 1, the y scale between
// the room's rise and 1 + rise; at u = 0 (a count of -1 before the draw) the x and z
// scales are 1/2 and the y scale 1 + rise.
TEST_F(X520, ThePulseStartsHalfwayAndStaysInItsBounds) {
  data::x520_pulse_draws(rdram) = -1;
  draw();
  EXPECT_EQ(refits.back().m[0], 0.5f);
  EXPECT_EQ(refits.back().m[5], 1.25f);
  for (int32_t n = 1; n < 315; n += 7) {
    data::x520_pulse_draws(rdram) = n - 1;
    draw();
    const std::vector<float>& m = refits.back().m;
    EXPECT_EQ(m, pulse(n)) << n;
    EXPECT_GE(m[0], 0.0f);
    EXPECT_LE(m[0], 1.0f);
    EXPECT_GE(m[5], 0.25f);
    EXPECT_LE(m[5], 1.25f);
  }
}

}  // namespace
}  // namespace x520_pulsing_model_test
}  // namespace game
