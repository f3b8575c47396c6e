#pragma once

// The synthetic frame of the display-list benchmarks: 200 objects of sixteen vertices
// and fourteen triangles under their own model-view matrices, a texture load and a
// texture rectangle every twenty objects, recorded by a State wired to the frame as the
// renderer set-up wires it. The renderer's benchmarks draw the same frame, or the frame
// of the renderer's goal (kGoalShape): about 5,000 commands, 2,000 vertices and 1,000
// textured triangles, each object with a texture of its own, and texture rectangles.

#include <xxhash.h>

#include <cstring>
#include <vector>

#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/state.h"

namespace Vyre::bench {

constexpr uint32_t kRamSize = 0x800000;
constexpr uint32_t kText = 0x1000, kData = 0x2000, kSegmentBytes = 256;
constexpr uint32_t kObjects = 200, kVerticesPerObject = 16, kTrianglesPerObject = 14;
constexpr uint32_t kTextures = 0x130000, kTextureBytes = 128;

// What a frame holds.
struct FrameShape {
  uint32_t objects = kObjects;
  uint32_t trianglesPerObject = kTrianglesPerObject;
  // A primitive colour between every two triangles, so that each triangle is a draw
  // call of its own; and an environment colour after each as well.
  bool primitivePerTriangle = false;
  bool environmentPerTriangle = false;
  // Each object loads a texture of its own and sets its other modes, fog, blend and
  // geometry mode.
  bool objectState = false;
  uint32_t rectangleEvery = 20;  // objects per texture rectangle
};

inline constexpr FrameShape kGoalShape{125, 8, true, true, true, 5};

struct Frame {
  std::vector<uint8_t> ram = std::vector<uint8_t>(kRamSize, 0);
  GBIDescriptor descriptor{"synthetic", 2, {0, 0, 0, 0}, 0};
  GBIDatabase databases;
  uint32_t commands = 0;
  uint32_t vertices = 0;
  uint32_t triangles = 0;
  uint32_t at = 0x10000;

  void word(uint32_t address, uint32_t value) { std::memcpy(&ram[address], &value, 4); }
  void half(uint32_t address, uint16_t value) { std::memcpy(&ram[address ^ 2], &value, 2); }
  void command(uint32_t w0, uint32_t w1) {
    word(at, w0);
    word(at + 4, w1);
    at += 8;
    commands += 1;
  }

  // stateChangePerTriangle: a primitive colour between every two triangles, so that each
  // triangle is a draw call of its own.
  explicit Frame(bool stateChangePerTriangle = false, bool fullSyncAtEnd = true)
      : Frame(FrameShape{kObjects, kTrianglesPerObject, stateChangePerTriangle}, fullSyncAtEnd) {}

  Frame(const FrameShape& shape, bool fullSyncAtEnd) {
    for (uint32_t i = 0; i < kSegmentBytes; ++i) {
      ram[kText + i] = static_cast<uint8_t>(i * 7);
      ram[kData + i] = static_cast<uint8_t>(i * 11);
    }
    databases.text.push_back({kSegmentBytes, XXH3_64bits(&ram[kText], kSegmentBytes), {&descriptor}});
    databases.data.push_back({kSegmentBytes, XXH3_64bits(&ram[kData], kSegmentBytes), {&descriptor}});
    // Viewport, a projection and one model-view matrix per object, vertices.
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; ++i) {
      half(0x100000 + 2 * i, viewport[i]);
    }
    auto matrix = [this](uint32_t address, float scale, float tx) {
      for (uint32_t i = 0; i < 16; ++i) {
        const float value = (i % 5 == 0) ? scale : (i == 12 ? tx : 0.0f);
        const int32_t fixed = static_cast<int32_t>(value * 65536.0f);
        half(address + 2 * i, static_cast<uint16_t>(static_cast<uint32_t>(fixed) >> 16));
        half(address + 32 + 2 * i, static_cast<uint16_t>(fixed & 0xFFFF));
      }
    };
    matrix(0x100040, 1.0f / 160.0f, -1.0f);
    for (uint32_t o = 0; o < shape.objects; ++o) {
      matrix(0x110000 + 64 * o, 1.0f, static_cast<float>(o));
    }
    // The objects' textures, 8x8 16-bit texels each, all different.
    for (uint32_t i = 0; shape.objectState && i < shape.objects * kTextureBytes; ++i) {
      ram[kTextures + i] = static_cast<uint8_t>(i * 13 + i / kTextureBytes);
    }
    for (uint32_t v = 0; v < kVerticesPerObject; ++v) {
      const uint32_t base = 0x120000 + 16 * v;
      half(base, static_cast<uint16_t>(v * 10));
      half(base + 2, static_cast<uint16_t>((v % 4) * 10));
      half(base + 8, static_cast<uint16_t>(v * 32));
      word(base + 12, 0xFFFFFFFF);
    }

    command(0xFF10013F, 0x00200000);  // colour image
    command(0xFE000000, 0x00240000);  // depth image
    command(0xED000000, 0x005003C0);  // scissor
    command(0xB9000020, 0x00000030);  // depth compare and update
    command(0xBB000001, 0x80008000);  // texture scale
    command(0x03800010, 0x00100000);  // viewport
    command(0x01030040, 0x00100040);  // projection
    command(0xFC000020, 0x00000000);  // combiner using TEXEL0
    command(0xFD10000F, 0x00130000);  // texture image
    command(0xF5100000, 0x07000000);
    command(0xF3000000, 0x0703F800);  // load block
    command(0xF5100800, 0x00000000);
    command(0xF2000000, 0x0003C03C);
    for (uint32_t o = 0; o < shape.objects; ++o) {
      if (shape.objectState) {
        command(0xFD100007, kTextures + o * kTextureBytes);  // its texture
        command(0xF5100000, 0x07000000);
        command(0xF3000000, 0x0703F400);
        command(0xF5100400, 0x00000000);
        command(0xF2000000, 0x0001C01C);
        command(0xBA001402, 0x00000000);  // cycle type
        command(0xB900031D, 0x00552078);  // render mode
        command(0xF8000000, 0x80808000 | o);  // fog colour
        command(0xF9000000, 0x40404000 | o);  // blend colour
        command(0xB6000000, 0x00001000);      // geometry mode: culling off
        command(0xB7000000, 0x00000004);      // geometry mode: shading
      }
      command(0x01060040, 0x00110000 + 64 * o);  // model-view load with push
      command(0x04F00100, 0x00120000);           // sixteen vertices
      vertices += kVerticesPerObject;
      for (uint32_t t = 0; t < shape.trianglesPerObject; ++t) {
        command(0xBF000000, (t * 10 << 16) | ((t + 1) * 10 << 8) | (t + 2) * 10);
        triangles += 1;
        if (shape.primitivePerTriangle) {
          command(0xFA000000, 0x00FF0000 | (t << 8) | o);
        }
        if (shape.environmentPerTriangle) {
          command(0xFB000000, 0x20000000 | (t << 8) | o);
        }
      }
      command(0xFA000000, 0xFF000000 | o);  // primitive colour: closes the call
      command(0xBD000000, 0);               // pop matrix
      if (o % shape.rectangleEvery == 0) {
        command(0xE40C00C0, 0x00040040);  // texture rectangle with its two operands
        command(0xB3000000, 0);
        command(0xB3000000, 0x04000400);
      }
    }
    if (fullSyncAtEnd) {
      command(0xE9000000, 0);
    }
    command(0xB8000000, 0);
  }
};

// The interpreter and State wired to a frame, as the renderer set-up wires them; the
// tiles' textures are resolved through `textures` where one is given.
struct Renderer {
  uint32_t mi = 0;
  WorkloadRing ring;
  DisplayListInterpreter interpreter;
  State state;
  Frame& frame;

  explicit Renderer(Frame& f, TextureResolver* textures = nullptr)
      : interpreter(f.databases), state(f.ram.data(), kRamSize, &mi, nullptr), frame(f) {
    interpreter.setState(&state);
    StateSetup setup;
    setup.interpreter = &interpreter;
    setup.workloadRing = &ring;
    setup.textureResolver = textures;
    state.setup(setup);
    state.rdp().bindRDPCommandSet(interpreter.registry().getRDPCommandSet());
  }
  void runList() {
    state.rsp().reset();
    interpreter.loadUCodeGBI(kText, kData, true);
    interpreter.runDL(0x10000, frame.ram.data() + 0x10000);
  }
  void releaseSubmitted() {
    while (auto index = ring.tryTakeSubmitted()) {
      ring.release(*index);
    }
  }
};

}  // namespace Vyre::bench
