// The SDK's flash routines on the save buffer: 1,024 pages of 128 bytes, every
// request complete at once.

#include <array>

#include "guest/main_section.h"
#include "native_args.h"
#include "platform/error_report.h"
#include "recomp/save_medium.h"
#include "recomp/sdk_natives.h"
#include "zuvududezi/message_queue.h"

using namespace recomp::natives;

namespace {

// The source name this file's located exits report: the program's own name for it,
// kept whatever the file is called now.
constexpr const char* kReportedSource = "vivezuzor/src/flash";

// Page n starts at byte n * 128, so the last page, 1023, starts at 130,944 and the whole area is
// 131,072 bytes.
constexpr uint32_t kPageSize = 128;
constexpr uint32_t kPageCount = 1024;
constexpr uint32_t kFlashHandle = 0x808000B8;
constexpr uint32_t kFlashType = 0x11118001;
constexpr uint32_t kFlashVendor = 0x00C2001E;

// Holds one page between osFlashWriteBuffer, which fills it, and osFlashWriteArray, which stores
// it. There is a single buffer, so a second fill replaces the first.
std::array<uint8_t, kPageSize> page_buffer;

// Runs ahead of each flash service. The reported line is the one of the exit call here, so only
// the service name tells which routine was called.
void require_flash(const char* service) {
  if (recomp::save_type_allows_flash())
    return;
  platform::report_error_message("Attempted to use FlashRAM saving with other save type");
  platform::exit_with_error_location(kReportedSource, __LINE__, service, 1);
}

// Defines the public service as the save-type check followed by its _body function. The body must
// therefore be defined above under the same name plus _body, and #name gives the text for the
// error report.
#define FLASH_SERVICE(name)                        \
  void name(uint8_t* rdram, recomp_context* ctx) { \
    require_flash(#name);                          \
    name##_body(rdram, ctx);                       \
  }

// Erased flash reads as all ones, hence the 0xFF fill instead of zeros.
void erase_all() { recomp::save_clear(0, kPageCount * kPageSize, 0xFF); }

// The range check comes before the multiplication, which would wrap in 32 bits: page 0x2000000
// times 128 is 0 and would erase page 0.
int32_t erase_page(uint32_t page) {
  if (page >= kPageCount)
    return -1;
  recomp::save_clear(page * kPageSize, kPageSize, 0xFF);
  return 0;
}

void osFlashInit_recomp_body(uint8_t*, recomp_context* ctx) { set_v0(ctx, kFlashHandle); }
void osFlashChange_recomp_body(uint8_t*, recomp_context*) {}
// Stores a single byte, 0, whatever was done before; that is why clearing the status has nothing
// to do.
void osFlashReadStatus_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  guest::store<uint8_t>(rdram, arg(rdram, ctx, 0), 0);
}
void osFlashReadId_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  guest::store<uint32_t>(rdram, arg(rdram, ctx, 0), kFlashType);
  guest::store<uint32_t>(rdram, arg(rdram, ctx, 1), kFlashVendor);
}
void osFlashClearStatus_recomp_body(uint8_t*, recomp_context*) {}
void osFlashAllErase_recomp_body(uint8_t*, recomp_context* ctx) {
  erase_all();
  set_v0(ctx, 0);
}
// A failing -1 passes through uint32_t as 0xFFFFFFFF, and set_v0 sign-extends it back to -1 in the
// 64-bit register.
void osFlashSectorErase_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(erase_page(arg(rdram, ctx, 0))));
}
// Only words 2 (the source) and 3 (the queue) are used. The save is not touched yet: the page
// waits in page_buffer until osFlashWriteArray names its place.
void osFlashWriteBuffer_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  recomp::copy_from_guest(rdram, recomp::sign_extend32(arg(rdram, ctx, 2)), page_buffer.data(), kPageSize);
  // The copy is already complete, so the message a guest thread may wait for is sent before
  // returning.
  zuvududezi::guest_queue_send(rdram, arg(rdram, ctx, 3), 0, 0);
  set_v0(ctx, 0);
}
void osFlashWriteArray_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t page = arg(rdram, ctx, 0);
  if (page >= kPageCount) {
    set_v0(ctx, static_cast<uint32_t>(-1));
    return;
  }
  // page_buffer is left as it is, so writing to another page without a new fill stores the same
  // 128 bytes again.
  recomp::save_write_ptr(page_buffer.data(), page * kPageSize, kPageSize);
  set_v0(ctx, 0);
}
void osFlashReadArray_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t first = arg(rdram, ctx, 2), destination = arg(rdram, ctx, 3), count = arg(rdram, ctx, 4);
  // Comparing count with the pages left avoids the overflow that first + count could have. With
  // first 1020 and count 4 the read succeeds; with count 5 it fails, as 5 > 1024 - 1020.
  if (first < kPageCount && count <= kPageCount - first) {
    recomp::save_read(rdram, destination, first * kPageSize, count * kPageSize);
    set_v0(ctx, 0);
  } else {
    // A failed read still fills the destination as if erased. The length is bounded: count 5 fills
    // 640 bytes, while a count above 1024 fills just one page.
    const uint32_t fill = count <= kPageCount ? count * kPageSize : kPageSize;
    for (uint32_t i = 0; i < fill; ++i)
      guest::store<uint8_t>(rdram, destination + i, 0xFF);
    set_v0(ctx, static_cast<uint32_t>(-1));
  }
  // Sent after success and failure alike, so a thread waiting on the queue is not left blocked by
  // a bad page range.
  zuvududezi::guest_queue_send(rdram, arg(rdram, ctx, 5), 0, 0);
}
void osFlashAllEraseThrough_recomp_body(uint8_t*, recomp_context* ctx) {
  erase_all();
  set_v0(ctx, 0);
}
void osFlashSectorEraseThrough_recomp_body(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(erase_page(arg(rdram, ctx, 0))));
}
void osFlashCheckEraseEnd_recomp_body(uint8_t*, recomp_context* ctx) { set_v0(ctx, 0); }

}  // namespace

FLASH_SERVICE(osFlashInit_recomp)
FLASH_SERVICE(osFlashChange_recomp)
FLASH_SERVICE(osFlashReadStatus_recomp)
FLASH_SERVICE(osFlashReadId_recomp)
FLASH_SERVICE(osFlashClearStatus_recomp)
FLASH_SERVICE(osFlashAllErase_recomp)
FLASH_SERVICE(osFlashSectorErase_recomp)
FLASH_SERVICE(osFlashWriteBuffer_recomp)
FLASH_SERVICE(osFlashWriteArray_recomp)
FLASH_SERVICE(osFlashReadArray_recomp)
FLASH_SERVICE(osFlashAllEraseThrough_recomp)
FLASH_SERVICE(osFlashSectorEraseThrough_recomp)
FLASH_SERVICE(osFlashCheckEraseEnd_recomp)

namespace guest {

// The two Through erases and osFlashCheckEraseEnd have no entry because recompiled code calls them
// directly.
GUEST_NATIVE(kMainSection, 0x8006EF68, osFlashInit_recomp)
GUEST_NATIVE(kMainSection, 0x8006EF28, osFlashChange_recomp)
GUEST_NATIVE(kMainSection, 0x8006F0B8, osFlashReadStatus_recomp)
GUEST_NATIVE(kMainSection, 0x8006F184, osFlashReadId_recomp)
GUEST_NATIVE(kMainSection, 0x8006F29C, osFlashClearStatus_recomp)
GUEST_NATIVE(kMainSection, 0x8006F308, osFlashAllErase_recomp)
GUEST_NATIVE(kMainSection, 0x8006F424, osFlashSectorErase_recomp)
GUEST_NATIVE(kMainSection, 0x8006F550, osFlashWriteBuffer_recomp)
GUEST_NATIVE(kMainSection, 0x8006F61C, osFlashWriteArray_recomp)
GUEST_NATIVE(kMainSection, 0x8006F75C, osFlashReadArray_recomp)

}  // namespace guest
