/*
 * Loads vertices from guest memory into the vertex buffer and appends each to the workload's
 * per-vertex lists, with its clip and screen positions already computed. The setVertex variants
 * bring their record layouts to the 16-byte buffer entry and pass the range to loadVertices. That
 * first records the matrices, projection, lights, fog and look-at vectors that changed, then
 * stamps every vertex with their indices. Change flags let successive loads share one record, and
 * the stamps must be current before appendVertex copies them.
 */
#include <cmath>
#include <cstring>

#include "recomp/rdram.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/rsp.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

// Comparing count with the room left avoids the sum dest + count, which could wrap; the first test
// keeps the subtraction from going below zero. With dest at kVertexCount - 2, a count of 2 passes
// and 3 fails.
bool outsideBuffer(uint32_t count, uint32_t dest) {
  return dest >= RSP::kVertexCount || count > RSP::kVertexCount - dest;
}

}  // namespace

// The range is tested before count is multiplied by the stride. On null the callers return with
// the buffer and the workload untouched.
const uint8_t* RSP::vertexRecords(uint32_t address, uint32_t count, uint32_t dest, uint32_t stride) {
  return outsideBuffer(count, dest) ? nullptr : state->guestRead(address, count * stride);
}

void RSP::setVertex(uint32_t address, uint32_t count, uint32_t dest) {
  const uint8_t* source = vertexRecords(resolveAddress(address), count, dest, 16);
  if (source == nullptr) {
    return;
  }
  std::memcpy(vertices[dest].data(), source, size_t{count} * 16);
  loadVertices(dest, dest + count);
}

// 12-byte records: x, y, z, a colour-table index in byte 7, s, t. The colour comes from
// the 4-byte table entry at the index; the flag word of the buffer entry is kept.
void RSP::setVertexColorIndexed(uint32_t address, uint32_t count, uint32_t dest) {
  const uint8_t* source = vertexRecords(resolveAddress4(address), count, dest, 12);
  if (source == nullptr) {
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = source + 12 * i;
    uint8_t* entry = vertices[dest + i].data();
    // Both layouts have these halfwords at the same offsets; offset 6 is left out because the
    // record's colour index lies there, where the entry has its flag word.
    for (uint32_t offset : {0u, 2u, 4u, 8u, 10u}) {
      recomp::set_guest_half(entry, offset, recomp::guest_half(record, offset));
    }
    const uint8_t* color = state->guestRead(colorTableAddress + recomp::guest_byte(record, 7), 4);
    for (uint32_t c = 0; c < 4; ++c) {
      // A table entry that cannot be read gives zero in all four colour bytes rather than leaving
      // those of the slot's previous vertex.
      recomp::set_guest_byte(entry, 12 + c, color != nullptr ? recomp::guest_byte(color, c) : 0);
    }
  }
  loadVertices(dest, dest + count);
}

// 24-byte records: a vertex followed by its previous-frame position at 16, 18, 20.
void RSP::setVertexWithDelta(uint32_t address, uint32_t count, uint32_t dest) {
  const uint8_t* source = vertexRecords(resolveAddress(address), count, dest, 24);
  if (source == nullptr) {
    return;
  }
  Workload& w = workload();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = source + 24 * i;
    for (uint32_t c = 0; c < 3; ++c) {
      // Current minus previous position, cut to 16 bits: 100 after 90 gives 10, while 30000 after
      // -30000 gives 60000, which wraps to -5536.
      w.vertexDelta.push_back(
          static_cast<int16_t>(recomp::guest_half(record, 2 * c) - recomp::guest_half(record, 16 + 2 * c)));
    }
    std::memcpy(vertices[dest + i].data(), record, 16);
  }
  // The true keeps loadVertices from adding zero deltas on top of those appended above.
  loadVertices(dest, dest + count, true);
}

ProjectionType RSP::projectionKind() const {
  // A perspective matrix takes w from z, which leaves [3][3] at zero, where an orthographic one
  // has 1 there. The test of [1][1] keeps an all-zero matrix out of the perspective case.
  const Matrix4& pure = projectionPure[projectionDepth - 1];
  return (pure[3][3] == 0.0f && std::fabs(pure[1][1]) > 1e-6f) ? ProjectionType::Perspective
                                                               : ProjectionType::Orthographic;
}

void RSP::recordProjection(ProjectionType kind) {
  Workload& w = workload();
  const uint32_t projectionGroupIndex = projectionGroups.record(w.matrixGroups);
  // With neither flag set the projection keeps its index and is just added to the current
  // framebuffer pair, as when drawTriangle finds that the pair's last projection is a different
  // one.
  if (projectionChanged || viewportChanged) {
    const int n = projectionDepth - 1;
    projectionIndex = static_cast<uint16_t>(w.viewTransforms.size());
    // The size is read before the push below, so the map holds the position this projection's
    // group index is about to take; editMatrixGroupByAddress looks it up there.
    w.transformsByAddress.emplace(projectionPhysicalAddress[n], static_cast<uint32_t>(w.viewProjGroupIndices.size()));
    w.viewTransforms.push_back(projectionView[n]);
    w.projTransforms.push_back(projectionPure[n]);
    w.viewProjTransforms.push_back(projectionStack[n]);
    w.viewProjGroupIndices.push_back(projectionGroupIndex);
    w.viewports.push_back(viewportStack[viewportDepth - 1]);
    w.viewportOrigins.push_back(lastViewportOrigin);
    projectionChanged = 0;
    viewportChanged = 0;
  }
  currentProjectionGroup = static_cast<int32_t>(w.currentFramebufferPair().addProjection(projectionIndex, kind));
}

// Each per-vertex list grown by `count` vertices, and where its new elements begin; the
// zero deltas of vertices that bring none are written here.
struct RSP::VertexSlots {
  int16_t* pos;
  uint8_t* normCol;
  float* tc;
  uint16_t *viewProj, *world, *fog, *light, *lookAt;
  uint8_t* lightCount;
  Float4 *posTf, *posScr;

  // The pointer holds until the list next grows, so nothing may be appended to these lists while
  // the slots are in use.
  template <class T>
  static T* grow(std::vector<T>& list, size_t elements) {
    const size_t at = list.size();
    list.resize(at + elements);
    return list.data() + at;
  }

  VertexSlots(Workload& w, uint32_t count, bool zeroDeltas)
      : pos(grow(w.vertexPos, 3 * size_t{count})),
        normCol(grow(w.vertexNormCol, 4 * size_t{count})),
        tc(grow(w.vertexTc, 2 * size_t{count})),
        viewProj(grow(w.vertexViewProj, count)),
        world(grow(w.vertexWorld, count)),
        fog(grow(w.vertexFog, count)),
        light(grow(w.vertexLight, count)),
        lookAt(grow(w.vertexLookAt, count)),
        lightCount(grow(w.vertexLightCount, count)),
        posTf(grow(w.vertexPosTf, count)),
        posScr(grow(w.vertexPosScr, count)) {
    // resize value-initialises the new elements, so growing the list is enough to write the zeros.
    if (zeroDeltas) {
      grow(w.vertexDelta, 3 * size_t{count});
    }
  }
};

// A refused charge returns before anything is recorded. An empty range costs nothing and appends
// no vertex, yet still brings the state records and stamps up to date.
void RSP::loadVertices(uint32_t start, uint32_t end, bool deltasAppended) {
  // Each vertex is transformed, lit and kept in the workload's vertex lists.
  constexpr uint64_t kVertexWork = 8, kVertexRecordBytes = 72;
  if (end > start && !state->charge(kVertexWork * (end - start), kVertexRecordBytes * (end - start))) {
    return;
  }
  Workload& w = workload();
  const GeometryMode mode = geometryMode();
  const uint32_t modelViewGroupIndex = modelViewGroups.record(w.matrixGroups);
  recordWorldTransform(modelViewGroupIndex);
  // A negative group means that no projection has been recorded yet. The open draw call is flushed
  // before the new projection is added.
  if (currentProjectionGroup < 0 || projectionChanged || viewportChanged) {
    state->flushDrawCall();
    recordProjection(projectionKind());
  }
  // Without an interpreter or a current GBI, point lighting counts as off.
  const GBI* family = state->interpreter() != nullptr ? state->interpreter()->currentGBI() : nullptr;
  stampLights(mode.lighting(), family != nullptr && family->pointLighting && mode.pointLighting());
  stampFog(mode.fog());
  stampTextureGeneration(mode);
  // Taken before VertexSlots grows the lists: vertexWorld has one element per vertex, so its size
  // is the index of the first new one.
  const uint32_t first = static_cast<uint32_t>(w.vertexWorld.size());
  if (end <= start) {
    return;
  }
  const VertexSlots slots(w, end - start, !deltasAppended);
  for (uint32_t n = start; n < end; ++n) {
    appendVertex(n, first + (n - start), mode.generatesTexcoords(), slots, n - start);
  }
}

// A new world transform when the combined matrix must be recomputed, or when it was
// written directly: then the world is the combined matrix times the inverse projection.
void RSP::recordWorldTransform(uint32_t modelViewGroupIndex) {
  Workload& w = workload();
  if (modelViewProjectionDirty) {
    computeModelViewProjection();
    worldIndex = static_cast<uint16_t>(w.worldTransforms.size());
    w.worldTransforms.push_back(modelViewStack[modelViewDepth - 1]);
  } else if (modelViewProjectionForced) {
    modelViewProjectionForced = 0;
    const int n = projectionDepth - 1;
    // The inverse is kept with its stack level, so further directly written matrices need not
    // compute it again while inverseValid is set.
    if (!inverseValid) {
      projectionInverse[n] = inverse(projectionStack[n]);
      inverseValid = 1;
    }
    worldIndex = static_cast<uint16_t>(w.worldTransforms.size());
    // Vectors are rows here, so the combined matrix is world times projection, and multiplying by
    // the inverse projection on the right leaves the world.
    w.worldTransforms.push_back(multiply(modelViewProjection, projectionInverse[n]));
  } else {
    // Nothing changed, so worldIndex stays and the new vertices share the last recorded transform.
    return;
  }
  const int top = modelViewDepth - 1;
  w.transformsByAddress.emplace(modelViewPhysicalAddress[top], static_cast<uint32_t>(w.worldGroupIndices.size()));
  w.worldGroupIndices.push_back(modelViewGroupIndex);
  w.worldSegmentedAddresses.push_back(modelViewSegmentedAddress[top]);
  w.worldPhysicalAddresses.push_back(modelViewPhysicalAddress[top]);
  // The vertices about to be loaded start at this index, which holds because the transform is
  // recorded before the vertex lists grow.
  w.worldFirstVertices.push_back(static_cast<uint32_t>(w.vertexWorld.size()));
}

// The light records of lit vertices: the lights and the ambient light after them,
// appended again only when they changed. A point light keeps its position and
// attenuations when point lighting is on; every other light is a direction.
void RSP::stampLights(bool lighting, bool pointLighting) {
  if (!lighting) {
    // A count of zero marks the vertex as unlit; lit vertices have at least 1, for the ambient
    // light.
    lightIndex = 0;
    lightCountStamp = 0;
    return;
  }
  Workload& w = workload();
  if (lightsChanged) {
    lightRecord = static_cast<uint32_t>(w.rspLights.size());
    lightRecordCount = lightCount + 1;
    // The bound is inclusive to take in the ambient light at lights[lightCount]: two lights give
    // three records.
    for (uint32_t i = 0; i <= lightCount; ++i) {
      const uint8_t* raw = lights[i].data();
      RspLight light;
      for (uint32_t c = 0; c < 3; ++c) {
        light.color[c] = recomp::guest_byte(raw, c) / 255.0f;
        light.secondColor[c] = recomp::guest_byte(raw, 4 + c) / 255.0f;
      }
      // A nonzero byte 3 makes this a point light, whose position is three signed halfwords from
      // byte 8. A direction is three signed bytes from the same place.
      if (pointLighting && recomp::guest_byte(raw, 3) != 0) {
        for (uint32_t c = 0; c < 3; ++c) {
          light.position[c] = static_cast<int16_t>(recomp::guest_half(raw, 8 + 2 * c));
        }
        light.attenuation[0] = recomp::guest_byte(raw, 3);
        light.attenuation[1] = recomp::guest_byte(raw, 7);
        light.attenuation[2] = recomp::guest_byte(raw, 14);
      } else {
        for (uint32_t c = 0; c < 3; ++c) {
          light.position[c] = static_cast<int8_t>(recomp::guest_byte(raw, 8 + c));
        }
      }
      w.rspLights.push_back(light);
    }
    state->setDrawAttribute(DrawAttribute::Lights);
    lightsChanged = 0;
  }
  lightIndex = static_cast<uint16_t>(lightRecord);
  lightCountStamp = static_cast<uint8_t>(lightRecordCount);
}

void RSP::stampFog(bool fog) {
  if (!fog) {
    fogIndex = 0;
    return;
  }
  if (fogChanged) {
    Workload& w = workload();
    fogRecord = static_cast<uint32_t>(w.rspFogs.size());
    w.rspFogs.push_back({fogMultiplier, fogOffset});
    fogChanged = 0;
  }
  // Shifted by one so that zero can mean no fog: the first record is stamped as 1.
  fogIndex = static_cast<uint16_t>(fogRecord + 1);
}

// The texture-generation word of lit vertices that generate texture coordinates: the
// look-at record index above two flag bits (linear generation, generation on).
void RSP::stampTextureGeneration(GeometryMode mode) {
  if (!mode.generatesTexcoords()) {
    lookAtIndex = 0;
    return;
  }
  if (lookAtChanged) {
    Workload& w = workload();
    lookAtRecord = static_cast<uint32_t>(w.rspLookAts.size());
    w.rspLookAts.push_back({{lookAtX.x, lookAtX.y, lookAtX.z}, {lookAtY.x, lookAtY.y, lookAtY.z}});
    lookAtChanged = 0;
  }
  // Bit 0 keeps the word nonzero even for record 0, so zero is left to mean no generation. Record
  // 3 with linear generation gives 12 + 2 + 1 = 15.
  lookAtIndex = static_cast<uint16_t>((lookAtRecord << 2) | (mode.linearTextureGeneration() ? 2 : 0) | 1);
}

// Buffer entry n becomes workload vertex `index`: its raw inputs and stamps, its clip
// and screen positions and its texture coordinates (the texture scales themselves when
// they are generated).
void RSP::appendVertex(uint32_t n, uint32_t index, bool textureGeneration, const VertexSlots& slots, uint32_t k) {
  const Viewport& viewport = viewportStack[viewportDepth - 1];
  const uint8_t* v = vertices[n].data();
  const int16_t x = static_cast<int16_t>(recomp::guest_half(v, 0));
  const int16_t y = static_cast<int16_t>(recomp::guest_half(v, 2));
  const int16_t z = static_cast<int16_t>(recomp::guest_half(v, 4));
  slots.pos[3 * k] = x;
  slots.pos[3 * k + 1] = y;
  slots.pos[3 * k + 2] = z;
  for (uint32_t b = 0; b < 4; ++b) {
    slots.normCol[4 * k + b] = recomp::guest_byte(v, 12 + b);
  }
  slots.viewProj[k] = projectionIndex;
  slots.world[k] = worldIndex;
  slots.fog[k] = fogIndex;
  slots.light[k] = lightIndex;
  slots.lightCount[k] = lightCountStamp;
  slots.lookAt[k] = lookAtIndex;
  // The slot now names the new entry. Clearing its used bit lets modifyVertex write in place until
  // a triangle draws it, and the loaded bit makes trianglePresent accept it.
  vertexIndices[n] = index;
  usedVertices.reset(n);
  loadedVertices.set(n);

  const float p[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f};
  Float4 clip;
  for (int c = 0; c < 4; ++c) {
    clip[c] = p[0] * modelViewProjection[0][c] + p[1] * modelViewProjection[1][c] + p[2] * modelViewProjection[2][c] +
              p[3] * modelViewProjection[3][c];
  }
  slots.posTf[k] = clip;
  // Dividing y by -w turns the axis over, as clip y runs up and screen y down. A vertex behind the
  // eye is mirrored by its negative w; drawTriangle sees that from vertexPosTf and multiplies the
  // w back in before cutting the triangle.
  slots.posScr[k] = Float4{clip.x / clip.w * viewport.scale[0] + viewport.translate[0],
                           clip.y / -clip.w * viewport.scale[1] + viewport.translate[1],
                           clip.z / clip.w * viewport.scale[2] + viewport.translate[2], 0.0f};
  if (textureGeneration) {
    slots.tc[2 * k] = static_cast<float>(textureScaleS);
    slots.tc[2 * k + 1] = static_cast<float>(textureScaleT);
  } else {
    const int32_t s = static_cast<int16_t>(recomp::guest_half(v, 8)) * int32_t{textureScaleS};
    const int32_t t = static_cast<int16_t>(recomp::guest_half(v, 10)) * int32_t{textureScaleT};
    // 2097152 is 32 times 65536: s counts 32nds of a texel and the scale 65536ths. An s of 64 with
    // a scale of 32768 gives 1.0, half of two texels.
    slots.tc[2 * k] = static_cast<float>(s * (1.0 / 2097152.0));
    slots.tc[2 * k + 1] = static_cast<float>(t * (1.0 / 2097152.0));
  }
}

}  // namespace Vyre
