#pragma once

// The save medium: a byte buffer in host memory, loaded from the save file at boot
// and written back by a background writer shortly after the guest stops changing it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "recomp/rom.h"

namespace recomp {

size_t save_buffer_size(SaveType type);
void set_save_type(SaveType type);
SaveType current_save_type();
// SRAM transfers need Sram or AllowAll; flash services need Flash or AllowAll.
bool save_type_allows_sram();
bool save_type_allows_flash();

// At boot: the save file of the current game, the buffer sized for the save type and
// loaded, and the writer started. A second start ends the process.
void init_saving(uint8_t* rdram);
// Fills the buffer (0xFF for flash, else 0x00) and reads the save file into it. A
// file whose size is not the buffer's is damaged: its ".bak" is read instead when that
// is whole, else the damaged bytes as far as they go (up to the buffer's size), and
// either way the player is told which file was damaged and which was used. A missing
// file is read from its ".bak" silently. The writer never makes a damaged file the
// backup: it replaces it and leaves the backup as it was.
void load_save_file();
// The writer sleeps until it has something to answer: a write, a flush request or the
// exit flag. The flag is set elsewhere, so whoever sets it wakes the writer with
// wake_save_writer; it then writes whatever was signalled before and leaves.
void start_save_writer();
void wake_save_writer();
// Wakes and joins the writer (the exit flag must be set), then writes what was
// signalled since its last pass.
void stop_save_writer();

// Buffer operations, under the save mutex. Ranges outside the buffer are reported
// with their offsets and end the process with status 1.
void save_read(uint8_t* rdram, uint32_t guest_address, size_t offset, size_t count);
void save_write(uint8_t* rdram, uint32_t guest_address, size_t offset, size_t count);
void save_write_ptr(const uint8_t* source, size_t offset, size_t count);
void save_clear(size_t offset, size_t count, uint8_t value);

// Waits until every write signalled before the call is in the current file, then
// moves to <configuration folder>/saves/<subfolder>/<name>.bin and loads it.
void change_save_file(const std::string& subfolder, const std::string& name);
std::filesystem::path save_file_path();
// Sets the path directly (tests and the boot's default path).
void set_save_file_path(const std::filesystem::path& path);

// Number of times the writer has written the save file (diagnostics and tests).
uint64_t save_file_write_count();
// Blocks until the writer has written the file at least `count` times.
void wait_for_save_file_writes(uint64_t count);
// Test aid: a routine the writer calls in every cycle after its wait for signals and
// before it answers flush requests (null: none).
void set_save_writer_cycle_hook(void (*hook)());
// Test aids: a routine the writer calls once it has answered the flush requests its
// drain covered (null: none), and a wait until change_save_file has asked for
// `count` flushes in all.
void set_save_writer_answer_hook(void (*hook)());
void wait_for_save_flush_requests(uint64_t count);

// A copy of the buffer (tests and diagnostics).
std::vector<uint8_t> save_buffer_copy();

}  // namespace recomp
