/*
 * Checks how guest light records become one main light and an ambient colour, and how a projection
 * stores its lights. Records built in guest byte order go into per-direction sums, from which
 * estimateMainLight picks one, or into a projection's ambient sum, which averageAmbient divides by
 * its count. reset() puts a projection's counts back to zero, so its stored lights are valid only
 * below lightCount. The last test covers two small classifiers, of projection types and of
 * rectangle steps.
 */
#include "vyre/hle/scene_light.h"

#include <gtest/gtest.h>

#include <bit>

#include "recomp/rdram.h"
#include "vyre/hle/workload.h"

namespace Vyre {
namespace {

// A console light record in guest byte order.
std::array<uint8_t, 16> lightRecord(uint8_t r, uint8_t g, uint8_t b, int8_t x, int8_t y, int8_t z, uint8_t point = 0) {
  std::array<uint8_t, 16> record{};
  const uint8_t bytes[] = {r, g, b, point};
  for (uint32_t i = 0; i < 4; i++) {
    recomp::set_guest_byte(record.data(), i, bytes[i]);
  }
  // A signed component goes in as its two's complement byte, so -1 is stored as 0xFF.
  recomp::set_guest_byte(record.data(), 8, static_cast<uint8_t>(x));
  recomp::set_guest_byte(record.data(), 9, static_cast<uint8_t>(y));
  recomp::set_guest_byte(record.data(), 10, static_cast<uint8_t>(z));
  return record;
}

TEST(SceneLight, DirectionsAreSummedByTheirBrightness) {
  std::vector<DirectionalLightSum> sums;
  accumulateDirectionalLight(sums, lightRecord(255, 0, 0, 0, 127, 0).data(), false);
  accumulateDirectionalLight(sums, lightRecord(0, 255, 0, 0, 127, 0).data(), false);
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].weight, 2.0f);
  EXPECT_EQ(sums[0].colourSum[0], 1.0f);
  EXPECT_EQ(sums[0].colourSum[1], 1.0f);
  EXPECT_EQ(sums[0].colourSum[2], 0.0f);
  // The colour is colourSum / weight x scale: 1.0 / 2.0 x 1.5 = 0.75, and the specular is half of
  // that, 0.375. The direction (0, 127, 0) gives a unit vector times the distance, so y is 25000.
  const SceneLight light = estimateMainLight(sums, 1.5f, 25000.0f);
  EXPECT_FLOAT_EQ(light.diffuse[0], 0.75f);
  EXPECT_FLOAT_EQ(light.diffuse[1], 0.75f);
  EXPECT_FLOAT_EQ(light.specular[0], 0.375f);
  EXPECT_FLOAT_EQ(light.position[1], 25000.0f);
  // Compared as bits, so even the last bit of the float has to agree.
  EXPECT_EQ(std::bit_cast<uint32_t>(light.range), 0x51BA43B7u);
  EXPECT_FLOAT_EQ(light.size, 250.0f);
  EXPECT_EQ(light.enabled, 1u);

  accumulateDirectionalLight(sums, lightRecord(255, 255, 255, 0, 126, 0).data(), false);
  EXPECT_EQ(sums.size(), 2u) << "a direction one step apart is a light of its own";
  accumulateDirectionalLight(sums, lightRecord(255, 255, 255, 1, 0, 0, 1).data(), true);
  EXPECT_EQ(sums.size(), 2u) << "a point light is not a direction";
  // The first sum weighs 2 and has no blue, so a blue of 1 shows that the white light outweighed
  // it.
  EXPECT_FLOAT_EQ(estimateMainLight(sums, 1.0f, 1.0f).diffuse[2], 1.0f) << "the strictly brightest wins";
}

TEST(SceneLight, WithoutLightsTheDefaultLightAndNoAmbient) {
  const SceneLight light = estimateMainLight({}, 1.0f, 1.0f);
  // The squares of these two, 0.2 and 0.8, add up to 1: the default position is a unit vector.
  EXPECT_FLOAT_EQ(light.position[0], 0.4472136f);
  EXPECT_FLOAT_EQ(light.position[1], 0.8944272f);
  EXPECT_FLOAT_EQ(light.diffuse[0], 0.8f);
  EXPECT_FLOAT_EQ(light.diffuse[2], 0.6f);
  std::vector<DirectionalLightSum> tied(2);
  tied[0].weight = tied[1].weight = 1.0f;
  tied[0].colourSum[0] = 1.0f;
  EXPECT_EQ(estimateMainLight(tied, 1.0f, 1.0f).diffuse[0], 1.0f) << "the first of equal weights";

  Projection projection;
  projection.reset();
  EXPECT_EQ(averageAmbient(projection, 2.0f), (std::array<float, 3>{0, 0, 0})) << "no ambient light: 0, not 0 / 0";
  accumulateAmbientLight(projection, lightRecord(255, 51, 0, 0, 0, 0).data());
  accumulateAmbientLight(projection, lightRecord(0, 51, 0, 0, 0, 0).data());
  // Red is (1.0 + 0) / 2 x 2 = 1.0; green is (0.2 + 0.2) / 2 x 2 = 0.4, as 51 / 255 is 0.2.
  const std::array<float, 3> ambient = averageAmbient(projection, 2.0f);
  EXPECT_FLOAT_EQ(ambient[0], 1.0f);
  EXPECT_FLOAT_EQ(ambient[1], 0.4f);
  projection.reset();
  EXPECT_EQ(projection.ambientCount, 0u);
}

TEST(SceneLight, AddedLightsKeepTheirStorageAcrossResets) {
  Projection projection;
  SceneLight first, second;
  first.position[0] = 1.0f;
  second.position[0] = 2.0f;
  second.enabled = 1;
  projection.addLight(first);
  EXPECT_EQ(projection.lightCount, 1u);
  EXPECT_GE(projection.lights.capacity(), 2u) << "twice the count is reserved";
  projection.addLight(second);
  ASSERT_EQ(projection.lightCount, 2u);
  EXPECT_EQ(projection.lights[0], first);
  EXPECT_EQ(projection.lights[1], second);
  // Taken after both adds, because growing the vector could move its data. An add after reset()
  // must reuse these entries instead of allocating.
  const SceneLight* storage = projection.lights.data();
  projection.reset();
  EXPECT_EQ(projection.lightCount, 0u);
  projection.addLight(second);
  EXPECT_EQ(projection.lightCount, 1u);
  EXPECT_EQ(projection.lights.data(), storage);
  EXPECT_EQ(projection.lights[0], second) << "the count restarts, so the first entry is replaced";
  projection.addLight(first);
  projection.addLight(first);
  ASSERT_EQ(projection.lightCount, 3u);
  EXPECT_EQ(projection.lights[2], first);
}

TEST(SceneLight, ProjectionKindsAndUnitStepRectangles) {
  Projection projection;
  for (const auto& [type, expected] : {std::pair{ProjectionType::Perspective, true},
                                       {ProjectionType::Orthographic, true},
                                       {ProjectionType::Rectangle, false},
                                       {ProjectionType::Triangle, false}}) {
    projection.type = type;
    EXPECT_EQ(isProjectionPerspectiveOrOrtho(projection), expected);
  }
  // 0x0400 is 1.0 in the RDP's s5.10 steps and 0xFC00 is -1.0, so a mirrored rectangle still
  // counts. The two false cases break one step each.
  EXPECT_TRUE(isUnitStepRect(0x0400, static_cast<int16_t>(0xFC00)));
  EXPECT_FALSE(isUnitStepRect(0x0800, 0x0400));
  EXPECT_FALSE(isUnitStepRect(0x0400, 0x0200));
}

}  // namespace
}  // namespace Vyre
