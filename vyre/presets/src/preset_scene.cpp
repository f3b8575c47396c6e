/*
 * Compares, reads and writes a scene preset by looping over two tables of member pointers, one for
 * colours and one for single numbers. A member added to a table is thereby compared, loaded and
 * saved at once. The switch estimateAmbientLight is handled by hand in each operation, while
 * enabled is compared here but read and written by PresetBase.
 */
#include "vyre/presets/preset_scene.h"

#include <algorithm>

namespace Vyre {

using nlohmann::json;

namespace {

// The colour and number members, in the record's order.
struct SceneColor {
  const char* key;
  // The length is part of the type, so only a float[3] member fits.
  float (PresetScene::*color)[3];
};
constexpr SceneColor kColors[] = {{"ambientBaseColor", &PresetScene::ambientBaseColor},
                                  {"ambientNoGIColor", &PresetScene::ambientNoGIColor},
                                  {"eyeLightDiffuseColor", &PresetScene::eyeLightDiffuseColor},
                                  {"eyeLightSpecularColor", &PresetScene::eyeLightSpecularColor}};

struct SceneNumber {
  const char* key;
  float PresetScene::*value;
  // Used when the key is missing, and independent of the value a new PresetScene starts with.
  float absent;
};
constexpr SceneNumber kNumbers[] = {{"ambientLightIntensity", &PresetScene::ambientLightIntensity, 0.03f},
                                    {"giDiffuseStrength", &PresetScene::giDiffuseStrength, 0.0f},
                                    {"giBackgroundStrength", &PresetScene::giBackgroundStrength, 0.0f},
                                    {"tonemapExposure", &PresetScene::tonemapExposure, 0.0f},
                                    {"tonemapWhite", &PresetScene::tonemapWhite, 0.0f},
                                    {"tonemapBlack", &PresetScene::tonemapBlack, 0.0f},
                                    {"minLuminance", &PresetScene::minLuminance, 0.0f},
                                    {"luminanceRange", &PresetScene::luminanceRange, 0.0f},
                                    {"lumaUpdateTime", &PresetScene::lumaUpdateTime, 0.0f}};

}  // namespace

// Floats are compared exactly, without tolerance; a NaN in a listed member makes a preset unequal
// even to itself.
bool PresetScene::operator==(const PresetScene& other) const {
  if (enabled != other.enabled || estimateAmbientLight != other.estimateAmbientLight)
    return false;
  for (const SceneNumber& number : kNumbers) {
    if (this->*number.value != other.*number.value)
      return false;
  }
  for (const SceneColor& color : kColors) {
    if (!std::equal(this->*color.color, this->*color.color + 3, other.*color.color))
      return false;
  }
  return true;
}

// A value of the wrong type throws json::type_error partway, with the members before it already
// replaced.
bool PresetScene::readJson(const json& object) {
  if (!PresetBase::readJson(object))
    return false;
  estimateAmbientLight = object.value("estimateAmbientLight", true);
  // A colour missing from the file reads as black.
  constexpr float kZero[3] = {};
  for (const SceneColor& color : kColors)
    readFloats(object, color.key, this->*color.color, 3, kZero);
  for (const SceneNumber& number : kNumbers)
    this->*number.value = object.value(number.key, number.absent);
  return true;
}

bool PresetScene::writeJson(json& object) const {
  PresetBase::writeJson(object);
  object["estimateAmbientLight"] = estimateAmbientLight;
  for (const SceneColor& color : kColors)
    object[color.key] = floatArray(this->*color.color, 3);
  for (const SceneNumber& number : kNumbers)
    object[number.key] = this->*number.value;
  return true;
}

}  // namespace Vyre
