/*
 * Finds the draw calls under a screen point, names their groups and marks calls with the hover
 * colour. callsUnderPoint tests rectangles by their bounds and other calls by their triangles,
 * then sorts the hits by depth, nearest first. A hit is kept as pair, projection and call indices,
 * which hasCall can check against a workload before they are used to index it. The highlight
 * functions change the workload they are given.
 */
#include "vyre/hle/draw_call_picking.h"

#include <algorithm>
#include <cmath>

namespace Vyre {

namespace {

struct CallHit {
  CallCandidate call;
  float depth = 0.0f;
};

// The depth of the first triangle of the call that holds the point, if any.
bool triangleHit(const Workload& w, const Projection& projection, const StoredDrawCall& stored, const Float4& point,
                 float& depth) {
  // Perspective and orthographic calls go through the index list to screen positions; other types
  // read four floats per vertex straight from rectPositions.
  const bool projected =
      projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic;
  auto vertex = [&](uint64_t corner, Float4& out) {
    const uint64_t at = uint64_t{stored.vertexStart} + corner;
    if (projected) {
      // The index itself is checked as well as its place in the list, since either may lie past
      // its array.
      if (at >= w.triangleIndices.size() || w.triangleIndices[at] >= w.vertexPosScr.size()) {
        return false;
      }
      out = w.vertexPosScr[w.triangleIndices[at]];
      return true;
    }
    if (4 * at + 3 >= w.rectPositions.size()) {
      return false;
    }
    out = {w.rectPositions[4 * at], w.rectPositions[4 * at + 1], w.rectPositions[4 * at + 2],
           w.rectPositions[4 * at + 3]};
    return true;
  };
  for (uint32_t t = 0; t < stored.call.triangleCount; t++) {
    Float4 a, b, c;
    // A vertex that cannot be read ends the search of the whole call, not just of this triangle.
    if (!vertex(3 * uint64_t{t}, a) || !vertex(3 * uint64_t{t} + 1, b) || !vertex(3 * uint64_t{t} + 2, c)) {
      return false;
    }
    const Float4 uv = barycentric2D(point, a, b, c);
    const float u = uv.x, v = uv.y;
    // Written as a negated test so that NaN weights, which fail every comparison, count as a miss.
    if (!(u >= 0.0f && v >= 0.0f && u + v <= 1.0f)) {
      continue;
    }
    // u weighs b and v weighs c: depths 0.2, 0.6 and 0.4 with u = 0.5 and v = 0.25 give 0.2 + 0.2
    // + 0.05 = 0.45. A result outside 0 to 1 passes on to the next triangle.
    const float z = a.z + u * (b.z - a.z) + v * (c.z - a.z);
    if (z >= 0.0f && z <= 1.0f) {
      depth = z;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<CallCandidate> callsUnderPoint(const Workload& w, float x, float y) {
  // The total is needed before the main walk, because a rectangle's depth depends on its place
  // among all calls.
  uint32_t total = 0;
  for (uint32_t p = 0; p < w.framebufferPairCount && p < w.framebufferPairs.size(); p++) {
    const FramebufferPair& pair = w.framebufferPairs[p];
    for (uint32_t j = 0; j < pair.projectionCount && j < pair.projections.size(); j++) {
      total += pair.projections[j].drawCallCount;
    }
  }
  const Float4 point{x, y, 0.0f, 0.0f};
  // Rectangles are tested in quarter pixels: x = 10.3 becomes 41.
  const int32_t quarterX = static_cast<int32_t>(std::lround(4.0f * x));
  const int32_t quarterY = static_cast<int32_t>(std::lround(4.0f * y));
  std::vector<CallHit> hits;
  uint32_t running = 0;
  for (uint32_t p = 0; p < w.framebufferPairCount && p < w.framebufferPairs.size(); p++) {
    const FramebufferPair& pair = w.framebufferPairs[p];
    for (uint32_t j = 0; j < pair.projectionCount && j < pair.projections.size(); j++) {
      const Projection& projection = pair.projections[j];
      for (uint32_t c = 0; c < projection.drawCallCount && c < projection.drawCalls.size(); c++, running++) {
        const StoredDrawCall& stored = projection.drawCalls[c];
        if (projection.type == ProjectionType::Rectangle) {
          if (stored.call.rect.contains(quarterX, quarterY)) {
            // A rectangle gets a depth from its draw order, later ones being nearer: of four calls
            // the first gets 1.0 and the last 0.25.
            hits.push_back({{p, j, c}, 1.0f - static_cast<float>(running) / static_cast<float>(total)});
          }
          continue;
        }
        float depth = 0.0f;
        if (stored.call.triangleCount > 0 && triangleHit(w, projection, stored, point, depth)) {
          hits.push_back({{p, j, c}, depth});
        }
      }
    }
  }
  // A stable sort keeps calls of equal depth in draw order.
  std::stable_sort(hits.begin(), hits.end(), [](const CallHit& a, const CallHit& b) { return a.depth < b.depth; });
  std::vector<CallCandidate> calls;
  for (const CallHit& hit : hits) {
    if (std::find(calls.begin(), calls.end(), hit.call) == calls.end()) {
      calls.push_back(hit.call);
    }
  }
  return calls;
}

std::string framebufferPairLabel(uint32_t pair) { return "Framebuffers #" + std::to_string(pair); }

std::string projectionLabel(const Workload& w, uint32_t pair, uint32_t projection) {
  static const char* const kKinds[] = {"Unknown", "Perspective", "Orthographic", "Rectangle", "Triangle"};
  // The type's number indexes the names, so their order must follow the enum. The pair and
  // projection indices must be valid here; only the type is checked.
  const uint32_t kind = static_cast<uint32_t>(w.framebufferPairs[pair].projections[projection].type);
  return std::string(kind < 5 ? kKinds[kind] : kKinds[0]) + " #" + std::to_string(projection);
}

bool hasCall(const Workload& w, const CallCandidate& call) {
  // Both the count in use and the real array size must cover an index, at each of the three
  // levels.
  if (call.pair >= w.framebufferPairCount || call.pair >= w.framebufferPairs.size()) {
    return false;
  }
  const FramebufferPair& pair = w.framebufferPairs[call.pair];
  if (call.projection >= pair.projectionCount || call.projection >= pair.projections.size()) {
    return false;
  }
  const Projection& projection = pair.projections[call.projection];
  return call.call < projection.drawCallCount && call.call < projection.drawCalls.size();
}

void highlightDrawCall(Workload& w, uint32_t pair, uint32_t projection, uint32_t call) {
  if (hasCall(w, {pair, projection, call})) {
    w.framebufferPairs[pair].projections[projection].drawCalls[call].highlightColor = kHoverHighlightColor;
  }
}

void highlightPatrumCommand(Workload& w, uint32_t command) {
  if (command >= w.backgroundGroups.size()) {
    return;
  }
  const BackgroundGroupRecord& group = w.backgroundGroups[command];
  if (!hasCall(w, {group.pairIndex, group.projectionIndex, group.callIndex})) {
    return;
  }
  Projection& projection = w.framebufferPairs[group.pairIndex].projections[group.projectionIndex];
  const uint32_t available =
      std::min<uint32_t>(projection.drawCallCount, static_cast<uint32_t>(projection.drawCalls.size()));
  // hasCall has shown callIndex to be below available, so the subtraction cannot wrap. With 10
  // calls, a start of 8 and a count of 5, two calls are marked.
  const uint32_t count = std::min(group.callCount, available - group.callIndex);
  for (uint32_t c = 0; c < count; c++) {
    projection.drawCalls[group.callIndex + c].highlightColor = kHoverHighlightColor;
  }
}

}  // namespace Vyre
