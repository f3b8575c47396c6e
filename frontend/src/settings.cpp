/*
 * Loads the graphics, audio and input settings from a JSON file and writes them back. Loading
 * parses the file, or its backup when the file cannot be parsed, and applies it value by value, so
 * that one bad value does not cost the others. Saving builds a document from the values in force
 * and hands it to a write that keeps a backup. The graphics fields go both ways through one table,
 * while audio and input live in static objects guarded by settings_mutex. A file that could not be
 * read is remembered with the values in force at that moment, and a save that would change nothing
 * leaves it alone.
 */
#include "frontend/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "frontend/settings_values.h"
#include "frontend/user_folder.h"
#include "platform/bounded_json.h"
#include "platform/safe_file.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/renderer_context.h"

namespace frontend {
namespace {

using nlohmann::json;
using zuvududezi::renderer::GraphicsConfig;

// In this table and the ones below, a text's position is the enum value it stands for, so the
// order has to follow the enum's. The first text is also the one an unknown text falls back to.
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

// One instance is made per member, which lets the table hold ordinary function pointers. The
// member's own type decides at compile time whether it is written as a text or as it is.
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
    // This does not throw: an unknown text or a value that is not a string gives index 0, so
    // "resolution": 5 sets the value of "Original".
    target = static_cast<T>(read_choice(value, field.texts, field.text_count));
  } else if constexpr (std::is_same_v<T, bool>) {
    target = read_flag(value);
  } else if constexpr (std::is_same_v<T, double>) {
    target = read_double(value);
  } else {
    // Integers arrive here with fractions cut off and clamped to 32 bits, so 60.9 is read as 60.
    target = read_int32(value);
  }
}

// Taking the texts as an array reference lets N be deduced, so the count cannot drift from the
// table.
template <auto Member, size_t N>
constexpr GraphicsField choice(const char* key, const char* const (&texts)[N]) {
  return {key, FieldKind::Choice, texts, N, get_field<Member>, set_field<Member>};
}

// For members that are not enums: the texts are null here, and an enum member's accessor would
// index them.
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
  // Applied after a file's fields are read and again to the document being saved, so a
  // "Fullscreen" in the file neither takes effect nor is written back.
  config.window_mode = zuvududezi::renderer::WindowMode::Windowed;
  config.refresh_rate = zuvududezi::renderer::RefreshRate::Original;
  config.refresh_rate_target = 60;
}

// Zero or less counts as no rate and gives the default; other rates are clamped, so 1 becomes
// kMinOutputRate. The parameter has 64 bits so that a huge number is clamped before the narrowing
// cast instead of wrapping.
uint32_t working_output_rate(int64_t rate) {
  if (rate <= 0)
    return AudioSettings{}.output_rate;
  return static_cast<uint32_t>(std::clamp<int64_t>(rate, kMinOutputRate, kMaxOutputRate));
}

// Reads the settings of one file value by value: a value of the wrong type is reported
// with its key and the file and keeps the setting's current value; every other value
// still applies.
class SettingsReader {
 public:
  explicit SettingsReader(const std::filesystem::path& file) : file_(file) {}

  // Runs `read` on the member `key` of `object` when it is there; `name` is the key as
  // the report shows it ("audio.volumePercent", "input.keyboard[3]").
  template <typename Read>
  void value(const json& object, const char* key, const std::string& name, Read read) {
    // A missing key is no error and is not reported; the setting stays as it is.
    const auto it = object.find(key);
    if (it != object.end())
      guarded(name, [&] { read(*it); });
  }
  template <typename Read>
  void guarded(const std::string& name, Read read) {
    // The current value survives a failure because the callbacks convert first and assign last: a
    // throw leaves the target untouched.
    try {
      read();
    } catch (const std::exception& error) {
      report(name, error.what());
    }
  }
  // The object member `key` when it is an object; a member of another kind is reported.
  const json* object(const json& root, const char* key) {
    // Null means a missing section as well as one of the wrong kind, and the caller skips both.
    // The pointer reaches into `root`, which has to outlive it.
    const auto it = root.find(key);
    if (it == root.end())
      return nullptr;
    if (!it->is_object()) {
      report(key, std::string("type must be object, but is ") + it->type_name());
      return nullptr;
    }
    return &*it;
  }
  void report(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "Could not load Velt settings: %s: \"%s\": %s; it keeps its current value\n",
                 file_.string().c_str(), name.c_str(), reason.c_str());
  }

 private:
  std::filesystem::path file_;
};

void load_audio(SettingsReader& reader, const json& audio, AudioSettings& settings) {
  reader.value(audio, "volumePercent", "audio.volumePercent", [&](const json& v) {
    // Clamping in 64 bits comes before the cast: 5000000000 ends at kMaxVolumePercent, where a
    // cast first would have wrapped it.
    settings.volume_percent = static_cast<int32_t>(std::clamp<int64_t>(read_int64(v), 0, kMaxVolumePercent));
  });
  reader.value(audio, "muted", "audio.muted", [&](const json& v) { settings.muted = read_flag(v); });
  reader.value(audio, "outputRate", "audio.outputRate",
               [&](const json& v) { settings.output_rate = working_output_rate(read_int64(v)); });
  reader.value(audio, "bufferSamples", "audio.bufferSamples", [&](const json& v) {
    settings.buffer_samples =
        static_cast<uint16_t>(std::clamp<int64_t>(read_int64(v), kMinBufferSamples, kMaxBufferSamples));
  });
}

void load_input(SettingsReader& reader, const json& input, InputSettings& settings) {
  reader.value(input, "preferredControllerIndex", "input.preferredControllerIndex",
               [&](const json& v) { settings.preferred_controller_index = read_int32(v); });
  reader.value(input, "mouseClickToMove", "input.mouseClickToMove",
               [&](const json& v) { settings.mouse_click_to_move = read_flag(v); });
  // A member that is not an array is passed over without a report. Entries past kPadInputCount are
  // ignored, and a short array leaves the rest alone: two entries change inputs 0 and 1, and the
  // others keep their bindings.
  if (const auto keys = input.find("keyboard"); keys != input.end() && keys->is_array()) {
    for (size_t i = 0; i < std::min<size_t>(keys->size(), kPadInputCount); ++i) {
      // Each entry is guarded by itself, so a bad entry 3 is reported as "input.keyboard[3]" and
      // entry 4 is still read.
      reader.guarded("input.keyboard[" + std::to_string(i) + "]",
                     [&] { settings.keyboard[i] = read_int32((*keys)[i]); });
    }
  }
  if (const auto pads = input.find("gamepad"); pads != input.end() && pads->is_array()) {
    for (size_t i = 0; i < std::min<size_t>(pads->size(), kPadInputCount); ++i) {
      reader.guarded("input.gamepad[" + std::to_string(i) + "]",
                     [&] { settings.gamepad[i] = read_gamepad_binding((*pads)[i], settings.gamepad[i]); });
    }
  }
}

// Applies every value of a parsed settings document that reads correctly.
void apply_settings(const json& root, const std::filesystem::path& file) {
  SettingsReader reader(file);
  if (!root.is_object()) {
    std::fprintf(stderr, "Could not load Velt settings: %s holds no settings object; the settings keep their values\n",
                 file.string().c_str());
    return;
  }
  if (const json* graphics = reader.object(root, "graphics")) {
    // Starting from the configuration in force keeps the fields the file does not name. The result
    // is stored once, after the whole table has been read and the fixed fields forced.
    GraphicsConfig config = zuvududezi::current_graphics_config();
    for (const GraphicsField& field : kGraphicsFields) {
      reader.value(*graphics, field.key, std::string("graphics.") + field.key,
                   [&](const json& v) { field.set(config, v, field); });
    }
    force_fixed_fields(config);
    zuvududezi::store_graphics_config(config);
  }
  const json* audio = reader.object(root, "audio");
  const json* input = reader.object(root, "input");
  // Taken after the graphics configuration is stored, so the lock is not held across the calls
  // that read and store it. From here on it covers the references handed to the two loaders.
  std::lock_guard lock(settings_mutex());
  if (audio != nullptr)
    load_audio(reader, *audio, audio_settings());
  if (input != nullptr)
    load_input(reader, *input, input_settings());
}

// The JSON value of a settings file, or the reason it has none.
std::optional<json> parse_settings(const std::filesystem::path& file, std::string& why) {
  std::error_code error;
  // The error needs no check of its own: a failed status is neither a regular file nor a folder,
  // so a missing backup, for example, ends as "it is not a file".
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::is_regular_file(status)) {
    why = std::filesystem::is_directory(status) ? "it is a folder, not a file" : "it is not a file";
    return std::nullopt;
  }
  const auto too_large = [&](uintmax_t size) {
    why = "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxSettingsFileBytes) +
          " a settings file may hold";
    return std::nullopt;
  };
  // A size that cannot be read is no refusal here, since the read below is bounded as well.
  if (const uintmax_t size = std::filesystem::file_size(file, error); !error && size > kMaxSettingsFileBytes)
    return too_large(size);
  std::ifstream stream(file, std::ios::binary);
  if (!stream.is_open()) {
    // The stream does not say why it failed to open, so the reason comes from errno, with a
    // general input/output error when that is 0.
    why = std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
    return std::nullopt;
  }
  // One byte past the bound tells a file that grew past it since its size was read.
  std::string text(kMaxSettingsFileBytes + 1, '\0');
  stream.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of the file early sets the stream's fail state, which is the expected outcome
  // for a file within the bound; gcount tells how much was really read.
  text.resize(static_cast<size_t>(stream.gcount()));
  if (text.size() > kMaxSettingsFileBytes) {
    const uintmax_t size = std::filesystem::file_size(file, error);
    // If the size cannot be asked for again, the report gives the bytes read, which is the bound
    // plus one.
    return too_large(error ? text.size() : size);
  }
  std::istringstream held(std::move(text));
  try {
    return platform::json::read_first_bounded(held);
  } catch (const std::exception& exception) {
    why = exception.what();
    return std::nullopt;
  }
}

// Writes the graphics fields from the same table the loader reads, so a field added there is both
// saved and loaded. The audio and input keys are spelled out here and in load_audio and
// load_input, and have to be kept alike by hand.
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

// A settings file that did not load, and the values in force when it was read around:
// saving the same values again would only overwrite what the player may still repair.
struct KeptFile {
  // Empty when no file is being kept; a file that loads from its own path and a successful save
  // both reset it.
  std::filesystem::path path;
  json values;
};

KeptFile& kept_file() {
  static KeptFile file;
  return file;
}

}  // namespace

// Guards the objects that audio_settings and input_settings hand out by reference, so it has to be
// held for as long as such a reference is used. It is not recursive, and current_document takes
// it: loading or saving with it already held would deadlock.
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

namespace {

// The document the current values make, with the three fixed graphics fields forced.
json current_document() {
  // The values are copied under the lock, which is released before the graphics configuration is
  // fetched and the JSON is built.
  AudioSettings audio;
  InputSettings input;
  {
    std::lock_guard lock(settings_mutex());
    audio = audio_settings();
    input = input_settings();
  }
  GraphicsConfig graphics = zuvududezi::current_graphics_config();
  force_fixed_fields(graphics);
  return settings_document(audio, input, graphics);
}

}  // namespace

std::filesystem::path settings_file_path() { return get_user_folder() / "velt_settings.json"; }

void load_settings() {
  // Working out the path can throw when there is no user folder; the settings then keep their
  // values.
  try {
    load_settings_file(settings_file_path());
  } catch (const std::filesystem::filesystem_error& error) {
    std::fprintf(stderr, "Could not load Velt settings: %s\n", error.what());
  }
}

void load_settings_file(const std::filesystem::path& path) {
  std::error_code error;
  // The link itself is looked at, not its target, so a link that leads nowhere counts as present
  // and goes on to the backup. With no entry at all nothing is read, not even the backup, and the
  // values stay as they are.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
    return;
  std::string why;
  std::optional<json> root = parse_settings(path, why);
  std::filesystem::path source = path;
  if (!root) {
    // The file is there but holds no settings: its values come from the backup, and the
    // file is kept as it is until a setting changes.
    const std::filesystem::path backup = platform::files::backup_path(path);
    std::string backup_why;
    root = parse_settings(backup, backup_why);
    std::fprintf(stderr, "Could not load Velt settings: %s: %s; %s\n", path.string().c_str(), why.c_str(),
                 root ? ("reading " + backup.string() + " instead").c_str() : "the settings keep their values");
    source = backup;
  }
  if (root)
    apply_settings(*root, source);
  // The document is made after the values are applied, so it equals what a save would write until
  // a setting changes. The file is also kept when the backup could not be read either, since
  // `source` is the backup's path in both cases.
  kept_file() = source == path ? KeptFile{} : KeptFile{path, current_document()};
}

void save_settings() {
  try {
    save_settings_file(settings_file_path());
  } catch (const std::filesystem::filesystem_error&) {
    // No user folder: nothing can be written.
  }
}

// Returns true when the file was written or had no need to be, and false after reporting the
// reason on standard error.
bool save_settings_file(const std::filesystem::path& path) {
  const json document = current_document();
  if (!kept_file().path.empty() && kept_file().path == path && kept_file().values == document)
    return true;  // nothing changed since a file that did not load was read around
  const std::string text = document.dump(4);
  std::error_code error;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "Could not save Velt settings: %s\n", why.c_str());
    return false;
  };
  std::filesystem::create_directories(path.parent_path(), error);
  // The error is checked instead of the return value, which is also false when the folder already
  // exists.
  if (error)
    return fail("Could not create the folder " + path.parent_path().string() + ": " + error.message());
  // A short write (a full disk) never replaces the previous file.
  std::string why;
  if (!platform::files::write_file_with_backup(path, {{reinterpret_cast<const uint8_t*>(text.data()), text.size()}},
                                               &why))
    return fail(why);
  // The file now holds this document, so there is nothing left to keep for repair, and later saves
  // are written even when no value has changed.
  kept_file() = {};
  return true;
}

}  // namespace frontend
