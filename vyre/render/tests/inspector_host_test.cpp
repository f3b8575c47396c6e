// The inspector as the application hosts it, on a headless renderer: F1 creates and
// destroys it in developer mode, a new one starts from the layout file the last one
// wrote, and window events reach it first and are taken exactly when Dear ImGui wants
// them. Events come from an SDL window of SDL's dummy video driver.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "headless_renderer.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "platform/gui.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gui/inspector.h"

namespace Vyre {
namespace {

SDL_Event keyEvent(uint32_t type, SDL_Scancode key) {
  SDL_Event event = {};
  event.type = type;
  event.key.keysym.scancode = key;
  return event;
}

Inspector* inspectorOf(Application& app) { return testing::ApplicationProbe::presentRing(app)->inspector.get(); }

// A developer-mode renderer whose window binding has an SDL window of the dummy driver
// (made before the renderer and destroyed after it).
struct DeveloperRenderer {
  explicit DeveloperRenderer(const std::filesystem::path& dataFolder = {})
      : renderer(320, 240, [&](Application& app) {
          app.userConfig.developerMode = true;
          testing::ApplicationProbe::paths(app).assign(dataFolder);
        }) {
    testing::ApplicationProbe::appWindow(*renderer.app)->sdlWindow = window.handle;
  }
  Application& app() { return *renderer.app; }

  struct Window {
    SDL_Window* handle = SDL_CreateWindow("Vyre", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ~Window() { SDL_DestroyWindow(handle); }
  } window;
  testing::HeadlessRenderer renderer;
};

void startDummyVideo() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

TEST(InspectorHost, F1ThreeTimesCreatesDestroysAndCreatesAFreshInspectorOnTheSameLayoutFile) {
  EXPECT_CHILD_OK([] {
    startDummyVideo();
    platform::testing::TempFolder folder;
    DeveloperRenderer developer(folder.path());
    ASSERT_EQ(developer.renderer.result, SetupResult::Success);
    Application& app = developer.app();
    const std::filesystem::path layout = folder.path() / "vyre-imgui.ini";

    ASSERT_TRUE(app.onSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)));
    Inspector* first = inspectorOf(app);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(inspectorIniPath, layout.string());
    ImGuiContext* firstContext = first->context();
    // A window placed in the first inspector, and a style change that is not in the file.
    first->newFrame();
    EXPECT_STREQ(ImGui::GetIO().IniFilename, layout.string().c_str());
    ImGui::GetStyle().Alpha = 0.5f;
    ImGui::SetNextWindowPos(ImVec2(123, 77), ImGuiCond_Always);
    ImGui::Begin("Probe");
    ImGui::End();
    first->endFrame();
    app.runInspectorFrame();

    // Open, the inspector sees F1 first; it does not want the keyboard, so F1 closes it.
    ASSERT_TRUE(app.onSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)));
    EXPECT_EQ(inspectorOf(app), nullptr);
    std::ifstream file(layout);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[Window][Probe]\nPos=123,77"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("[Window][Game editor]"), std::string::npos) << "the host's own windows";

    ASSERT_TRUE(app.onSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)));
    Inspector* second = inspectorOf(app);
    ASSERT_NE(second, nullptr);
    second->newFrame();
    EXPECT_EQ(ImGui::GetCurrentContext(), second->context());
    EXPECT_STREQ(ImGui::GetIO().IniFilename, layout.string().c_str());
    EXPECT_EQ(ImGui::GetStyle().Alpha, 1.0f) << "a fresh context" << (firstContext == second->context() ? " (same address)" : "");
    ImGui::Begin("Probe");
    const ImVec2 restored = ImGui::GetWindowPos();
    ImGui::End();
    second->endFrame();
    EXPECT_EQ(restored.x, 123);
    EXPECT_EQ(restored.y, 77) << "the layout comes back from the file";

    // The first pass of a new inspector switches the free camera off, once.
    DebuggerState& debugger = testing::ApplicationProbe::state(app)->debugger();
    debugger.freeCamera.enabled = true;
    app.runInspectorFrame();
    EXPECT_FALSE(debugger.freeCamera.enabled);
    debugger.freeCamera.enabled = true;
    app.runInspectorFrame();
    EXPECT_TRUE(debugger.freeCamera.enabled) << "later passes leave it";
  });
}

TEST(InspectorHost, WithoutADataFolderTheLayoutFileIsDearImGuisDefault) {
  EXPECT_CHILD_OK([] {
    startDummyVideo();
    inspectorIniPath = "unchanged";
    DeveloperRenderer developer;
    Application& app = developer.app();
    app.developerAction(0);
    ASSERT_NE(inspectorOf(app), nullptr);
    EXPECT_EQ(inspectorIniPath, "unchanged");
    inspectorOf(app)->newFrame();
    EXPECT_STREQ(ImGui::GetIO().IniFilename, "imgui.ini");
    // Kept out of the working folder.
    ImGui::GetIO().IniFilename = nullptr;
    inspectorOf(app)->endFrame();
  });
}

TEST(InspectorHost, OutsideDeveloperModeF1MakesNoInspector) {
  EXPECT_CHILD_OK([] {
    testing::HeadlessRenderer renderer(320, 240);
    ASSERT_EQ(renderer.result, SetupResult::Success);
    renderer.app->toggleInspector();
    EXPECT_EQ(inspectorOf(*renderer.app), nullptr);
    renderer.app->runInspectorFrame();
  });
}

// Each event against what Dear ImGui wanted when it arrived, over frames that want and
// do not want the keyboard and the mouse.
TEST(InspectorHost, EventsAreTakenExactlyWhenDearImGuiWantsThem) {
  EXPECT_CHILD_OK([] {
    startDummyVideo();
    platform::testing::TempFolder folder;  // for the layout file
    DeveloperRenderer developer(folder.path());
    ASSERT_EQ(developer.renderer.result, SetupResult::Success);
    Application& app = developer.app();
    app.developerAction(0);
    Inspector* inspector = inspectorOf(app);
    ASSERT_NE(inspector, nullptr);

    SDL_Event button = {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'a';
    SDL_Event focus = {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;

    int keyTaken[2] = {}, mouseTaken[2] = {};
    for (int round = 0; round < 8; round++) {
      const bool keyboard = (round & 1) != 0, mouse = (round & 2) != 0;
      for (int frame = 0; frame < 2; frame++) {
        inspector->newFrame();
        ImGui::CaptureKeyboardFromApp(keyboard);
        ImGui::CaptureMouseFromApp(mouse);
        inspector->endFrame();
      }
      bool wantKeyboard = false, wantMouse = false;
      {
        std::lock_guard lock(platform::gui::imgui_context_mutex());
        ImGui::SetCurrentContext(inspector->context());
        wantKeyboard = ImGui::GetIO().WantCaptureKeyboard;
        wantMouse = ImGui::GetIO().WantCaptureMouse;
      }
      // F5 is no developer key: what the application reports is the inspector's answer.
      EXPECT_EQ(app.onSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F5)), wantKeyboard) << round;
      EXPECT_EQ(app.onSdlEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_A)), wantKeyboard) << round;
      EXPECT_EQ(app.onSdlEvent(button), wantMouse) << round;
      EXPECT_EQ(app.onSdlEvent(wheel), wantMouse) << round;
      EXPECT_FALSE(app.onSdlEvent(motion)) << "the SDL back end does not handle motion: it goes on";
      EXPECT_FALSE(app.onSdlEvent(text)) << "text input is handled and still goes on to the application";
      EXPECT_FALSE(app.onSdlEvent(focus));
      // The same events named for the inspector's window, and for another window.
      SDL_Event own = button, other = button;
      own.button.windowID = SDL_GetWindowID(developer.window.handle);
      other.button.windowID = own.button.windowID + 1;
      EXPECT_EQ(app.onSdlEvent(own), wantMouse) << round;
      EXPECT_FALSE(app.onSdlEvent(other)) << "another window's click is never the inspector's";
      SDL_Event otherKey = keyEvent(SDL_KEYUP, SDL_SCANCODE_A);
      otherKey.key.windowID = own.button.windowID + 1;
      EXPECT_FALSE(app.onSdlEvent(otherKey));
      keyTaken[wantKeyboard]++;
      mouseTaken[wantMouse]++;
    }
    EXPECT_GT(keyTaken[0], 0);
    EXPECT_GT(keyTaken[1], 0) << "some frames want the keyboard";
    EXPECT_GT(mouseTaken[0], 0);
    EXPECT_GT(mouseTaken[1], 0) << "some frames want the mouse";
    // While the inspector wants the keyboard, F1 goes to it and does not close it.
    inspector->newFrame();
    ImGui::CaptureKeyboardFromApp(true);
    inspector->endFrame();
    inspector->newFrame();
    inspector->endFrame();
    EXPECT_TRUE(app.onSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)));
    EXPECT_EQ(inspectorOf(app), inspector);
  });
}

// The inspector of a developer-mode renderer without an SDL window, whose Dear ImGui
// pointer the test places itself; each frame is the application's own inspector pass.
struct InspectorFrames {
  explicit InspectorFrames(Application& application) : app(application) {}

  template <typename F>
  auto inContext(F&& body) {
    std::lock_guard lock(platform::gui::imgui_context_mutex());
    ImGui::SetCurrentContext(inspectorOf(app)->context());
    return body();
  }
  void frame(ImVec2 pointer = ImVec2(-1, -1), bool leftDown = false) {
    inContext([&] {
      ImGui::GetIO().MousePos = pointer;
      ImGui::GetIO().MouseDown[0] = leftDown;
    });
    app.runInspectorFrame();
  }
  // The id of a widget under the given id scopes of a window (a popup's is told by its
  // name alone).
  ImGuiID idOf(std::initializer_list<const char*> path, const char* window = "Game editor") {
    return inContext([&] {
      ImGuiID id = ImHashStr(window);
      for (const ImGuiWindow* open : GImGui->Windows) {
        if (std::strcmp(open->Name, window) == 0) {
          id = open->IDStack.empty() ? open->ID : open->IDStack.front();
        }
      }
      for (const char* part : path) {
        id = ImHashStr(part, 0, id);
      }
      return id;
    });
  }
  ImGuiID configuration(const char* label) { return idOf({"##tabs", "Configuration", label}); }
  // A list combo's item: an id scope of its index in the combo's popup.
  ImGuiID comboItem(int index, const char* item) {
    const ImGuiID scope = ImHashData(&index, sizeof(index), idOf({}, "##Combo_00"));
    return ImHashStr(item, 0, scope);
  }
  // Where the pointer hovers the widget, found by moving it down a few columns of the
  // editor's window.
  std::optional<ImVec2> find(ImGuiID id) {
    for (float x : {30.0f, 60.0f, 110.0f, 200.0f, 320.0f}) {
      for (float y = 20; y < 1400; y += 3) {
        frame(ImVec2(x, y));
        if (inContext([] { return GImGui->HoveredId; }) == id) {
          return ImVec2(x, y);
        }
      }
    }
    return std::nullopt;
  }
  // A press and release of the left button on the widget.
  void press(ImGuiID id) {
    const std::optional<ImVec2> at = find(id);
    ASSERT_TRUE(at.has_value()) << "no widget of id " << id;
    frame(*at, true);
    frame(*at, false);
  }

  Application& app;
};

// What the editor changed in an inspector frame reaches the renderer once the frame has
// ended: a new sample count rebuilds the multisampled pipelines and targets, a user or
// resolution change is published to the shared state, an enhancement change copies the
// whole enhancement record there (switches without a flag of their own go with it) and
// an emulator change the emulator record.
TEST(InspectorHost, EditorChangesMadeInTheInspectorFrameReachTheRenderer) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder folder;
    testing::HeadlessRenderer renderer(1280, 1600, [&folder](Application& app) {
      app.userConfig.developerMode = true;
      app.userConfig.antialiasing = Antialiasing::MSAA4X;
      testing::ApplicationProbe::paths(app).assign(folder.path());
    });
    ASSERT_EQ(renderer.result, SetupResult::Success);
    Application& app = *renderer.app;
    SharedWindowState& shared = *testing::ApplicationProbe::sharedState(app);
    State& state = *testing::ApplicationProbe::state(app);
    const auto sharedCopy = [&shared](auto member) {
      std::lock_guard lock(shared.lock);
      return shared.*member;
    };
    // Four samples as the device offers them; lavapipe cannot place samples, which the
    // device then claims, so that the editor offers the levels and a rebuild runs (back
    // to one sample, which needs no placed samples).
    RenderMultisampling four;
    four.sampleCount = 4;
    app.applyMultisampling(four);
    auto& device = dynamic_cast<VulkanDevice&>(*testing::ApplicationProbe::device(app));
    device.capabilities.sampleLocations = true;
    const uint64_t uberSets = testing::ApplicationProbe::shaderStore(app)->uberGeneration();

    // The swap chain has its size once it has presented.
    renderer.setVi(testing::picture16(0x100000));
    app.submitScreenUpdate();
    ASSERT_TRUE(renderer.waitForFrames(1));
    app.developerAction(0);
    ASSERT_NE(inspectorOf(app), nullptr);
    InspectorFrames frames(app);
    frames.frame();
    frames.frame();
    frames.press(frames.configuration("Antialiasing"));
    frames.press(frames.idOf({"None"}, "##Combo_00"));
    EXPECT_EQ(app.userConfig.antialiasing, Antialiasing::None);
    EXPECT_EQ(testing::ApplicationProbe::multisampling(app).sampleCount, 1u) << "rebuilt for one sample";
    EXPECT_GT(testing::ApplicationProbe::shaderStore(app)->uberGeneration(), uberSets);
    EXPECT_EQ(sharedCopy(&SharedWindowState::userConfig).antialiasing, Antialiasing::None) << "and published";
    EXPECT_TRUE(state.configurationEdited()) << "to be saved once applied";

    frames.press(frames.configuration("Resolution Mode"));
    frames.press(frames.comboItem(2, "Manual"));
    EXPECT_EQ(sharedCopy(&SharedWindowState::userConfig).resolution, ResolutionMode::Manual);
    frames.press(frames.configuration("Filtering"));
    frames.press(frames.comboItem(1, "Linear"));
    EXPECT_EQ(sharedCopy(&SharedWindowState::userConfig).filtering, FilteringMode::Linear);
    EXPECT_EQ(testing::ApplicationProbe::multisampling(app).sampleCount, 1u);

    // "Force Branch" alone stays with the application; "Present Early" takes it along.
    frames.press(frames.configuration("Force Branch"));
    EXPECT_TRUE(app.enhancementConfig.forceBranch);
    EXPECT_FALSE(sharedCopy(&SharedWindowState::enhancementConfig).forceBranch);
    frames.press(frames.configuration("Mode##Presentation"));
    frames.press(frames.comboItem(2, "Present Early"));
    const EnhancementConfiguration enhancement = sharedCopy(&SharedWindowState::enhancementConfig);
    EXPECT_EQ(enhancement.presentationMode, PresentationMode::PresentEarly);
    EXPECT_TRUE(enhancement.forceBranch);

    EXPECT_FALSE(sharedCopy(&SharedWindowState::emulatorConfig).postBlendNoiseNegative);
    frames.press(frames.configuration("Post Blend Noise Negative"));
    EXPECT_TRUE(sharedCopy(&SharedWindowState::emulatorConfig).postBlendNoiseNegative);
  });
}

}  // namespace
}  // namespace Vyre
