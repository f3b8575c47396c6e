// The shape every partner overlay shares: one overlay resident at a time, the hops out
// and back, the follow and its frame counter, and the entity whirl against a model of
// its circle worked out apart from the code.

#include <cmath>
#include <numbers>

#include "game_data/partner_overlays.h"
#include "partner_fixture.h"
#include "partners/burster.h"
#include "partners/vovedizez.h"
#include "partners/zedivurez.h"

namespace game::partner_testing {
namespace overlay_shape_test {
namespace {

// Guest memory the whirl record's pointer is aimed at, since the overlays reach the record only
// through that pointer.
constexpr addr_t kWhirlRecord = 0x80650000;
// Stands for the whirling entity. Some tests need only its nonzero address; the circling test
// fills in its position too.
constexpr addr_t kEntity = 0x80651000;

// An overlay's common members as its section lays them out.
struct Overlay {
  const char* name;
  guest::SectionNumber section;
  addr_t init, take_out, update, put_away;
  int16_t height, diameter;
};
constexpr Overlay kOverlays[] = {
    {"vovedizez", kVovedizezSection, 0x802BD174, 0x802BD188, 0x802BD1D0, 0x802BDB84, 24, 20},
    {"burster", kBursterSection, 0x802BD2D8, 0x802BD300, 0x802BD338, 0x802BE4E8, 28, 24},
    {"zedivurez", kZedivurezSection, 0x802BD100, 0x802BD148, 0x802BD180, 0x802BE8D4, 37, 40},
    {"ambler", kAmblerSection, 0x802BD100, 0x802BD114, 0x802BD14C, 0x802BD52C, 24, 20},
    {"plodder", kPlodderSection, 0x802BD100, 0x802BD114, 0x802BD14C, 0x802BD1B4, 24, 20},
    {"floater", kFloaterSection, 0x802BD100, 0x802BD110, 0x802BD148, 0x802BD1B0, 20, 20},
};

// Loads no section in its set-up; each test loads the overlays it needs.
class OverlayShape : public PartnerRoom {};

// The partner overlay range, as large as the largest partner overlay.
constexpr uint32_t kPartnerRangeSize = 0x2E00;

TEST_F(OverlayShape, OnlyTheResidentOverlaysFunctionsAreReachable) {
  for (const Overlay& o : kOverlays) {
    // The whole range is unloaded first, so nothing of the previous overlay can remain to answer a
    // lookup.
    recomp::overlays::unload_overlays(static_cast<int32_t>(kPartnerOverlayAddress), kPartnerRangeSize);
    load_section(o.section);
    // Init gives the NPC its size, which shows that the resident overlay is the one that ran.
    run_npc_function(o.init);
    EXPECT_EQ(npc().collision_height(), o.height) << o.name;
    EXPECT_EQ(npc().collision_diameter(), o.diameter) << o.name;
    for (const Overlay& other : kOverlays) {
      // An address the resident overlay uses itself is skipped, because a lookup there rightly
      // succeeds: ambler and plodder both have their update at 0x802BD14C.
      if (other.update != o.update && other.update != o.take_out) {
        EXPECT_EQ(recomp::overlays::find_function(other.update), nullptr) << o.name << " holds " << other.name;
      }
    }
    EXPECT_NE(recomp::overlays::find_function(o.update), nullptr) << o.name;
  }
}

TEST_F(OverlayShape, AnOverlayLoadedOverAnotherAnswersAtItsAddresses) {
  // The second load takes the place of the first with no unload between them.
  load_section(kZedivurezSection);
  load_section(kFloaterSection);
  run_npc_function(kPartnerOverlayAddress);
  EXPECT_EQ(npc().collision_height(), 20) << "the floater's init, not zedivurez's";
  // Zedivurez's TakeOut was here; the floater's Update answers now.
  EXPECT_EQ(run_script_function(0x802BD148, true), 0);
  // These are the calls of a flying partner's first update: init, then trail and follow, with the
  // frame counted under index 11.
  EXPECT_EQ(called_addresses(),
            (std::vector<uint32_t>{call::partner_flying_init.address, call::partner_flying_record_trail.address,
                                   call::partner_flying_update.address}));
  EXPECT_EQ(player_stats(rdram).partner_field_frames(11), 1);
}

TEST_F(OverlayShape, TakeOutAndPutAwayHopUntilTheStepReportsDone) {
  for (const Overlay& o : kOverlays) {
    load_section(o.section);
    for (const bool take_out : {true, false}) {
      calls().clear();
      const uint32_t begin = take_out ? call::partner_emerge_begin.address : call::partner_put_away_init.address;
      const uint32_t step = take_out ? call::partner_emerge_step.address : call::partner_put_away_update.address;
      // The stub holds a reference to this round's counter, so a step needs a new stub before it
      // is run in another round.
      int steps = 0;
      results()[step] = [&steps](recomp_context* c) {
        EXPECT_EQ(static_cast<uint32_t>(c->r4), kNpc);
        return ++steps == 3 ? 1u : 0u;
      };
      const addr_t function = take_out ? o.take_out : o.put_away;
      // The first call does both the beginning and the first step. The step reports done on its
      // third run, so three calls return 0, 0 and 1.
      EXPECT_EQ(run_script_function(function, true), 0) << o.name;
      EXPECT_EQ(run_script_function(function, false), 0) << o.name;
      EXPECT_EQ(run_script_function(function, false), 1) << o.name;
      EXPECT_EQ(called_addresses(), (std::vector<uint32_t>{begin, step, step, step})) << o.name;
      EXPECT_EQ(calls().front().a0, kNpc);
    }
  }
}

// The follow of each overlay, and whether it counts its frame before or after it.
struct FollowCase {
  const char* name;
  guest::SectionNumber section;
  addr_t update;
  bool flying;
  int counter;
  bool counts_first;
};
constexpr FollowCase kFollowCases[] = {
    {"vovedizez", kVovedizezSection, 0x802BD1D0, false, 1, true},
    {"burster", kBursterSection, 0x802BD338, false, 3, true},
    {"zedivurez", kZedivurezSection, 0x802BD180, true, 4, true},
    {"ambler", kAmblerSection, 0x802BD14C, false, 5, true},
    {"plodder", kPlodderSection, 0x802BD14C, false, 10, false},
    {"floater", kFloaterSection, 0x802BD148, true, 11, false},
};

TEST_F(OverlayShape, UpdateFollowsAndCountsItsOwnFrames) {
  for (const FollowCase& f : kFollowCases) {
    load_section(f.section);
    // The whirl record's pointer word is data of each overlay with a whirl.
    for (const auto& [section, pointer] : {std::pair{kVovedizezSection, data::vovedizez_whirl_record.address},
                                           std::pair{kBursterSection, data::burster_whirl_record.address},
                                           std::pair{kZedivurezSection, data::zedivurez_whirl_record.address},
                                           std::pair{kAmblerSection, data::ambler_whirl_record.address}})
      if (f.section.value == section.value)
        guest::store<uint32_t>(rdram, pointer, kWhirlRecord);
    // Every counter starts at 100, so a count added to the wrong entry is noticed.
    for (int i = 0; i < 12; ++i)
      player_stats(rdram).partner_field_frames(i) = 100;
    // The flags are cleared for each overlay, so that a mark left by the burster is not seen on
    // the next one.
    npc().flags() = 0;
    const uint32_t init = f.flying ? call::partner_flying_init.address : call::partner_walking_init.address;
    const uint32_t trail =
        f.flying ? call::partner_flying_record_trail.address : call::partner_walking_record_trail.address;
    const uint32_t follow = f.flying ? call::partner_flying_update.address : call::partner_walking_update.address;
    std::vector<int32_t> seen;
    // The stub reads the counter from inside the follow, the one moment that tells counting before
    // from counting after: 101 or 100 on the first frame.
    results()[follow] = [&](recomp_context*) {
      seen.push_back(player_stats(rdram).partner_field_frames(f.counter));
      return 0u;
    };
    calls().clear();
    for (int frame = 0; frame < 3; ++frame)
      EXPECT_EQ(run_script_function(f.update, frame == 0), 0) << f.name;
    // Init runs on the first frame only; the trail is recorded ahead of the follow on each of the
    // three.
    EXPECT_EQ(called_addresses(), (std::vector<uint32_t>{init, trail, follow, trail, follow, trail, follow})) << f.name;
    EXPECT_EQ(calls().front().a0, kNpc);
    EXPECT_EQ(calls().front().a1, 1u) << f.name;
    const int32_t first = f.counts_first ? 101 : 100;
    EXPECT_EQ(seen, (std::vector<int32_t>{first, first + 1, first + 2})) << f.name;
    // The burster marks its NPC on every call.
    EXPECT_EQ((npc().flags() & 0x10000u) != 0, f.section.value == kBursterSection.value) << f.name;
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(player_stats(rdram).partner_field_frames(i), i == f.counter ? 103 : 100) << f.name << " " << i;
    // The stub refers to `seen` and `f`, which end with this round, so it must not stay installed.
    results().erase(follow);
  }
}

TEST_F(OverlayShape, PartnersWithoutAWhirlIgnoreTheWhirlingEntity) {
  for (const FollowCase& f : kFollowCases) {
    // Here counts_first also picks the overlays: the two that count after the follow, plodder and
    // floater, are the ones without a whirl.
    if (f.counts_first)
      continue;
    load_section(f.section);
    data::partner_whirl_entity(rdram) = kEntity;
    npc().pos().set(30.0f, 0.0f, 0.0f);
    calls().clear();
    // This is not a first call, so there is no init and only the trail and the follow are
    // recorded.
    run_script_function(f.update, false);
    EXPECT_EQ(calls().size(), 2u) << f.name;
    EXPECT_EQ(npc().pos().x(), 30.0f) << f.name;
    EXPECT_EQ(data::partner_whirl_entity(rdram), kEntity) << f.name;
  }
}

TEST_F(OverlayShape, ReturnDoneFinishesAtOnce) {
  // Each of these functions calls nothing and returns 2, the status that finished script functions
  // give elsewhere in these tests.
  for (const auto& [section, address] :
       {std::pair{kAmblerSection, 0x802BD524u}, std::pair{kPlodderSection, 0x802BD1ACu},
        std::pair{kFloaterSection, 0x802BD1A8u}}) {
    load_section(section);
    calls().clear();
    EXPECT_EQ(run(address), 2u);
    EXPECT_TRUE(calls().empty());
  }
}

// The whirl as the game shapes it, in host arithmetic.
struct WhirlModel {
  float x, y, z, radius, angle, step, phase;
  int state, timer;
};

// Works out one frame of circling. The order matters: the position uses the angle, radius and
// phase from before this frame's changes, and only then does each of them move on.
void model_circle(WhirlModel& m, float ex, float ez, double increment) {
  const double radians = m.angle * 2.0 * std::numbers::pi / 360.0;
  m.x = ex + static_cast<float>(std::sin(radians)) * m.radius;
  m.z = ez - static_cast<float>(std::cos(radians)) * m.radius;
  // Adding 360 before the remainder keeps the angle from going negative: 2 less a step of 6
  // becomes 356.
  m.angle = std::fmod(m.angle - m.step + 360.0f, 360.0f);
  // The radius moves by 1 a frame until it lies between 19 and 20, then rests: 30 comes down to 20
  // in ten frames, and 5 goes up to 19 in fourteen.
  if (m.radius > 20.0f)
    m.radius -= 1.0f;
  else if (m.radius < 19.0f)
    m.radius += 1.0f;
  // The rise follows the sine of the phase. It is about 2.3 at the starting phase of 50 and
  // settles at 1.5 a frame once the phase reaches its limit of 150.
  m.y += static_cast<float>(std::sin(m.phase * 2.0 * std::numbers::pi / 360.0) * 3.0);
  m.phase = std::fmin(m.phase + 3.0f, 150.0f);
  // The sum is made in double and then narrowed. From 6, an increment of 0.5 reaches the cap of 40
  // after 68 frames, while 0.25 ends at 36 after 120.
  m.step = std::fmin(static_cast<float>(m.step + increment), 40.0f);
  if (--m.timer == 0)
    m.state = 2;
}

TEST_F(OverlayShape, TheWhirlCirclesTheEntityThenLetsGoAndSettles) {
  struct Case {
    float start_x, start_z, entity_x, entity_z;
    double increment;
  };
  // From farther than 20 the whirl pulls in, from nearer than 19 it pushes out; a small
  // increment leaves the step below its cap of 40.
  for (const Case c : {Case{30.0f, 0.0f, 0.0f, 0.0f, 0.5}, Case{-5.0f, 12.0f, 5.0f, 4.0f, 0.25},
                       Case{3.0f, 0.0f, 0.0f, -4.0f, 0.125}}) {
    load_section(kAmblerSection);
    guest::store<uint32_t>(rdram, data::ambler_whirl_record.address, kWhirlRecord);
    // The increment is the overlay's own data, so it is replaced after the section is loaded; each
    // case can then choose how fast the step grows.
    guest::store<double>(rdram, data::ambler_whirl_step_increment.address, c.increment);
    for (addr_t a = 0; a < 0x100; a += 4)
      guest::store<uint32_t>(rdram, kEntity + a, 0);
    const Entity entity(rdram, kEntity);
    entity.pos().set(c.entity_x, 0.0f, c.entity_z);
    npc().pos().set(c.start_x, 0.0f, c.start_z);
    npc().flags() = 0x20300;
    run_script_function(0x802BD14C, true);  // follows: nothing holds it yet
    data::partner_whirl_entity(rdram) = kEntity;
    // The plain follow above has already counted a frame, so the counter is reset to make the
    // total at the end exact.
    player_stats(rdram).partner_field_frames(5) = 0;
    calls().clear();

    const float dx = c.start_x - c.entity_x, dz = c.start_z - c.entity_z;
    // The model starts from the partner's actual place: the radius is its distance from the
    // entity, and the angle has 0 toward -z and 90 toward +x. For the first case that is radius 30
    // and angle 90.
    WhirlModel m{c.start_x,
                 0.0f,
                 c.start_z,
                 std::hypot(dx, dz),
                 static_cast<float>(std::fmod(std::atan2(dx, -dz) * 180.0 / std::numbers::pi + 360.0, 360.0)),
                 6.0f,
                 50.0f,
                 1,
                 120};
    const PartnerWhirlState whirl(rdram, kWhirlRecord);
    for (int frame = 1; frame <= 120; ++frame) {
      run_script_function(0x802BD14C, false);
      const float y_before = m.y;
      model_circle(m, c.entity_x, c.entity_z, c.increment);
      EXPECT_NEAR(npc().pos().x(), m.x, 0.06) << frame;  // the game's sine tables are coarse
      EXPECT_NEAR(npc().pos().y() - y_before, m.y - y_before, 0.005) << frame;
      // The model takes over the game's height after each frame. Only one frame's rise is compared
      // at a time, and small sine differences can't add up over 120 frames.
      m.y = npc().pos().y();
      EXPECT_NEAR(npc().pos().z(), m.z, 0.06) << frame;
      EXPECT_EQ(whirl.radius(), m.radius) << frame;
      EXPECT_NEAR(whirl.step(), m.step, 1e-4) << frame;
      EXPECT_EQ(whirl.phase(), m.phase) << frame;
      EXPECT_EQ(whirl.timer(), m.timer) << frame;
      EXPECT_EQ(whirl.state(), m.state) << frame;
      // While circling, 0x40148 is added and 0x200 is taken away: 0x20300 becomes 0x60148.
      EXPECT_EQ(npc().flags(), (0x20300u | 0x40148u) & ~0x200u) << frame;
    }
    EXPECT_TRUE(calls().empty()) << "no follow while circling";
    EXPECT_GE(whirl.radius(), 19.0f);
    EXPECT_LE(whirl.radius(), 20.0f);
    EXPECT_EQ(whirl.step(), m.step);
    EXPECT_EQ(whirl.phase(), 150.0f);
    // The release takes a frame of its own: it gives back the saved flags and starts the 30
    // settling frames, but does not follow yet.
    run_script_function(0x802BD14C, false);  // the release
    EXPECT_EQ(npc().flags(), 0x20300u);
    EXPECT_EQ(whirl.state(), 3);
    EXPECT_EQ(whirl.timer(), 30);
    EXPECT_TRUE(calls().empty());
    for (int frame = 1; frame <= 30; ++frame) {
      // The entity is checked before each call, so it has to stay set until the last settling
      // frame, which clears it.
      EXPECT_EQ(data::partner_whirl_entity(rdram), kEntity) << frame;
      run_script_function(0x802BD14C, false);
    }
    EXPECT_EQ(count_calls(call::partner_walking_update.address), 30u);
    EXPECT_EQ(count_calls(call::partner_walking_record_trail.address), 30u);
    EXPECT_EQ(whirl.state(), 0);
    EXPECT_EQ(data::partner_whirl_entity(rdram), 0u);
    // The frame is counted on every update, whether circling, releasing or settling: 120 + 1 + 30
    // is 151.
    EXPECT_EQ(player_stats(rdram).partner_field_frames(5), 120 + 1 + 30);
  }
}

TEST_F(OverlayShape, EndWhirlGivesTheFlagsBackOnlyWhileAWhirlRuns) {
  load_section(kAmblerSection);
  guest::store<uint32_t>(rdram, data::ambler_whirl_record.address, kWhirlRecord);
  const PartnerWhirlState whirl(rdram, kWhirlRecord);
  // A running whirl is written straight into the record, with saved flags that differ from the
  // NPC's, so that giving them back is visible.
  whirl.state() = 1;
  whirl.saved_flags() = 0x1234;
  npc().flags() = 0x40148;
  run_npc_function(0x802BD4E0);
  EXPECT_EQ(npc().flags(), 0x40148u) << "no entity, nothing to end";
  EXPECT_TRUE(calls().empty());
  // The entity pointer decides whether there is a whirl to end; state 1 alone was not enough in
  // the call above.
  data::partner_whirl_entity(rdram) = kEntity;
  run_npc_function(0x802BD4E0);
  EXPECT_EQ(npc().flags(), 0x1234u);
  EXPECT_EQ(whirl.state(), 0);
  EXPECT_EQ(data::partner_whirl_entity(rdram), 0u);
  // Ending the whirl also resets the follow trail, and the NPC is handed to that call.
  EXPECT_EQ(called_addresses(), (std::vector<uint32_t>{call::partner_reset_follow_trail.address}));
  EXPECT_EQ(calls().front().a0, kNpc);
}

}  // namespace
}  // namespace overlay_shape_test
}  // namespace game::partner_testing
