#pragma once

// The inspector's "Game editor" window, drawn once per inspector frame by whoever hosts
// the inspector, between its new frame and its end of frame: the "Configuration" tab
// edits the renderer's user, emulator and enhancement configurations and the State's
// scene-light estimation, "Textures" manages the replacement packs and texture dumping,
// "Debugger" shows the most recent workload, "Render" plots the frame times and shows
// the renderer's statistics and the device. Before the window the free camera follows
// the pointer and a right click on the game picture picks the draw calls under it.
//
// The editor changes the records it is given and reports what changed; the host hands
// the changes on to the renderer once the inspector frame has ended (its locks released):
// the multisampling rebuilt when `multisamplingChanged`, the user configuration published
// when `user` or `resolution` (with a framebuffer reset for `resolution`), the
// enhancement and emulator records copied to the renderer's shared state when theirs is
// set. The editor itself marks an edited user configuration for saving (the State's
// configuration-edited flag) and brings it into its ranges.

#include <atomic>
#include <cstdint>
#include <functional>

#include "vyre/gui/draw_call_view.h"
#include "vyre/gui/file_dialogs.h"
#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/render_configuration.h"
#include "vyre/hle/state.h"
#include "vyre/hle/vi_registers.h"
#include "vyre/hle/workload.h"

namespace Vyre {

class BuiltinShaderSet;
class GuestTextureCache;
class RenderDevice;
class TextureRequestTracker;
struct DrawCallLibraryInspector;

// Where the game picture lies in the window (pixels) and the resolution scale it is
// rendered at; asked only when the developer right-clicks.
struct GamePictureArea {
  float x = 0, y = 0, width = 0, height = 0;
  float scaleX = 1, scaleY = 1;
};

// The timers the renderer keeps outside the State for the "Render" tab's plot; a line
// without its timer is left out.
struct RendererTimers {
  const ProfilingTimer* present = nullptr;          // "Present"
  const ProfilingTimer* displayListApi = nullptr;   // "Display List (API)"
  const ProfilingTimer* updateScreenApi = nullptr;  // "Update Screen (API)"
};

struct GameEditorInputs {
  State& state;
  UserConfiguration& userConfig;
  EmulatorConfiguration& emulatorConfig;
  EnhancementConfiguration& enhancementConfig;
  // The VI registers of the last screen update and the most recent workload.
  const ViRegisters& vi;
  Workload& workload;
  const TileCopyLookup& tileCopies;
  const FileDialogs& dialogs;
  // Each may be null: what needs it is left out (or, for the texture cache, acts on nothing).
  GuestTextureCache* textureCache = nullptr;
  TextureRequestTracker* textureDumps = nullptr;
  DrawCallLibraryInspector* drawCallPresets = nullptr;
  const RenderDevice* device = nullptr;
  BuiltinShaderSet* shaders = nullptr;
  std::atomic<bool>* ubershadersOnly = nullptr;
  std::atomic<bool>* ubershadersVisible = nullptr;
  GraphicsAPI runningApi = GraphicsAPI::Vulkan;
  uint32_t osRefreshRate = 0;
  uint32_t swapChainRefreshRate = 0;
  uint32_t specializedShaderCount = 0;
  RendererTimers timers;
  std::function<GamePictureArea()> pictureArea;
  // Set by the host when the inspector has just been opened; the editor clears it and
  // starts with the free camera off.
  bool* inspectorOpened = nullptr;
};

struct GameEditorChanges {
  bool user = false;
  bool resolution = false;
  bool enhancement = false;
  bool emulator = false;
  bool multisamplingChanged = false;
};

// The native point a window pixel of the game picture shows: the picture's centre is
// (160, 120) of the 320 x 240 native frame, and the horizontal offset is corrected by
// the resolution scale's aspect.
void nativePointOf(const GamePictureArea& area, float px, float py, float& x, float& y);

// One draw of the editor inside the current inspector frame.
GameEditorChanges drawGameEditor(GameEditorInputs& inputs);

}  // namespace Vyre
