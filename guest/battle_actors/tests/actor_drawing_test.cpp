// The drawing of enemies, the partner and the player: the transformation each part is
// drawn with against a model of the products written out here, the order of the per-part
// steps and their arguments, the mirrored drawing, and the status presentation over
// frames (the status display's delay, the size change, palettes, image effects,
// animations and icons).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_actors/actor_drawing.h"
#include "calls/battle_actors.h"
#include "calls/game_states.h"
#include "calls/system_library.h"
#include "guest/testing/matrix_product.h"

namespace game::battle_testing {
namespace actor_drawing_test {
namespace {

using Matrix = std::array<float, 16>;

// One call of the per-part drawing steps, with the matrix handed to the palette drawing.
struct Step {
  // The label is compared by content with the constants below, so two steps sharing a text could
  // not be told apart.
  std::string name;
  // The first six argument words of the call, copied raw; a test casts a word to signed where the
  // step takes a signed value.
  std::array<uint32_t, 6> word;
  Matrix matrix;
};
std::vector<Step>& steps() {
  static std::vector<Step> log;
  return log;
}
// A replacement is a plain function pointer and cannot carry state, so the label and the matrix
// position are template arguments and each pair gives its own function. MatrixWord is the index of
// the argument word holding a matrix address, or -1 when the step has none.
template <const char* Name, int MatrixWord>
void record_step(uint8_t* rdram, recomp_context* ctx) {
  // The matrix starts as zeros and stays so for steps recorded with -1.
  Step step{Name, {}, {}};
  for (int i = 0; i < 6; ++i)
    step.word[static_cast<size_t>(i)] = guest::abi::read_word(rdram, ctx, i);
  // The sixteen floats are copied during the call, so later writes to the guest memory at that
  // address cannot change what was recorded.
  if (MatrixWord >= 0)
    for (uint32_t i = 0; i < 16; ++i)
      step.matrix[i] = guest::load<float>(rdram, step.word[MatrixWord] + 4 * i);
  steps().push_back(step);
  ctx->r2 = 0;
}
// Template arguments need objects with static storage, which a string literal cannot be, hence the
// named arrays. The texts only label log entries; what ties a label to a guest function is the
// stand_in list in SetUp.
constexpr char kImage[] = "image", kFlash[] = "flash", kRender[] = "render", kDecoration[] = "decoration",
               kPalette[] = "palette", kEffect[] = "effect", kGroupA[] = "group_a", kGroupB[] = "group_b",
               kGroupC[] = "group_c", kHideA[] = "hide_a", kShowI[] = "show_g", kEndI[] = "remove_g",
               kShowJ[] = "show_h", kEndJ[] = "remove_h", kShowE[] = "show_e", kEndE[] = "end_e", kShowF[] = "show_f",
               kEndF[] = "end_f", kPosition[] = "icon_position", kOffset[] = "icon_offset";

// The identity with y negated, written here apart from the code.
void flip_y(uint8_t* rdram, recomp_context* ctx) {
  // Register r4 carries the first argument, the address of the matrix to fill.
  const FloatMatrix out(rdram, static_cast<guest::addr_t>(ctx->r4));
  // In a 4x4 matrix stored as 16 entries the diagonal is 0, 5, 10 and 15, the multiples of 5.
  for (int32_t i = 0; i < 16; ++i)
    out.entry(i) = i % 5 == 0 ? 1.0f : 0.0f;
  out.m(1, 1) = -1.0f;
}
void no_side_ability(uint8_t*, recomp_context* ctx) { ctx->r2 = 0; }

// Replaces the steps called by the drawing with recorders and sets the scale constants. A test
// then poses an actor, runs a drawing task and compares the log with matrices it multiplies
// itself.
class ActorDrawingTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    // Entries from an earlier test in the same process would otherwise be taken for this test's
    // steps.
    steps().clear();
    stand_in(call::step_part_image_effect.address, record_step<kImage, -1>);
    stand_in(call::step_part_flash.address, record_step<kFlash, -1>);
    // The only step recorded with a matrix: its word 3 is the address of the finished
    // transformation.
    stand_in(call::render_with_adjusted_palettes.address, record_step<kRender, 3>);
    stand_in(call::_add_part_decoration.address, record_step<kDecoration, -1>);
    stand_in(call::apply_palette_mode_to_actor.address, record_step<kPalette, -1>);
    stand_in(call::apply_image_effect_to_actor.address, record_step<kEffect, -1>);
    stand_in(call::status_icon_show_group_a.address, record_step<kGroupA, -1>);
    stand_in(call::status_icon_show_group_b.address, record_step<kGroupB, -1>);
    stand_in(call::status_icon_show_group_c.address, record_step<kGroupC, -1>);
    stand_in(call::status_icon_hide_group_a.address, record_step<kHideA, -1>);
    stand_in(call::status_icon_show_group_i.address, record_step<kShowI, -1>);
    stand_in(call::status_icon_end_group_i.address, record_step<kEndI, -1>);
    stand_in(call::status_icon_show_group_j.address, record_step<kShowJ, -1>);
    stand_in(call::status_icon_end_group_j.address, record_step<kEndJ, -1>);
    stand_in(call::status_icon_show_group_e.address, record_step<kShowE, -1>);
    stand_in(call::status_icon_end_group_e.address, record_step<kEndE, -1>);
    stand_in(call::status_icon_show_group_f.address, record_step<kShowF, -1>);
    stand_in(call::status_icon_end_group_f.address, record_step<kEndF, -1>);
    stand_in(call::status_icon_set_position.address, record_step<kPosition, -1>);
    stand_in(call::status_icon_set_single_offset.address, record_step<kOffset, -1>);
    // These go through the fixture's own recorder and leave no entry in steps(), so they never
    // appear in the order or icon lists checked below.
    for (const addr_t a : {call::status_icon_show_group_d.address, call::status_icon_hide_group_b.address,
                           call::status_icon_hide_group_c.address, call::status_icon_hide_group_d.address,
                           call::status_icon_hide_group_e.address, call::status_icon_hide_group_f.address})
      stand_in(a, record_only<0>);
    stand_in(call::mtx_f_flip_y.address, flip_y);
    stand_in(call::actor_side_has_ability.address, no_side_ability);
    // The normal and mirror scales differ, 0.5 against 0.75, so a drawing that picks the wrong one
    // fails its matrix check. The expected matrices below repeat these numbers as literals and
    // must change with them.
    data::sprite_actor_sprite_scale(rdram) = 0.5;
    data::sprite_actor_own_part_scale(rdram) = 0.25;
    data::sprite_actor_mirror_scale(rdram) = 0.75;
    data::sprite_actor_shrunk_scale(rdram) = 0.5;
    data::player_actor_sprite_scale(rdram) = 0.5;
    data::player_actor_mirror_scale(rdram) = 0.75;
    data::player_actor_shrunk_scale(rdram) = 0.4;
  }

  // An actor of one drawn part with every pose field set.
  BattleActor posed_actor(int32_t id) {
    // The fields mostly hold different values, so a swapped axis or a forgotten term shows in the
    // result. The expected numbers throughout the tests are worked out from this pose; changing a
    // field here means recomputing them.
    const BattleActor a(rdram, alloc(BattleActor::kSize));
    const ActorBlueprint b(rdram, alloc(ActorBlueprint::kSize));
    for (int32_t i = 0; i < 4; ++i)
      b.status_icon_offset(i) = static_cast<int8_t>(3 + i);
    a.blueprint_ptr() = b.address();
    a.id() = static_cast<int16_t>(id);
    a.flags() = 0;
    a.part_count() = 1;
    // With the draw offset (2, 3, -1) this gives the anchor (12, 3, 4), and the extra height of 4
    // raises it to (12, 7, 4).
    a.position().set(10.0f, 0.0f, 5.0f);
    a.draw_offset(0) = 2;
    a.draw_offset(1) = 3;
    a.draw_offset(2) = -1;
    a.extra_height() = 4;
    a.pivot(0) = 2;
    a.pivot(1) = 4;
    a.rotation().set(0.0f, 30.0f, 10.0f);
    a.scale().set(1.5f, 1.0f, 1.0f);
    a.second_scale().set(1.0f, 2.0f, 1.0f);
    a.size_factor() = 1.0f;
    a.yaw() = 45.0f;
    a.size_x() = 24;
    a.size_y() = 32;
    a.status_display() = make_effect(rdram);
    a.status_icons() = 40;
    const ActorPartRecord p(rdram, alloc(ActorPartRecord::kSize));
    a.first_part_ptr() = p.address();
    p.flags() = 0;
    p.next() = 0;
    // Added to the raised anchor (12, 7, 4) together with the second offset of 1 in y, this puts
    // the part at (13, 10, 7); its draw offset (5, -2) then moves it to (18, 8, 7).
    p.offset(0) = 1;
    p.offset(1) = 2;
    p.offset(2) = 3;
    p.second_offset(1) = 1;
    p.draw_offset(0) = 5;
    p.draw_offset(1) = -2;
    p.pivot(0) = 1;
    p.pivot(1) = 1;
    p.rotation().set(20.0f, 0.0f, 0.0f);
    p.scale().set(1.0f, 1.0f, 2.0f);
    p.vertical_scale() = -1;
    // Pairs of a status key and the animation for it. Keys 3 and 5 are left out on purpose of the
    // palette test, where those statuses must fall back to key 1.
    p.anim_table() = table({{1, 0x00500001}, {8, 0x00500008}, {9, 0x00500009}, {11, 0x0050000B}, {18, 0x00500012}});
    p.anim() = 0x00500001;
    p.sprite_instance() = 7;
    p.anim_rate() = 1.0f;
    return a;
  }

  // The translation sits in the last row, the row-vector layout, so in a product the leftmost
  // factor acts on the sprite first.
  Matrix translate(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }
  Matrix scale(float x, float y, float z) { return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}; }
  // A rotation as the library's axis rotation gives it.
  Matrix rotate(float degrees, float x, float y, float z) {
    // The library routine writes into guest memory, so a matrix is allocated there for the call
    // and then copied out.
    const FloatMatrix m(rdram, alloc(FloatMatrix::kSize));
    call::mtx_f_rotate_axis(rdram, m, degrees, x, y, z);
    Matrix out;
    for (int32_t i = 0; i < 16; ++i)
      out[static_cast<size_t>(i)] = m.entry(i);
    return out;
  }
  // The turn about y comes first, then x, then z; another order gives a different matrix as soon
  // as two angles are nonzero, as in the actor's (0, 30, 10).
  Matrix rotation(float x, float y, float z) {
    return guest::testing::multiply(guest::testing::multiply(rotate(y, 0, 1, 0), rotate(x, 1, 0, 0)),
                                    rotate(z, 0, 0, 1));
  }
  // Multiplies from left to right. The list must hold at least one matrix, because the first is
  // read before the loop.
  static Matrix product(std::initializer_list<Matrix> factors) {
    Matrix out = *factors.begin();
    for (auto it = factors.begin() + 1; it != factors.end(); ++it)
      out = guest::testing::multiply(out, *it);
    return out;
  }
  // The tolerance is relative for large elements and absolute for small ones: a wanted 18 allows
  // 0.0018, while a wanted 0.5 or 0 allows 0.0001.
  static void expect_matrix(const Matrix& got, const Matrix& want) {
    for (size_t i = 0; i < 16; ++i)
      EXPECT_NEAR(got[i], want[i], 1e-4f * std::max(1.0f, std::fabs(want[i]))) << "element " << i;
  }

  // Returns copies in call order, so the result stays valid after steps() is cleared.
  std::vector<Step> named(const char* name) {
    std::vector<Step> out;
    for (const Step& s : steps())
      if (s.name == name)
        out.push_back(s);
    return out;
  }
  // Word 1 is the second argument, which for the palette, effect and icon group steps compared
  // here is the chosen mode or status.
  std::vector<int32_t> modes(const char* name) {
    std::vector<int32_t> out;
    for (const Step& s : named(name))
      out.push_back(static_cast<int32_t>(s.word[1]));
    return out;
  }

  // The part layer and the actor's matrix of the posed actor, from the rules.
  Matrix posed_part_layer(float s) {
    // The part is scaled first and then turned about its pivot (1, 1), so its own scale does not
    // move the pivot; only the actor's size factor s does. The -1 in y is the part's vertical
    // scale.
    return product({scale(1, -1, 2), translate(-1 * s, -1 * s, 0), rotation(20, 0, 0), translate(1 * s, 1 * s, 0)});
  }
  // Here s is the actor's size factor and k the sprite scale. Depth takes k but not s: with s = 1
  // and k = 0.5 the first scale is (0.75, 0.5, 0.5), and a smaller s would change only the first
  // two numbers. The pivot (2, 4) shrinks with s as well.
  Matrix posed_actor_matrix(float s, double k, bool second) {
    const Matrix s1 =
        scale(static_cast<float>(s * (1.5 * k)), static_cast<float>(s * (1.0 * k)), static_cast<float>(1.0 * k));
    // The second scale takes part in the normal drawing and is left out for the mirror image.
    return second ? product({translate(-2 * s, -4 * s, 0), s1, scale(1, 2, 1), rotation(0, 30, 10),
                             translate(2 * s, 4 * s, 0)})
                  : product({translate(-2 * s, -4 * s, 0), s1, rotation(0, 30, 10), translate(2 * s, 4 * s, 0)});
  }
};

TEST_F(ActorDrawingTest, AnEnemyPartIsDrawnThroughTheProductOfItsLayers) {
  const BattleActor enemy = posed_actor(0x203);
  // The task argument 3 selects this slot, so the actor must be stored under the same index.
  battle().enemy_actors(3) = enemy.address();
  call::btl_draw_enemy_task(rdram, 3);
  // Only the four per-part steps are kept; palette, effect and icon calls made in the same draw
  // are not part of this order.
  std::vector<std::string> order;
  for (const Step& s : steps())
    if (s.name == kImage || s.name == kFlash || s.name == kRender || s.name == kDecoration)
      order.push_back(s.name);
  EXPECT_EQ(order, (std::vector<std::string>{kImage, kFlash, kRender, kDecoration}));
  const Step render = named(kRender)[0];
  // Word 0 is 1 here, while the player's drawing passes 0.
  EXPECT_EQ(render.word[0], 1u);
  EXPECT_EQ(render.word[1], enemy.first_part().address());
  EXPECT_EQ(render.word[2], 45u);  // trunc(yaw)
  EXPECT_EQ(render.word[4], 0u);
  // Anchor (12, 3 + 4, 4); the part at (13, 10, 7), drawn 5 right and 2 down.
  expect_matrix(render.matrix,
                product({posed_part_layer(1.0f), posed_actor_matrix(1.0f, 0.5, true), translate(18, 8, 7)}));
  // The drawing also stores the part's final place back in its record: 10 + 2 + 1 + 5 = 18 in x,
  // the same values as the translation of the matrix.
  EXPECT_FLOAT_EQ(enemy.first_part().world_position().x(), 18.0f);
  EXPECT_FLOAT_EQ(enemy.first_part().world_position().y(), 8.0f);
  EXPECT_FLOAT_EQ(enemy.first_part().world_position().z(), 7.0f);
  EXPECT_FLOAT_EQ(enemy.first_part().yaw(), 45.0f);
}

TEST_F(ActorDrawingTest, ThePartnerTurnsAroundAndItsMirrorLiesBehindFlipped) {
  const BattleActor partner = posed_actor(0x100);
  battle().partner_actor() = partner.address();
  call::btl_draw_partner_task(rdram, 0);
  EXPECT_EQ(named(kRender)[0].word[2], 135u);  // 180 - 45
  // Without this the first render entry would still be the one from the normal drawing.
  steps().clear();
  call::btl_draw_partner_mirror_task(rdram, 0);
  ASSERT_EQ(named(kRender).size(), 1u);
  const Step mirror = named(kRender)[0];
  EXPECT_EQ(mirror.word[2], 225u);  // 45 + 180
  EXPECT_EQ(mirror.word[4], 1u);    // effects not advanced
  EXPECT_TRUE(named(kDecoration).empty());
  EXPECT_EQ(named(kImage)[0].word[3], 1u);
  // No raise, 5 behind the actor and 1 more for the part; no second scale; flipped.
  const Matrix flip = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The extra height of 4 is dropped, so y is 3 + 2 + 1 - 2 = 4. Depth is 4 + 3 - 5 - 1 = 1. The
  // flip stands last and therefore negates the finished height, 4 becoming -4, instead of turning
  // the sprite about its own pivot.
  expect_matrix(mirror.matrix,
                product({posed_part_layer(1.0f), posed_actor_matrix(1.0f, 0.75, false), translate(18, 4, 1), flip}));
}

TEST_F(ActorDrawingTest, ACeilingActorReversesItsVerticalTermsAndItsIconOffset) {
  const BattleActor enemy = posed_actor(0x200);
  enemy.flags() = BattleActor::kUpsideDown;
  battle().enemy_actors(0) = enemy.address();
  call::btl_draw_sprite_actor(rdram, 0, 0);
  // Anchor y: 0 - 3 + 4; part y: 1 - 2 - 1, then 2 down.
  const Matrix layer = product({scale(1, -1, 2), translate(-1, 1, 0), rotation(20, 0, 0), translate(1, -1, 0)});
  // The pivot changes sign in y only, here and in the part layer; the scales and the rotation stay
  // as for an upright actor.
  const Matrix a = product(
      {translate(-2, 4, 0), scale(0.75f, 0.5f, 0.5f), scale(1, 2, 1), rotation(0, 30, 10), translate(2, -4, 0)});
  expect_matrix(named(kRender)[0].matrix, product({layer, a, translate(18, -4, 7)}));
  const Step offset = named(kOffset)[0];
  // The icon offset is the actor's height of 32, negated for the ceiling; the width of 24 in the
  // next word keeps its sign.
  EXPECT_EQ(static_cast<int32_t>(offset.word[1]), -32);
  EXPECT_EQ(offset.word[2], 24u);
}

TEST_F(ActorDrawingTest, TheStatusDisplayShowsTenFramesAfterThePresentationStarts) {
  const BattleActor enemy = posed_actor(0x200);
  battle().enemy_actors(0) = enemy.address();
  // The word at 0xC of the effect instance points to its data, where the drawing writes the
  // position and scale.
  const StatusDisplayData data(rdram, guest::load<uint32_t>(rdram, enemy.status_display() + 0xC));
  call::btl_draw_enemy_task(rdram, 0);  // hidden: the delay is set
  EXPECT_EQ(enemy.status_display_delay(), 10);
  enemy.flags() |= BattleActor::kStatusShown;
  std::vector<float> ys;
  // The first ten draws use up the delay and leave the display parked at y = -1000; the eleventh
  // places it.
  for (int f = 0; f < 11; ++f) {
    call::btl_draw_enemy_task(rdram, 0);
    ys.push_back(data.position().y());
  }
  for (int f = 0; f < 10; ++f)
    EXPECT_FLOAT_EQ(ys[static_cast<size_t>(f)], -1000.0f) << f;
  EXPECT_FLOAT_EQ(ys[10], 7.0f + 4.0f);  // raised anchor plus blueprint offset 4, times 1
  EXPECT_FLOAT_EQ(data.position().x(), 12.0f + 3.0f);
  EXPECT_FLOAT_EQ(data.scale(), 0.75f);
  // The battle-wide flag wins although the actor's own kStatusShown is still set, and it starts
  // the delay of ten again.
  battle().flags1() |= BattleRecord::kStatusHidden;
  call::btl_draw_enemy_task(rdram, 0);
  EXPECT_FLOAT_EQ(data.position().y(), -1000.0f);
  EXPECT_EQ(enemy.status_display_delay(), 10);
  // The frames spent waiting for the delay do not hide the icons again, so two calls are left.
  EXPECT_EQ(named(kHideA).size(), 2u);  // the first hidden frame and this one
}

TEST_F(ActorDrawingTest, TheShrinkingStatusMovesTheSizeASixthOfTheWayEachFrame) {
  const BattleActor enemy = posed_actor(0x200);
  battle().enemy_actors(0) = enemy.address();
  enemy.status_key() = 10;
  double s = 1.0;
  for (int f = 0; f < 5; ++f) {
    const float before = enemy.size_factor();
    steps().clear();
    call::btl_draw_enemy_task(rdram, 0);
    // The model rounds to float after each frame because the size factor is stored as one. From
    // 1.0 towards 0.5 it runs 0.9167, 0.8472, 0.7894, and so on, never reaching 0.5 in these five
    // frames.
    s = static_cast<float>(s + (0.5 - s) / 6.0);
    EXPECT_FLOAT_EQ(enemy.size_factor(), static_cast<float>(s)) << f;
    // The icons use the size at the start of the frame, the matrix the new one.
    EXPECT_EQ(static_cast<int32_t>(named(kOffset)[0].word[1]), static_cast<int32_t>(32.0f * before));
    const float n = enemy.size_factor();
    // The new size enters the scales and both pivots but not the translation, so the part stays at
    // (18, 8, 7) while it shrinks.
    expect_matrix(named(kRender)[0].matrix,
                  product({posed_part_layer(n), posed_actor_matrix(n, 0.5, true), translate(18, 8, 7)}));
  }
  // With the status gone, one draw must already move the size back up.
  enemy.status_key() = 0;
  call::btl_draw_enemy_task(rdram, 0);
  EXPECT_GT(enemy.size_factor(), static_cast<float>(s));
}

TEST_F(ActorDrawingTest, StatusesChooseThePalettesEffectsAndAnimationsOfTheParts) {
  // An empty list means that the step must not be called at all, which differs from {0}, one call
  // with mode 0.
  const struct {
    const char* name;
    int8_t status, lasting;
    uint8_t boost;
    uint32_t part_flags;
    std::vector<int32_t> palettes, effects;
    int32_t anim;
  } cases[] = {
      {"none", 0, 0, 0, 0, {0}, {0}, 0x00500001},
      {"poison", 9, 0, 0, 0, {6}, {0}, 0x00500009},
      {"paralysis", 5, 0, 0, 0, {7}, {0}, 0x00500001},  // key 5 absent: key 1
      {"sleep", 3, 0, 0, 0, {5}, {0}, 0x00500001},
      {"lasting", 0, 11, 0, 0, {4}, {0}, 0x0050000B},
      {"boost", 0, 0, 1, 0, {0}, {11}, 0x00500001},
      {"status 8", 8, 0, 0, 0, {0}, {0}, 0x00500008},
      {"keeps its look", 9, 0, 0, ActorPartRecord::kKeepsAppearance, {6}, {}, 0x00500009},
      {"no status animations", 9, 0, 0, ActorPartRecord::kNoStatusAnims, {6}, {0}, 0x00500003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new actor for each case keeps an animation or status chosen earlier from leaking into the
    // next one.
    const BattleActor enemy = posed_actor(0x200);
    battle().enemy_actors(0) = enemy.address();
    enemy.flags() = BattleActor::kStatusAnims | BattleActor::kStatusShown;
    enemy.status_key() = c.status;
    enemy.status_key_11() = c.lasting;
    enemy.boost_mark() = c.boost;
    enemy.first_part().flags() = c.part_flags;
    // This animation is not in the table, so any choice made by the drawing shows up as a change.
    enemy.first_part().anim() = 0x00500003;
    // Clearing per case also means that the group A check after the loop sees only the last case,
    // whose status is 9.
    steps().clear();
    recorded().clear();
    call::btl_draw_enemy_task(rdram, 0);
    EXPECT_EQ(modes(kPalette), c.palettes);
    EXPECT_EQ(modes(kEffect), c.effects);
    EXPECT_EQ(enemy.first_part().anim(), c.anim);
    const auto animates = calls_to(call::npc_sprite_animate.address);
    // The sprite is told to animate once when the animation changes, and not at all when the part
    // keeps 0x00500003.
    ASSERT_EQ(animates.size(), c.anim != 0x00500003 ? 1u : 0u);
    if (!animates.empty()) {
      EXPECT_EQ(animates[0].arg(1), c.anim);
    }
  }
  // The status-8 icon is set with its animation; other statuses' icons by the icon step.
  EXPECT_EQ(modes(kGroupA), (std::vector<int32_t>{9}));
}

TEST_F(ActorDrawingTest, TheStatus7EffectFollowsAndIsReleasedWhenTheStatusEnds) {
  const BattleActor enemy = posed_actor(0x200);
  battle().enemy_actors(0) = enemy.address();
  // The test keeps the address itself, since the actor's field is zeroed on release and the
  // effect's flags are still read afterwards.
  const addr_t effect = make_effect(rdram);
  enemy.status_7_effect() = effect;
  enemy.status_key() = 7;
  const FollowingEffectData data(rdram, guest::load<uint32_t>(rdram, effect + 0xC));
  call::btl_draw_enemy_task(rdram, 0);
  EXPECT_FLOAT_EQ(data.position().y(), -1000.0f);  // not shown
  battle().flags1() |= BattleRecord::kRevived;     // shown whatever the actor's flags
  call::btl_draw_enemy_task(rdram, 0);
  EXPECT_FLOAT_EQ(data.position().x(), 12.0f);
  EXPECT_FLOAT_EQ(data.position().y(), 7.0f);
  // The effect's scale is the actor's height divided by 24, here 32 / 24.
  EXPECT_FLOAT_EQ(data.scale(), 32.0f / 24.0f);
  enemy.status_key() = 0;
  call::btl_draw_enemy_task(rdram, 0);
  EXPECT_EQ(enemy.status_7_effect(), 0u);
  EXPECT_NE(guest::load<uint32_t>(rdram, effect) & kEffectRemove, 0u);
}

// Adds a player built from the same pose. Its expected matrices are simpler, because the player's
// drawing leaves out the part's own offset, rotation and pivot as well as the second scale.
class PlayerDrawingTest : public ActorDrawingTest {
 protected:
  void SetUp() override {
    ActorDrawingTest::SetUp();
    player = posed_actor(0);
    player.flags() = BattleActor::kStatusShown;
    battle().player_actor() = player.address();
    battle().player_effects_display() = make_effect(rdram);
    // Ten HP lies above the low HP range of 1 to 5, so no low HP icon appears unless a test lowers
    // it.
    player_stats(rdram).hp() = 10;
  }
  // An empty view until SetUp points it at the posed actor.
  BattleActor player{nullptr, 0};
};

TEST_F(PlayerDrawingTest, ThePlayerIsDrawnTurnedAroundAndMirroredSixUnitsBehind) {
  call::btl_draw_player_actor(rdram);
  const Step render = named(kRender)[0];
  EXPECT_EQ(render.word[0], 0u);
  EXPECT_EQ(render.word[2], 225u);  // 45 + 180
  // S · P− · R · P+ · T with the part's vertical scale -1; T at the raised anchor plus the
  // part's draw offset.
  const Matrix s = scale(0.75f, -0.5f, 0.5f);
  // The translation is the raised anchor (12, 7, 4) plus only the part's draw offset (5, -2),
  // giving (17, 5, 4); the offset (1, 2, 3) that enemy parts add is not used.
  const Matrix body = product({s, translate(-2, -4, 0), rotation(0, 30, 10), translate(2, 4, 0)});
  expect_matrix(render.matrix, product({body, translate(17, 5, 4)}));
  EXPECT_EQ(named(kDecoration).size(), 1u);
  EXPECT_EQ(BattleActor(rdram, battle().player_actor()).first_part().world_position().x(), 17.0f);

  steps().clear();
  call::btl_draw_player_actor_mirror(rdram);
  const Step mirror = named(kRender)[0];
  EXPECT_EQ(mirror.word[2], 225u);
  EXPECT_EQ(mirror.word[4], 1u);
  const Matrix mirrored_scale = scale(1.125f, -0.75f, 0.75f);
  const Matrix flip = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The scale is the mirror's 0.75 times (1.5, -1, 1). The place loses the raise, 5 - 4 = 1, and
  // goes six units back, 4 - 6 = -2, before the flip.
  expect_matrix(mirror.matrix, product({mirrored_scale, translate(-2, -4, 0), rotation(0, 30, 10), translate(2, 4, 0),
                                        translate(17, 1, -2), flip}));
  EXPECT_TRUE(named(kDecoration).empty());
}

TEST_F(PlayerDrawingTest, LowHpShowsOneOfTwoIcons) {
  const struct {
    int8_t hp;
    bool special;
    std::vector<std::string> icons;
  } cases[] = {
      {1, false, {kShowI, kEndJ}}, {2, false, {kEndI, kShowJ, kEndI}}, {5, false, {kEndI, kShowJ, kEndI}},
      {6, false, {kEndI, kEndJ}},  {1, true, {kEndI, kEndJ}},
  };
  // One HP shows the first icon, 2 to 5 the second, 6 neither, and special mode turns both off
  // even at one HP. The repeated kEndI at 2 and 5 is part of the expected order.
  for (const auto& c : cases) {
    player_stats(rdram).hp() = c.hp;
    battle().flags2() = c.special ? BattleRecord::kSpecialMode : 0;
    steps().clear();
    call::btl_draw_player_actor(rdram);
    std::vector<std::string> icons;
    for (const Step& s : steps())
      if (s.name == kShowI || s.name == kEndI || s.name == kShowJ || s.name == kEndJ)
        icons.push_back(s.name);
    EXPECT_EQ(icons, c.icons) << int(c.hp) << (c.special ? " special" : "");
  }
}

TEST_F(PlayerDrawingTest, BattleBytesShowIconsEAndF) {
  const struct {
    int8_t f, e;
    std::vector<std::string> icons;
  } cases[] = {{0, 0, {kEndF, kEndE}}, {1, 0, {kShowF, kEndE, kEndE}}, {1, 1, {kShowF, kEndE, kShowE, kEndF}}};
  // When both counters run, F is shown first and ended last, so only E remains on display; the
  // lists check this order and not just the set of calls.
  for (const auto& c : cases) {
    battle().player_effect_f_turns() = c.f;
    battle().player_effect_e_turns() = c.e;
    steps().clear();
    call::btl_draw_player_actor(rdram);
    std::vector<std::string> icons;
    for (const Step& s : steps())
      if (s.name == kShowE || s.name == kEndE || s.name == kShowF || s.name == kEndF)
        icons.push_back(s.name);
    EXPECT_EQ(icons, c.icons) << int(c.f) << int(c.e);
  }
}

TEST_F(PlayerDrawingTest, TheFadedLookAndAbilitiesChooseThePlayersPalette) {
  // The partner is never drawn here; only its presence in the battle record matters, as the faded
  // palette 12 needs one.
  const BattleActor partner = posed_actor(0x100);
  const struct {
    const char* name;
    uint32_t flags2;
    bool with_partner;
    int8_t status;
    std::set<int32_t> abilities;
    std::vector<int32_t> palettes;
  } cases[] = {
      {"plain", 0, true, 0, {}, {0}},
      {"faded with a partner", BattleRecord::kPlayerFaded, true, 0, {}, {12}},
      {"faded without a partner", BattleRecord::kPlayerFaded, false, 0, {}, {0}},
      {"faded and poisoned", BattleRecord::kPlayerFaded, true, 9, {}, {13}},
      {"never faded", BattleRecord::kPlayerFaded | BattleRecord::kPlayerNeverFaded, true, 0, {}, {0}},
      {"ability 21", 0, true, 0, {21}, {8}},
      {"ability 19", 0, true, 0, {19}, {4}},
      {"poison", 0, true, 9, {}, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole word is assigned, so flags from the previous case do not carry over.
    battle().flags2() = c.flags2;
    battle().partner_actor() = c.with_partner ? partner.address() : 0;
    player.status_key() = c.status;
    // Cleared for each case so that a lasting status cannot decide the palette.
    player.status_key_11() = 0;
    stand_ins().active_abilities = c.abilities;
    steps().clear();
    call::btl_draw_player_actor(rdram);
    EXPECT_EQ(modes(kPalette), c.palettes);
  }
  // Ability 19 holds the lasting status on the player.
  EXPECT_EQ(player.status_key_11(), 0);
  // During the cases above the player had only kStatusShown. With status animations also on,
  // drawing under ability 19 sets the lasting status key to 11 and its turns to 127.
  player.flags() |= BattleActor::kStatusAnims;
  stand_ins().active_abilities = {19};
  call::btl_draw_player_actor(rdram);
  EXPECT_EQ(player.status_key_11(), 11);
  EXPECT_EQ(player.status_turns_11(), 127);
}

}  // namespace
}  // namespace actor_drawing_test
}  // namespace game::battle_testing
