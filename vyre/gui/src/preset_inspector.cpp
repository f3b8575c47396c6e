/*
 * Draws the ImGui editors for preset libraries: a list of rows, the buttons and name popup below
 * it, and forms that edit the selected preset in place. The pieces share the inspector's state,
 * above all the selected name, which also decides whether a confirmed name renames a preset or
 * creates one. Rows never add or remove presets; they leave requests in the inspector, and
 * drawLibraryControls carries them out once the loop over the map has ended. The draw call
 * inspector wraps the same base, adds creation from a captured filter, and clears the library's
 * match cache after edits.
 */
#include "vyre/gui/preset_inspector.h"

#include <imgui.h>

#include <cfloat>
#include <cstring>

namespace Vyre {

namespace {

// What the rows of a list reported in one frame.
struct RowEvents {
  bool enabledChanged = false;
  bool renamePressed = false;
  bool deleteConfirmed = false;
  bool any() const { return enabledChanged || renamePressed || deleteConfirmed; }
};

// Draws one row for each preset and returns what was pressed. scrollToSelected may be null, for
// lists that never scroll by themselves.
template <typename Preset>
RowEvents drawRows(PresetLibraryInspector& inspector, PresetLibrary<Preset>& library, const char* childId,
                   bool* scrollToSelected) {
  RowEvents events;
  // A negative height means the space left minus that amount, so 64 pixels remain under the list
  // for the controls.
  ImGui::BeginChild(childId, ImVec2(0, -64), false, 0);
  for (auto& [name, preset] : library.presets) {
    // The row widgets and the delete popup have the same labels in each row, so the preset name is
    // pushed to keep their ids apart.
    ImGui::PushID(name.c_str());
    events.enabledChanged |= ImGui::Checkbox("##enabled", &preset.enabled);
    ImGui::SameLine();
    const bool selected = name == inspector.selectedPresetName;
    // The selectable spans the row, and the overlap flag lets the buttons placed over it still
    // take clicks.
    if (ImGui::Selectable(name.c_str(), selected, ImGuiSelectableFlags_AllowItemOverlap, ImVec2(0, 0)))
      inspector.selectedPresetName = name;
    // The flag is cleared only once the selected row has been reached, so the request scrolls a
    // single time and then leaves the user free to scroll.
    if (scrollToSelected != nullptr && *scrollToSelected && selected) {
      ImGui::SetScrollHereY(0.0f);
      *scrollToSelected = false;
    }
    ImGui::SameLine(ImGui::GetWindowWidth() - 130);
    if (ImGui::Button("Rename##preset")) {
      inspector.requestRename(name);
      events.renamePressed = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Delete##preset"))
      ImGui::OpenPopup(inspector.deletePresetPopupId);
    // This runs on each frame, not just when Delete is pressed, because an open modal must be
    // submitted continually. It stays inside the row's id scope so that its id matches the one
    // given to OpenPopup.
    if (ImGui::BeginPopupModal(inspector.deletePresetPopupId, nullptr, 0)) {
      ImGui::Text("Are you sure you want to delete this preset?");
      if (ImGui::Button("OK##deletePopup")) {
        ImGui::CloseCurrentPopup();
        // Erasing here would invalidate the iterator of the running loop, so only the name is kept
        // for applyPendingDelete.
        inspector.pendingDeleteName = name;
        events.deleteConfirmed = true;
      }
      ImGui::SameLine();
      if (ImGui::Button("Cancel##deletePopup"))
        ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  return events;
}

// A label greyed while its attribute is off.
void attributeLabel(const char* label, bool on) {
  if (on)
    ImGui::Text("%s", label);
  else
    ImGui::TextDisabled("%s", label);
}

bool drag(const char* id, float* values, int count, float speed, float minimum, float maximum) {
  switch (count) {
    case 3:
      return ImGui::DragFloat3(id, values, speed, minimum, maximum, "%.3f");
    case 4:
      return ImGui::DragFloat4(id, values, speed, minimum, maximum, "%.3f");
    // One-float rows land here. A count of 0 must not reach this function, since the mask it
    // stands for is an integer; drawMaterialForm handles that row itself.
    default:
      return ImGui::DragFloat(id, values, speed, minimum, maximum, "%.3f");
  }
}

// The material form's rows, in their order.
struct MaterialRow {
  const char* label;
  // A ready mask, tested directly against enabledAttributes, unlike the bit positions used for
  // draw call filters.
  uint32_t bit;
  // Byte offset inside MaterialAttributes, which lets one loop edit all the fields.
  size_t offset;
  int count;  // 0: the integer light group mask
  float speed, minimum, maximum;
};

#define VYRE_ROW(label, bit, field, count, speed, minimum, maximum) \
  MaterialRow { label, bit, offsetof(MaterialAttributes, field), count, speed, minimum, maximum }

// The count must equal the number of floats in the named field, because the drag widget writes
// that many from the offset: 3 for the specular colour, 4 for the diffuse colour mix. The compiler
// does not check this. Labels must differ from each other, as they also serve as widget ids.
const MaterialRow kMaterialRows[] = {
    VYRE_ROW("Ignore normal factor", kAttributeIgnoreNormalFactor, ignoreNormalFactor, 1, 1.0f, 0, 1),
    VYRE_ROW("UV detail scale", kAttributeUVDetailScale, uvDetailScale, 1, 0.01f, -50, 50),
    VYRE_ROW("Reflection factor", kAttributeReflectionFactor, reflectionFactor, 1, 0.01f, 0, 1),
    VYRE_ROW("Reflection fresnel factor", kAttributeReflectionFresnelFactor, reflectionFresnelFactor, 1, 0.01f, 0, 1),
    VYRE_ROW("Roughness factor", kAttributeRoughnessFactor, roughnessFactor, 1, 0.001f, 0, 1),
    VYRE_ROW("Refraction factor", kAttributeRefractionFactor, refractionFactor, 1, 0.01f, 0, 2),
    VYRE_ROW("Shadow catcher factor", kAttributeShadowCatcherFactor, shadowCatcherFactor, 1, 0.01f, 0, 1),
    VYRE_ROW("Specular color", kAttributeSpecularColor, specularColor, 3, 0.01f, 0, 100),
    VYRE_ROW("Specular exponent", kAttributeSpecularExponent, specularExponent, 1, 0.1f, 0, 1000),
    VYRE_ROW("Solid alpha multiplier", kAttributeSolidAlphaMultiplier, solidAlphaMultiplier, 1, 0.01f, 0, 10),
    VYRE_ROW("Shadow alpha multiplier", kAttributeShadowAlphaMultiplier, shadowAlphaMultiplier, 1, 0.01f, 0, 10),
    VYRE_ROW("Depth order bias", kAttributeDepthOrderBias, depthOrderBias, 1, 0.01f, -10000, 10000),
    VYRE_ROW("Depth decal bias", kAttributeDepthDecalBias, depthDecalBias, 1, 0.01f, 0, 1000),
    VYRE_ROW("Shadow ray bias", kAttributeShadowRayBias, shadowRayBias, 1, 1.0f, 0, 1000),
    VYRE_ROW("Self light", kAttributeSelfLight, selfLight, 3, 0.01f, 0, 10),
    VYRE_ROW("Diffuse color mix", kAttributeDiffuseColorMix, diffuseColorMix, 4, 0.01f, 0, 1),
    VYRE_ROW("Light group mask bits", kAttributeLightGroupMaskBits, lightGroupMaskBits, 0, 0, 0, 0),
};

#undef VYRE_ROW

// A combo of "Clear" and the names; true when the choice changed `current`.
template <typename Names>
bool nameCombo(const char* label, std::string& current, const Names& names) {
  bool changed = false;
  // The preview shows the stored text, not an entry from the names, so a reference to a preset
  // that no longer exists stays visible until another choice is made.
  if (ImGui::BeginCombo(label, current.c_str(), 0)) {
    if (ImGui::Selectable("Clear", false)) {
      current.clear();
      changed = true;
    }
    for (const std::string& name : names) {
      const bool selected = !current.empty() && current == name;
      if (ImGui::Selectable(name.c_str(), selected)) {
        current = name;
        changed = true;
      }
      if (selected)
        ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
  }
  return changed;
}

template <typename Map>
std::vector<std::string> namesOf(const Map& presets) {
  std::vector<std::string> names;
  for (const auto& [name, preset] : presets)
    names.push_back(name);
  return names;
}

}  // namespace

// Prepares a rename without opening the popup. The old name becomes the selection, which is how
// confirmName later knows which preset to move.
void PresetLibraryInspector::requestRename(const std::string& name) {
  renameRequested = true;
  selectedPresetName = name;
  // Cut at 255 bytes, back to the start of a UTF-8 character: a cut inside one would
  // leave a name that is no text (and that no library file can hold).
  size_t length = std::min(name.size(), sizeof(nameBuffer) - 1);
  // Bytes of the form 10xxxxxx continue a character. If a two-byte character occupies bytes 254
  // and 255, the cut at 255 falls on its second byte, so the length steps back to 254 and the
  // whole character is dropped. A name that fits skips this, so name[length] is never read past
  // its last character.
  if (length < name.size()) {
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
      --length;
  }
  std::memcpy(nameBuffer, name.data(), length);
  nameBuffer[length] = '\0';
}

template <typename Preset>
bool PresetLibraryInspector::applyPendingDelete(PresetLibrary<Preset>& library) {
  // An empty name means that no delete is waiting.
  if (pendingDeleteName.empty())
    return false;
  library.presets.erase(pendingDeleteName);
  // The selection must not keep naming an erased preset. The comparison has to come before the
  // pending name is cleared.
  if (selectedPresetName == pendingDeleteName)
    selectedPresetName.clear();
  pendingDeleteName.clear();
  return true;
}

template <typename Preset>
PresetLibraryInspector::NameState PresetLibraryInspector::nameState(const PresetLibrary<Preset>& library) const {
  const std::string name = nameBuffer;
  if (name.empty())
    return NameState::Empty;
  // While renaming, the preset's own name is not a clash. With nothing selected, as for a new
  // preset, any name already in the library is.
  if (name != selectedPresetName && library.presets.count(name) != 0)
    return NameState::InUse;
  return NameState::Usable;
}

// Renames the selected preset, or adds a copy of the template if nothing is selected. The name
// must already have been found usable by nameState. Returns true only if the library changed.
template <typename Preset>
bool PresetLibraryInspector::confirmName(PresetLibrary<Preset>& library, const Preset& templatePreset) {
  const std::string name = nameBuffer;
  if (name == selectedPresetName)
    return false;
  if (!selectedPresetName.empty()) {
    // Extracting the node changes the key while keeping the preset's value untouched. An empty
    // node means the selection is no longer in the library, for instance after another one was
    // loaded. If the new key were taken, the insert would fail and the preset would be lost with
    // its node.
    auto node = library.presets.extract(selectedPresetName);
    if (node.empty())
      return false;
    node.key() = name;
    library.presets.insert(std::move(node));
    selectedPresetName = name;
    return true;
  }
  library.presets[name] = templatePreset;
  return true;
}

template <typename Preset>
bool PresetLibraryInspector::drawLibraryControls(PresetLibrary<Preset>& library, const Preset& templatePreset) {
  // Deletes run first, so a row confirmed earlier in this frame is gone before the buttons and the
  // popup look at the library.
  bool changed = applyPendingDelete(library);
  ImGui::NewLine();
  const bool newPressed = ImGui::Button("New preset");
  ImGui::SameLine();
  const bool loadPressed = ImGui::Button("Load library");
  ImGui::SameLine();
  const bool savePressed = ImGui::Button("Save library");
  if (newPressed) {
    ImGui::OpenPopup(newPresetPopupId);
    // Clearing the selection turns the shared popup into a create dialog; a rename leaves it set.
    selectedPresetName.clear();
    nameBuffer[0] = '\0';
  }
  // The popup is opened here and not in the row, because OpenPopup and BeginPopupModal must see
  // the same id scope, and the row has its own.
  if (renameRequested) {
    ImGui::OpenPopup(newPresetPopupId);
    renameRequested = false;
  }
  if (loadPressed) {
    // An unset dialog callback acts like an empty path: the presets and the last message stay as
    // they were.
    libraryPath = dialogs.openFile ? dialogs.openFile() : std::filesystem::path();
    if (!libraryPath.empty()) {
      library.presets.clear();
      fileMessage.clear();
      library.load(libraryPath, &fileMessage);
      changed = true;
    }
  }
  if (savePressed) {
    libraryPath = dialogs.saveFile ? dialogs.saveFile() : std::filesystem::path();
    if (!libraryPath.empty()) {
      fileMessage.clear();
      library.save(libraryPath, &fileMessage);
      changed = true;
    }
  }
  // The message stays on screen until the next load or save with a chosen path clears it.
  if (!fileMessage.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.4f, 0.4f, 1.0f));
    ImGui::TextWrapped("%s", fileMessage.c_str());
    ImGui::PopStyleColor();
  }
  if (ImGui::BeginPopupModal(newPresetPopupId, nullptr, 0)) {
    ImGui::InputText("##newPresetName", nameBuffer, sizeof(nameBuffer), 0);
    // Judged after the text field, so the button and the hint below reflect what was typed in this
    // frame.
    const NameState state = nameState(library);
    // Disabling OK for empty or taken names is what upholds confirmName's precondition.
    ImGui::BeginDisabled(state != NameState::Usable);
    if (ImGui::Button("OK")) {
      changed |= confirmName(library, templatePreset);
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Cancel"))
      ImGui::CloseCurrentPopup();
    if (state == NameState::Empty)
      ImGui::Text("Please enter a valid name.");
    else if (state == NameState::InUse)
      ImGui::Text("That name is already being used.");
    ImGui::EndPopup();
  }
  return changed;
}

template <typename Preset>
bool PresetLibraryInspector::drawList(PresetLibrary<Preset>& library, const char* childId,
                                      const Preset& templatePreset) {
  // The returned events are not needed here: rename and delete requests are already stored in the
  // inspector, and the controls pick them up in the same frame.
  drawRows(*this, library, childId, nullptr);
  return drawLibraryControls(library, templatePreset);
}

bool PresetLibraryInspector::drawMaterialForm(MaterialLibrary& library,
                                              const std::vector<std::string>& lightPresetNames) {
  // The selection is only a name and may match nothing, so it is looked up again on each call.
  const auto found = library.presets.find(selectedPresetName);
  if (selectedPresetName.empty() || found == library.presets.end())
    return false;
  PresetMaterial& preset = found->second;
  MaterialAttributes& attributes = preset.attributes;
  bool changed = false;
  // Scoping by preset name gives each preset its own widget ids, so an edit in progress does not
  // carry over when the selection changes.
  ImGui::PushID(selectedPresetName.c_str());
  for (const MaterialRow& row : kMaterialRows) {
    ImGui::PushID(row.label);
    bool on = (attributes.enabledAttributes & row.bit) != 0;
    if (ImGui::Checkbox("", &on)) {
      // Only the bit changes; the value stays stored and shows again when the attribute is turned
      // back on. Clearing 0100 from 0101 leaves 0001.
      attributes.enabledAttributes =
          on ? attributes.enabledAttributes | row.bit : attributes.enabledAttributes & ~row.bit;
      changed = true;
    }
    ImGui::SameLine();
    attributeLabel(row.label, on);
    if (on) {
      ImGui::SameLine();
      void* field = reinterpret_cast<uint8_t*>(&attributes) + row.offset;
      if (row.count == 0) {
        // InputInt works on a signed int, so a mask of 0xFFFFFFFF is shown as -1, and entering -1
        // gives 0xFFFFFFFF back.
        int value = static_cast<int>(attributes.lightGroupMaskBits);
        if (ImGui::InputInt("##value", &value, 1, 100, 0)) {
          attributes.lightGroupMaskBits = static_cast<uint32_t>(value);
          changed = true;
        }
      } else {
        changed |= drag("##value", static_cast<float*>(field), row.count, row.speed, row.minimum, row.maximum);
      }
    }
    ImGui::PopID();
  }
  ImGui::NewLine();
  changed |= nameCombo("Light preset", preset.lightPresetName, lightPresetNames);
  // These values are offered only while a light preset is named. The table is rebuilt on each call
  // because it points into the selected preset.
  if (!preset.lightPresetName.empty()) {
    struct LightRow {
      const char* label;
      const char* id;
      float* value;
      float speed, maximum;
    } rows[] = {
        {"Light scale", "##lightScale", &preset.lightScale, 0.5f, FLT_MAX},
        {"Light prim color tint", "##lightPrimColorTint", &preset.lightPrimColorTint, 0.01f, 1},
        {"Light prim alpha attenuation", "##lightPrimAlphaAttenuation", &preset.lightPrimAlphaAttenuation, 0.01f, 1},
        {"Light env color tint", "##lightEnvColorTint", &preset.lightEnvColorTint, 0.01f, 1},
        {"Light env alpha attenuation", "##lightEnvAlphaAttenuation", &preset.lightEnvAlphaAttenuation, 0.01f, 1}};
    for (const LightRow& row : rows) {
      ImGui::Text("%s", row.label);
      ImGui::SameLine();
      changed |= ImGui::DragFloat(row.id, row.value, row.speed, 0.0f, row.maximum, "%.3f");
    }
  }
  ImGui::Text("Interpolation");
  ImGui::SameLine();
  changed |= ImGui::Checkbox("##enabled", &preset.interpolationEnabled);
  ImGui::PopID();
  return changed;
}

void PresetLibraryInspector::drawSceneForm(SceneLibrary& library) {
  const auto found = library.presets.find(selectedPresetName);
  if (selectedPresetName.empty() || found == library.presets.end())
    return;
  PresetScene& scene = found->second;
  // Without this flag, a value typed after Ctrl+click could leave the range; dragging alone
  // respects it.
  constexpr ImGuiSliderFlags kClamp = ImGuiSliderFlags_AlwaysClamp;
  ImGui::PushID(selectedPresetName.c_str());
  ImGui::Checkbox("Estimate Ambient", &scene.estimateAmbientLight);
  // Shows either the intensity or the two fixed colours. The hidden values are kept, so switching
  // back restores them.
  if (scene.estimateAmbientLight) {
    ImGui::DragFloat("Ambient Intensity", &scene.ambientLightIntensity, 0.01f, 0.0f, FLT_MAX, "%.3f", kClamp);
  } else {
    ImGui::DragFloat3("Ambient Base Color", scene.ambientBaseColor, 0.01f, 0.0f, 100.0f, "%.3f", kClamp);
    ImGui::DragFloat3("Ambient No GI Color", scene.ambientNoGIColor, 0.01f, 0.0f, 100.0f, "%.3f", kClamp);
  }
  ImGui::DragFloat3("Eye Light Diffuse Color", scene.eyeLightDiffuseColor, 0.01f, 0.0f, 100.0f, "%.3f", kClamp);
  ImGui::DragFloat3("Eye Light Specular Color", scene.eyeLightSpecularColor, 0.01f, 0.0f, 100.0f, "%.3f", kClamp);
  struct Row {
    const char* label;
    float* value;
    float minimum, maximum;
  } rows[] = {{"GI Diffuse Strength", &scene.giDiffuseStrength, 0, 100},
              {"GI Background Strength", &scene.giBackgroundStrength, 0, 100},
              {"Exposure", &scene.tonemapExposure, 0, 20},
              {"White Point", &scene.tonemapWhite, 0, 10},
              {"Black Level", &scene.tonemapBlack, 0, 10},
              {"Eye Adaption Minimum", &scene.minLuminance, -20, 20},
              {"Eye Adaption Range", &scene.luminanceRange, -20, 20},
              {"Eye Adaption Update Time", &scene.lumaUpdateTime, 0, 4}};
  for (const Row& row : rows)
    ImGui::DragFloat(row.label, row.value, 0.01f, row.minimum, row.maximum, "%.3f", kClamp);
  ImGui::PopID();
}

void DrawCallLibraryInspector::createFromDrawCall(const DrawCallFilter& filter) {
  // The filter and a mask with all bits set wait in the template until the popup is confirmed.
  templatePreset.filter = filter;
  templatePreset.mask = DrawCallMask{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, ~0ull};
  // Only a flag is set, as the popup has to be opened inside the window; the next drawList does
  // that. The window calls below need an ImGui context, but the request is kept without one.
  openNewPresetPopup = true;
  if (ImGui::GetCurrentContext() != nullptr) {
    ImGui::SetWindowCollapsed(windowName, false);
    ImGui::SetWindowFocus(windowName);
  }
}

void DrawCallLibraryInspector::drawList(DrawCallLibrary& library, const MaterialLibrary&) {
  const RowEvents events = drawRows(base, library.presetLibrary, "##drawCallPresets", &scrollToSelected);
  // Has to come before drawLibraryControls, which submits the popup. The cleared selection makes
  // confirmName create a preset from the template instead of renaming one.
  if (openNewPresetPopup) {
    ImGui::OpenPopup(base.newPresetPopupId);
    base.selectedPresetName.clear();
    base.nameBuffer[0] = '\0';
    openNewPresetPopup = false;
  }
  const bool changed = base.drawLibraryControls(library.presetLibrary, templatePreset);
  // The captured filter is dropped after a change, so a later new preset does not inherit it. The
  // mask is left as it is.
  if (changed)
    templatePreset.filter = DrawCallFilter();
  // Renames, deletes and toggles alter what a draw call should match, so earlier match results
  // cannot be kept.
  if (changed || events.any())
    library.clearMatchCache();
}

void DrawCallLibraryInspector::drawDrawCallForm(DrawCallLibrary& library, const MaterialLibrary& materialLibrary) {
  auto& presets = library.presetLibrary.presets;
  const auto found = presets.find(base.selectedPresetName);
  if (base.selectedPresetName.empty() || found == presets.end())
    return;
  PresetDrawCall& preset = found->second;
  DrawCallFilter& filter = preset.filter;
  bool changed = false;
  ImGui::PushID(base.selectedPresetName.c_str());
  // Draws the tick box and label for one filter attribute and returns whether it is on. Here bit
  // is a position: 3 tests and sets 1 << 3 = 8. The shift is done in 64 bits to suit the mask.
  auto attributeRow = [&](const char* label, uint32_t bit) {
    ImGui::PushID(label);
    bool on = ((preset.mask.attribute >> bit) & 1) != 0;
    if (ImGui::Checkbox("##Checkbox", &on)) {
      preset.mask.attribute = on ? preset.mask.attribute | (1ull << bit) : preset.mask.attribute & ~(1ull << bit);
      changed = true;
    }
    ImGui::SameLine();
    attributeLabel(label, on);
    ImGui::PopID();
    return on;
  };
  auto dragU32 = [&](const char* id, uint32_t* value) {
    // Null limits leave the full unsigned range open.
    changed |= ImGui::DragScalar(id, ImGuiDataType_U32, value, 1.0f, nullptr, nullptr, nullptr, 0);
  };
  if (attributeRow("Texture hashes", kFilterTextureBit)) {
    ImGui::Indent();
    for (int slot = 0; slot < 2; ++slot) {
      // Both fields are labelled "Hash", so the slot number tells their ids apart.
      ImGui::PushID(slot);
      changed |=
          ImGui::DragScalar("Hash", ImGuiDataType_U64, &filter.tmemHashes[slot], 1.0f, nullptr, nullptr, nullptr, 0);
      ImGui::PopID();
    }
    ImGui::Unindent();
  }
  if (attributeRow("Combine", kFilterCombineBit)) {
    ImGui::SameLine();
    dragU32("##colorCombinerL", &filter.combineL);
    ImGui::SameLine();
    dragU32("##colorCombinerH", &filter.combineH);
  }
  if (attributeRow("Other mode", kFilterOtherModeBit)) {
    ImGui::SameLine();
    dragU32("##otherModeL", &filter.otherModeL);
    ImGui::SameLine();
    dragU32("##otherModeH", &filter.otherModeH);
  }
  if (attributeRow("Geometry mode", kFilterGeometryModeBit)) {
    ImGui::SameLine();
    dragU32("##geometryMode", &filter.geometryMode);
  }
  changed |= nameCombo("Material preset", preset.materialPresetName, namesOf(materialLibrary.presets));
  bool listed = false;
  for (const auto& [name, other] : presets) {
    // Filters are compared whole, without regard to either preset's mask.
    if (name == base.selectedPresetName || !(other.filter == filter))
      continue;
    if (!listed) {
      ImGui::NewLine();
      ImGui::Text("Duplicate calls:");
      ImGui::Indent();
      listed = true;
    }
    if (ImGui::Selectable(name.c_str(), false)) {
      // The loop must end here: its test skips the selected name, so going on with the new
      // selection would list the preset just left. The scroll flag is used by the next drawRows.
      base.selectedPresetName = name;
      scrollToSelected = true;
      break;
    }
  }
  // Indent was called only if a duplicate was found, so the two must stay paired.
  if (listed)
    ImGui::Unindent();
  ImGui::PopID();
  if (changed)
    library.clearMatchCache();
}

// The template bodies live in this source file, so other files can link only to the versions
// instantiated here. A new preset type needs its own set. Draw calls have no drawList entry, as
// their inspector calls drawRows and drawLibraryControls itself.
template bool PresetLibraryInspector::drawList(MaterialLibrary&, const char*, const PresetMaterial&);
template bool PresetLibraryInspector::drawList(SceneLibrary&, const char*, const PresetScene&);
template bool PresetLibraryInspector::drawLibraryControls(MaterialLibrary&, const PresetMaterial&);
template bool PresetLibraryInspector::drawLibraryControls(SceneLibrary&, const PresetScene&);
template bool PresetLibraryInspector::drawLibraryControls(PresetLibrary<PresetDrawCall>&, const PresetDrawCall&);
template bool PresetLibraryInspector::applyPendingDelete(MaterialLibrary&);
template bool PresetLibraryInspector::applyPendingDelete(SceneLibrary&);
template bool PresetLibraryInspector::applyPendingDelete(PresetLibrary<PresetDrawCall>&);
template PresetLibraryInspector::NameState PresetLibraryInspector::nameState(const MaterialLibrary&) const;
template PresetLibraryInspector::NameState PresetLibraryInspector::nameState(const SceneLibrary&) const;
template PresetLibraryInspector::NameState PresetLibraryInspector::nameState(
    const PresetLibrary<PresetDrawCall>&) const;
template bool PresetLibraryInspector::confirmName(MaterialLibrary&, const PresetMaterial&);
template bool PresetLibraryInspector::confirmName(SceneLibrary&, const PresetScene&);
template bool PresetLibraryInspector::confirmName(PresetLibrary<PresetDrawCall>&, const PresetDrawCall&);

}  // namespace Vyre
