// Loading a tree's textures: the walk over the tree, the archive scan by name, the copy
// of one entry into the texture heap and its handle, and the continuation entries.

#include "entities_models/model_textures.h"

#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// Texels to bytes by the texel size code; codes past 3 count texels as bytes.
uint32_t texel_bytes(uint32_t texels, uint32_t size_code) {
  // For 64 texels, codes 0 to 3 give 32, 64, 128 and 256 bytes.
  switch (size_code) {
    case 0:
      return texels >> 1;
    case 2:
      return texels * 2;
    case 3:
      return texels * 4;
    default:
      return texels;
  }
}

// Only colour-indexed images have a palette: 512 bytes for size code 1, 32 bytes for the other
// codes. At two bytes a colour that is 256 or 16 entries.
uint32_t palette_bytes(uint32_t format, uint32_t size_code) {
  constexpr uint32_t kColorIndexed = 2;
  if (format != kColorIndexed)
    return 0;
  return size_code == 1 ? 0x200u : 0x20u;
}

// The main image's texels with its mip levels: each level halves both sides until the
// width falls below 8 bytes' worth of texels or the height below one.
int32_t main_texels(int32_t width, int32_t height, uint32_t size_code, bool mipmapped) {
  int32_t texels = width * height;
  if (!mipmapped || size_code > 3)
    return texels;
  // The number of texels in 8 bytes: 16, 8, 4 and 2 for size codes 0 to 3. The check above keeps
  // larger codes out of this shift.
  const int32_t threshold = 16 >> size_code;
  if (width / 2 < threshold)
    return texels;
  // A 32 by 32 image of size code 2 has a threshold of 4. The levels add 256, 64 and 16 texels to
  // the first 1024, and the loop ends because the next width would be 2. The total is 1360 texels,
  // or 2720 bytes.
  for (int32_t d = 2;; d *= 2) {
    if (height / d < 1)
      break;
    // The height is multiplied in before the second division, so an odd height is not rounded down
    // first: width 32, height 5 and d 2 give 40 texels, not 32. The archive scan steps by these
    // sizes, so a different rounding would move it off the next header.
    texels += (width / d * height) / d;
    if (width / (2 * d) < threshold)
      break;
  }
  return texels;
}

void load_header(guest::Rdram rdram, uint32_t rom, TextureHeader into) {
  call::load_rom_range(rdram, rom, rom + TextureHeader::kSize, into.address());
}

}  // namespace

// Works out the length of each data block that follows a header. Both the scan and the loader
// depend on it, because an entry's position is found only by adding up the entries before it.
TextureEntrySizes texture_entry_sizes(TextureHeader header) {
  // The low four bits belong to the main image and the high bits to the auxiliary one: 0x21 means
  // main code 1 and auxiliary code 2.
  const uint32_t main_size = header.depths() & 0xFu, aux_size = header.depths() >> 4;
  const uint32_t main_format = header.formats() & 0xFu, aux_format = header.formats() >> 4;
  TextureEntrySizes sizes;
  sizes.main_image = texel_bytes(static_cast<uint32_t>(main_texels(header.main_width(), header.main_height(), main_size,
                                                                   header.tile_mode() == kTextureMipmapped)),
                                 main_size);
  sizes.main_palette = palette_bytes(main_format, main_size);
  // Only this tile mode has a second image, and that image is counted without mip levels.
  if (header.tile_mode() == kTextureWithAux) {
    sizes.aux_image = texel_bytes(uint32_t{header.aux_width()} * header.aux_height(), aux_size);
    sizes.aux_palette = palette_bytes(aux_format, aux_size);
  }
  return sizes;
}

void texture_archive_load_for_tree(guest::Rdram rdram, ModelNode root, uint32_t archive_rom, uint32_t archive_size) {
  // The cursor is rewound before the early return, so a call without a tree or an archive still
  // resets it. In battle it starts further into the same buffer.
  data::texture_cursor(rdram) =
      data::model_buffer_base(rdram) + (game_status(rdram).in_battle() != 0 ? kBattleTextureOffset : 0);
  if (root.is_null() || archive_rom == 0 || archive_size == 0)
    return;
  // A zero setup_gfx marks a handle as not loaded. Without this reset, load_model_texture would
  // take handles of the previous tree for loaded ones.
  for (int32_t i = 0; i < kTextureHandles; ++i)
    texture_handles(rdram, i).setup_gfx() = 0;
  data::model_tree_index(rdram) = 0;
  call::texture_archive_load_node(rdram, root, archive_rom, archive_size);
}
GUEST_FUNCTION(guest::kSection2, 0x80115C24, texture_archive_load_for_tree)

namespace {
// A map's tree has at most one node for each entry of the id map (see guest/tree_walk.h).
thread_local guest::TreeWalk texture_walk{"model tree", kModelIdMapEntries};
}  // namespace

// Visits children before their parent and advances the tree index once for each visited node.
// model_tree_create_models numbers nodes the same way, so the texture index written here and the
// model index written there meet in one id map entry. A group with two shapes gives the shapes
// positions 0 and 1 and itself 2.
void texture_archive_load_node(guest::Rdram rdram, ModelNode node, uint32_t archive_rom, uint32_t archive_size) {
  const guest::TreeWalkNode visit(texture_walk);
  if (visit.refused())
    return;
  if (node.type() == kModelNodeShape) {
    const ModelNodeProperty name = call::model_node_find_property(rdram, node, kModelPropTextureName);
    if (!name.is_null())
      call::load_model_texture(rdram, name, archive_rom, archive_size);
  } else if (const ModelGroupData group = node.group(); !group.is_null() && group.child_count() > 0) {
    for (int32_t i = 0; i < group.child_count(); ++i)
      call::texture_archive_load_node(rdram, ModelNode(rdram, group.child(i)), archive_rom, archive_size);
  }
  // Advanced for shapes without a texture name and for groups too; skipping them would shift the
  // map entries of all later nodes.
  data::model_tree_index(rdram) += 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80115B44, texture_archive_load_node)

// An archive holds at most 127 textures: a match past the last handle leaves the shape
// untextured instead of writing past the handles.
void load_model_texture(guest::Rdram rdram, ModelNodeProperty name_property, uint32_t archive_rom,
                        uint32_t archive_size) {
  // The walk advances the index only after this call, so this is the entry of the shape being
  // visited.
  const ModelIdMapEntry entry = model_id_map_entry(rdram, data::model_tree_index(rdram));
  const guest::addr_t name = name_property.value();
  const TextureHeader header = texture_scan_header(rdram);
  const uint32_t end = archive_rom + archive_size;
  uint32_t position = archive_rom;
  int32_t count = 0;
  bool matched = false;
  TextureEntrySizes sizes;
  if (name != 0) {
    while (position < end) {
      load_header(rdram, position, header);
      // Needed for entries that do not match as well, because the sizes tell how far away the next
      // header is.
      sizes = texture_entry_sizes(header);
      if (call::compare_strings(rdram, name, header.address()) == 0) {
        matched = true;
        break;
      }
      position += TextureHeader::kSize + sizes.total();
      // Counts continuation entries too, so an entry's handle number is its place in the archive
      // plus one.
      ++count;
    }
  }
  // Handle number 0 means no texture, so the first entry uses handle 1. A property without a name
  // also ends here, as the scan is skipped.
  if (!matched || position >= archive_rom + kTextureArchiveSearchLimit || count + 1 >= kTextureHandles) {
    entry.texture_index() = 0;
    return;
  }
  entry.texture_index() = static_cast<uint8_t>(count + 1);
  const TextureHandle handle = texture_handles(rdram, count + 1);
  // Another shape has already loaded this texture. The index is stored above, so both shapes share
  // the handle and the data is not copied again.
  if (handle.setup_gfx() != 0)
    return;
  call::texture_record_load(rdram, position + TextureHeader::kSize, handle, header, sizes.main_image,
                            sizes.main_palette, sizes.aux_image, sizes.aux_palette);
  call::texture_load_continuations(rdram, position + TextureHeader::kSize + sizes.total(), count + 1, archive_rom,
                                   archive_size);
}
GUEST_FUNCTION(guest::kSection2, 0x80114D6C, load_model_texture)

void texture_record_load(guest::Rdram rdram, uint32_t data_rom, TextureHandle handle, TextureHeader header,
                         uint32_t main_image_size, uint32_t main_palette_size, uint32_t aux_image_size,
                         uint32_t aux_palette_size) {
  // Appends ROM data at the cursor and moves it on. The handle's addresses must therefore be taken
  // from the cursor before each call.
  const auto copy_to_cursor = [&](uint32_t rom, uint32_t size) {
    const guest::addr_t at = data::texture_cursor(rdram);
    call::load_rom_range(rdram, rom, rom + size, at);
    data::texture_cursor(rdram) = at + size;
  };
  handle.main_raster() = data::texture_cursor(rdram);
  // The palette directly follows its image, so one load brings in both: an image of 0x800 bytes
  // puts the palette 0x800 past the raster.
  handle.main_palette() = main_palette_size != 0 ? data::texture_cursor(rdram) + main_image_size : 0u;
  copy_to_cursor(data_rom, main_image_size + main_palette_size);
  if (aux_image_size != 0) {
    handle.aux_raster() = data::texture_cursor(rdram);
    handle.aux_palette() = aux_palette_size != 0 ? data::texture_cursor(rdram) + aux_image_size : 0u;
    // In ROM the auxiliary data starts after the main image and the main palette.
    copy_to_cursor(data_rom + main_image_size + main_palette_size, aux_image_size + aux_palette_size);
  } else {
    handle.aux_raster() = 0;
    handle.aux_palette() = 0;
  }
  // The texture's setup display list begins right after its pixels. This address also marks the
  // handle as loaded.
  handle.setup_gfx() = data::texture_cursor(rdram);
  // The handle needs its own copy, because the caller's header buffer is overwritten when the next
  // header is read.
  for (uint32_t i = 0; i < TextureHeader::kSize; i += 4)
    guest::store<uint32_t>(rdram, handle.header().address() + i, guest::load<uint32_t>(rdram, header.address() + i));
  // Receives the address of the cursor, not its value, so the cursor can be moved past the
  // commands written; the end command then goes where it stops.
  call::appendGfx_texture_setup(rdram, header, data::texture_cursor.address, handle.main_raster(),
                                handle.main_palette(), handle.aux_raster(), handle.aux_palette(), 0, 0, 0, 0);
  const guest::addr_t end = data::texture_cursor(rdram);
  gfx_store(rdram, end, gbi::end_list());
  // A display list command takes 8 bytes; the next texture starts behind it.
  data::texture_cursor(rdram) = end + 8;
}
GUEST_FUNCTION(guest::kSection2, 0x80114B58, texture_record_load)

// Continuations past the last handle are not loaded.
void texture_load_continuations(guest::Rdram rdram, uint32_t next_rom, int32_t texture_index, uint32_t archive_rom,
                                uint32_t archive_size) {
  const uint32_t end = archive_rom + archive_size;
  uint32_t position = next_rom;
  if (position >= end)
    return;
  guest::Frame frame(rdram);
  const TextureHeader header = frame.alloc<TextureHeader>();
  load_header(rdram, position, header);
  // Stops at the first entry that is not a continuation. If texture 5 is followed by two
  // continuations, they take handles 6 and 7, the same numbers the archive scan counts for them.
  for (int32_t index = texture_index + 1; header.continuation() != 0 && index < kTextureHandles; ++index) {
    const TextureEntrySizes sizes = texture_entry_sizes(header);
    call::texture_record_load(rdram, position + TextureHeader::kSize, texture_handles(rdram, index), header,
                              sizes.main_image, sizes.main_palette, sizes.aux_image, sizes.aux_palette);
    position += TextureHeader::kSize + sizes.total();
    // Tested before the next read, so no header is loaded from beyond the archive.
    if (position >= end)
      return;
    load_header(rdram, position, header);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80115498, texture_load_continuations)

}  // namespace game
