// The SDK's flash routines on the save buffer: 1,024 pages of 128 bytes, every
// request complete at once.

#include <array>

#include "platform/error_report.h"
#include "recomp/main_section.h"
#include "recomp/save_medium.h"
#include "recomp/sdk_natives.h"
#include "zuvududezi/message_queue.h"

using guest::addr_t;
using guest::kMainSection;
using guest::Rdram;

namespace {

constexpr uint32_t kPageSize = 128;
constexpr uint32_t kPageCount = 1024;
constexpr uint32_t kFlashHandle = 0x808000B8;
constexpr uint32_t kFlashType = 0x11118001;
constexpr uint32_t kFlashVendor = 0x00C2001E;

// One page shared by all callers: osFlashWriteBuffer fills it and osFlashWriteArray stores it, so
// the fill must come first. A second fill before the store replaces the first page.
std::array<uint8_t, kPageSize> page_buffer;

// Returns only when the save type allows flash. Callers pass __func__, so the error location names
// the service the guest called.
void require_flash(const char* service) {
  if (recomp::save_type_allows_flash())
    return;
  platform::report_error_message("Attempted to use FlashRAM saving with other save type");
  platform::exit_with_error_location(service, 1);
}

// Covers 1,024 * 128 = 131,072 bytes. Erased flash reads as 0xFF, not 0.
void erase_all() { recomp::save_clear(0, kPageCount * kPageSize, 0xFF); }

int32_t erase_page(uint32_t page) {
  // The page is unsigned, so a negative guest value arrives as a huge number and fails here too.
  // Page 3 clears bytes 384 to 511.
  if (page >= kPageCount)
    return -1;
  recomp::save_clear(page * kPageSize, kPageSize, 0xFF);
  return 0;
}

}  // namespace

// Every service first checks the save type.

addr_t osFlashInit_recomp(Rdram) {
  require_flash(__func__);
  return kFlashHandle;
}
GUEST_NATIVE(kMainSection, 0x8006EF68, osFlashInit_recomp)

void osFlashChange_recomp(Rdram, uint32_t /*number*/) { require_flash(__func__); }
GUEST_NATIVE(kMainSection, 0x8006EF28, osFlashChange_recomp)

void osFlashReadStatus_recomp(Rdram rdram, addr_t status) {
  require_flash(__func__);
  guest::store<uint8_t>(rdram, status, 0);
}
GUEST_NATIVE(kMainSection, 0x8006F0B8, osFlashReadStatus_recomp)

void osFlashReadId_recomp(Rdram rdram, addr_t type, addr_t vendor) {
  require_flash(__func__);
  guest::store<uint32_t>(rdram, type, kFlashType);
  guest::store<uint32_t>(rdram, vendor, kFlashVendor);
}
GUEST_NATIVE(kMainSection, 0x8006F184, osFlashReadId_recomp)

void osFlashClearStatus_recomp(Rdram) { require_flash(__func__); }
GUEST_NATIVE(kMainSection, 0x8006F29C, osFlashClearStatus_recomp)

int32_t osFlashAllErase_recomp(Rdram) {
  require_flash(__func__);
  erase_all();
  return 0;
}
GUEST_NATIVE(kMainSection, 0x8006F308, osFlashAllErase_recomp)

int32_t osFlashSectorErase_recomp(Rdram, uint32_t page) {
  require_flash(__func__);
  return erase_page(page);
}
GUEST_NATIVE(kMainSection, 0x8006F424, osFlashSectorErase_recomp)

int32_t osFlashWriteBuffer_recomp(Rdram rdram, addr_t /*request*/, int32_t /*priority*/, addr_t buffer, addr_t queue) {
  require_flash(__func__);
  // Takes a full page from the guest whatever the request says; the save itself is not changed
  // until osFlashWriteArray.
  recomp::copy_from_guest(rdram, recomp::sign_extend32(buffer), page_buffer.data(), kPageSize);
  zuvududezi::guest_queue_send(rdram, queue, 0, 0);
  return 0;
}
GUEST_NATIVE(kMainSection, 0x8006F550, osFlashWriteBuffer_recomp)

int32_t osFlashWriteArray_recomp(Rdram, uint32_t page) {
  require_flash(__func__);
  // Checked before the multiplication, so the offset stays within the 131,072 bytes. The page
  // buffer is left as it was, and a further call can store the same contents in another page.
  if (page >= kPageCount)
    return -1;
  recomp::save_write_ptr(page_buffer.data(), page * kPageSize, kPageSize);
  return 0;
}
GUEST_NATIVE(kMainSection, 0x8006F61C, osFlashWriteArray_recomp)

int32_t osFlashReadArray_recomp(Rdram rdram, addr_t /*request*/, int32_t /*priority*/, uint32_t first,
                                addr_t destination, uint32_t count, addr_t queue) {
  require_flash(__func__);
  int32_t result = 0;
  // Comparing with the pages left avoids the overflow that first + count could have: from page
  // 1020, 4 pages pass and 5 fail. The first test keeps the subtraction from wrapping below zero.
  if (first < kPageCount && count <= kPageCount - first) {
    recomp::save_read(rdram, destination, first * kPageSize, count * kPageSize);
  } else {
    // A failed read still fills the destination with erased bytes. Five pages from page 1020 give
    // 640 bytes of 0xFF; a count above 1,024 fills just one page, which bounds the loop.
    const uint32_t fill = count <= kPageCount ? count * kPageSize : kPageSize;
    for (uint32_t i = 0; i < fill; ++i)
      guest::store<uint8_t>(rdram, destination + i, 0xFF);
    result = -1;
  }
  // Sent on both paths, so a guest thread waiting on the queue wakes after a failed read as well;
  // the return value alone tells the two apart.
  zuvududezi::guest_queue_send(rdram, queue, 0, 0);
  return result;
}
GUEST_NATIVE(kMainSection, 0x8006F75C, osFlashReadArray_recomp)

// Without a guest address: called directly by recompiled code.

int32_t osFlashAllEraseThrough_recomp(Rdram) {
  require_flash(__func__);
  erase_all();
  return 0;
}

int32_t osFlashSectorEraseThrough_recomp(Rdram, uint32_t page) {
  require_flash(__func__);
  return erase_page(page);
}

int32_t osFlashCheckEraseEnd_recomp(Rdram) {
  require_flash(__func__);
  return 0;
}
