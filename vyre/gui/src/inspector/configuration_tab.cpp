// The game editor's "Configuration" tab: the user configuration (persistent), the
// emulator and enhancement configurations and the scene-light estimation (not persistent).

#include <imgui.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "game_editor_tabs.h"
#include "vyre/gpu/render_interface.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/target_formats.h"

namespace Vyre {
namespace {

constexpr const char* kRestartNote = "You must restart the application for this change to be applied.";
constexpr const char* kUnavailableNote = "This API is not available on this platform!";

// The colour format the process started with: set by the first draw.
int32_t initialColorFormat = 3;

// A combo over an enumerated field whose values are the items' indices.
template <typename E>
bool enumCombo(const char* label, E& value, std::initializer_list<const char*> items) {
  // The combo works on an int, so the value goes through a copy and is written back only when the
  // user picks an item; an untouched enumerator outside the list survives.
  int index = static_cast<int>(value);
  if (!ImGui::Combo(label, &index, items.begin(), static_cast<int>(items.size()))) {
    return false;
  }
  value = static_cast<E>(index);
  return true;
}

// The control's result arrives as an argument, so the control is drawn before the flag is looked
// at. Writing flag || ImGui::Checkbox(...) at the call would skip drawing once the flag was up. A
// raised flag is not lowered here.
void raiseIf(bool changed, bool& flag) { flag = flag || changed; }

void heading(const char* text) {
  ImGui::NewLine();
  ImGui::Separator();
  ImGui::Text("%s", text);
  ImGui::Separator();
}

// The levels both target formats can sample, as a mask of sample counts.
uint32_t supportedSampleCounts(const GameEditorInputs& inputs) {
  // Without a device the mask holds a single sample only.
  if (inputs.device == nullptr) {
    return 1;
  }
  const bool highPrecision = inputs.shaders != nullptr && inputs.shaders->highPrecisionColor;
  // A level needs both targets: colour 15 and depth 7 give 7, so 8 samples drop out.
  return inputs.device->getSampleCountsSupported(colorTargetFormat(highPrecision)) &
         inputs.device->getSampleCountsSupported(depthTargetFormat());
}

bool antialiasingCombo(GameEditorInputs& inputs) {
  static constexpr const char* kLevels[] = {"None", "MSAA 2X", "MSAA 4X", "MSAA 8X"};
  UserConfiguration& config = inputs.userConfig;
  // Levels can be chosen only if the device offers programmable sample locations; otherwise the
  // combo is greyed out but still shows the stored level.
  const bool sampleLocations = inputs.device != nullptr && inputs.device->getCapabilities().sampleLocations;
  const uint32_t current = static_cast<uint32_t>(config.antialiasing);
  bool changed = false;
  ImGui::BeginDisabled(!sampleLocations);
  if (ImGui::BeginCombo("Antialiasing", current < std::size(kLevels) ? kLevels[current] : "Unknown")) {
    // Queried inside the open popup, so a closed combo costs no format queries.
    const uint32_t supported = supportedSampleCounts(inputs);
    for (uint32_t level = 0; level < std::size(kLevels); level++) {
      if ((supported & antialiasingSampleCount(static_cast<Antialiasing>(level))) == 0) {
        continue;
      }
      const bool selected = level == current;
      if (ImGui::Selectable(kLevels[level], selected)) {
        config.antialiasing = static_cast<Antialiasing>(level);
        // Clicking the level already in use reports a change too.
        changed = true;
      }
      if (selected) {
        ImGui::SetItemDefaultFocus();
      }
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  return changed;
}

// Steps of 0 leave out the plus and minus buttons; the integer version steps by 1, or by 100 with
// Ctrl held.
bool doubleInput(const char* label, double& value) { return ImGui::InputDouble(label, &value, 0.0, 0.0, "%.6f"); }
bool intInput(const char* label, int32_t& value) { return ImGui::InputInt(label, &value, 1, 100); }

// Edits the configuration in place and reports through two flags: changes.resolution for the
// resolution and main aspect ratio controls, changes.user for the rest. A field that matters only
// in a Manual mode is tested after its combo, so it appears in the same pass as the choice.
void drawUserConfiguration(GameEditorInputs& inputs, GameEditorChanges& changes) {
  static constexpr std::initializer_list<const char*> kAspectModes = {"Original", "Expand", "Manual"};
  static constexpr std::initializer_list<const char*> kThreeModes = {"Disabled", "Enabled", "Automatic"};
  UserConfiguration& c = inputs.userConfig;
  heading("User Configuration (persistent)");
  raiseIf(enumCombo("Graphics API", c.graphicsAPI, {"D3D12", "Vulkan", "Metal", "Automatic"}), changes.user);
  // Both notes judge the choice just made. resolveGraphicsAPI turns the setting into a concrete
  // API first, so Automatic gives no restart note when it resolves to the one running.
  if (!isGraphicsAPISupported(c.graphicsAPI)) {
    ImGui::Text("%s", kUnavailableNote);
  } else if (resolveGraphicsAPI(c.graphicsAPI) != inputs.runningApi) {
    ImGui::Text("%s", kRestartNote);
  }
  raiseIf(enumCombo("Resolution Mode", c.resolution, {"Original", "Window Integer Scale", "Manual"}),
          changes.resolution);
  if (c.resolution == ResolutionMode::Manual) {
    raiseIf(doubleInput("Resolution Multiplier", c.resolutionMultiplier), changes.resolution);
  }
  raiseIf(intInput("Downsample Multiplier", c.downsampleMultiplier), changes.user);
  raiseIf(antialiasingCombo(inputs), changes.user);
  raiseIf(enumCombo("Filtering", c.filtering, {"Nearest", "Linear", "Pixel Scaling"}), changes.user);
  raiseIf(enumCombo("Aspect Ratio Mode", c.aspectRatio, kAspectModes), changes.resolution);
  if (c.aspectRatio == AspectRatioMode::Manual) {
    raiseIf(doubleInput("Aspect Ratio", c.aspectTarget), changes.resolution);
  }
  raiseIf(enumCombo("Extended GBI Aspect Ratio Mode", c.extAspectRatio, kAspectModes), changes.user);
  if (c.extAspectRatio == AspectRatioMode::Manual) {
    raiseIf(doubleInput("Extended GBI Aspect Ratio", c.extAspectTarget), changes.user);
  }
  raiseIf(enumCombo("Upscale 2D Mode", c.upscale2D, {"Original", "Scaled Only", "All"}), changes.user);
  raiseIf(enumCombo("Refresh Rate Mode", c.refreshRate, {"Original", "Display", "Manual"}), changes.user);
  if (c.refreshRate == RefreshRateMode::Manual) {
    raiseIf(intInput("Refresh Rate Target", c.refreshRateTarget), changes.user);
  }
  raiseIf(enumCombo("Color Format", c.internalColorFormat, {"Standard", "High", "Automatic"}), changes.user);
  // The comparison is with the recorded format, not the previous choice, so going back to it
  // removes the note.
  if (static_cast<int32_t>(c.internalColorFormat) != initialColorFormat) {
    ImGui::Text("%s", kRestartNote);
  }
  // Besides raising the flag, this updates the shared shader set at once. Enabled and Automatic
  // both give true there; only Disabled gives false.
  if (enumCombo("Hardware Resolve", c.hardwareResolve, kThreeModes)) {
    changes.user = true;
    if (inputs.shaders != nullptr) {
      inputs.shaders->hardwareResolve = c.hardwareResolve != HardwareResolveMode::Disabled;
    }
  }
  raiseIf(ImGui::Checkbox("Three-Point Filtering", &c.threePointFiltering), changes.user);
  raiseIf(ImGui::Checkbox("High Performance State", &c.idleWorkActive), changes.user);
}

// A group of the lower sections: a text, then its controls indented.
template <typename Controls>
void group(const char* text, Controls&& controls) {
  ImGui::Text("%s", text);
  ImGui::Indent();
  // Runs at once between the indent calls, so a lambda that captures the caller's locals by
  // reference is fine here.
  controls();
  ImGui::Unindent();
}

void drawEmulatorConfiguration(GameEditorInputs& inputs, GameEditorChanges& changes) {
  EmulatorConfiguration& e = inputs.emulatorConfig;
  heading("Emulator Configuration (not persistent)");
  group("Dither", [&] {
    raiseIf(ImGui::Checkbox("Post Blend Noise", &e.postBlendNoise), changes.emulator);
    raiseIf(ImGui::Checkbox("Post Blend Noise Negative", &e.postBlendNoiseNegative), changes.emulator);
  });
  group("Framebuffer", [&] {
    raiseIf(ImGui::Checkbox("Render to RAM", &e.renderToRAM), changes.emulator);
    raiseIf(ImGui::Checkbox("Copy with GPU", &e.copyWithGPU), changes.emulator);
  });
}

// The switches without a flag take effect where the State reads the record itself; the
// renderer's copy takes them with the next flagged change.
void drawEnhancementConfiguration(GameEditorInputs& inputs, GameEditorChanges& changes) {
  EnhancementConfiguration& e = inputs.enhancementConfig;
  heading("Enhancement Configuration (not persistent)");
  group("Framebuffer", [&] { ImGui::Checkbox("Reinterpretation Fix ULS", &e.reinterpretationFixULS); });
  group("Presentation", [&] {
    // Text after ## is part of the ID but not shown, so the label reads Mode while the ID stays
    // distinct from another Mode.
    raiseIf(enumCombo("Mode##Presentation", e.presentationMode, {"Console", "Skip Buffering", "Present Early"}),
            changes.enhancement);
  });
  group("Rect", [&] { raiseIf(ImGui::Checkbox("Fix LR with Scissor", &e.fixRectLR), changes.enhancement); });
  group("Kilnar", [&] { ImGui::Checkbox("Force Branch", &e.forceBranch); });
  group("Patrum", [&] {
    ImGui::Checkbox("Fix Bilerp Mismatch", &e.fixBilerpMismatch);
    ImGui::Checkbox("Framebuffer Fast Path", &e.framebufferFastPath);
  });
  group("Textures", [&] { raiseIf(ImGui::Checkbox("Scale LOD", &e.scaleLOD), changes.enhancement); });
}

// The State's scene-light estimation: with it on, every perspective projection the game
// lights gets a main light estimated at the workload's close.
void drawSceneEstimation(GameEditorInputs& inputs) {
  heading("Scene Estimation (not persistent)");
  // A local copy is edited and handed back through the setter on a toggle only, so an idle pass
  // leaves the State alone.
  SceneEstimation settings = inputs.state.sceneEstimation();
  if (ImGui::Checkbox("Estimate Scene Lights", &settings.estimateLights)) {
    inputs.state.setSceneEstimation(settings);
  }
}

}  // namespace

void rememberInitialColorFormat(const UserConfiguration& config) {
  // 3 lies one past the combo's last value, 2 for Automatic, and stands for not recorded yet. The
  // first call stores the format and later calls leave it alone, so edits made in the tab do not
  // move the reference that the restart note compares with.
  if (initialColorFormat == 3) {
    initialColorFormat = static_cast<int32_t>(config.internalColorFormat);
  }
}

// The sections edit the configurations directly; changes only gathers what the caller has to act
// on, and is not cleared here.
void drawConfigurationTab(GameEditorInputs& inputs, GameEditorChanges& changes) {
  drawUserConfiguration(inputs, changes);
  drawEmulatorConfiguration(inputs, changes);
  drawEnhancementConfiguration(inputs, changes);
  drawSceneEstimation(inputs);
}

}  // namespace Vyre
