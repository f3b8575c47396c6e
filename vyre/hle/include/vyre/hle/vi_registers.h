#pragma once

// The fourteen video-interface registers of one screen update, what they say about the
// picture the VI scans out (where its framebuffer starts, how large it is, its pixel
// size and gamma), the short history of recent VI states, and the present entry a
// screen update hands the presentation side. Pure values: nothing here reads guest
// memory or knows the GPU.

#include <array>
#include <cstdint>
#include <vector>

#include "vyre/hle/framebuffer_tracker.h"
#include "zuvududezi/vi_registers.h"

namespace Vyre {

// The typed view of the fourteen registers, shared with the OS services.
using ViRegisters = zuvududezi::ViRegisterValues;
inline constexpr uint32_t kViRegisterCount = static_cast<uint32_t>(zuvududezi::kViRegisterCount);

// The registers in register order, for code that walks all fourteen.
using ViRegisterField = uint32_t ViRegisters::*;
inline constexpr ViRegisterField kViRegisterFields[kViRegisterCount] = {
    &ViRegisters::status,  &ViRegisters::origin,  &ViRegisters::width,   &ViRegisters::v_intr, &ViRegisters::current,
    &ViRegisters::burst,   &ViRegisters::v_sync,  &ViRegisters::h_sync,  &ViRegisters::leap,   &ViRegisters::h_start,
    &ViRegisters::v_start, &ViRegisters::v_burst, &ViRegisters::x_scale, &ViRegisters::y_scale};

struct ViFramebufferSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// A picture is scanned out: the type is not blank and the horizontal start is set.
bool viIsActive(const ViRegisters& vi);
// The guest address of the framebuffer's first pixel: the origin register points one
// line past it (two lines on the odd field of a serrated picture).
uint32_t viFramebufferAddress(const ViRegisters& vi);
// The render-target pixel-size code: 2 for 16-bit, 3 for 32-bit, 0 otherwise.
uint8_t viPixelSize(const ViRegisters& vi);
// Bytes per pixel of the scanned framebuffer, 0 when it is neither 16- nor 32-bit.
uint32_t viBytesPerPixel(const ViRegisters& vi);
// The framebuffer's width and rows. An end below its start, a width of 0 or a vertical
// scale of 0 gives 0 rows.
ViFramebufferSize viFramebufferSize(const ViRegisters& vi);
// 1 / 2.2 with the gamma bit set, else 1.
float viGamma(const ViRegisters& vi);
bool viSameOutputGeometry(const ViRegisters& a, const ViRegisters& b);
bool viRegistersDiffer(const ViRegisters& a, const ViRegisters& b);
// The scale factors and offsets of the x and y scale registers.
float viXScaleFactor(const ViRegisters& vi);
float viXScaleOffset(const ViRegisters& vi);
float viYScaleFactor(const ViRegisters& vi);
float viYScaleOffset(const ViRegisters& vi);

// The three most recent VI states, each with a framebuffer width, and three intervals
// (screen updates between picture changes) from which the game's rate follows.
struct ViHistory {
  struct Entry {
    ViRegisters vi;
    uint32_t width = 0;
  };
  std::array<Entry, 3> entries = {};
  std::array<uint32_t, 3> intervals = {};
  uint32_t entryIndex = 0;
  uint32_t intervalIndex = 0;

  // Advances the entry index, then stores there.
  void push(const ViRegisters& vi, uint32_t width);
  const Entry& current() const { return entries[entryIndex]; }
  void pushInterval(uint32_t interval);
  // 60 / interval when the three intervals agree, else 0 (also 0 for a first interval of 0).
  uint32_t stableRate() const;
};

// What a screen update hands the presentation side when it presents.
struct PresentEntry {
  ViRegisters registers;
  uint64_t presentId = 0;
  uint64_t workloadId = 0;
  uint8_t paused = 0;
  // The framebuffer the inspector has the presents show instead of the VI's.
  uint32_t displayAddress = 0;
  bool hasDisplayAddress = false;
  std::vector<uint8_t> framebufferBytes;  // the displayed framebuffer's guest bytes
  // The CPU writes into the shown framebuffer that the present draws over the GPU's
  // image first, with the guest bytes the operations name.
  std::vector<FramebufferOperation> operations;
  FramebufferStorage operationBytes;
};

}  // namespace Vyre
