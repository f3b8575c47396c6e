/*
 * Shows the audio window and carries its edits into the shared settings. Refreshing copies the
 * settings into a private selection, and the widgets edit only that copy. Apply merges the
 * selection back under the settings mutex, reopens the output if the rate or buffer size differs,
 * and saves.
 */
#include <imgui.h>

#include <mutex>
#include <vector>

#include "frontend/audio_output.h"
#include "frontend/option_window.h"
#include "frontend/options/audio_choices.h"
#include "frontend/options/option_layout.h"
#include "frontend/options/option_windows.h"
#include "frontend/settings.h"

namespace frontend::options {
namespace {

constexpr const char* kTitle = "Audio Options";
constexpr float kLabelX = 18, kListX = 150, kListWidth = 190;

class AudioOptionsWindow : public OptionWindow {
 public:
  AudioOptionsWindow() : OptionWindow(kTitle, 370, 250) {}

 private:
  void refresh() override {
    AudioSettings settings;
    {
      std::lock_guard lock(settings_mutex());
      settings = audio_settings();
    }
    selection_ = shown_audio(settings);
  }

  void draw() override {
    list_row("Volume", 16, "##volume", volume_choices(), selection_.volume);
    at(kListX, 52);
    check_box("Mute", selection_.muted);
    list_row("Output rate", 86, "##rate", output_rate_choices(), selection_.rate);
    list_row("Buffer size", 122, "##buffer", buffer_size_choices(), selection_.buffer);
    at(156, 172);
    if (push_button("Apply", 88, 30))
      apply();
    at(254, 172);
    if (push_button("Close", 88, 30))
      hide_option_window(kTitle);
  }

  void list_row(const char* text, float y, const char* id, std::span<const Choice> choices, int& selected) {
    at(kLabelX, y + 4);
    label(text);
    at(kListX, y);
    const std::vector<const char*> texts = choice_texts(choices);
    drop_list(id, texts, selected, kListWidth);
  }

  void apply() {
    AudioSettings before;
    {
      std::lock_guard lock(settings_mutex());
      before = audio_settings();
    }
    // The merge works on local copies, so the mutex is not held here.
    const AudioSettings after = applied_audio(before, selection_);
    bool device_changed = false;
    {
      std::lock_guard lock(settings_mutex());
      // Compared with the live settings rather than `before`, because the lock was released in
      // between and they may have changed.
      device_changed = audio_device_changed(audio_settings(), after);
      audio_settings() = after;
    }
    // Runs after the lock is released, so the calls below may take the settings mutex themselves.
    // Nothing is reopened while audio_device() returns 0.
    if (device_changed && audio_device() != 0)
      reopen_audio_output(after.output_rate);
    save_settings();
  }

  AudioSelection selection_{};
};

}  // namespace

void open_audio_options() {
  // Built on the first call and kept until the program exits, so later calls reuse the same
  // window.
  static AudioOptionsWindow window;
  window.open();
}

}  // namespace frontend::options
