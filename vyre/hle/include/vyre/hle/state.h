#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vyre/hle/draw_call.h"
#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/hle/guest_texture_cache.h"
#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/rdp.h"
#include "vyre/hle/render_configuration.h"
#include "vyre/hle/rsp.h"
#include "vyre/hle/vi_registers.h"
#include "vyre/hle/workload_ring.h"

namespace Vyre {

class DisplayListInterpreter;

// Kinds of broken command that are skipped and reported once per task.
enum class SkippedCommand : uint32_t { Triangle, Background, ObjectTexture, Framebuffer, Count };

// What the renderer set-up hands the State; null members fall back to the State's own
// defaults (a private workload ring and default configurations).
struct StateSetup {
  DisplayListInterpreter* interpreter = nullptr;
  WorkloadRing* workloadRing = nullptr;
  GuestTextureCache* textureCache = nullptr;
  const UserConfiguration* userConfiguration = nullptr;
  const EmulatorConfiguration* emulatorConfiguration = nullptr;
  const EnhancementConfiguration* enhancementConfiguration = nullptr;
  uint32_t graphicsApi = 0;
  bool highPrecisionColor = false;  // the shader library renders with high-precision colour
  // Receives each present entry that a screen update queues.
  void (*present)(void* context, const PresentEntry& entry) = nullptr;
  void* presentContext = nullptr;
};

// The object every command handler reaches: it owns the RSP and RDP state and builds
// the draw calls of the workload being recorded.
class State {
 public:
  static constexpr uint32_t kDefaultCommandBudget = 1u << 24;
  static constexpr uint32_t kDefaultReturnStackLimit = 1024;

  State(uint8_t* rdram, uint32_t rdramSize, uint32_t* miInterruptRegister, void (*checkInterrupts)());
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void setup(const StateSetup& refs);
  // Follows the antialiasing setting: 1, 2, 4 or 8 samples give the sample-count index 0
  // to 3; other counts leave it as it was.
  void setSampleCount();

  void setDrawAttribute(uint32_t attribute) { attributesChanged_ |= 1u << attribute; }
  uint32_t changedAttributes() const { return attributesChanged_; }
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

  // Task-level faults: one report per kind per task, with the list's address.
  void beginTask();
  void reportGuestFault(uint32_t address, uint32_t size);
  void reportTaskLimit(const char* what);
  void reportSkippedCommand(SkippedCommand kind, const char* what);
  uint32_t faultReports() const { return faultReports_; }
  const std::string& lastFaultText() const { return lastFaultText_; }

  bool pushDisplayList(const uint8_t* command);
  const uint8_t* popDisplayList();
  size_t returnStackDepth() const { return displayListStack_.size(); }
  void clearDisplayListStack() { displayListStack_.clear(); }
  void setReturnStackLimit(uint32_t limit) { returnStackLimit_ = limit; }
  uint32_t returnStackLimit() const { return returnStackLimit_; }
  void setCommandBudget(uint32_t budget) { commandBudget_ = budget; }
  uint32_t commandBudget() const { return commandBudget_; }

  void beginBackgroundGroup(uint64_t key);
  void endBackgroundGroup();
  void checkRdramFramebuffers();
  void signalSpInterrupt();
  void signalDpInterrupt();
  void enableExtendedCommands(uint8_t opcode);
  void disableExtendedCommands();
  void setViRateOverride(uint16_t value) { viRateOverride = value; }
  void setRenderToRamOverride(uint8_t value) { renderToRamOverride = value; }
  void setExtendedFloat(float value) { extendedFloat = value; }
  void setExtendedAddressing(bool flag) { extendedAddressing = flag; }
  void fullSync();
  void updateScreen(const ViRegisters& vi, bool fromFullSync);
  void writeWorkloadIds(Workload& w, bool paused);
  // Writes read-back pixels of rows [top, bottom) of a framebuffer into guest memory;
  // false (with one report a task) when they would leave it.
  bool writeBackFramebuffer(uint32_t address, uint32_t rowBytes, uint32_t top, uint32_t bottom, const uint8_t* pixels);

  Workload& workload() { return ring_->current(); }
  WorkloadRing& workloadRing() { return *ring_; }
  GuestTextureCache& textureCache() { return *textureCache_; }
  DisplayListInterpreter* interpreter() const { return interpreter_; }
  const UserConfiguration& userConfiguration() const { return *userConfig_; }
  const EmulatorConfiguration& emulatorConfiguration() const { return *emulatorConfig_; }
  const EnhancementConfiguration& enhancementConfiguration() const { return *enhancementConfig_; }

  std::unique_ptr<RSP> rsp;
  std::unique_ptr<RDP> rdp;
  FramebufferTracker framebufferTracker;
  DrawCall drawCall;
  bool hasLights = false;
  uint32_t half1 = 0, half2 = 0;
  std::vector<FramebufferOperation> pendingFramebufferOperations;
  std::vector<uint32_t> discardedFramebufferAddresses;
  std::vector<Framebuffer*> changedFramebuffers;
  uint64_t workloadSequence = 0;
  uint64_t workloadIdCounter = 0;
  uint64_t presentIdCounter = 0;
  uint32_t displayListAddress = 0;
  uint64_t displayListCounter = 0;
  bool rdramCheckPending = true;
  uint32_t sampleCountIndex = 0;
  bool vertexTestRegion = false;
  uint16_t viRateOverride = 0xFFFF;
  uint8_t renderToRamOverride = 0xFF;
  float extendedFloat = 1.0f;
  bool extendedAddressing = false;
  bool renderToRam = false;  // decided by each full sync
  float lightIntensity = 1.5f, lightDistance = 25000.0f;
  bool estimateLights = false, materialBase = false;
  float materialBaseValue = 1.0f;
  ViHistory viHistory;
  ProfilingTimer displayListTimer{120};
  ProfilingTimer updateScreenTimer{120};
  ProfilingTimer viChangedTimer{120};

 private:
  struct BackgroundGroup {
    uint32_t pairIndex = 0, projectionIndex = 0, callIndex = 0, callCount = 0;
    uint64_t key = 0;
  };

  void resetDrawCall();
  // Full-sync preparation of the recorded calls.
  void checkTextureTiles();
  void buildRenderParams();
  uint32_t renderFlags(const DrawCall& call, ProjectionType type, uint32_t approximation, FramebufferPair& pair);
  void buildMaterials();
  // Runs on the workload just submitted, which the workload thread only reads.
  void presentEarly(const Workload& w);
  // Hands the pending framebuffer operations and discarded addresses to a pair.
  void movePendingFramebufferWork(FramebufferPair& pair);
  void updateDrawCallTiles();
  void closeFramebuffer(FramebufferPair& pair, uint32_t address, uint8_t siz, uint32_t rows, bool depth,
                        const FixedRect& area, uint8_t& syncFlag, uint32_t drawnWidth);

  uint8_t* rdram_;
  uint32_t rdramSize_;
  uint32_t* miInterruptRegister_;
  void (*checkInterrupts_)();
  DisplayListInterpreter* interpreter_ = nullptr;
  std::unique_ptr<WorkloadRing> ownRing_;
  WorkloadRing* ring_ = nullptr;
  GuestTextureCache defaultTextureCache_;
  GuestTextureCache* textureCache_ = &defaultTextureCache_;
  UserConfiguration defaultUserConfig_;
  EmulatorConfiguration defaultEmulatorConfig_;
  EnhancementConfiguration defaultEnhancementConfig_;
  const UserConfiguration* userConfig_ = &defaultUserConfig_;
  const EmulatorConfiguration* emulatorConfig_ = &defaultEmulatorConfig_;
  const EnhancementConfiguration* enhancementConfig_ = &defaultEnhancementConfig_;
  uint32_t attributesChanged_ = kAllDrawAttributes;
  std::vector<const uint8_t*> displayListStack_;
  uint32_t returnStackLimit_ = kDefaultReturnStackLimit;
  uint32_t commandBudget_ = kDefaultCommandBudget;
  BackgroundGroup backgroundGroup_;
  uint32_t faultReports_ = 0;
  bool guestFaultReported_ = false;
  bool limitReported_ = false;
  uint32_t skippedReported_ = 0;
  bool highPrecisionColor_ = false;
  void (*present_)(void* context, const PresentEntry& entry) = nullptr;
  void* presentContext_ = nullptr;
  PresentEntry presentSlot_;
  std::vector<uint32_t> presentEarlyAddresses_;
  std::string lastFaultText_;
};

}  // namespace Vyre
