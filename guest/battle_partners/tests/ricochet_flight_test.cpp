// The sixth partner overlay's flight and effects. The flight runs from a script, frame by
// frame, against a model of the bouncing written apart from the code (edges, mirrors,
// turn rates, sounds, shrinking, the body's place, the cue and the exit); the model moves
// its points with the game's own routine, so that both agree to the last bit. The trail
// and the boost's effect are checked against the calls they make.

#include <array>
#include <vector>

#include "battle_partners/ricochet_flight.h"
#include "calls/effects_maps.h"
#include "game_data/effect_spawn.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace ricochet_flight_test {
namespace {

using guest::addr_t;

// The turn rates the flight draws: random_number answers from this list, in turn.
std::vector<int32_t>& rolls() {
  // Kept in a function-local static, so the answers outlive a single test. SetUp clears them, and
  // a test that lets the game draw puts its own list in first.
  static std::vector<int32_t> values;
  return values;
}
size_t& next_roll() {
  // The draw position belongs to the list above. Whoever replaces the list sets this back to 0, or
  // the first draw would start in the middle of the new one.
  static size_t next = 0;
  return next;
}
void stand_in_random(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  const std::vector<int32_t>& r = rolls();
  // An empty list answers 0 and leaves the position alone, which also keeps the modulo from
  // dividing by zero. Otherwise the list repeats: with {4, 4, 0} the fourth draw gives 4 again.
  ctx->r2 = r.empty() ? 0 : r[next_roll()++ % r.size()];
}

// A spawn that records its call and hands out a fresh instance.
template <addr_t Address>
void stand_in_spawn(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  // The instance address goes back in a 64-bit register, so it is sign-extended from 32 bits as
  // the MIPS convention wants.
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}
// The trail's spawn has nine argument words: the last one is kept apart.
int32_t& trail_time() {
  static int32_t time = 0;
  return time;
}
void stand_in_trail(uint8_t* rdram, recomp_context* ctx) {
  trail_time() = static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 8));
  stand_in_spawn<effects::spawn_effect_59.address>(rdram, ctx);
}

class RicochetFlightTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    load_overlay(6);
    rolls().clear();
    next_roll() = 0;
    stand_in(call::random_number.address, stand_in_random);
    stand_in(call::sound_play_positional.address, record_only<call::sound_play_positional.address>);
    stand_in(call::free_effect_instance.address, record_only<call::free_effect_instance.address>);
    stand_in(effects::spawn_effect_59.address, stand_in_trail);
    stand_in(effects::spawn_effect_5a.address, stand_in_spawn<effects::spawn_effect_5a.address>);
    stand_in(effects::spawn_effect_5c.address, stand_in_spawn<effects::spawn_effect_5c.address>);
    stand_in(effects::spawn_effect_5d.address, record_only<effects::spawn_effect_5d.address>);
    stand_in(effects::spawn_effect_5f.address, record_only<effects::spawn_effect_5f.address>);
    partner = add_actor(actor_id::kPartner);
    player = add_actor(actor_id::kPlayer);
    // Two floats, x at offset 0 and y at offset 4, used by move() as its scratch point.
    point_ = alloc(8);
  }

 public:
  // x += d sin h, y -= d cos h, by the game's routine.
  void move(float& x, float& y, float d, float h) {
    // The routine takes guest addresses, so the host floats make a round trip through guest
    // memory. They are stored and loaded as floats, which loses no bits.
    guest::store<float>(rdram, point_, x);
    guest::store<float>(rdram, point_ + 4, y);
    call::move_point_by_heading(rdram, point_, point_ + 4, d, h);
    x = guest::load<float>(rdram, point_);
    y = guest::load<float>(rdram, point_ + 4);
  }

  // Empty handles until SetUp adds the actors.
  BattleActor partner{nullptr, 0}, player{nullptr, 0};

 private:
  addr_t point_ = 0;
};

// Brings an angle into [0, 360) by whole turns: -45 becomes 315, and 360 becomes 0.
float wrapped(float a) {
  while (a < 0.0f || a >= 360.0f)
    a += a < 0.0f ? 360.0f : -360.0f;
  return a;
}

// The flight as the game flies it, one call at a time.
struct FlightModel {
  // The test fills the first six members by position (test, shrink, x, y, z, scale), so their
  // order matters. They must also stay ahead of at_x and at_y, whose defaults copy x and y.
  RicochetFlightTest* test;
  double shrink;
  float x, y, z, scale;
  float heading = 0, turn = 0, tilt = 0;
  float body_x = 0, body_y = 0, body_z = 0;
  float at_x = x, at_y = y;  // the partner, placed where the movement is by every call that goes on
  int frames = 0, state = 0, phase = 0;
  bool time_up = false;
  // Counts the model's own draws. It is separate from next_roll(), so model and game read the same
  // list without using up each other's answers.
  size_t roll = 0;
  // What the last call did.
  std::vector<int32_t> sounds;
  bool cue = false, ended = false, left_bounce = false;
  int32_t status = 0;

  void turn_to(float h) {
    heading = h;
    turn = static_cast<float>(rolls()[roll++ % rolls().size()] - 2);
  }
  void sound() {
    sounds.push_back(phase == 0 ? 0x29C : 0x29B);
    phase = 1 - phase;
  }
  // False when an edge is reached after the time is up.
  bool edges() {
    // The edges are tested in turn, not as alternatives: in a corner the later test sees the
    // heading the earlier one has just set, and a second rate is drawn. A heading that already
    // leads back inside is not mirrored again. This edge makes no sound.
    if (x < -160.0f) {
      if (time_up)
        return false;
      // 315 gives 180 - 135 = 45, the same climb or fall with the sideways part reversed. The
      // result is never in the next range, so one visit draws one rate.
      if (heading >= 270.0f && heading < 360.0f)
        turn_to(180.0f - wrapped(heading + 180.0f)), left_bounce = true;
      if (heading >= 180.0f && heading < 270.0f)
        turn_to(180.0f - wrapped(heading + 180.0f)), left_bounce = true;
    }
    if (x > 160.0f) {
      if (time_up)
        return false;
      // 45 gives 540 - 225 = 315. The sound below lies outside this test, so it plays on each call
      // that finds the point past the edge, even without a turn.
      if (heading >= 0.0f && heading < 180.0f)
        turn_to(540.0f - wrapped(heading + 180.0f));
      sound();
    }
    if (y < 0.0f) {
      if (time_up)
        return false;
      // 315 gives 360 - 135 = 225, and 45 gives 360 - 225 = 135.
      if ((heading >= 270.0f && heading < 360.0f) || (heading >= 0.0f && heading < 90.0f))
        turn_to(360.0f - wrapped(heading + 180.0f));
      sound();
    }
    if (y > 130.0f) {
      if (time_up)
        return false;
      // 135 gives 720 - 315 = 405. The result is a full turn too high here and comes back into
      // range, as 45, when go_on() wraps the heading.
      if (heading >= 90.0f && heading < 270.0f)
        turn_to(720.0f - wrapped(heading + 180.0f));
      sound();
    }
    return true;
  }
  void step() {
    go_on();
    // The call that ends the flight still moves x and y but leaves the partner where the call
    // before put it.
    if (!ended) {
      at_x = x;
      at_y = y;
    }
  }
  void go_on() {
    sounds.clear();
    cue = left_bounce = false;
    status = 0;
    if (state == 0) {
      heading = 315.0f;
      turn = 0.0f;
      frames = 90;
      state = 1;
      return;
    }
    if (state == 1) {
      // The move comes first and the edges are tested on the new point, so the point may lie
      // outside the field for a call.
      test->move(x, y, 32.0f, heading);
      if (edges()) {
        // Half the turn rate is added on every bouncing call, the one that bounces included, so
        // the course bends by at most one degree a call. The sum is made in double and then
        // rounded to float, as the bit-for-bit comparison needs.
        heading = wrapped(static_cast<float>(static_cast<double>(heading) + static_cast<double>(turn) * 0.5));
        // The tilt is measured from the starting heading: 0 at 315, and 90 at 45.
        tilt = wrapped(heading - 315.0f);
        // With scale 1.5 and shrink 0.125 the floor of 1 is reached after four calls.
        scale = static_cast<float>(static_cast<double>(scale) - shrink);
        if (scale < 1.0f)
          scale = 1.0f;
        float dx = 0.0f, dy = 0.0f;
        // Moved from the origin, the point becomes the offset itself: 15 units per unit of scale
        // behind the flight, so 45 units at scale 3.
        test->move(dx, dy, -15.0f * scale, heading);
        body_x = x + dx;
        body_y = y + dy;
        body_z = z + 5.0f;
        // Tested before the count goes down: the first bouncing call sees 90, so the 21st sees 70.
        cue = frames == 70;
        // Ninety calls bring the count to 0 and the 91st sets time_up, so the 92nd is the first
        // that can leave through an edge.
        if (frames != 0)
          --frames;
        else
          time_up = true;
        return;
      }
      // No return here: the call that meets the edge goes on into the exit below and moves a
      // second time. It takes the count from 5 to 4, and the fifth call after it finds 0 and ends
      // the flight.
      frames = 5;
      state = 3;
    }
    test->move(x, y, 32.0f, heading);
    body_x = x;
    body_y = y;
    body_z = z;
    if (frames != 0) {
      --frames;
      return;
    }
    tilt = 0.0f;
    ended = true;
    status = 2;
  }
};

TEST_F(RicochetFlightTest, TheFlightBouncesOffTheEdgesUntilItsTimeIsUpAndThenFliesOut) {
  // The last case draws only 2, a turn rate of 0, and has no shrink, so it flies straight lines
  // between bounces at the smallest scale.
  const struct {
    float x, y, scale;
    double shrink;
    std::vector<int32_t> rolls;
  } cases[] = {{-100.0f, 40.0f, 3.0f, 0.05, {0, 4, 1, 3, 2}},
               {0.0f, 100.0f, 1.5f, 0.125, {4, 4, 0}},
               {150.0f, 10.0f, 1.0f, 0.0, {2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    recorded().clear();
    rolls() = c.rolls;
    next_roll() = 0;
    data::partner6_flight_shrink(rdram) = c.shrink;
    partner.position().set(c.x, c.y, -10.0f);
    partner.scale().set(c.scale, c.scale, c.scale);
    data::partner6_effect(rdram) = 0x12345678;  // what an earlier occupant left there
    FlightModel model{this, c.shrink, c.x, c.y, -10.0f, c.scale};
    const ScriptInstance script = call_script(call::battle_partner6_BounceStep.address, {});
    std::vector<uint32_t> all_sounds;
    int calls = 0, state1_calls = 0, left_bounces = 0, edge_sounds = 0;
    int contact_call = -1;
    addr_t body_effect = 0;
    while (!model.ended && calls < 400) {
      SCOPED_TRACE(calls);
      // Marks where this call's records begin, so that each frame is checked on its own.
      const size_t before = recorded().size();
      const int model_state = model.state;
      model.step();
      frames(1);
      ++calls;
      if (model_state == 1)
        ++state1_calls;
      // The model passes from bouncing to exit within one call, and this keeps that call's number
      // for the length check after the loop.
      if (model_state == 1 && model.state == 3)
        contact_call = calls;
      left_bounces += model.left_bounce ? 1 : 0;
      edge_sounds += static_cast<int>(model.sounds.size());
      const std::vector<Recorded> made(recorded().begin() + static_cast<std::ptrdiff_t>(before), recorded().end());
      std::vector<int32_t> sounds;
      int puffs = 0, cues = 0;
      for (const Recorded& r : made) {
        // 0x29D belongs to the cue and is checked further down; it takes no part in the
        // alternation.
        if (r.address == call::sound_play_positional.address && r.arg(0) != 0x29D) {
          sounds.push_back(r.arg(0));
          all_sounds.push_back(r.word[0]);
          EXPECT_FLOAT_EQ(r.farg(2), partner.motion().position().x());
          EXPECT_FLOAT_EQ(r.farg(3), partner.motion().position().y());
        }
        if (r.address == effects::spawn_effect_5d.address) {
          ++cues;
          EXPECT_EQ(r.arg(0), 0);
          EXPECT_FLOAT_EQ(r.farg(1), -50.0f);
          EXPECT_FLOAT_EQ(r.farg(2), 20.0f);
          EXPECT_EQ(r.arg(5), 120);
        }
        if (r.address == effects::spawn_effect_5f.address) {
          ++puffs;
          EXPECT_EQ(r.arg(0), 3);
          EXPECT_FLOAT_EQ(r.farg(1), model.at_x);
          EXPECT_FLOAT_EQ(r.farg(2), model.at_y);
          EXPECT_FLOAT_EQ(r.farg(3), -10.0f);
          EXPECT_EQ(r.arg(5), 10);
        }
        if (r.address == effects::spawn_effect_5c.address) {
          EXPECT_EQ(calls, 1);
          EXPECT_EQ(r.arg(0), 1);
          EXPECT_FLOAT_EQ(r.farg(1), c.x);
          EXPECT_FLOAT_EQ(r.farg(2), c.y);
          // Taken from the overlay's own variable, which also proves that the old value there was
          // replaced.
          body_effect = data::partner6_effect(rdram);
        }
      }
      EXPECT_EQ(sounds, model.sounds);
      EXPECT_EQ(cues, model.cue ? 1 : 0);
      int cue_sounds = 0;
      for (const Recorded& r : made)
        if (r.address == call::sound_play_positional.address && r.arg(0) == 0x29D) {
          ++cue_sounds;
          EXPECT_EQ(r.farg(2), 0.0f);
          EXPECT_EQ(r.farg(4), 0.0f);
        }
      EXPECT_EQ(cue_sounds, cues);
      EXPECT_EQ(puffs, model.ended ? 0 : 1);
      EXPECT_EQ(script.localWords(kAfterCall), model.ended ? 1 : 0);
      // The partner's place and its movement's place are checked separately because they part on
      // the last call, when only the movement goes on.
      EXPECT_FLOAT_EQ(partner.position().x(), model.at_x);
      EXPECT_FLOAT_EQ(partner.position().y(), model.at_y);
      EXPECT_FLOAT_EQ(partner.motion().position().x(), model.x);
      EXPECT_FLOAT_EQ(partner.motion().position().y(), model.y);
      EXPECT_FLOAT_EQ(partner.position().z(), -10.0f);
      EXPECT_FLOAT_EQ(partner.motion().heading(), model.heading);
      EXPECT_FLOAT_EQ(partner.rotation().z(), model.tilt);
      EXPECT_FLOAT_EQ(partner.scale().x(), model.scale);
      EXPECT_FLOAT_EQ(partner.scale().z(), model.scale);
      EXPECT_GE(partner.scale().y(), 1.0f);
      ASSERT_NE(body_effect, 0u);
      const RicochetBodyData body(rdram, EffectObject(rdram, body_effect).data());
      // The model works out no body place on the set-up call.
      if (calls > 1) {
        EXPECT_FLOAT_EQ(body.position().x(), model.body_x);
        EXPECT_FLOAT_EQ(body.position().y(), model.body_y);
        EXPECT_FLOAT_EQ(body.position().z(), model.body_z);
      }
      EXPECT_FLOAT_EQ(body.heading(), model.heading);
      EXPECT_FLOAT_EQ(body.scale_x(), model.scale);
      EXPECT_FLOAT_EQ(body.scale_y(), model.scale);
      EXPECT_EQ((EffectObject(rdram, body_effect).flags() & kEffectEndRequest) != 0, model.ended);
      // The cue comes on the 21st call of the bouncing.
      if (cues != 0) {
        EXPECT_EQ(state1_calls, 21);
      }
    }
    EXPECT_TRUE(model.ended);
    // The bouncing cannot end in its first 91 calls; the exit takes five more.
    EXPECT_GT(state1_calls, 91);
    EXPECT_EQ(calls, contact_call + 5);
    // The sounds alternate over the whole flight, starting with the first.
    for (size_t i = 0; i < all_sounds.size(); ++i)
      EXPECT_EQ(all_sounds[i], i % 2 == 0 ? 0x29Cu : 0x29Bu) << i;
    EXPECT_EQ(static_cast<int>(all_sounds.size()), edge_sounds);
    EXPECT_GT(edge_sounds, 0);
    if (c.x < 0.0f) {
      EXPECT_GT(left_bounces, 0);
    }
    // A draw too many or too few in the game shows here, even if the repeating list hid it from
    // the headings.
    EXPECT_EQ(calls_to(call::random_number.address).size(), model.roll);
  }
}

TEST_F(RicochetFlightTest, TheSetUpCallStaysInPlaceAndAlreadyLeavesAPuff) {
  partner.position().set(20.0f, 60.0f, 4.0f);
  partner.scale().set(2.0f, 2.0f, 2.0f);
  const ScriptInstance script = script_with({});
  EXPECT_EQ(call::battle_partner6_BounceStep(rdram, script, true), kScriptBlocked);
  EXPECT_FLOAT_EQ(partner.position().x(), 20.0f);
  EXPECT_FLOAT_EQ(partner.position().y(), 60.0f);
  const ActorMotion m = partner.motion();
  EXPECT_FLOAT_EQ(m.heading(), 315.0f);
  EXPECT_FLOAT_EQ(m.pace(), 32.0f);
  EXPECT_EQ(m.move_time(), 90);
  const auto puffs = calls_to(effects::spawn_effect_5f.address);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_FLOAT_EQ(puffs[0].farg(1), 20.0f);
  EXPECT_FLOAT_EQ(puffs[0].farg(4), 1.0f);
  const RicochetBodyData body(rdram, EffectObject(rdram, data::partner6_effect(rdram)).data());
  EXPECT_FLOAT_EQ(body.heading(), 315.0f);
  EXPECT_FLOAT_EQ(body.scale_x(), 2.0f);
  // The first flying call heads down and to the left.
  EXPECT_EQ(call::battle_partner6_BounceStep(rdram, script, false), kScriptBlocked);
  // At 315 degrees a step of 32 takes about 22.6 from both x and y, so (20, 60) becomes roughly
  // (-2.6, 37.4).
  EXPECT_LT(partner.position().x(), 20.0f);
  EXPECT_LT(partner.position().y(), 60.0f);
  // A new first call starts the flight again from the set-up.
  EXPECT_EQ(call::battle_partner6_BounceStep(rdram, script, true), kScriptBlocked);
  EXPECT_EQ(calls_to(effects::spawn_effect_5c.address).size(), 2u);
  EXPECT_EQ(partner.motion().move_time(), 90);
}

TEST_F(RicochetFlightTest, TheTrailRunsFromThePartnerToThePlayerAtARandomSize) {
  data::partner6_trail_size_step(rdram) = 0.1;
  partner.position().set(10.0f, 20.0f, 30.0f);
  player.position().set(-50.0f, 0.5f, 5.0f);
  for (const int32_t roll : {7, 0}) {
    SCOPED_TRACE(roll);
    recorded().clear();
    rolls() = {roll};
    next_roll() = 0;
    EXPECT_EQ(call::battle_partner6_SpawnTrailEffect(rdram, script_with({}), true), kScriptDoneGoOn);
    ASSERT_EQ(calls_to(call::random_number.address).size(), 1u);
    EXPECT_EQ(calls_to(call::random_number.address)[0].arg(0), 10);
    const auto trail = calls_to(effects::spawn_effect_59.address);
    ASSERT_EQ(trail.size(), 1u);
    const Recorded& t = trail[0];
    EXPECT_EQ(t.arg(0), 1);
    // The start is offset from the partner by (-5.5, +15.5, +5): 10 - 5.5 = 4.5, 20 + 15.5 = 35.5
    // and 30 + 5 = 35. The end is the player's position unchanged.
    EXPECT_FLOAT_EQ(t.farg(1), 4.5f);
    EXPECT_FLOAT_EQ(t.farg(2), 35.5f);
    EXPECT_FLOAT_EQ(t.farg(3), 35.0f);
    EXPECT_FLOAT_EQ(t.farg(4), -50.0f);
    EXPECT_FLOAT_EQ(t.farg(5), 0.5f);
    EXPECT_FLOAT_EQ(t.farg(6), 5.0f);
    // A roll of 7 gives 1.7 and a roll of 0 gives 1.0. The comparison is exact, so the sum has to
    // be made in double and rounded once.
    EXPECT_EQ(t.farg(7), static_cast<float>(1.0 + roll * 0.1));
    EXPECT_EQ(trail_time(), 30);
    // The newest instance lies one stride before the next free one.
    EXPECT_EQ(data::partner6_effect(rdram), kEffects + stand_ins().next_effect - kEffectStride);
  }
}

TEST_F(RicochetFlightTest, TheBoostsEffectReplacesTheOneTheBattleHeld) {
  using testing::FX;
  // With nothing held there must be no free call; with an instance held, exactly that one is
  // freed.
  for (const addr_t held : {addr_t{0}, make_effect(rdram)}) {
    SCOPED_TRACE(held);
    recorded().clear();
    battle().player_follow_a() = held;
    EXPECT_EQ(call::battle_partner6_ReplaceBattleEffect(rdram, script_with({FX(12.5), FX(-3.0), FX(40.0)}), true),
              kScriptDoneGoOn);
    const auto freed = calls_to(call::free_effect_instance.address);
    ASSERT_EQ(freed.size(), held != 0 ? 1u : 0u);
    if (held != 0) {
      EXPECT_EQ(freed[0].word[0], held);
    }
    const auto made = calls_to(effects::spawn_effect_5a.address);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].arg(0), 0);
    EXPECT_FLOAT_EQ(made[0].farg(1), 12.5f);
    EXPECT_FLOAT_EQ(made[0].farg(2), -3.0f);
    EXPECT_FLOAT_EQ(made[0].farg(3), 40.0f);
    EXPECT_FLOAT_EQ(made[0].farg(4), 1.5f);
    EXPECT_EQ(made[0].arg(5), 0);
    // The battle's field must now hold the new instance, not the one just freed.
    EXPECT_EQ(battle().player_follow_a(), kEffects + stand_ins().next_effect - kEffectStride);
  }
}

}  // namespace
}  // namespace ricochet_flight_test
}  // namespace game::battle_testing
