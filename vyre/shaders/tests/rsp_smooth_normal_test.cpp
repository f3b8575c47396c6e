// The smooth-normal pass of the built-in set on lavapipe: every corner's normal against a
// model written here, on a folded strip with a seam of two colours and a collapsed face,
// and on a larger mesh of lattice points spread over several groups.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "gpu_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {
namespace {

using Vec3 = std::array<double, 3>;

struct Mesh {
  std::vector<float> positions;  // four floats a vertex
  std::vector<uint32_t> colours;
  std::vector<uint32_t> indices;
  void vertex(float x, float y, float z, uint32_t colour) {
    positions.insert(positions.end(), {x, y, z, 1.0f});
    colours.push_back(colour);
  }
  Vec3 at(uint32_t v) const { return {positions[4 * v], positions[4 * v + 1], positions[4 * v + 2]}; }
};

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 unit(const Vec3& a) {
  const double length = std::sqrt(dot(a, a));
  return length > 0 ? Vec3{a[0] / length, a[1] / length, a[2] / length} : Vec3{0, 0, 0};
}

// Sum, over the faces of the range and each of their corners within distance 1 of the
// vertex and of its colour, of the face's unit normal; unnormalised.
Vec3 modelSum(const Mesh& m, uint32_t start, uint32_t count, uint32_t v) {
  Vec3 sum{0, 0, 0};
  for (uint32_t f = 0; 3 * f < count; f++) {
    const uint32_t g = start + 3 * f;
    const Vec3 p0 = m.at(m.indices[g]), p1 = m.at(m.indices[g + 1]), p2 = m.at(m.indices[g + 2]);
    const Vec3 a = sub(p1, p0), b = sub(p2, p0);
    const Vec3 n = unit({a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]});
    for (uint32_t j = 0; j < 3; j++) {
      const uint32_t w = m.indices[g + j];
      const Vec3 d = sub(m.at(w), m.at(v));
      if (dot(d, d) <= 1.0 && m.colours[w] == m.colours[v]) {
        for (int i = 0; i < 3; i++) sum[size_t(i)] += n[size_t(i)];
      }
    }
  }
  return sum;
}

struct RspSmoothNormalTest : gputest::GpuFixture {
  // Runs the pass over [start, start + count) of the mesh's indices; the normals read back.
  std::vector<float> run(const Mesh& m, uint32_t start, uint32_t count) {
    BuiltinShaderSet set(false, false);
    set.setupCommon(renderInterface.get(), device.get());
    EXPECT_NE(set.rspSmoothNormal.pipeline, nullptr);
    if (set.rspSmoothNormal.pipeline == nullptr) {
      return {};
    }
    const RenderFlags storage = RenderBufferUsage::STORAGE | RenderBufferUsage::UNORDERED_ACCESS;
    auto positions = uploadBuffer(m.positions.data(), m.positions.size() * 4, storage);
    auto colours = uploadBuffer(m.colours.data(), m.colours.size() * 4, storage);
    auto indices = uploadBuffer(m.indices.data(), m.indices.size() * 4, storage);
    const uint64_t normalBytes = m.colours.size() * 16;
    // Every normal starts as a marker, so that a corner the pass never wrote shows.
    std::vector<float> markers(m.colours.size() * 4, -7.0f);
    auto normals = uploadBuffer(markers.data(), normalBytes, storage);

    RSPSmoothNormalLayoutSpec descriptors(device.get());
    const RenderBufferStructuredView vec4s = {16, 0}, words = {4, 0};
    descriptors.descriptorSet()->setBuffer(descriptors.srcWorldPos, positions.get(), m.positions.size() * 4, &vec4s);
    descriptors.descriptorSet()->setBuffer(descriptors.srcCol, colours.get(), m.colours.size() * 4, &words);
    descriptors.descriptorSet()->setBuffer(descriptors.srcFaceIndices, indices.get(), m.indices.size() * 4, &words);
    descriptors.descriptorSet()->setBuffer(descriptors.dstWorldNorm, normals.get(), normalBytes, &vec4s);
    const uint32_t constants[2] = {start, count};
    list->setPipeline(set.rspSmoothNormal.pipeline.get());
    list->setComputePipelineLayout(set.rspSmoothNormal.layout.get());
    list->setComputeDescriptorSet(descriptors.descriptorSet(), 0);
    list->setComputePushConstants(0, constants);
    list->dispatch((count / 3 + 63) / 64, 1, 1);
    submitAndWait();
    begin();
    const std::vector<uint8_t> bytes = readBuffer(*normals, normalBytes);
    std::vector<float> out(m.colours.size() * 4);
    std::memcpy(out.data(), bytes.data(), normalBytes);
    return out;
  }

  // Every corner of the range gets the normalised model sum; every other vertex keeps
  // its marker. Corners whose sum nearly cancels are skipped (their direction is noise).
  void expectNormals(const Mesh& m, uint32_t start, uint32_t count, const std::vector<float>& got) {
    ASSERT_EQ(got.size(), m.colours.size() * 4);
    std::vector<bool> corner(m.colours.size(), false);
    for (uint32_t i = start; i < start + count; i++) corner[m.indices[i]] = true;
    for (uint32_t v = 0; v < corner.size(); v++) {
      const float* n = &got[4 * size_t{v}];
      if (!corner[v]) {
        EXPECT_EQ(n[0], -7.0f) << "vertex " << v << " is no corner of the range";
        continue;
      }
      const Vec3 sum = modelSum(m, start, count, v);
      if (dot(sum, sum) < 1e-6) {
        continue;
      }
      const Vec3 want = unit(sum);
      for (int i = 0; i < 3; i++) EXPECT_NEAR(n[i], want[size_t(i)], 1e-4) << "vertex " << v << " axis " << i;
      EXPECT_EQ(n[3], 1.0f) << "vertex " << v;
    }
  }
};

TEST_F(RspSmoothNormalTest, AFoldedStripSmoothsAcrossItsFoldButNotAcrossAColourSeam) {
  Mesh m;
  // A face before the range, which must not count.
  m.vertex(0, 0, 0, 1);
  m.vertex(0.5f, 0, 0, 1);
  m.vertex(0, 0, 0.5f, 1);
  // Two faces folded along x = 0 (a roof), each with its own copies of the fold's corners,
  // and a third face of another colour sharing the fold's positions.
  m.vertex(0, 0, 0, 1);      // 3: left face
  m.vertex(0, 0, 1, 1);      // 4
  m.vertex(-1, 0.6f, 0, 1);  // 5
  m.vertex(0, 0, 0, 1);      // 6: right face, same positions on the fold
  m.vertex(0, 0, 1, 1);      // 7
  m.vertex(1, 0.6f, 0, 1);   // 8
  m.vertex(0, 0, 0, 2);      // 9: another colour on the fold
  m.vertex(0, 0, 1, 2);      // 10
  m.vertex(0, -1, 0.5f, 2);  // 11
  // A collapsed face: every corner on vertex 12, whose sum it must not poison.
  m.vertex(0.2f, 0.1f, 0.3f, 1);  // 12
  m.indices = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 11, 10, 12, 12, 12};
  const std::vector<float> got = run(m, 3, 12);
  expectNormals(m, 3, 12, got);
  // The fold's corners of the first colour point straight up (the two tilted faces
  // average out); the far corners keep a share of the other face.
  for (const uint32_t v : {3u, 6u}) {
    EXPECT_NEAR(got[4 * v + 0], 0.0f, 1e-5) << v;
    EXPECT_NEAR(std::abs(got[4 * v + 1]), 1.0f, 1e-5) << v;
  }
}

TEST_F(RspSmoothNormalTest, ALatticeMeshAcrossSeveralGroups) {
  Mesh m;
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> coordinate(0, 3), colour(1, 2);
  for (int i = 0; i < 420; i++) {
    m.vertex(float(coordinate(rng)), float(coordinate(rng)), float(coordinate(rng)), uint32_t(colour(rng)));
  }
  std::uniform_int_distribution<uint32_t> vertex(0, 419);
  for (int f = 0; f < 140; f++) {
    for (int k = 0; k < 3; k++) m.indices.push_back(vertex(rng));
  }
  expectNormals(m, 6, 129 * 3, run(m, 6, 129 * 3));
}

}  // namespace
}  // namespace Vyre
