#include "frontend/settings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "frontend/settings_values.h"
#include "frontend/user_folder.h"
#include "recomp/safe_file.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/renderer_context.h"

namespace frontend {
namespace {

using nlohmann::json;
using zuvududezi::renderer::GraphicsConfig;

constexpr const char* kApiTexts[] = {"Auto", "D3D12", "Vulkan", "Metal"};
constexpr const char* kResolutionTexts[] = {"Original", "Original2x", "Auto", "Manual"};
constexpr const char* kWindowModeTexts[] = {"Windowed", "Fullscreen"};
constexpr const char* kAspectTexts[] = {"Original", "Expand", "Manual"};
constexpr const char* kAntialiasingTexts[] = {"None", "MSAA2X", "MSAA4X", "MSAA8X"};
constexpr const char* kRefreshTexts[] = {"Original", "Display", "Manual"};
constexpr const char* kAutoOnOffTexts[] = {"Auto", "On", "Off"};
constexpr const char* kFilteringTexts[] = {"Nearest", "Linear", "PixelScaling"};
constexpr const char* kUpscaleTexts[] = {"Original", "ScaledOnly", "All"};

enum class FieldKind { Choice, Integer, Multiplier, Flag };

// One saved field of the graphics configuration, reached through its accessors.
struct GraphicsField {
  const char* key;
  FieldKind kind;
  const char* const* texts;
  uint32_t text_count;
  json (*get)(const GraphicsConfig&, const GraphicsField&);
  void (*set)(GraphicsConfig&, const json&, const GraphicsField&);
};

template <auto Member>
json get_field(const GraphicsConfig& config, const GraphicsField& field) {
  const auto value = config.*Member;
  using T = std::remove_cv_t<decltype(value)>;
  if constexpr (std::is_enum_v<T>) {
    return choice_text(static_cast<uint32_t>(value), field.texts, field.text_count);
  } else {
    return value;
  }
}

template <auto Member>
void set_field(GraphicsConfig& config, const json& value, const GraphicsField& field) {
  auto& target = config.*Member;
  using T = std::remove_reference_t<decltype(target)>;
  if constexpr (std::is_enum_v<T>) {
    target = static_cast<T>(read_choice(value, field.texts, field.text_count));
  } else if constexpr (std::is_same_v<T, bool>) {
    target = read_flag(value);
  } else if constexpr (std::is_same_v<T, double>) {
    target = read_double(value);
  } else {
    target = read_int32(value);
  }
}

template <auto Member, size_t N>
constexpr GraphicsField choice(const char* key, const char* const (&texts)[N]) {
  return {key, FieldKind::Choice, texts, N, get_field<Member>, set_field<Member>};
}

template <auto Member>
constexpr GraphicsField plain(const char* key, FieldKind kind) {
  return {key, kind, nullptr, 0, get_field<Member>, set_field<Member>};
}

// In the order the loader reads them.
const GraphicsField kGraphicsFields[] = {
    choice<&GraphicsConfig::graphics_api>("graphicsApi", kApiTexts),
    choice<&GraphicsConfig::resolution>("resolution", kResolutionTexts),
    plain<&GraphicsConfig::resolution_multiplier>("resolutionMultiplier", FieldKind::Multiplier),
    choice<&GraphicsConfig::window_mode>("windowMode", kWindowModeTexts),
    choice<&GraphicsConfig::aspect_ratio>("aspectRatio", kAspectTexts),
    choice<&GraphicsConfig::antialiasing>("antialiasing", kAntialiasingTexts),
    choice<&GraphicsConfig::framebuffer>("framebuffer", kAutoOnOffTexts),
    choice<&GraphicsConfig::texture_filtering>("textureFiltering", kFilteringTexts),
    choice<&GraphicsConfig::upscale_2d>("upscale2D", kUpscaleTexts),
    choice<&GraphicsConfig::hardware_resolve>("hardwareResolve", kAutoOnOffTexts),
    plain<&GraphicsConfig::three_point_filtering>("threePointFiltering", FieldKind::Flag),
    choice<&GraphicsConfig::refresh_rate>("refreshRate", kRefreshTexts),
    plain<&GraphicsConfig::refresh_rate_target>("refreshRateTarget", FieldKind::Integer),
    plain<&GraphicsConfig::downsample_multiplier>("downsampleMultiplier", FieldKind::Integer),
    plain<&GraphicsConfig::anisotropic_filtering>("anisotropicFiltering", FieldKind::Integer),
};

// The three fields no settings file may change.
void force_fixed_fields(GraphicsConfig& config) {
  config.window_mode = zuvududezi::renderer::WindowMode::Windowed;
  config.refresh_rate = zuvududezi::renderer::RefreshRate::Original;
  config.refresh_rate_target = 60;
}

// Calls `apply` with the member's value when the object has it.
template <typename Apply>
void with_member(const json& object, const char* key, Apply apply) {
  if (const auto it = object.find(key); it != object.end())
    apply(*it);
}

uint32_t working_output_rate(int64_t rate) {
  if (rate <= 0)
    return AudioSettings{}.output_rate;
  return static_cast<uint32_t>(std::clamp<int64_t>(rate, kMinOutputRate, kMaxOutputRate));
}

void load_audio(const json& audio, AudioSettings& settings) {
  with_member(audio, "volumePercent", [&](const json& v) {
    settings.volume_percent = static_cast<int32_t>(std::clamp<int64_t>(read_int64(v), 0, kMaxVolumePercent));
  });
  with_member(audio, "muted", [&](const json& v) { settings.muted = read_flag(v); });
  with_member(audio, "outputRate", [&](const json& v) { settings.output_rate = working_output_rate(read_int64(v)); });
  with_member(audio, "bufferSamples", [&](const json& v) {
    settings.buffer_samples =
        static_cast<uint16_t>(std::clamp<int64_t>(read_int64(v), kMinBufferSamples, kMaxBufferSamples));
  });
}

void load_input(const json& input, InputSettings& settings) {
  with_member(input, "preferredControllerIndex",
              [&](const json& v) { settings.preferred_controller_index = read_int32(v); });
  with_member(input, "mouseClickToMove", [&](const json& v) { settings.mouse_click_to_move = read_flag(v); });
  with_member(input, "keyboard", [&](const json& keys) {
    if (!keys.is_array())
      return;
    for (size_t i = 0; i < std::min<size_t>(keys.size(), kPadInputCount); ++i)
      settings.keyboard[i] = read_int32(keys[i]);
  });
  with_member(input, "gamepad", [&](const json& pads) {
    if (!pads.is_array())
      return;
    for (size_t i = 0; i < std::min<size_t>(pads.size(), kPadInputCount); ++i) {
      settings.gamepad[i] = read_gamepad_binding(pads[i], settings.gamepad[i]);
    }
  });
}

json settings_document(const AudioSettings& audio, const InputSettings& input, const GraphicsConfig& graphics) {
  json document = json::object();
  json& graphics_object = document["graphics"] = json::object();
  for (const GraphicsField& field : kGraphicsFields)
    graphics_object[field.key] = field.get(graphics, field);
  document["audio"] = {{"volumePercent", audio.volume_percent},
                       {"muted", audio.muted},
                       {"outputRate", audio.output_rate},
                       {"bufferSamples", audio.buffer_samples}};
  json keys = json::array();
  json pads = json::array();
  for (int i = 0; i < kPadInputCount; ++i) {
    keys.push_back(input.keyboard[i]);
    pads.push_back(write_gamepad_binding(input.gamepad[i]));
  }
  document["input"] = {{"preferredControllerIndex", input.preferred_controller_index},
                       {"mouseClickToMove", input.mouse_click_to_move},
                       {"keyboard", std::move(keys)},
                       {"gamepad", std::move(pads)}};
  return document;
}

}  // namespace

std::mutex& settings_mutex() {
  static std::mutex mutex;
  return mutex;
}

AudioSettings& audio_settings() {
  static AudioSettings settings;
  return settings;
}

InputSettings& input_settings() {
  static InputSettings settings;
  return settings;
}

std::filesystem::path settings_file_path() { return get_user_folder() / "velt_settings.json"; }

void load_settings() {
  try {
    load_settings_file(settings_file_path());
  } catch (const std::filesystem::filesystem_error& error) {
    std::fprintf(stderr, "Could not load Velt settings: %s\n", error.what());
  }
}

void load_settings_file(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open())
    return;
  try {
    json root;
    stream >> root;
    if (!root.is_object())
      return;
    if (const auto graphics = root.find("graphics"); graphics != root.end() && graphics->is_object()) {
      GraphicsConfig config = zuvududezi::current_graphics_config();
      for (const GraphicsField& field : kGraphicsFields) {
        with_member(*graphics, field.key, [&](const json& v) { field.set(config, v, field); });
      }
      force_fixed_fields(config);
      zuvududezi::store_graphics_config(config);
    }
    std::lock_guard lock(settings_mutex());
    if (const auto audio = root.find("audio"); audio != root.end() && audio->is_object()) {
      load_audio(*audio, audio_settings());
    }
    if (const auto input = root.find("input"); input != root.end() && input->is_object()) {
      load_input(*input, input_settings());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Could not load Velt settings: %s\n", error.what());
  }
}

void save_settings() {
  try {
    save_settings_file(settings_file_path());
  } catch (const std::filesystem::filesystem_error&) {
    // No user folder: nothing can be written.
  }
}

bool save_settings_file(const std::filesystem::path& path) {
  AudioSettings audio;
  InputSettings input;
  {
    std::lock_guard lock(settings_mutex());
    audio = audio_settings();
    input = input_settings();
  }
  GraphicsConfig graphics = zuvududezi::current_graphics_config();
  force_fixed_fields(graphics);
  const std::string text = settings_document(audio, input, graphics).dump(4);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error)
    return false;
  bool written;
  {
    std::ofstream stream = recomp::open_temp_for_write(path, std::ios::binary | std::ios::trunc);
    if (!stream.is_open())
      return false;
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    written = static_cast<bool>(stream);
  }
  // A short write (a full disk) never replaces the previous file.
  if (written && recomp::finalize_temp(path))
    return true;
  std::filesystem::remove(recomp::temp_path(path), error);
  return false;
}

}  // namespace frontend
