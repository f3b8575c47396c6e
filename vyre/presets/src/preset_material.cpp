/*
 * Moves material attributes between JSON and memory, and lays a preset's attributes over a draw
 * call's, by walking one table of float attributes. A row holds a byte offset and a component
 * count, so the three operations share the table and a new float attribute takes one new row. The
 * integers lightGroupMaskBits and enabledAttributes are handled beside the loops. PresetMaterial
 * nests the attributes under "description" and keeps its light settings at the top level.
 */
#include "vyre/presets/preset_material.h"

#include <cstring>

namespace Vyre {

using nlohmann::json;

namespace {

// One attribute: its JSON member, where it lies in the record, its component count,
// its mask bit and the value read when the member is absent.
struct AttributeField {
  const char* key;
  size_t offset;
  // Consecutive floats at the offset, at most four: readMaterialAttributes holds that many
  // defaults.
  size_t count;
  uint32_t bit;
  float absent;
};

// The field name is also the JSON key, so renaming a member of MaterialAttributes changes the file
// format.
#define VYRE_ATTRIBUTE(field, count, bit, absent) \
  AttributeField { #field, offsetof(MaterialAttributes, field), count, bit, absent }

const AttributeField kFloatAttributes[] = {
    VYRE_ATTRIBUTE(rspLightDiffuseMix, 1, kAttributeRspLightDiffuseMix, 0.0f),
    VYRE_ATTRIBUTE(ignoreNormalFactor, 1, kAttributeIgnoreNormalFactor, 0.0f),
    VYRE_ATTRIBUTE(uvDetailScale, 1, kAttributeUVDetailScale, 0.0f),
    VYRE_ATTRIBUTE(reflectionFactor, 1, kAttributeReflectionFactor, 0.0f),
    VYRE_ATTRIBUTE(reflectionFresnelFactor, 1, kAttributeReflectionFresnelFactor, 0.0f),
    VYRE_ATTRIBUTE(roughnessFactor, 1, kAttributeRoughnessFactor, 0.0f),
    VYRE_ATTRIBUTE(refractionFactor, 1, kAttributeRefractionFactor, 0.0f),
    VYRE_ATTRIBUTE(shadowCatcherFactor, 1, kAttributeShadowCatcherFactor, 0.0f),
    VYRE_ATTRIBUTE(specularColor, 3, kAttributeSpecularColor, 1.0f),
    VYRE_ATTRIBUTE(specularExponent, 1, kAttributeSpecularExponent, 1.0f),
    VYRE_ATTRIBUTE(solidAlphaMultiplier, 1, kAttributeSolidAlphaMultiplier, 1.0f),
    VYRE_ATTRIBUTE(shadowAlphaMultiplier, 1, kAttributeShadowAlphaMultiplier, 1.0f),
    VYRE_ATTRIBUTE(depthOrderBias, 1, kAttributeDepthOrderBias, 0.0f),
    VYRE_ATTRIBUTE(depthDecalBias, 1, kAttributeDepthDecalBias, 0.0f),
    VYRE_ATTRIBUTE(shadowRayBias, 1, kAttributeShadowRayBias, 0.0f),
    VYRE_ATTRIBUTE(selfLight, 3, kAttributeSelfLight, 0.0f),
    VYRE_ATTRIBUTE(diffuseColorMix, 4, kAttributeDiffuseColorMix, 0.0f),
};

#undef VYRE_ATTRIBUTE

// The offset counts bytes, so it is added to a byte pointer; added to a float pointer it would be
// scaled by sizeof(float).
float* floatsAt(MaterialAttributes& attributes, const AttributeField& field) {
  return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(&attributes) + field.offset);
}
const float* floatsAt(const MaterialAttributes& attributes, const AttributeField& field) {
  return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(&attributes) + field.offset);
}

}  // namespace

// Only the preset's mask is consulted; this record's own enabledAttributes is neither read nor
// changed. Presets applied in turn stack, the later one winning where two select the same
// attribute.
void MaterialAttributes::applyPreset(const MaterialAttributes& preset) {
  for (const AttributeField& field : kFloatAttributes) {
    if ((preset.enabledAttributes & field.bit) != 0)
      std::memcpy(floatsAt(*this, field), floatsAt(preset, field), field.count * sizeof(float));
  }
  if ((preset.enabledAttributes & kAttributeLightGroupMaskBits) != 0)
    lightGroupMaskBits = preset.lightGroupMaskBits;
}

MaterialAttributes readMaterialAttributes(const json& object) {
  MaterialAttributes attributes;
  for (const AttributeField& field : kFloatAttributes) {
    const float absent[4] = {field.absent, field.absent, field.absent, field.absent};
    readFloats(object, field.key, floatsAt(attributes, field), field.count, absent);
  }
  attributes.lightGroupMaskBits = object.value("lightGroupMaskBits", uint32_t(0));
  // Without this member the mask is 0, and applyPreset then copies nothing from the record
  // whatever values were read.
  attributes.enabledAttributes = object.value("enabledAttributes", uint32_t(0));
  return attributes;
}

// Attributes are written whether or not their mask bit is set, so the values of disabled ones
// survive a save.
json writeMaterialAttributes(const MaterialAttributes& attributes) {
  json object = json::object();
  for (const AttributeField& field : kFloatAttributes) {
    const float* values = floatsAt(attributes, field);
    object[field.key] = field.count == 1 ? json(values[0]) : floatArray(values, field.count);
  }
  object["lightGroupMaskBits"] = attributes.lightGroupMaskBits;
  object["enabledAttributes"] = attributes.enabledAttributes;
  return object;
}

// False means the base refused or there is no description; a member of the wrong type throws
// json::type_error instead. Absent members take the defaults below, so nothing of an earlier read
// remains in them.
bool PresetMaterial::readJson(const json& object) {
  if (!PresetBase::readJson(object))
    return false;
  const auto description = object.find("description");
  if (description == object.end())
    return false;
  attributes = readMaterialAttributes(*description);
  lightPresetName = object.value("lightPresetName", std::string());
  lightPrimColorTint = object.value("lightPrimColorTint", 0.0f);
  lightPrimAlphaAttenuation = object.value("lightPrimAlphaAttenuation", 0.0f);
  lightEnvColorTint = object.value("lightEnvColorTint", 0.0f);
  lightEnvAlphaAttenuation = object.value("lightEnvAlphaAttenuation", 0.0f);
  lightScale = object.value("lightScale", 1.0f);
  interpolationEnabled = object.value("interpolationEnabled", true);
  return true;
}

bool PresetMaterial::writeJson(json& object) const {
  PresetBase::writeJson(object);
  object["description"] = writeMaterialAttributes(attributes);
  object["lightPresetName"] = lightPresetName;
  object["lightPrimColorTint"] = lightPrimColorTint;
  object["lightPrimAlphaAttenuation"] = lightPrimAlphaAttenuation;
  object["lightEnvColorTint"] = lightEnvColorTint;
  object["lightEnvAlphaAttenuation"] = lightEnvAlphaAttenuation;
  object["lightScale"] = lightScale;
  object["interpolationEnabled"] = interpolationEnabled;
  return true;
}

}  // namespace Vyre
