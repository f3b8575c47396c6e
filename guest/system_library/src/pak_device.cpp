// The pak device: a file-system device on the controller's accessory port. Its
// handlers call the runtime's pak services, which all answer 1 here, so every pak
// request fails with 1; no request of the game addresses the device. Its checksum
// helpers and page-table routines stay in the library without callers.

#include <algorithm>

#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "data/system_library.h"
#include "guest/data.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"
#include "system_library/si_devices.h"

namespace game {

namespace {

// The pak services, at their guest addresses.
// Two values of the game's data the pak services are given.
GUEST_DATA(guest::kMainSection, 0x80093CA0, pak_company_code, guest::Global<uint16_t>)
GUEST_DATA(guest::kMainSection, 0x80093CA4, pak_game_code, guest::Global<uint32_t>)

constexpr int32_t kPakNeedsRepair = 5;

// The request's argument record A, and the record its first word points to.
guest::addr_t args_of(SiRequest request) { return request.argument(); }
uint32_t word(guest::Rdram rdram, guest::addr_t address) { return guest::load<uint32_t>(rdram, address); }

}  // namespace

void pak_device_add(guest::Rdram rdram) { call::si_register_device(rdram, pak_device(rdram)); }
GUEST_FUNCTION(guest::kMainSection, 0x8005F6B0, pak_device_add)

void pak_device_remove(guest::Rdram rdram) { call::si_unregister_device(rdram, pak_device(rdram)); }
GUEST_FUNCTION(guest::kMainSection, 0x8005F6D4, pak_device_remove)

// A+12 tells the requester whether the pak opened.
int32_t pak_handler_open(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t a = args_of(request);
  guest::store<uint32_t>(rdram, a + 12, 0);
  const guest::addr_t p = word(rdram, a);
  const int32_t result = call::os_pak_open(rdram, data::kSiEventQueue, p, word(rdram, p + 8));
  if (result == 0)
    guest::store<uint32_t>(rdram, a + 12, 1);
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F6F8, pak_handler_open)

int32_t pak_handler_2(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t a = args_of(request);
  return call::os_pak_service_2(rdram, word(rdram, word(rdram, a)), a + 4);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F748, pak_handler_2)

int32_t pak_handler_3(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t a = args_of(request);
  const guest::addr_t p = word(rdram, a);
  return call::os_pak_service_3(rdram, word(rdram, p), word(rdram, p + 4),
                                static_cast<uint32_t>(guest::load<uint8_t>(rdram, a + 12)), word(rdram, a + 4),
                                word(rdram, a + 8), word(rdram, a + 16));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F770, pak_handler_3)

// A pak that reports it needs repair is repaired when the requester asked for it.
int32_t pak_handler_4(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t a = args_of(request);
  const guest::addr_t p = word(rdram, a);
  const int32_t result = call::os_pak_service_4(rdram, p, static_cast<uint32_t>(data::pak_company_code(rdram)),
                                                data::pak_game_code(rdram));
  if (result == kPakNeedsRepair && word(rdram, a + 16) == 1)
    return call::os_pak_service_4_repair(rdram, p);
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F7B0, pak_handler_4)

int32_t pak_handler_5(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t p = word(rdram, args_of(request));
  return call::os_pak_service_5(rdram, p, static_cast<uint32_t>(data::pak_company_code(rdram)),
                                data::pak_game_code(rdram));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F864, pak_handler_5)

int32_t pak_handler_6(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t a = args_of(request);
  const guest::addr_t p = word(rdram, a);
  return call::os_pak_service_6(rdram, word(rdram, p), word(rdram, p + 4), word(rdram, a + 4));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F8A4, pak_handler_6)

// The service clears the two words A+4 and A+8 point to.
int32_t pak_handler_7(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t a = args_of(request);
  const guest::addr_t p = word(rdram, a);
  return sdk::os_clear_two_words_return_one_recomp(rdram, word(rdram, p), word(rdram, a + 4), word(rdram, a + 8));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F8D0, pak_handler_7)

int32_t pak_handler_8(guest::Rdram rdram, SiRequest) { return sdk::os_return_one_recomp(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x8005F8FC, pak_handler_8)

uint16_t byte_sum16(guest::Rdram rdram, guest::addr_t address, int32_t count) {
  uint16_t sum = 0;
  for (int32_t i = 0; i < count; ++i)
    sum = static_cast<uint16_t>(sum + guest::load<uint8_t>(rdram, address + static_cast<guest::addr_t>(i)));
  return sum;
}
GUEST_FUNCTION(guest::kMainSection, 0x80069740, byte_sum16)

// The 28-byte identity block's two checksums: the sum of its 14 halfwords and the sum
// of their complements, both 16-bit.
int32_t pak_id_checksums(guest::Rdram rdram, guest::addr_t block, guest::addr_t sum, guest::addr_t inverted_sum) {
  guest::store<uint16_t>(rdram, sum, 0);
  guest::store<uint16_t>(rdram, inverted_sum, 0);
  for (guest::addr_t i = 0; i < 14; ++i) {
    const uint16_t h = guest::load<uint16_t>(rdram, block + 2 * i);
    guest::store<uint16_t>(rdram, sum, static_cast<uint16_t>(guest::load<uint16_t>(rdram, sum) + h));
    guest::store<uint16_t>(
        rdram, inverted_sum,
        static_cast<uint16_t>(guest::load<uint16_t>(rdram, inverted_sum) + static_cast<uint16_t>(~h)));
  }
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80069774, pak_id_checksums)

namespace {

int32_t first_page_of(PakRecord pak, int32_t bank) { return bank != 0 ? 1 : pak.first_data_page().get(); }
guest::addr_t page_entry(guest::addr_t table, int32_t page) { return table + 2u * static_cast<uint32_t>(page); }

}  // namespace

int32_t pak_alloc_pages(guest::Rdram rdram, PakRecord pak, guest::addr_t table, int32_t bank, int32_t wanted,
                        guest::addr_t first_out, guest::addr_t count_out) {
  int32_t first = -1, previous = -1, count = 0;
  for (int32_t page = std::max(first_page_of(pak, bank), 0); page < kPakPages && count < wanted; ++page) {
    if (guest::load<uint16_t>(rdram, page_entry(table, page)) != kPakPageFree)
      continue;
    if (previous < 0)
      first = page;
    else
      guest::store<uint16_t>(rdram, page_entry(table, previous), static_cast<uint16_t>((bank & 0xFF) << 8 | page));
    previous = page;
    ++count;
  }
  if (previous >= 0)
    guest::store<uint16_t>(rdram, page_entry(table, previous), kPakPageChainEnd);
  guest::store<int32_t>(rdram, first_out, first);
  guest::store<int32_t>(rdram, count_out, count);
  return count == wanted ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006849C, pak_alloc_pages)

// A chain is followed while its links stay in the bank's data pages. A chain that runs
// back into itself meets a freed entry, and a walk stops after the table's 128 pages, so a
// damaged table is never walked for good.
int32_t pak_free_pages(guest::Rdram rdram, PakRecord pak, guest::addr_t table, int32_t bank, int32_t first) {
  const int32_t data_start = first_page_of(pak, bank);
  int32_t page = first;
  for (int32_t walked = 0; walked < kPakPages && page >= 0 && page < kPakPages; ++walked) {
    const uint16_t link = guest::load<uint16_t>(rdram, page_entry(table, page));
    guest::store<uint16_t>(rdram, page_entry(table, page), kPakPageFree);
    const int32_t next = link & 0xFF;
    if (link == kPakPageFree || (link >> 8) != (bank & 0xFF) || next < data_start)
      return link;
    page = next;
  }
  return page;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006876C, pak_free_pages)

}  // namespace game
