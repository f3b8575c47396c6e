// What the device's own scaled image copy (vkCmdBlitImage) of a 320 x 240 picture over
// the 1440 x 1080 rectangle the VI picture fills costs at 1080p, against two things
// measured in the same rounds: the plain copy of the 1080p frame into host memory that
// bench_render's present is measured against, and a nearest stretch of the same picture
// over the same rectangle written on the host, on one thread, into an 8 MiB frame in
// host memory. "blit_and_copy" is the blit and that one copy, in frame copies: what a
// present that stretches by the device's blit costs before any of the renderer's own
// work (upload, decode, bars). It is the cost of this device's blit (on lavapipe, a
// software rasteriser on the host's processors), not the least a present can cost:
// "blit_per_host_stretch" shows the blit beside the host's own stretch, and
// "host_stretch_per_copy" that stretch in frame copies. The label names the device.
// Written on the device's own interface, apart from the renderer.
#include <benchmark/benchmark.h>
#include <volk.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "rounds.h"

namespace {

using Vyre::bench::secondsOf;

constexpr uint32_t kWidth = 1920, kHeight = 1080, kPictureWidth = 320, kPictureHeight = 240;

// A device with one queue, the picture, the 1080p frame and the host buffer it is copied
// into, and one command buffer recorded and waited for per step.
class Device {
 public:
  Device() {
    if (volkInitialize() != VK_SUCCESS) {
      return;
    }
    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.apiVersion = VK_API_VERSION_1_2;
    VkInstanceCreateInfo instanceInfo{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    instanceInfo.pApplicationInfo = &app;
    if (vkCreateInstance(&instanceInfo, nullptr, &instance_) != VK_SUCCESS) {
      return;
    }
    volkLoadInstance(instance_);
    uint32_t count = 1;
    if (vkEnumeratePhysicalDevices(instance_, &count, &physical_) < 0 || count == 0) {
      return;
    }
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queueInfo{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    VkDeviceCreateInfo deviceInfo{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    if (vkCreateDevice(physical_, &deviceInfo, nullptr, &device_) != VK_SUCCESS) {
      return;
    }
    volkLoadDevice(device_);
    vkGetDeviceQueue(device_, 0, 0, &queue_);
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(physical_, &properties);
    name_ = properties.deviceName;
    constexpr VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    picture_ = image(kPictureWidth, kPictureHeight, VK_FORMAT_R8G8B8A8_UNORM, usage | VK_IMAGE_USAGE_SAMPLED_BIT);
    frame_ = image(kWidth, kHeight, VK_FORMAT_B8G8R8A8_UNORM, usage | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    VkBufferCreateInfo bufferInfo{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    bufferInfo.size = VkDeviceSize{kWidth} * kHeight * 4;
    bufferInfo.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    if (picture_ == VK_NULL_HANDLE || frame_ == VK_NULL_HANDLE ||
        vkCreateBuffer(device_, &bufferInfo, nullptr, &readback_) != VK_SUCCESS) {
      return;
    }
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(device_, readback_, &needs);
    const VkDeviceMemory memory = allocate(needs, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT);
    if (memory == VK_NULL_HANDLE || vkBindBufferMemory(device_, readback_, memory, 0) != VK_SUCCESS) {
      return;
    }
    VkCommandPoolCreateInfo poolInfo{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    VkCommandBufferAllocateInfo listInfo{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    listInfo.commandBufferCount = 1;
    const VkFenceCreateInfo fenceInfo{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    if (vkCreateCommandPool(device_, &poolInfo, nullptr, &pool_) != VK_SUCCESS) {
      return;
    }
    listInfo.commandPool = pool_;
    if (vkAllocateCommandBuffers(device_, &listInfo, &list_) != VK_SUCCESS ||
        vkCreateFence(device_, &fenceInfo, nullptr, &fence_) != VK_SUCCESS) {
      return;
    }
    ready_ = run([&] {
      toGeneral(picture_);
      toGeneral(frame_);
    });
  }

  ~Device() {
    if (device_ != VK_NULL_HANDLE) {
      vkDeviceWaitIdle(device_);
      vkDestroyFence(device_, fence_, nullptr);
      vkDestroyCommandPool(device_, pool_, nullptr);
      vkDestroyBuffer(device_, readback_, nullptr);
      vkDestroyImage(device_, frame_, nullptr);
      vkDestroyImage(device_, picture_, nullptr);
      for (const VkDeviceMemory memory : memories_) {
        vkFreeMemory(device_, memory, nullptr);
      }
      vkDestroyDevice(device_, nullptr);
    }
    if (instance_ != VK_NULL_HANDLE) {
      vkDestroyInstance(instance_, nullptr);
    }
  }

  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }

  // The picture stretched over the VI picture's 1440 x 1080 rectangle in the frame.
  bool stretch(VkFilter filter) {
    return run([&] {
      VkImageBlit region{};
      region.srcSubresource = region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
      region.srcOffsets[1] = {int32_t{kPictureWidth}, int32_t{kPictureHeight}, 1};
      region.dstOffsets[0] = {(kWidth - 1440) / 2, 0, 0};
      region.dstOffsets[1] = {(kWidth + 1440) / 2, int32_t{kHeight}, 1};
      vkCmdBlitImage(list_, picture_, VK_IMAGE_LAYOUT_GENERAL, frame_, VK_IMAGE_LAYOUT_GENERAL, 1, &region, filter);
    });
  }

  // The frame copied into host memory.
  bool copyFrame() {
    return run([&] {
      VkBufferImageCopy region{};
      region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
      region.imageExtent = {kWidth, kHeight, 1};
      vkCmdCopyImageToBuffer(list_, frame_, VK_IMAGE_LAYOUT_GENERAL, readback_, 1, &region);
    });
  }

 private:
  VkDeviceMemory allocate(const VkMemoryRequirements& needs, VkMemoryPropertyFlags properties) {
    VkPhysicalDeviceMemoryProperties kinds;
    vkGetPhysicalDeviceMemoryProperties(physical_, &kinds);
    for (uint32_t i = 0; i < kinds.memoryTypeCount; ++i) {
      if ((needs.memoryTypeBits & (1u << i)) != 0 && (kinds.memoryTypes[i].propertyFlags & properties) == properties) {
        VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
        info.allocationSize = needs.size;
        info.memoryTypeIndex = i;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        if (vkAllocateMemory(device_, &info, nullptr, &memory) != VK_SUCCESS) {
          return VK_NULL_HANDLE;
        }
        memories_.push_back(memory);
        return memory;
      }
    }
    return VK_NULL_HANDLE;
  }

  VkImage image(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage) {
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {width, height, 1};
    info.mipLevels = info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = usage;
    VkImage made = VK_NULL_HANDLE;
    if (vkCreateImage(device_, &info, nullptr, &made) != VK_SUCCESS) {
      return VK_NULL_HANDLE;
    }
    VkMemoryRequirements needs;
    vkGetImageMemoryRequirements(device_, made, &needs);
    const VkDeviceMemory memory = allocate(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (memory == VK_NULL_HANDLE || vkBindImageMemory(device_, made, memory, 0) != VK_SUCCESS) {
      vkDestroyImage(device_, made, nullptr);
      return VK_NULL_HANDLE;
    }
    return made;
  }

  void toGeneral(VkImage target) {
    VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    barrier.newLayout = VK_IMAGE_LAYOUT_GENERAL;
    barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = target;
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(list_, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &barrier);
  }

  // Records `work` (between two transfer barriers, so that steps do not overlap),
  // submits it and waits for it.
  template <typename Work>
  bool run(const Work& work) {
    const VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    if (vkBeginCommandBuffer(list_, &begin) != VK_SUCCESS) {
      return false;
    }
    work();
    VkMemoryBarrier done{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    done.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    done.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT | VK_ACCESS_HOST_READ_BIT;
    vkCmdPipelineBarrier(list_, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &done, 0, nullptr, 0,
                         nullptr);
    if (vkEndCommandBuffer(list_) != VK_SUCCESS) {
      return false;
    }
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &list_;
    return vkQueueSubmit(queue_, 1, &submit, fence_) == VK_SUCCESS &&
           vkWaitForFences(device_, 1, &fence_, VK_TRUE, UINT64_MAX) == VK_SUCCESS &&
           vkResetFences(device_, 1, &fence_) == VK_SUCCESS;
  }

  VkInstance instance_ = VK_NULL_HANDLE;
  VkPhysicalDevice physical_ = VK_NULL_HANDLE;
  VkDevice device_ = VK_NULL_HANDLE;
  VkQueue queue_ = VK_NULL_HANDLE;
  VkImage picture_ = VK_NULL_HANDLE, frame_ = VK_NULL_HANDLE;
  VkBuffer readback_ = VK_NULL_HANDLE;
  std::vector<VkDeviceMemory> memories_;
  VkCommandPool pool_ = VK_NULL_HANDLE;
  VkCommandBuffer list_ = VK_NULL_HANDLE;
  VkFence fence_ = VK_NULL_HANDLE;
  bool ready_ = false;
  std::string name_;
};

// The host's nearest stretch of a 320 x 240 picture over the VI rectangle of a 1080p frame
// in host memory, one row of source columns worked out once and each source row written
// once and copied to the frame rows that repeat it.
class HostStretch {
 public:
  HostStretch() : picture_(size_t{kPictureWidth} * kPictureHeight), frame_(size_t{kWidth} * kHeight) {
    for (size_t i = 0; i < picture_.size(); ++i) {
      picture_[i] = static_cast<uint32_t>(i * 2654435761u);
    }
    for (uint32_t x = 0; x < 1440; ++x) {
      columns_[x] = x * kPictureWidth / 1440;
    }
  }

  void stretch() {
    constexpr uint32_t left = (kWidth - 1440) / 2;
    uint32_t lastSource = UINT32_MAX;
    const uint32_t* lastRow = nullptr;
    for (uint32_t y = 0; y < kHeight; ++y) {
      const uint32_t source = y * kPictureHeight / kHeight;
      uint32_t* row = frame_.data() + size_t{y} * kWidth + left;
      if (source == lastSource) {
        std::copy(lastRow, lastRow + 1440, row);
      } else {
        const uint32_t* in = picture_.data() + size_t{source} * kPictureWidth;
        for (uint32_t x = 0; x < 1440; ++x) {
          row[x] = in[columns_[x]];
        }
      }
      lastSource = source;
      lastRow = row;
    }
    benchmark::DoNotOptimize(frame_.data());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<uint32_t> picture_, frame_;
  uint32_t columns_[1440] = {};
};

// range(0): 0 for the nearest filter, 1 for the linear one.
void BM_BlitStretch1080p(benchmark::State& state) {
  static Device device;
  if (!device.ready()) {
    state.SkipWithError("no Vulkan device could be set up");
    return;
  }
  const VkFilter filter = state.range(0) == 0 ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
  static HostStretch host;
  state.SetLabel(device.name() + (filter == VK_FILTER_NEAREST ? ": device blit, nearest" : ": device blit, linear"));
  double stretchSeconds = 0.0, copySeconds = 0.0, hostSeconds = 0.0;
  for (auto _ : state) {
    bool done = true;
    const double seconds = secondsOf([&] { done = device.stretch(filter); });
    copySeconds += secondsOf([&] { done = device.copyFrame() && done; });
    hostSeconds += secondsOf([&] { host.stretch(); });
    if (!done) {
      state.SkipWithError("a submission failed");
      break;
    }
    state.SetIterationTime(seconds);
    stretchSeconds += seconds;
  }
  const double iterations = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
  state.counters["copy_ms"] = copySeconds / iterations * 1e3;
  state.counters["blit_and_copy"] = copySeconds > 0.0 ? (stretchSeconds + copySeconds) / copySeconds : 0.0;
  state.counters["host_stretch_ms"] = hostSeconds / iterations * 1e3;
  state.counters["blit_per_host_stretch"] = hostSeconds > 0.0 ? stretchSeconds / hostSeconds : 0.0;
  state.counters["host_stretch_per_copy"] = copySeconds > 0.0 ? hostSeconds / copySeconds : 0.0;
}
BENCHMARK(BM_BlitStretch1080p)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(Vyre::bench::threeRounds);

}  // namespace
