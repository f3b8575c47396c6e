/*
 * Applies viewport alignment, marks vertex tests and keeps the matrix groups that recorded
 * transforms refer to. A group is written to the top of the projection or model-view stack and
 * flagged as changed; record copies it into the workload when vertices or a projection are next
 * recorded. Editing by address works on those recorded copies instead, found through the
 * workload's address map.
 */
#include "vyre/hle/rsp.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

// The ten settings of a matrix group from bits 2 to 19 of a parameter word.
void storeGroupFields(MatrixGroup& group, uint32_t fields) {
  group.decompose = static_cast<uint8_t>((fields >> 2) & 1);
  uint8_t* twoBitFields[] = {&group.positionMode, &group.rotationMode,        &group.scaleMode,        &group.skewMode,
                             &group.perspective,  &group.interpolateVertices, &group.interpolateTiles, &group.order};
  // Pair i sits at bits 3 + 2i and 4 + 2i: positionMode at 3 and 4, order at 17 and 18, just below
  // editable.
  for (uint32_t i = 0; i < 8; ++i) {
    *twoBitFields[i] = static_cast<uint8_t>((fields >> (3 + 2 * i)) & 3);
  }
  group.editable = static_cast<uint8_t>((fields >> 19) & 1);
}

}  // namespace

// An unchanged top yields the index of its earlier copy, so transforms share it. Popping sets the
// flag too, so the group it uncovers is copied again.
uint32_t MatrixGroupStack::record(std::vector<MatrixGroup>& groups) {
  if (changed) {
    recordedIndex = static_cast<uint32_t>(groups.size());
    groups.push_back(top());
    changed = false;
  }
  return recordedIndex;
}

void RSP::setViewportAligned(uint32_t address, uint16_t origin) { loadViewport(address, origin, 0, 0); }

void RSP::setViewportAlignment(uint16_t origin, int16_t offsetX, int16_t offsetY) {
  viewportOrigin = origin;
  viewportOffsetX = offsetX;
  viewportOffsetY = offsetY;
}

// The degenerate triangle is marked before and after so that it lands in a draw call
// of its own carrying the test mode and the vertex's workload index.
void RSP::beginVertexTest(uint8_t vertex) {
  vertexTestMode = 1;
  // Kept as a workload index, because the buffer slot may hold another vertex by the time
  // endVertexTest draws.
  vertexTestIndex = vertexIndices[vertex];
  state->setDrawAttribute(DrawAttribute::Extended);
  drawTriangle(vertex, vertex, vertex, false);
  vertexTestMode = 0;
  state->setDrawAttribute(DrawAttribute::Extended);
}

void RSP::endVertexTest() {
  vertexTestMode = 2;
  state->setDrawAttribute(DrawAttribute::Extended);
  drawTriangle(vertexTestIndex, vertexTestIndex, vertexTestIndex, true);
  vertexTestMode = 0;
  state->setDrawAttribute(DrawAttribute::Extended);
}

// fields: bit 0 push, bit 1 projection stack, bits 2 to 19 the settings.
void RSP::setMatrixGroup(uint32_t id, uint32_t fields) {
  MatrixGroupStack& stack = (fields & 2) ? projectionGroups : modelViewGroups;
  // On a full stack the depth stays and the current top is overwritten.
  if ((fields & 1) && stack.depth < MatrixGroupStack::kSize) {
    stack.depth += 1;
  }
  MatrixGroup& group = stack.top();
  group.id = id;
  storeGroupFields(group, fields);
  stack.changed = true;
}

void RSP::popMatrixGroup(uint32_t count, bool projection) {
  MatrixGroupStack& stack = projection ? projectionGroups : modelViewGroups;
  for (uint32_t i = 0; i < count && stack.depth > 1; ++i) {
    stack.depth -= 1;
    stack.changed = true;
  }
}

void RSP::editMatrixGroupByAddress(uint32_t address, uint32_t fields) {
  Workload& w = workload();
  const auto [first, last] = w.transformsByAddress.equal_range(resolveAddress(address));
  for (auto it = first; it != last; ++it) {
    const uint32_t k = it->second;
    uint32_t group;
    if ((fields & 2) && k < w.viewProjGroupIndices.size()) {
      group = w.viewProjGroupIndices[k];
    } else if (k < w.worldGroupIndices.size()) {
      group = w.worldGroupIndices[k];
    } else {
      continue;
    }
    // The edit rewrites editable as well, so fields with bit 19 clear shut the group to later
    // edits; the id stays.
    if (group < w.matrixGroups.size() && w.matrixGroups[group].editable) {
      storeGroupFields(w.matrixGroups[group], fields);
    }
  }
}

}  // namespace Vyre
