// The player orbit monitor: both copies reached through the lookup with their rooms
// resident, run over walks around the centre and compared with a model of the monitor
// that measures with the host's own trigonometry; its boundaries, a listener that
// steers it, no listener and a full heap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_1/orbit_monitor.h"
#include "script_interpreter/native.h"

namespace game {
namespace orbit_monitor_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80420000;
constexpr addr_t kArgs = 0x80420200;
constexpr addr_t kConfig = 0x80420300;

// The listener, in a section of the test's own: it logs what it sees of the record and
// may write a state into it.
constexpr addr_t kListener = 0x80410000;
constexpr uint32_t kListenerRom = 0x03F00000, kListenerSize = 0x100;
GUEST_TEST_SECTION(kOrbitTestSection, 732, kListenerRom, kListener, kListenerSize);

struct Seen {
  int32_t code, swept, laps, reported, state;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen;
std::map<int32_t, int32_t> steer;  // event code -> the state the listener writes then

void test_listener(guest::Rdram rdram, addr_t record_address, int32_t code) {
  const OrbitMonitorRecord record(rdram, record_address);
  seen.push_back({code, record.swept_angle(), record.lap_count(), record.reported_laps(), record.state()});
  if (const auto it = steer.find(code); it != steer.end())
    record.state() = it->second;
}
GUEST_FUNCTION(kOrbitTestSection, kListener, test_listener)

std::string text(const std::vector<Seen>& events) {
  std::string out;
  for (const Seen& e : events)
    out += "(" + std::to_string(e.code) + " swept " + std::to_string(e.swept) + " laps " + std::to_string(e.laps) +
           " reported " + std::to_string(e.reported) + " state " + std::to_string(e.state) + ") ";
  return out;
}

struct Point {
  float x, z;
};

constexpr int32_t kCentreX = 40, kCentreZ = -25, kInner = 100, kOuter = 200;

// A point at a distance and heading (degrees, 0 toward -z, 90 toward +x) from the centre.
Point around(double distance, double heading) {
  const double radians = heading * std::numbers::pi / 180.0;
  return {static_cast<float>(kCentreX + distance * std::sin(radians)),
          static_cast<float>(kCentreZ - distance * std::cos(radians))};
}

// The monitor as the game runs it, measuring with the host's trigonometry.
struct OrbitModel {
  int32_t inner = kInner, outer = kOuter;
  int32_t swept = 0, laps = 0, state = 0, reported = 0;
  Point entry{}, last{};
  float direction = 0.0f;
  std::vector<Seen> events;

  int32_t distance(Point p) const { return static_cast<int32_t>(std::hypot(p.x - kCentreX, p.z - kCentreZ)); }
  int32_t angle(Point p) const {
    double degrees = std::atan2(p.x - kCentreX, -(p.z - kCentreZ)) * 180.0 / std::numbers::pi;
    if (degrees < 0)
      degrees += 360.0;
    return static_cast<int32_t>(degrees);
  }
  int32_t turn(Point from, Point to) const {
    int32_t d = angle(to) - angle(from);
    while (d > 180)
      d -= 360;
    while (d < -180)
      d += 360;
    return d;
  }
  static float sign(int32_t t) { return t > 0 ? 1.0f : t < 0 ? -1.0f : 0.0f; }
  void tell(int32_t code) { events.push_back({code, swept, laps, reported, state}); }

  void step(Point p) {
    switch (state) {
      case 0:
        if (distance(p) < inner) {
          entry = p;
          state = 1;
        }
        break;
      case 1:
        if (distance(p) >= inner) {
          state = 0;
        } else {
          direction = sign(turn(entry, p));
          state = 2;
        }
        break;
      case 2:
        if (distance(p) >= inner || sign(turn(last, p)) != direction) {
          state = 0;
        } else if (std::abs(turn(entry, p)) > 90) {
          tell(0);
          state = 3;
          swept += std::abs(turn(entry, p));
        }
        break;
      case 3:
        if (distance(p) >= outer) {
          tell(4);
          state = 4;
        } else if (sign(turn(last, p)) != direction) {
          tell(3);
          state = 4;
          tell(2);
        } else {
          swept += std::abs(turn(last, p));
          laps = swept / 360;
          if (laps != reported) {
            tell(1);
            reported = laps;
          }
          tell(2);
        }
        break;
      case 4:
        swept = laps = reported = state = 0;
        break;
      default:
        break;
    }
    last = p;
  }
};

class OrbitMonitor : public guest::testing::GuestTest {
 protected:
  // Lays out the script, its argument and the configuration, and starts the heap.
  void prepare(uint32_t listener = kListener, int32_t inner = kInner, int32_t outer = kOuter) {
    load_section(guest::kSection1);  // the player's distance
    recomp::overlays::load_overlays(kListenerRom, static_cast<int32_t>(kListener), kListenerSize);
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    call::general_heap_init(rdram);
    ScriptInstance(rdram, kScript).argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kConfig);
    const OrbitMonitorConfig config(rdram, kConfig);
    config.centre_x() = kCentreX;
    config.centre_y() = 7;
    config.centre_z() = kCentreZ;
    config.inner_radius() = inner;
    config.outer_radius() = outer;
    config.listener() = listener;
    seen.clear();
    steer.clear();
  }

  // One call with the player at p; the monitor never finishes.
  void call_at(addr_t copy, Point p, bool initial) {
    player_record(rdram).pos_x() = p.x;
    player_record(rdram).pos_z() = p.z;
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, copy, ScriptInstance(rdram, kScript), initial),
              kScriptBlocked);
  }

  OrbitMonitorRecord record() { return OrbitMonitorRecord(rdram, ScriptInstance(rdram, kScript).scratch(1)); }

  // Runs a walk through a copy and the model side by side; positions sit half a degree
  // off whole degrees, so that both measures truncate alike.
  void expect_walk(addr_t copy, const std::vector<Point>& walk, const std::string& what) {
    OrbitModel model;
    for (size_t i = 0; i < walk.size(); ++i) {
      call_at(copy, walk[i], i == 0);
      model.step(walk[i]);
      const OrbitMonitorRecord r = record();
      ASSERT_EQ(r.state(), model.state) << what << " call " << i;
      ASSERT_EQ(r.swept_angle(), model.swept) << what << " call " << i;
      ASSERT_EQ(r.lap_count(), model.laps) << what << " call " << i;
    }
    EXPECT_EQ(text(seen), text(model.events)) << what;
  }
};

std::vector<Point> arc(double distance, double from, double to, double step) {
  std::vector<Point> out;
  for (double h = from; step > 0 ? h <= to : h >= to; h += step)
    out.push_back(around(distance, h));
  return out;
}

std::vector<Point> join(std::vector<std::vector<Point>> parts) {
  std::vector<Point> out;
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Each copy, resolved through the lookup with its room resident, keeps the configuration
// in its record and follows walks of both directions, with laps, a turn back, a stop
// and leaving the outer radius, as the model does.
TEST_F(OrbitMonitor, EachCopyFollowsWalksAsTheModelDoes) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kMonitorPlayerOrbitingCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::pair<std::string, std::vector<Point>>> walks = {
        {"three laps and out", join({arc(250, 0.5, 0.5, 1), arc(60.3, 0.5, 1180.5, 10), arc(250, 1180.5, 1180.5, 1)})},
        {"backwards, turning back", join({arc(60.3, 350.5, -400.5, -7), arc(60.3, -393.5, -300.5, 7)})},
        {"a stop, then on", join({arc(80.6, 20.5, 150.5, 13), arc(80.6, 150.5, 150.5, 1), arc(80.6, 150.5, 600.5, 13),
                                  arc(80.6, 600.5, 400.5, -11)})},
        {"wide circle: past the inner radius", join({arc(90.2, 0.5, 60.5, 15), arc(150.7, 75.5, 800.5, 15)})},
    };
    for (const auto& row : rows) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&MonitorPlayerOrbiting>(row, addresses, kMonitorPlayerOrbitingSize));
      for (const auto& [what, walk] : walks) {
        prepare();
        expect_walk(row.address, walk, "section " + std::to_string(row.section) + ": " + what);
      }
      const OrbitMonitorRecord r = record();
      EXPECT_EQ(r.config().centre_x(), kCentreX);
      EXPECT_EQ(r.config().centre_y(), 7);
      EXPECT_EQ(r.config().listener(), kListener);
    }
    // The laps of the first walk as the game counts them: the first lap is
    // reported when the swept angle (counting the turn that began the orbit) reaches
    // 360, and each further 360 brings one more.
    prepare();
    const std::vector<Point> walk = arc(60.3, 0.5, 1180.5, 10);
    for (size_t i = 0; i < walk.size(); ++i)
      call_at(rows[0].address, walk[i], i == 0);
    std::vector<std::pair<int32_t, int32_t>> new_laps;  // (lap count, swept angle)
    for (const Seen& e : seen)
      if (e.code == kOrbitNewLap)
        new_laps.emplace_back(e.laps, e.swept);
    EXPECT_EQ(new_laps, (std::vector<std::pair<int32_t, int32_t>>{{1, 360}, {2, 720}, {3, 1080}}));
  });
}

// The radii: a distance below the radius is inside, the radius itself outside; a turn
// of exactly 90 degrees from the entry point does not begin the orbit, 91 does; a
// player already inside on the initial call is past the first state on that call.
TEST_F(OrbitMonitor, BoundariesOfRadiiAndTheStartingTurn) {
  EXPECT_CHILD_OK([&] {
    const auto& copy = kMonitorPlayerOrbitingCopies[0];
    ASSERT_TRUE(guest::testing::expect_copy_entry<&MonitorPlayerOrbiting>(
        copy, guest::testing::bind_copy_sections(Rows(kMonitorPlayerOrbitingCopies))));
    const Point on_inner{static_cast<float>(kCentreX), static_cast<float>(kCentreZ - kInner)};
    const Point within{static_cast<float>(kCentreX), static_cast<float>(kCentreZ) - 99.9f};
    prepare();
    call_at(copy.address, on_inner, true);
    EXPECT_EQ(record().state(), kOrbitWaiting) << "exactly the inner radius is outside";
    prepare();
    call_at(copy.address, within, true);
    EXPECT_EQ(record().state(), kOrbitFixingDirection) << "99.9 is inside, on the initial call";

    for (const auto& [end, begun] : std::vector<std::pair<double, bool>>{{90.5, false}, {91.5, true}}) {
      prepare();
      const std::vector<Point> walk = join({arc(50.4, 0.5, 80.5, 10), arc(50.4, end, end, 1)});
      for (size_t i = 0; i < walk.size(); ++i)
        call_at(copy.address, walk[i], i == 0);
      EXPECT_EQ(record().state(), begun ? kOrbiting : kOrbitStarting) << "to " << end;
      EXPECT_EQ(text(seen), begun ? text({{kOrbitBegun, 0, 0, 0, kOrbitStarting}}) : "") << "to " << end;
      EXPECT_EQ(record().swept_angle(), begun ? 91 : 0);
    }

    // On the outer radius while orbiting: left at once.
    prepare();
    const std::vector<Point> out = join({arc(50.4, 0.5, 120.5, 20), arc(kOuter, 140.5, 140.5, 1)});
    for (size_t i = 0; i < out.size(); ++i)
      call_at(copy.address, out[i], i == 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().code, kOrbitLeft);
    EXPECT_EQ(record().state(), kOrbitReset);
  });
}

// A listener steers the machine through the state word: a reset written at a new lap
// starts it again at the next call; a reset written when the orbit begins is raised by
// one and stops it, after which calls only follow the player. Without a listener the
// machine runs as before; with the heap full there is no record and nothing is written.
TEST_F(OrbitMonitor, SteeringNoListenerAndAFullHeap) {
  EXPECT_CHILD_OK([&] {
    const auto& copy = kMonitorPlayerOrbitingCopies[1];
    ASSERT_TRUE(guest::testing::expect_copy_entry<&MonitorPlayerOrbiting>(
        copy, guest::testing::bind_copy_sections(Rows(kMonitorPlayerOrbitingCopies))));
    const std::vector<Point> laps = arc(60.3, 0.5, 800.5, 10);

    prepare();
    steer[kOrbitNewLap] = kOrbitReset;
    const auto new_lap = [] {
      return std::any_of(seen.begin(), seen.end(), [](const Seen& e) { return e.code == kOrbitNewLap; });
    };
    size_t next = 0;
    for (; next < laps.size() && !new_lap(); ++next)
      call_at(copy.address, laps[next], next == 0);
    ASSERT_TRUE(new_lap());
    // The call of the new lap: the listener's reset holds to its end, through the
    // event that follows; the next call clears the counters and waits again.
    EXPECT_EQ(seen.back().code, kOrbitGoesOn);
    EXPECT_EQ(record().state(), kOrbitReset);
    call_at(copy.address, laps[next], false);
    EXPECT_EQ(record().state(), kOrbitWaiting);
    EXPECT_EQ(record().swept_angle(), 0);
    EXPECT_EQ(record().lap_count(), 0);
    EXPECT_EQ(record().reported_laps(), 0);

    prepare();
    steer[kOrbitBegun] = kOrbitReset;
    for (size_t i = 0; i < laps.size(); ++i)
      call_at(copy.address, laps[i], i == 0);
    EXPECT_EQ(record().state(), 5);
    EXPECT_EQ(text(seen), text({{kOrbitBegun, 0, 0, 0, kOrbitStarting}}));
    EXPECT_EQ(record().last_x(), laps.back().x);
    EXPECT_EQ(record().last_z(), laps.back().z);

    prepare(0);
    OrbitModel model;
    for (size_t i = 0; i < laps.size(); ++i) {
      call_at(copy.address, laps[i], i == 0);
      model.step(laps[i]);
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(record().swept_angle(), model.swept);
    EXPECT_EQ(record().lap_count(), model.laps);

    prepare();
    while (call::game_alloc(rdram, 0x100) != 0) {
    }
    while (call::game_alloc(rdram, 0x10) != 0) {
    }
    call_at(copy.address, laps[0], true);
    call_at(copy.address, laps[1], false);
    EXPECT_EQ(ScriptInstance(rdram, kScript).scratch(1), 0u);
    EXPECT_TRUE(seen.empty());
  });
}

}  // namespace
}  // namespace orbit_monitor_test
}  // namespace game
