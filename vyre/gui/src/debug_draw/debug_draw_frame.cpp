// The debug-draw frame: emptying and input at the start, batches at the end, and the
// back-to-front sort of the sorted set merged across the three primitive kinds.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "vyre/gui/debug_draw.h"

namespace Vyre {

namespace {

// key is the mean squared distance of the primitive's vertices from the eye. first points into the
// layer's unsorted vertex list, so it holds only until that list is swapped for its sorted copy;
// the merge that follows reads key alone.
struct SortEntry {
  float key;
  const DebugVertex* first;
};

// Kept from sort to sort so that their capacity is reused; shared by all contexts and
// created once, on the first sort, and never destroyed: the inspector's frames sort on the
// Gfx Thread while the process may exit.
AlignedVector<SortEntry>* sortScratch() {
  static AlignedVector<SortEntry>* scratch = new AlignedVector<SortEntry>[3];
  return scratch;
}

constexpr DebugPrimitiveKind kSortKinds[3] = {DebugPrimitiveKind::Triangle, DebugPrimitiveKind::Line,
                                              DebugPrimitiveKind::Point};

// Scales a combination of matrix rows to a unit normal and flips the constant, so that a point p
// is inside when dot(xyz, p) >= w. {0, 0, 2, 6} becomes {0, 0, 1, -3}, that is z >= -3. A zero
// normal leaves w infinite or NaN, and startFrame leaves such a plane out.
DebugVec4 planeFrom(DebugVec4 v) {
  const float norm = length(v.xyz());
  return {v.x / norm, v.y / norm, v.z / norm, -v.w / norm};
}

DebugVec4 sum(DebugVec4 a, DebugVec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
DebugVec4 difference(DebugVec4 a, DebugVec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

}  // namespace

// The planes come from the clip tests: r3 + r0 stands for x >= -w, r3 - r0 for x <= w, and so on.
// Only the lower depth bound depends on the convention, z >= -w or z >= 0. It has to stay at index
// 0, because startFrame skips that index for orthographic input.
void DebugDrawInput::setClipPlanes(const DebugMat4& m, bool zFromMinusOne) {
  const DebugVec4 r0 = rowAt(m, 0), r1 = rowAt(m, 1), r2 = rowAt(m, 2), r3 = rowAt(m, 3);
  clipPlanes[0] = planeFrom(zFromMinusOne ? sum(r3, r2) : r2);
  clipPlanes[1] = planeFrom(difference(r3, r2));
  clipPlanes[2] = planeFrom(difference(r3, r1));
  clipPlanes[3] = planeFrom(difference(r3, r0));
  clipPlanes[4] = planeFrom(sum(r3, r1));
  clipPlanes[5] = planeFrom(sum(r3, r0));
}

void DebugDrawContext::startFrame() {
  shapeMode = DebugShapeMode::None;
  shapeKind = DebugPrimitiveKind::None;
  for (AlignedVector<DebugVertexList*>& set : vertexListSets) {
    for (DebugVertexList* list : set) {
      list->clear();
    }
  }
  for (DebugTextList* list : textLists) {
    list->clear();
  }
  drawBatches.clear();
  textBatches.clear();
  textChars.clear();
  primitivesSorted = false;

  frameInput.eyeDirection = frameInput.eyeDirection / length(frameInput.eyeDirection);
  // The old state is saved before it is overwritten; in the other order both arrays would hold
  // this frame's keys and no change could be seen.
  std::copy(std::begin(keysNow), std::end(keysNow), keysBefore);
  std::copy(std::begin(frameInput.pressedKeys), std::end(frameInput.pressedKeys), keysNow);

  activePlaneCount = 0;
  for (int i = 0; i < 6; i++) {
    if (i == 0 && frameInput.orthographic) {
      continue;
    }
    if (std::isfinite(frameInput.clipPlanes[i].w)) {
      activePlanes[activePlaneCount++] = frameInput.clipPlanes[i];
    }
  }

  bool modeChanged = true;
  if (keyWentDown(DebugKey::TranslationMode)) {
    gizmoKind = DebugGizmoKind::Translation;
  } else if (keyWentDown(DebugKey::RotationMode)) {
    gizmoKind = DebugGizmoKind::Rotation;
  } else if (keyWentDown(DebugKey::ScaleMode)) {
    gizmoKind = DebugGizmoKind::Scale;
  } else {
    modeChanged = false;
  }
  if (modeChanged) {
    releaseHandles();
  }
  if (keyWentDown(DebugKey::LocalToggle)) {
    releaseHandles();
    gizmoInLocalSpace = !gizmoInLocalSpace;
  }
}

void DebugDrawContext::finishFrame() {
  // Lists are laid out by layer, three kinds to a layer, so index 7 is layer 2, kind 1. These
  // batches come before the sorted ones. They point into the lists, which must therefore stay
  // unchanged until the batches are used.
  for (uint32_t i = 0; i < vertexListSets[0].size(); i++) {
    DebugVertexList& list = *vertexListSets[0][i];
    if (!list.empty()) {
      drawBatches.pushBack({layerIds[i / 3], i % 3, list.data(), list.size()});
    }
  }
  if (!primitivesSorted) {
    sortPrimitives();
  }
  for (uint32_t layer = 0; layer < textLists.size(); layer++) {
    DebugTextList& list = *textLists[layer];
    if (!list.empty()) {
      textBatches.pushBack({layerIds[layer], list.data(), list.size(), textChars.data()});
    }
  }
}

// Takes one layer at a time in two passes: each kind is sorted by itself and its list rewritten in
// that order, then the three sorted runs are merged by comparing their heads.
void DebugDrawContext::sortPrimitives() {
  AlignedVector<SortEntry>* scratch = sortScratch();
  const DebugVec3 eye = frameInput.eyePosition;

  for (uint32_t layer = 0; layer < layerIds.size(); layer++) {
    for (const DebugPrimitiveKind kind : kSortKinds) {
      const uint32_t k = uint32_t(kind);
      const uint32_t perPrimitive = verticesPerPrimitive(kind);
      AlignedVector<SortEntry>& entries = scratch[k];
      DebugVertexList& list = *vertexListSets[1][layer * 3 + k];
      // Cleared even for an empty list, since the merge reads all three arrays and would otherwise
      // meet the previous layer's entries.
      entries.clear();
      if (list.empty()) {
        continue;
      }
      entries.reserve(std::max(list.size() / perPrimitive, 8u));
      // Vertices left over after the last whole primitive do not reach the sorted list.
      for (uint32_t first = 0; first + perPrimitive <= list.size(); first += perPrimitive) {
        float distances = 0;
        for (uint32_t v = 0; v < perPrimitive; v++) {
          const float* p = list[first + v].positionSize;
          distances += lengthSquared(DebugVec3{p[0], p[1], p[2]} - eye);
        }
        // A line whose ends lie at distances 1 and 3 gets the key (1 + 9) / 2 = 5.
        entries.pushBack({distances / float(perPrimitive), &list[first]});
      }
      std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.key > b.key; });
      DebugVertexList sorted;
      sorted.reserve(std::max(list.size(), 8u));
      for (const SortEntry& entry : entries) {
        sorted.appendRange(entry.first, perPrimitive);
      }
      list.swap(sorted);
    }

    // Farthest first across the kinds; runs of one kind stay in one batch.
    uint32_t cursor[3] = {0, 0, 0};
    auto left = [&](uint32_t k) { return cursor[k] < scratch[k].size(); };
    uint32_t s = 0;
    bool firstPick = true;
    while (left(0) || left(1) || left(2)) {
      while (!left(s)) {
        s = (s + 1) % 3;
      }
      // Starting from the current kind and asking for a strictly greater key lets ties stay in the
      // running batch. Keys 9 and 4 in kind 0 with 6 in kind 1 give three batches; with 4 in place
      // of 6, kind 0 keeps both of its primitives in one batch.
      uint32_t m = s;
      for (uint32_t step = 1; step < 3; step++) {
        const uint32_t other = (s + step) % 3;
        if (left(other) && scratch[other][cursor[other]].key > scratch[m][cursor[m]].key) {
          m = other;
        }
      }
      // firstPick forces a new batch for the layer's first primitive: the last batch may have the
      // same layer and kind yet point into the unsorted set.
      if (firstPick || drawBatches.back().layerId != layerIds[layer] || drawBatches.back().kind != m) {
        DebugVertexList& list = *vertexListSets[1][layer * 3 + m];
        drawBatches.pushBack({layerIds[layer], m, list.data() + cursor[m] * kDebugVerticesPerPrimitive[m], 0});
        s = m;
        firstPick = false;
      }
      drawBatches.back().vertexCount += kDebugVerticesPerPrimitive[m];
      cursor[m]++;
    }
  }
  primitivesSorted = true;
}

void DebugDrawContext::submitBatches() {
  if (drawBatches.empty()) {
    finishFrame();
  }
  for (const DebugDrawBatch& batch : drawBatches) {
    frameInput.batchCallback(batch);
  }
}

void DebugDrawContext::appendContext(const DebugDrawContext& other) {
  for (const DebugId id : other.layerIds) {
    // The push is undone at once on the layer stack, and currentLayer is set again from the
    // restored top, so the caller's layer stays in force.
    pushLayer(id);
    stacks.layers.popBack();
    currentLayer = layerIndexOf(stacks.layers.back());
  }
  for (int set = 0; set < 2; set++) {
    for (uint32_t i = 0; i < other.vertexListSets[set].size(); i++) {
      const uint32_t layer = uint32_t(layerIndexOf(other.layerIds[i / 3]));
      vertexListSets[set][layer * 3 + i % 3]->appendRange(*other.vertexListSets[set][i]);
    }
  }
  const uint32_t charBase = textChars.size();
  textChars.appendRange(other.textChars);
  for (uint32_t layer = 0; layer < other.textLists.size(); layer++) {
    DebugTextList& target = *textLists[uint32_t(layerIndexOf(other.layerIds[layer]))];
    for (const DebugTextEntry& entry : *other.textLists[layer]) {
      DebugTextEntry copy = entry;
      // Offsets count from the start of the other context's characters. With 100 characters
      // already here, offset 5 becomes 105, which is why charBase is read before the append.
      copy.textOffset += charBase;
      target.pushBack(copy);
    }
  }
}

}  // namespace Vyre
