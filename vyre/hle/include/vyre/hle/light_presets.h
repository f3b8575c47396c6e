#pragma once

// Light presets: named sets of scene lights the State keeps by name. Every enabled
// light of an enabled preset lights the frame as it stands; a material preset that names
// a light preset also places that preset's enabled lights around each call it applies
// to, scaled and tinted by the call's colours.

#include <map>
#include <string>
#include <vector>

#include "vyre/hle/draw_call.h"
#include "vyre/hle/scene_light.h"
#include "vyre/presets/preset_material.h"

namespace Vyre {

struct LightPresetLight {
  SceneLight light;
  bool enabled = true;
};

struct LightPreset : PresetBase {
  std::map<std::string, LightPresetLight> lights;
};

using LightPresetLibrary = std::map<std::string, LightPreset>;

// The enabled lights of every enabled preset, appended to `lights` as they are.
void addLightPresetLights(const LightPresetLibrary& presets, std::vector<SceneLight>& lights);

// One light of a light preset placed for a call: at `origin` plus lightScale times the
// light's position, its range scaled by lightScale and attenuated by the call's primitive
// and environment alpha, its diffuse and specular colours tinted by the call's
// primitive and environment colours, each as far as the material's tints and
// attenuations above 0 say.
SceneLight placeMaterialLight(const SceneLight& light, const PresetMaterial& material, const DrawCall& call,
                              const float (&origin)[3]);

// The enabled lights of the light preset the material names (none when it names none
// or one the library does not hold), placed for the call and appended to `lights`.
void addMaterialLights(const LightPresetLibrary& presets, const PresetMaterial& material, const DrawCall& call,
                       const float (&origin)[3], std::vector<SceneLight>& lights);

}  // namespace Vyre
