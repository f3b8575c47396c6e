/*
 * Collects enabled lights from the preset library into a scene's light list. Scene presets add
 * their lights as stored, while a material's preset is looked up by name and its lights are moved,
 * scaled and tinted for one draw call.
 */
#include "vyre/hle/light_presets.h"

namespace Vyre {

void addLightPresetLights(const LightPresetLibrary& presets, std::vector<SceneLight>& lights) {
  for (const auto& [name, preset] : presets) {
    if (!preset.enabled) {
      continue;
    }
    for (const auto& [lightName, entry] : preset.lights) {
      if (entry.enabled) {
        lights.push_back(entry.light);
      }
    }
  }
}

namespace {

// 1 + (value - 1) x weight when the weight is above 0, else 1.
float tintFactor(float value, float weight) { return weight > 0.0f ? 1.0f + (value - 1.0f) * weight : 1.0f; }

}  // namespace

SceneLight placeMaterialLight(const SceneLight& light, const PresetMaterial& material, const DrawCall& call,
                              const float (&origin)[3]) {
  SceneLight placed = light;
  for (int i = 0; i < 3; i++) {
    // With origin 10, scale 2 and a stored position of 3, the light lands at 16.
    placed.position[i] = origin[i] + material.lightScale * light.position[i];
    // A weight of 0 leaves the colour alone, and a primitive colour of 0.5 at weight 0.5 gives a
    // factor of 0.75.
    const float tint = tintFactor(call.primColor[i], material.lightPrimColorTint) *
                       tintFactor(call.envColor[i], material.lightEnvColorTint);
    placed.diffuse[i] = light.diffuse[i] * tint;
    placed.specular[i] = light.specular[i] * tint;
  }
  // The range grows with the same scale as the offset, so the light's reach keeps its proportion
  // to the model.
  placed.range = light.range * material.lightScale * tintFactor(call.primColor[3], material.lightPrimAlphaAttenuation) *
                 tintFactor(call.envColor[3], material.lightEnvAlphaAttenuation);
  return placed;
}

void addMaterialLights(const LightPresetLibrary& presets, const PresetMaterial& material, const DrawCall& call,
                       const float (&origin)[3], std::vector<SceneLight>& lights) {
  if (material.lightPresetName.empty()) {
    return;
  }
  const auto preset = presets.find(material.lightPresetName);
  if (preset == presets.end()) {
    return;
  }
  // Only the enabled flag of each light counts here, not that of the preset.
  for (const auto& [lightName, entry] : preset->second.lights) {
    if (entry.enabled) {
      lights.push_back(placeMaterialLight(entry.light, material, call, origin));
    }
  }
}

}  // namespace Vyre
