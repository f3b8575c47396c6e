#pragma once

// An independent model of the battle movement records, in double precision with the
// host's trigonometry: what a jump, drop or walk should do frame by frame, worked out from
// the rules of the records (heading 0 toward -z and 90 toward +x, the time from the
// distance over a preset speed when none is given, the remainder spread over the frames,
// a parabola that ends at the goal height) rather than from the commands' code.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace game::battle_movement_model {

struct Point {
  double x = 0, y = 0, z = 0;
};

inline double heading_deg(Point from, Point to) {
  double h = std::atan2(to.x - from.x, -(to.z - from.z)) * 180.0 / std::numbers::pi;
  return h < 0 ? h + 360.0 : h;
}
inline double ground_distance(Point from, Point to) { return std::hypot(to.x - from.x, to.z - from.z); }

// The plan of a timed move over the ground: frames, speed and heading.
struct Plan {
  int frames = 0;
  double speed = 0, heading = 0, distance = 0;
};

// `time` frames when given, else as many whole frames of `preset_speed` as fit; the speed
// then covers the distance exactly in those frames (when `spread` is set).
inline Plan plan(Point from, Point to, int time, double preset_speed, bool spread) {
  Plan p;
  p.distance = ground_distance(from, to);
  p.heading = heading_deg(from, to);
  if (time != 0) {
    p.frames = time;
    p.speed = p.distance / time;
  } else {
    p.frames = static_cast<int>(p.distance / preset_speed);
    p.speed = preset_speed;
    if (spread && p.frames != 0)
      p.speed = p.distance / p.frames;
  }
  return p;
}

inline Point step_along(Point at, double distance, double heading) {
  const double r = heading * std::numbers::pi / 180.0;
  return {at.x + distance * std::sin(r), at.y, at.z - distance * std::cos(r)};
}

// A ballistic arc from `from` to `to` under `gravity`: the positions after each frame, the
// last frame put on the goal. `hold` keeps a descending arc from going below the goal.
inline std::vector<Point> arc_path(Point from, Point to, const Plan& p, double gravity, bool hold) {
  std::vector<Point> out;
  const double t = p.frames;
  double vv = (to.y - from.y) / t + t * gravity / 2;
  Point at = from;
  for (int i = 0; i < p.frames; ++i) {
    at.y += vv;
    vv -= gravity;
    if (hold && vv < 0 && at.y < to.y)
      at.y = to.y;
    at = step_along(at, p.speed, p.heading);
    out.push_back(at);
  }
  if (!out.empty())
    out.back() = to;
  return out;
}

// A drop from rest to `to` in the plan's frames, the last put on the goal.
inline std::vector<Point> drop_path(Point from, Point to, const Plan& p) {
  std::vector<Point> out;
  const double t = p.frames;
  const double gravity = -2.0 * (to.y - from.y) / (t * t);
  double vv = 0;
  Point at = from;
  for (int i = 0; i < p.frames; ++i) {
    at.y += vv;
    vv -= gravity;
    at = step_along(at, p.speed, p.heading);
    out.push_back(at);
  }
  if (!out.empty())
    out.back() = to;
  return out;
}

// A walk: the height stays, the last frame ends on the goal's x and z.
inline std::vector<Point> walk_path(Point from, Point to, const Plan& p) {
  std::vector<Point> out;
  Point at = from;
  for (int i = 0; i < p.frames; ++i) {
    at = step_along(at, p.speed, p.heading);
    out.push_back(at);
  }
  if (!out.empty()) {
    out.back().x = to.x;
    out.back().z = to.z;
  }
  return out;
}

// A random goal some way from a random start, and a time or (time 0) a preset speed whose
// quotient is well away from a whole number of frames.
struct RandomMove {
  Point from, to;
  int time = 0;
  double preset_speed = 0;
  double gravity = 0;
};

inline RandomMove random_move(std::mt19937& rng) {
  std::uniform_real_distribution<double> coord(-150.0, 150.0), height(0.0, 60.0), g(0.3, 2.5);
  std::uniform_int_distribution<int> frames(1, 40), whole(1, 12);
  RandomMove m;
  m.from = {coord(rng), height(rng), coord(rng)};
  do
    m.to = {coord(rng), height(rng), coord(rng)};
  while (ground_distance(m.from, m.to) < 5.0);
  m.gravity = g(rng);
  if (rng() % 3 == 0) {
    const double fraction = std::uniform_real_distribution<double>(0.2, 0.8)(rng);
    m.preset_speed = ground_distance(m.from, m.to) / (whole(rng) + fraction);
  } else {
    m.time = frames(rng);
  }
  return m;
}

}  // namespace game::battle_movement_model
