/*
 * Runs one small display list, written by hand into guest memory, through the whole interpreter
 * and compares everything recorded with a fixed text. The list's full sync submits the workload to
 * the fixture's ring. The test then takes that slot, turns it into text with dump and releases it.
 * A change in decoding, transforms, tile handling or texture loading therefore shows up as a text
 * difference.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hle_fixture.h"

namespace Vyre {
namespace {

// Cuts anything past 255 characters without notice, so long lists are appended one element per
// call. The values go through C varargs: each must match its format specifier, and a std::string
// has to be passed as c_str().
void appendf(std::string& out, const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof(line), format, values...);
  out += line;
}

// Prints the raw fixed-point coordinates, which are quarter pixels: a 320 x 240 scissor reads
// (0,0)-(1280,960).
std::string rect(const FixedRect& r) {
  if (r.isEmpty()) {
    return "empty";
  }
  char text[64];
  std::snprintf(text, sizeof(text), "(%d,%d)-(%d,%d)", r.ulx, r.uly, r.lrx, r.lry);
  return text;
}

// A compact, stable text form of what a workload holds.
std::string dump(const Workload& w, const RDP& rdp) {
  std::string out;
  appendf(out, "workload id=%llu seq=%llu pairs=%u closed=%u calls=%u\n", (unsigned long long)w.workloadId,
          (unsigned long long)w.id, w.framebufferPairCount, w.closedPairCount, w.drawCallCounter);
  // The stored counts bound these nested loops, not the sizes of the containers.
  for (uint32_t i = 0; i < w.framebufferPairCount; ++i) {
    const FramebufferPair& p = w.framebufferPairs[i];
    appendf(out, "pair %u color=%06X/%u/%u/%u depth=%06X reason=%u calls=%u depthRW=%u%u fillOnly=%u\n", i,
            p.colorAddress, p.colorFormat, p.colorSize, p.colorWidth, p.depthAddress, p.flushReason, p.drawCallCount,
            p.depthRead, p.depthWrite, p.fillRectanglesOnly);
    appendf(out, "  areas scissor=%s color=%s depth=%s\n", rect(p.scissorArea).c_str(), rect(p.drawColorArea).c_str(),
            rect(p.drawDepthArea).c_str());
    for (uint32_t j = 0; j < p.projectionCount; ++j) {
      const Projection& proj = p.projections[j];
      appendf(out, "  projection %u type=%u transform=%u calls=%u\n", j, static_cast<uint32_t>(proj.type),
              proj.transformIndex, proj.drawCallCount);
      for (uint32_t k = 0; k < proj.drawCallCount; ++k) {
        const DrawCall& c = proj.drawCalls[k].call;
        appendf(out, "    call %d tris=%u rect=%s tex=%u/%u/%u tiles=%u+%u loads=%u+%u\n", c.callIndex, c.triangleCount,
                rect(c.rect).c_str(), c.textureOn, c.baseTile, c.levels, c.tileStart, c.tileCount, c.loadStart,
                c.loadCount);
        // The high word is widened before the shift so that no bits are lost: 00080CFF and
        // 00000030 print as 00080CFF00000030.
        appendf(out, "      combine=%016llX othermode=%016llX geometry=%08X scissor=%s dsdx=%d\n",
                (unsigned long long)c.combine, (unsigned long long)(uint64_t{c.otherMode.high} << 32 | c.otherMode.low),
                c.geometryMode.word, rect(c.scissor).c_str(), c.dsdx);
      }
    }
  }
  // Only indexed triangles count here. A rectangle's two triangles add no indices, so the expected
  // text has triangles=1 although its calls report 1 and 2.
  appendf(out, "vertices=%zu triangles=%zu\n", w.vertexWorld.size(), w.triangleIndices.size() / 3);
  // The vertex arrays run in parallel with different strides: vertex 1 has its position at
  // elements 3 to 5, its texture coordinates at 2 and 3 and its colour at 4 to 7.
  for (size_t v = 0; v < w.vertexWorld.size(); ++v) {
    const Float4& s = w.vertexPosScr[v];
    appendf(out, "  v%zu pos=(%d,%d,%d) scr=(%.2f,%.2f,%.3f) tc=(%.3f,%.3f) col=%02X%02X%02X%02X proj=%u world=%u\n", v,
            w.vertexPos[3 * v], w.vertexPos[3 * v + 1], w.vertexPos[3 * v + 2], s.x, s.y, s.z, w.vertexTc[2 * v],
            w.vertexTc[2 * v + 1], w.vertexNormCol[4 * v], w.vertexNormCol[4 * v + 1], w.vertexNormCol[4 * v + 2],
            w.vertexNormCol[4 * v + 3], w.vertexViewProj[v], w.vertexWorld[v]);
  }
  out += "indices";
  for (uint32_t index : w.triangleIndices) {
    appendf(out, " %u", index);
  }
  out += "\nrect texcoords";
  for (float t : w.rectTexcoords) {
    appendf(out, " %g", t);
  }
  appendf(out, "\ntransforms world=%zu viewProj=%zu viewports=%zu\n", w.worldTransforms.size(),
          w.viewProjTransforms.size(), w.viewports.size());
  // back() needs at least one viewport. The last one is the one the list loaded.
  const Viewport& vp = w.viewports.back();
  appendf(out, "viewport scale=(%g,%g,%g) translate=(%g,%g,%g)\n", vp.scale[0], vp.scale[1], vp.scale[2],
          vp.translate[0], vp.translate[1], vp.translate[2]);
  for (const LoadOperation& op : w.loadOperations) {
    appendf(out, "load type=%u tile=%u image=%06X/%u coords=%u,%u,%u,%u\n", static_cast<uint32_t>(op.type),
            op.tileIndex, op.textureImage.address, op.textureImage.width, op.uls, op.ult, op.lrs, op.lrt);
  }
  for (size_t t = 0; t < w.drawCallTiles.size(); ++t) {
    const DrawCallTile& tile = w.drawCallTiles[t];
    const GpuTile& gpu = w.gpuTiles[t];
    appendf(out, "tile %zu valid=%u line=%u sample=%ux%u s=%d..%d t=%d..%d sampler=%u\n", t, tile.valid, tile.line,
            tile.sampleWidth, tile.sampleHeight, tile.minS, tile.maxS, tile.minT, tile.maxT, gpu.nativeSampler);
  }
  out += "tmem";
  // Two 8-byte words are enough to show the load's word swap: the load block's dxt of 0x800
  // advances the row by one per word, so the second word is an odd row and its halves are
  // exchanged (0C to 0F before 08 to 0B).
  for (uint32_t i = 0; i < 16; ++i) {
    appendf(out, " %02X", rdp.tmem[i]);
  }
  out += "\n";
  return out;
}

// Each test gets a new fixture, so memory, state and ring start fresh and the ids in the expected
// text stay fixed.
struct GoldenWorkloadTest : ::testing::Test, Testing::HleFixture {};

TEST_F(GoldenWorkloadTest, SmallHandBuiltList) {
  // Guest records in segment 1 (0x100000).
  const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
  // Scale and translate are stored in quarter pixels, and depth in 1/1024: 640 / 4 = 160, 480 / 4
  // = 120, 511 / 1024 = 0.499023.
  for (uint32_t i = 0; i < 8; ++i) {
    memory.half(0x108000 + 2 * i, viewport[i]);
  }
  // Maps x to x / 160 - 1 and y to 1 - y / 120. Conversion to 16.16 truncates 1/160 to 409 /
  // 65536, which is why x = 80 lands at 79.88 on screen and not at 80.
  const float projection[16] = {1 / 160.0f, 0, 0, 0, 0, -1 / 120.0f, 0, 0, 0, 0, 1 / 512.0f, 0, -1, 1, 0, 1};
  memory.matrix(0x108040, projection);
  const float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  memory.matrix(0x108080, modelView);
  // Columns 0 to 4 are x, y, z, s and t. An s of 1024 is 32 texels in 10.5 fixed point, and the
  // list's texture scale of 1/2 makes it the 16.000 in the dump.
  const int16_t vertices[3][6] = {{0, 0, 0, 0, 0, 0}, {80, 0, 0, 1024, 0, 0}, {0, 60, 0, 0, 1024, 0}};
  for (uint32_t v = 0; v < 3; ++v) {
    const uint32_t at = 0x109000 + 16 * v;
    memory.half(at + 0, static_cast<uint16_t>(vertices[v][0]));
    memory.half(at + 2, static_cast<uint16_t>(vertices[v][1]));
    memory.half(at + 4, static_cast<uint16_t>(vertices[v][2]));
    memory.half(at + 8, static_cast<uint16_t>(vertices[v][3]));
    memory.half(at + 10, static_cast<uint16_t>(vertices[v][4]));
    // The vertex number goes into the second colour byte, so vertex 1 reads FF010080 and a
    // mixed-up vertex would show.
    memory.word(at + 12, 0xFF000080u | (v << 16));
  }
  // A byte ramp makes each texture byte's origin visible in the tmem line.
  for (uint32_t i = 0; i < 512; ++i) {
    memory.byte(0x10A000 + i, static_cast<uint8_t>(i));
  }

  // Order matters: segment 1 must be set before any 0x01 address is used, and the triangle
  // precedes the combine and tile commands, so call 0 shows a zero combine and no tiles. The two
  // 0xB3 commands are the texture rectangle's operands and must follow it directly.
  Testing::ListWriter list{memory, 0x10000};
  list(0xBC000006 | (1 << 10), 0x00100000)      // segment 1
      (0xFF10013F, 0x01000000)                  // colour image 320 x 16-bit at segment 1
      (0xFE000000, 0x01040000)                  // depth image
      (0xED000000, 0x005003C0)                  // scissor 320 x 240
      (0xB9000020, 0x00000030)                  // other mode low: depth compare and update
      (0xBB000001, 0x80008000)                  // texture scale 1/2, on
      (0x03800010, 0x01008000)                  // viewport
      (0x01030040, 0x01008040)                  // projection load
      (0x01020040, 0x01008080)                  // model-view load
      (0x04200030, 0x01009000)                  // three vertices at 0
      (0xBF000000, (0 << 16) | (10 << 8) | 20)  // triangle 0, 1, 2
      (0xFC000020, 0x00000000)                  // combine: TEXEL0 in the one-cycle colour
      (0xFD10000F, 0x0100A000)                  // texture image 16 wide, 16-bit
      (0xF5100000, 0x07000000)                  // load tile 7
      (0xF3000000, 0x0703F800)                  // load block: 64 texels, dxt 0x800
      (0xF5100800, 0x00000000)                  // render tile 0: line 4
      (0xF2000000, 0x0003C03C)                  // tile size 16 x 16
      (0xE40C00C0, 0x00040040)                  // texture rectangle (16,16)-(48,48)
      (0xB3000000, 0x00000000)                  // s = 0, t = 0
      (0xB3000000, 0x04000400)                  // dsdx = dtdy = 1.0
      (0xE9000000, 0x00000000)                  // full sync
      (0xB8000000, 0x00000000);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 0u);
  // Bit 0x20 is the DP interrupt, raised by the full sync.
  EXPECT_EQ(miInterrupt, 0x20u);

  // Nothing else consumes the ring, and run has returned, so the workload is already waiting here.
  const auto index = ring.tryTakeSubmitted();
  ASSERT_TRUE(index.has_value());
  // The dump must be made before release, which gives the slot back for reuse. Texture memory is
  // read from the live RDP state, not from the workload.
  const std::string text = dump(ring.slot(*index), state->rdp());
  ring.release(*index);
  // The drawn areas are quarter pixels too: the triangle reaches 80 x 60 pixels, hence (320,240),
  // and the rectangle's 192 lies within that.
  const char* expected = R"(workload id=1 seq=0 pairs=1 closed=1 calls=2
pair 0 color=100000/0/2/320 depth=140000 reason=5 calls=2 depthRW=11 fillOnly=0
  areas scissor=(0,0)-(1280,960) color=(0,0)-(320,240) depth=(0,0)-(320,240)
  projection 0 type=2 transform=1 calls=1
    call 0 tris=1 rect=empty tex=1/0/1 tiles=0+0 loads=0+0
      combine=0000000000000000 othermode=00080CFF00000030 geometry=00800000 scissor=(0,0)-(1280,960) dsdx=0
  projection 1 type=3 transform=0 calls=1
    call 1 tris=2 rect=(64,64)-(192,192) tex=1/0/1 tiles=0+1 loads=0+1
      combine=00000000FC000020 othermode=00080CFF00000030 geometry=00800000 scissor=(0,0)-(1280,960) dsdx=1024
vertices=3 triangles=1
  v0 pos=(0,0,0) scr=(0.00,0.00,0.499) tc=(0.000,0.000) col=FF000080 proj=1 world=1
  v1 pos=(80,0,0) scr=(79.88,0.00,0.499) tc=(16.000,0.000) col=FF010080 proj=1 world=1
  v2 pos=(0,60,0) scr=(0.00,59.99,0.499) tc=(0.000,16.000) col=FF020080 proj=1 world=1
indices 0 1 2
rect texcoords 0 0 32 0 0 32 32 32 32 0 0 32
transforms world=2 viewProj=2 viewports=2
viewport scale=(160,120,0.499023) translate=(160,120,0.499023)
load type=1 tile=7 image=10A000/16 coords=0,0,63,2048
tile 0 valid=1 line=4 sample=16x16 s=0..32 t=0..32 sampler=9
tmem 00 01 02 03 04 05 06 07 0C 0D 0E 0F 08 09 0A 0B
)";
  EXPECT_EQ(text, expected) << text;
}

}  // namespace
}  // namespace Vyre
