#pragma once

// The emulation State of the display-list side and the records its users hand it: the
// renderer's references, the extended commands' overrides, the scene-estimation
// settings and the profiling timers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vyre/hle/draw_call.h"
#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/hle/light_presets.h"
#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/rdp.h"
#include "vyre/hle/render_configuration.h"
#include "vyre/hle/rsp.h"
#include "vyre/hle/texture_resolver.h"
#include "vyre/hle/vi_registers.h"
#include "vyre/hle/workload_ring.h"
#include "vyre/presets/draw_call_presets.h"
#include "vyre/presets/preset_scene.h"

namespace Vyre {

class DisplayListInterpreter;
class State;

// Renders a workload's framebuffer pairs at the State's full sync, waits for the GPU and
// writes their pixels into guest memory (render to RAM); the renderer provides it. The
// full sync hands it the pairs in order, each range once: the pairs before one that
// needs them in guest memory (its textures are loaded from there), then the rest.
class RamRenderer {
 public:
  virtual ~RamRenderer() = default;
  // Renders pairs [first, end) of the workload the State is recording and writes them back.
  virtual void renderPairs(State& state, Workload& workload, uint32_t first, uint32_t end) = 0;
};

// Kinds of broken command that are skipped and reported once per task.
enum class SkippedCommand : uint32_t { Triangle, Background, ObjectTexture, Framebuffer, Count };

// What the renderer set-up hands the State; null members fall back to the State's own
// defaults (a private workload ring and default configurations).
struct StateSetup {
  DisplayListInterpreter* interpreter = nullptr;
  WorkloadRing* workloadRing = nullptr;
  TextureResolver* textureResolver = nullptr;
  const UserConfiguration* userConfiguration = nullptr;
  const EmulatorConfiguration* emulatorConfiguration = nullptr;
  const EnhancementConfiguration* enhancementConfiguration = nullptr;
  uint32_t graphicsApi = 0;
  bool highPrecisionColor = false;     // the shader library renders with high-precision colour
  RamRenderer* ramRenderer = nullptr;  // none: render to RAM writes nothing back
  // Receives each present entry that a screen update queues.
  void (*present)(void* context, const PresentEntry& entry) = nullptr;
  void* presentContext = nullptr;
  // Offered the shader key of every draw call that is not a fill, at the full sync (the
  // specialised shader store builds variants of new keys).
  void (*offerShaderKey)(void* context, const RenderParams& key) = nullptr;
  void* shaderKeyContext = nullptr;
};

// What the extended commands override until the next full sync puts it back.
struct ExtendedOverrides {
  uint16_t viRateOverride = 0xFFFF;    // 0xFFFF: the rate is estimated from the VI history
  uint8_t renderToRamOverride = 0xFF;  // 0xFF: the emulator configuration decides
  float extendedFloat = 1.0f;          // copied into each workload
  bool extendedAddressing = false;     // addresses with bit 31 set are physical + 0x80000000
};

// The scene-estimation settings: construction sets them, and only the inspector changes
// them.
struct SceneEstimation {
  float lightIntensity = 1.5f;
  float lightDistance = 25000.0f;
  bool estimateLights = false;
  bool materialBase = false;
  float materialBaseValue = 1.0f;
};

// The display-list side's profiling timers, which the inspector shows.
struct StateTimers {
  ProfilingTimer displayList{120};   // "Display List (CPU)"
  ProfilingTimer updateScreen{120};  // "Update Screen (CPU)"
  ProfilingTimer viChanged{120};     // "Update Screen (VI Changed)"
};

// Framebuffer work found while recording that no framebuffer pair has taken yet: the
// operations to run before the next pair's draws and the framebuffers the game's CPU
// rewrote.
struct PendingFramebufferWork {
  std::vector<FramebufferOperation> operations;
  std::vector<uint32_t> discardedAddresses;

  bool empty() const { return operations.empty() && discardedAddresses.empty(); }
};

// The object every command handler reaches: it owns the RSP and RDP state and builds
// the draw calls of the workload being recorded. It knows guest memory only through
// the base and size it is given, and the GPU only through the workload it fills.
class State {
 public:
  // The bounds of one task, whatever its lists hold. Work is charged in units of about
  // one command's cost: each command, each 8 bytes that a recorded TMEM load copies at
  // the full sync, each 8 pixels a rectangle covers (within the scissor), each vertex,
  // triangle and draw call, and each full sync (a whole workload for the GPU). What a workload records (vertices,
  // triangles, rectangles, loads, draw calls) is counted in bytes until its full sync. A task past either bound ends
  // with one report.
  static constexpr uint64_t kDefaultWorkBudget = uint64_t{1} << 23;
  static constexpr uint64_t kDefaultRecordLimit = uint64_t{64} << 20;
  static constexpr uint64_t kFullSyncsPerTask = 128;  // each costs this part of the budget
  static constexpr uint32_t kDefaultReturnStackLimit = 1024;

  State(uint8_t* rdram, uint32_t rdramSize, uint32_t* miInterruptRegister, void (*checkInterrupts)());
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void setup(const StateSetup& refs);
  // Follows the antialiasing setting: 1, 2, 4 or 8 samples give the sample-count index 0
  // to 3; other counts leave it as it was.
  void setSampleCount();
  uint32_t sampleCountIndex() const { return sampleCountIndex_; }

  // The emulated processors and the framebuffers they draw into.
  RSP& rsp() { return *rsp_; }
  const RSP& rsp() const { return *rsp_; }
  RDP& rdp() { return *rdp_; }
  const RDP& rdp() const { return *rdp_; }
  FramebufferTracker& framebufferTracker() { return framebufferTracker_; }

  // The pending draw call and the attributes changed since it was last updated.
  DrawCall& drawCall() { return drawCall_; }
  const DrawCall& drawCall() const { return drawCall_; }
  void setDrawAttribute(DrawAttribute attribute) { attributesChanged_.add(attribute); }
  uint32_t changedAttributes() const { return attributesChanged_.word(); }
  bool flushOnAttributeChange();
  void updateDrawCall();
  void flushDrawCall();
  void flushFramebufferPair(FlushReason reason);

  // Guest memory. rdramAt does no check; guestRead and guestWrite return null (and
  // report the first fault of a task) when [address, address + size) leaves guest memory.
  uint8_t* rdramAt(uint32_t offset) const { return rdram_ + offset; }
  const uint8_t* guestRead(uint32_t address, uint32_t size);
  uint8_t* guestWrite(uint32_t address, uint32_t size);
  bool guestRangeValid(uint32_t address, uint32_t size) const {
    return address <= rdramSize_ && size <= rdramSize_ - address;
  }
  // Locates a command pointer in guest memory; none when it points outside.
  bool commandAddress(const uint8_t* command, uint32_t& address) const;
  uint8_t* rdram() const { return rdram_; }
  uint32_t rdramSize() const { return rdramSize_; }

  // Task-level faults, with the list's address: a guest read or write outside guest
  // memory skips its command (one report per task); a command that lies outside (the
  // list ran past the end, or a call or branch took it out) ends the whole list.
  void beginTask();
  void reportGuestFault(uint32_t address, uint32_t size);
  void reportListOutsideMemory(uint32_t address, uint32_t size);
  void reportTaskLimit(const char* what);
  // Reports the bound a charge went past and ends the task.
  void endTaskOverBound();
  void reportSkippedCommand(SkippedCommand kind, const char* what);
  uint32_t faultReports() const { return faultReports_; }
  const std::string& lastFaultText() const { return lastFaultText_; }

  // The interpreter brackets every display list and RDP command stream with these: the
  // list's address and count are recorded, its task faults are reported afresh, the
  // display-list timer runs and the guest framebuffers are checked for CPU writes.
  void beginDisplayList(uint32_t address);
  void endDisplayList() { timers_.displayList.stop(); }
  uint32_t displayListAddress() const { return displayListAddress_; }
  uint64_t displayListCount() const { return displayListCounter_; }

  bool pushDisplayList(const uint8_t* command);
  const uint8_t* popDisplayList();
  size_t returnStackDepth() const { return displayListStack_.size(); }
  void clearDisplayListStack() { displayListStack_.clear(); }
  void setReturnStackLimit(uint32_t limit) { returnStackLimit_ = limit; }
  uint32_t returnStackLimit() const { return returnStackLimit_; }
  // Charges work units and recorded bytes to the task; false once the task has ended
  // (this charge, or an earlier one, went past a bound). Commands that do much work
  // stop when it returns false.
  // Inline: every triangle and draw call charges.
  bool charge(uint64_t work, uint64_t recordedBytes = 0) {
    if (taskEnded_) {
      return false;
    }
    workCharged_ += work;
    bytesRecorded_ += recordedBytes;
    if (workCharged_ > workBudget_ || bytesRecorded_ > recordLimit_) {
      endTaskOverBound();
      return false;
    }
    return true;
  }
  bool taskEnded() const { return taskEnded_; }
  void setWorkBudget(uint64_t units) { workBudget_ = units; }
  uint64_t workBudget() const { return workBudget_; }
  void setRecordLimit(uint64_t bytes) { recordLimit_ = bytes; }
  uint64_t workCharged() const { return workCharged_; }
  uint64_t bytesRecorded() const { return bytesRecorded_; }

  // The words of the half commands; half 1 is the depth branch's target and the data
  // segment of a microcode load.
  uint32_t half1() const { return half1_; }
  uint32_t half2() const { return half2_; }
  void setHalf1(uint32_t value) { half1_ = value; }
  void setHalf2(uint32_t value) { half2_ = value; }

  void beginBackgroundGroup(uint64_t key);
  void endBackgroundGroup();
  // Framebuffers the game's CPU rewrote are looked for at the first display list after a
  // request: one is due after construction and after every full sync that rendered its
  // workload to RAM.
  void requestRdramCheck() { rdramCheckPending_ = true; }
  bool rdramCheckPending() const { return rdramCheckPending_; }
  void checkRdramFramebuffers();
  PendingFramebufferWork& pendingFramebufferWork() { return pendingFramebufferWork_; }
  // A palette load read guest memory that a pair of this workload draws: the pair of the
  // next draw call needs the earlier pairs rendered to guest memory before its loads
  // are replayed (a palette has no GPU copy to sample instead).
  void requirePaletteSync() { paletteSyncRequired_ = true; }
  void signalSpInterrupt();
  void signalDpInterrupt();

  void enableExtendedCommands(uint8_t opcode);
  void disableExtendedCommands();
  const ExtendedOverrides& extendedOverrides() const { return overrides_; }
  bool extendedAddressing() const { return overrides_.extendedAddressing; }
  void setViRateOverride(uint16_t value) { overrides_.viRateOverride = value; }
  void setRenderToRamOverride(uint8_t value) { overrides_.renderToRamOverride = value; }
  void setExtendedFloat(float value) { overrides_.extendedFloat = value; }
  void setExtendedAddressing(bool flag) { overrides_.extendedAddressing = flag; }

  DebuggerState& debugger() { return debugger_; }
  // The inspector edited the user configuration: the application saves it once the
  // workload thread has applied it.
  void noteConfigurationEdited() { configurationEdited_ = true; }
  bool configurationEdited() const { return configurationEdited_; }
  void clearConfigurationEdited() { configurationEdited_ = false; }
  void fullSync();
  // Guest memory was replaced by another (a save state's load) between two tasks: what
  // the State knows of the images the old bytes stood for goes. The framebuffers it
  // tracks (with the bytes their hashes were taken of and the tile copies), the CPU
  // writes found and not yet handed to a pair, what the lists recorded that no full sync
  // handed over, and the last screen update's registers and bytes with the VI states
  // that showed pictures; the next screen update that shows something presents.
  void forgetGuestMemory();
  void updateScreen(const ViRegisters& vi, bool fromFullSync);
  void writeWorkloadIds(Workload& w, bool paused);
  // The id of the last workload handed over and the number of present requests so far.
  uint64_t lastWorkloadId() const { return workloadIdCounter_; }
  uint64_t presentCount() const { return presentIdCounter_; }
  // Writes read-back pixels of rows [top, bottom) of a framebuffer into guest memory;
  // false (with one report a task) when they would leave it.
  bool writeBackFramebuffer(uint32_t address, uint32_t rowBytes, uint32_t top, uint32_t bottom, const uint8_t* pixels);

  Workload& workload() { return ring_->current(); }
  WorkloadRing& workloadRing() { return *ring_; }
  TextureResolver& textureResolver() { return *textureResolver_; }
  KnownTextureHashes& knownTextureHashes() { return knownTextureHashes_; }
  DisplayListInterpreter* interpreter() const { return interpreter_; }
  const UserConfiguration& userConfiguration() const { return *userConfig_; }
  const EmulatorConfiguration& emulatorConfiguration() const { return *emulatorConfig_; }
  const EnhancementConfiguration& enhancementConfiguration() const { return *enhancementConfig_; }
  const SceneEstimation& sceneEstimation() const { return sceneEstimation_; }
  void setSceneEstimation(const SceneEstimation& settings) { sceneEstimation_ = settings; }
  StateTimers& timers() { return timers_; }

  // The preset libraries, empty until a developer loads or creates presets; the full sync
  // gives every draw call the material presets its draw-call presets name.
  MaterialLibrary materialLibrary;
  DrawCallLibrary drawCallLibrary;
  SceneLibrary sceneLibrary;
  // The light presets by name: nothing in the program adds one. The full sync lights the
  // frame with the enabled lights of the enabled ones, and places those a material names
  // around each call the material applies to.
  LightPresetLibrary lightPresets;
  // Where the inspector's free camera last saw the pointer (x, y, 0, 0 in window pixels).
  int32_t lastPointerPosition[4] = {};

 private:
  struct BackgroundGroup {
    uint32_t pairIndex = 0, projectionIndex = 0, callIndex = 0, callCount = 0;
    uint64_t key = 0;
  };

  void resetDrawCall();
  // The steps of a full sync: the recording closed (the last draw call and pair flushed,
  // whether the workload renders to RAM decided), the recorded calls prepared for upload
  // (returning where this workload's loads and tiles start), the TMEM loads replayed and
  // the tiles resolved, the workload submitted to the ring, and the per-workload
  // overrides reset.
  void closeRecording();
  void prepareRecordedCalls(Workload& w, uint64_t& loadCursor, uint64_t& tileCursor);
  void replayTextureLoads(Workload& w, uint64_t loadCursor, uint64_t tileCursor);
  void submitWorkload(Workload& w);
  void resetForNextWorkload();
  // Full-sync preparation of the recorded calls.
  void checkTextureTiles();
  void buildRenderParams();
  uint32_t renderFlags(const DrawCall& call, ProjectionType type, uint32_t approximation, FramebufferPair& pair);
  void buildMaterials();
  void estimateSceneLights();
  void queueReinterpretation(FramebufferPair& pair, const DrawCall& call, DrawCallTile& tile);
  // Replays the TMEM loads of the pair's calls and resolves their tiles; the cursors index
  // the workload's load operations and tiles and advance across pairs.
  void loadTextures(Workload& w, uint32_t pairIndex, uint64_t& loadCursor, uint64_t& tileCursor);
  // Runs on the workload just submitted, which the workload thread only reads.
  void presentEarly(const Workload& w);
  // Hands the pending framebuffer operations and discarded addresses to a pair.
  void movePendingFramebufferWork(FramebufferPair& pair);
  // The draw call's texture tiles: as many as the texture LOD's levels, else as the
  // combiner samples; each described from its RDP tile and given its source.
  uint32_t drawCallTileCount() const;
  void updateDrawCallTiles();
  void sourceTile(uint32_t t, DrawCallTile& tile, GpuTile& gpu);
  void closeFramebuffer(FramebufferPair& pair, uint32_t address, uint8_t siz, uint32_t rows, bool depth,
                        const FixedRect& area, uint8_t& syncFlag, uint32_t drawnWidth);

  uint8_t* rdram_;
  uint32_t rdramSize_;
  uint32_t* miInterruptRegister_;
  void (*checkInterrupts_)();
  DisplayListInterpreter* interpreter_ = nullptr;
  std::unique_ptr<WorkloadRing> ownRing_;
  WorkloadRing* ring_ = nullptr;
  KnownTextureHashes knownTextureHashes_;
  TextureResolver* textureResolver_ = &knownTextureHashes_;
  UserConfiguration defaultUserConfig_;
  EmulatorConfiguration defaultEmulatorConfig_;
  EnhancementConfiguration defaultEnhancementConfig_;
  const UserConfiguration* userConfig_ = &defaultUserConfig_;
  const EmulatorConfiguration* emulatorConfig_ = &defaultEmulatorConfig_;
  const EnhancementConfiguration* enhancementConfig_ = &defaultEnhancementConfig_;

  std::unique_ptr<RSP> rsp_;
  std::unique_ptr<RDP> rdp_;
  FramebufferTracker framebufferTracker_;
  DrawCall drawCall_;
  DrawAttributeSet attributesChanged_{kAllDrawAttributes};
  bool hasLights_ = false;
  bool paletteSyncRequired_ = false;
  bool vertexTestRegion_ = false;
  BackgroundGroup backgroundGroup_;
  uint32_t half1_ = 0, half2_ = 0;

  PendingFramebufferWork pendingFramebufferWork_;
  std::vector<Framebuffer*> changedFramebuffers_;
  bool rdramCheckPending_ = true;

  std::vector<const uint8_t*> displayListStack_;
  uint32_t returnStackLimit_ = kDefaultReturnStackLimit;
  uint64_t workBudget_ = kDefaultWorkBudget;
  uint64_t workCharged_ = 0;
  uint64_t recordLimit_ = kDefaultRecordLimit;
  uint64_t bytesRecorded_ = 0;  // since the workload's full sync
  bool taskEnded_ = false;
  uint32_t displayListAddress_ = 0;
  uint64_t displayListCounter_ = 0;

  uint64_t workloadSequence_ = 0;
  uint64_t workloadIdCounter_ = 0;
  uint64_t presentIdCounter_ = 0;
  uint32_t sampleCountIndex_ = 0;
  bool renderToRam_ = false;  // decided by each full sync
  RamRenderer* ramRenderer_ = nullptr;
  ExtendedOverrides overrides_;
  SceneEstimation sceneEstimation_;

  // The VI states that showed pictures, and the last screen update's registers, the
  // count of updates since the picture changed and the hash of its framebuffer bytes.
  ViHistory viHistory_;
  ViRegisters lastScreenRegisters_;
  uint32_t updatesSinceViChange_ = 0;
  uint64_t lastScreenHash_ = 0;
  StateTimers timers_;
  DebuggerState debugger_;
  bool configurationEdited_ = false;
  bool highPrecisionColor_ = false;
  void (*present_)(void* context, const PresentEntry& entry) = nullptr;
  void* presentContext_ = nullptr;
  void (*offerShaderKey_)(void* context, const RenderParams& key) = nullptr;
  void* shaderKeyContext_ = nullptr;
  PresentEntry presentSlot_;
  std::vector<uint32_t> presentEarlyAddresses_;

  uint32_t faultReports_ = 0;
  bool guestFaultReported_ = false;
  bool limitReported_ = false;
  uint32_t skippedReported_ = 0;
  std::string lastFaultText_;
};

}  // namespace Vyre
