/*
 * Builds the sprite bank: a small directory, the player raster area, the player sprite table and
 * the NPC sprite table. Each sprite becomes its own file, which is packed and placed in a table of
 * offsets. Player and NPC files share a layout, but an NPC file carries its images while the
 * player's images are gathered in the raster area. Descriptions are checked before bytes are laid
 * out, and a bad one throws with the sprite's name, so the writing code relies on valid sizes and
 * palette numbers.
 */
#include "guest/testing/sprite_bank_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace guest::testing {

namespace {

constexpr uint32_t kHeaderSize = 0x10, kTrackSize = 12, kRasterRecordSize = 8, kPaletteSize = 32;
constexpr uint32_t kListEnd = 0xFFFFFFFF;
constexpr size_t kRasterLimit = 100;             // the rasters an NPC sprite's compaction walks
constexpr size_t kPlayerRastersPerSprite = 101;  // the loader's scratch for one sprite's raster words
constexpr size_t kPlayerRasterWordLimit = 736;
constexpr uint32_t kPlayerAreaOffsetLimit = 1u << 20;  // a raster word's 20-bit image offset
constexpr uint32_t kStartIndexEntries = 14;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("sprite bank: " + what); }

void set_word(Bytes& out, size_t at, uint32_t word) {
  for (int b = 0; b < 4; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(word >> (24 - 8 * b));
}
// Like set_word, this writes high byte first over bytes that must exist already, so callers resize
// before they call it.
void set_half(Bytes& out, size_t at, uint16_t half) {
  out[at] = static_cast<uint8_t>(half >> 8);
  out[at + 1] = static_cast<uint8_t>(half);
}
void pad_to(Bytes& out, size_t alignment) {
  while (out.size() % alignment != 0)
    out.push_back(0);
}
// Two texels share a byte, so a 16 x 16 raster takes 128 bytes.
uint32_t image_size(const SpriteRasterDescription& r) { return uint32_t{r.width} * r.height / 2; }

// The rasters a track's commands show, walked as the animation interpreter reads them:
// position takes three operand halfwords (sub-codes 0 and 1), rotation two, scale one
// (sub-codes 0 to 3) and a loop one.
void check_track(const SpriteTrackDescription& track, size_t rasters, const std::string& name) {
  const std::vector<uint16_t>& c = track.commands;
  // The index moves past operands as well as commands. Without that an operand such as 0x1005
  // would be taken for a command that shows raster 5.
  for (size_t i = 0; i < c.size(); ++i) {
    const uint16_t kind = c[i] >> 12, low = c[i] & 0xF;
    // The top four bits give the command's kind and the lower twelve its value. With three rasters
    // 0x1002 passes and 0x1003 is refused, while 0xFFF is accepted without a raster behind it.
    if (kind == 1 && (c[i] & 0xFFF) != 0xFFF && (c[i] & 0xFFF) >= rasters)
      refuse(name + " shows raster " + std::to_string(c[i] & 0xFFF) + " of " + std::to_string(rasters));
    const size_t operands = kind == 3   ? (low <= 1 ? 3 : 0)
                            : kind == 4 ? 2
                            : kind == 5 ? (low <= 3 ? 1 : 0)
                            : kind == 7 ? 1
                                        : 0;
    // The last operand has to lie inside the list. Three operands at index 4 of a 6-halfword list
    // would reach index 7, so the track is refused.
    if (i + operands >= c.size() && operands != 0)
      refuse(name + "'s command " + std::to_string(i) + " lacks its operands");
    i += operands;
  }
}

void check_sprite(const SpriteDescription& sprite, bool player, const std::string& name) {
  if (sprite.rasters.empty())
    refuse(name + " has no raster");
  if (sprite.palettes.empty())
    refuse(name + " has no palette");
  if (sprite.animations.empty())
    refuse(name + " has no animation");
  if (!player && sprite.rasters.size() > kRasterLimit)
    refuse(name + " has " + std::to_string(sprite.rasters.size()) + " rasters, more than " +
           std::to_string(kRasterLimit));
  if (player && sprite.rasters.size() > kPlayerRastersPerSprite)
    refuse(name + " has " + std::to_string(sprite.rasters.size()) + " rasters, more than " +
           std::to_string(kPlayerRastersPerSprite));
  for (size_t i = 0; i < sprite.rasters.size(); ++i) {
    const SpriteRasterDescription& r = sprite.rasters[i];
    const std::string raster = name + "'s raster " + std::to_string(i);
    // Each image is followed by its record: a whole number of 8-byte units keeps both
    // aligned for the texture loads and the record's words.
    if (r.width == 0 || r.height == 0 || image_size(r) % 8 != 0)
      refuse(raster + " of " + std::to_string(r.width) + " x " + std::to_string(r.height) +
             " texels is no whole number of 8-byte units");
    if (r.image.size() != image_size(r))
      refuse(raster + " has " + std::to_string(r.image.size()) + " image bytes, not " + std::to_string(image_size(r)));
    // The palette number is signed, so negative values are ruled out before the cast to size_t
    // would turn them into huge ones.
    if (r.palette < 0 || static_cast<size_t>(r.palette) >= sprite.palettes.size())
      refuse(raster + " names palette " + std::to_string(r.palette) + " of " + std::to_string(sprite.palettes.size()));
  }
  for (size_t a = 0; a < sprite.animations.size(); ++a) {
    if (sprite.animations[a].tracks.empty())
      refuse(name + "'s animation " + std::to_string(a) + " has no track");
    for (size_t t = 0; t < sprite.animations[a].tracks.size(); ++t)
      check_track(sprite.animations[a].tracks[t], sprite.rasters.size(),
                  name + "'s animation " + std::to_string(a) + " track " + std::to_string(t));
  }
}

// Counts from 1, so index 0 appears in messages as sprite 1.
std::string sprite_name(bool player, size_t index) {
  return std::string(player ? "player" : "NPC") + " sprite " + std::to_string(index + 1);
}

// A sprite table: the offsets of its packed files from the table's start, one more than
// there are files, then the files, each padded to 8 bytes (the loader reads whole 8-byte
// units).
Bytes sprite_table(const std::vector<SpriteDescription>& sprites, bool player) {
  std::vector<Bytes> packed;
  for (const SpriteDescription& sprite : sprites) {
    packed.push_back(lz_pack(sprite_file(sprite, player)));
    // The padding comes after packing and belongs to the file's extent in the table, so the next
    // file's offset is again a multiple of 8.
    pad_to(packed.back(), 8);
  }
  // Two sprites need three words, 12 bytes, which are padded to 16 before the first file.
  Bytes out(4 * (sprites.size() + 1), 0);
  pad_to(out, 8);
  for (size_t n = 0; n < packed.size(); ++n) {
    set_word(out, 4 * n, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), packed[n].begin(), packed[n].end());
  }
  // The extra offset marks the end of the last file, so each file's length is the difference
  // between two neighbouring offsets. Without sprites it is the only entry and points just past
  // the table's head.
  set_word(out, 4 * packed.size(), static_cast<uint32_t>(out.size()));
  return out;
}

// The player raster area: the sub-header (the start-index table's and the raster words'
// offsets), the start-index table of 14 entries, the raster words, then the images, each
// at a 16-byte boundary (a raster word gives its size in 16-byte units).
Bytes player_raster_area(const std::vector<SpriteDescription>& sprites) {
  // The word table's size must be known before an image is placed, so the rasters of all sprites
  // are counted first.
  size_t words = 0;
  for (const SpriteDescription& sprite : sprites)
    words += sprite.rasters.size();
  if (words > kPlayerRasterWordLimit)
    refuse("the player sprites have " + std::to_string(words) + " rasters, more than " +
           std::to_string(kPlayerRasterWordLimit));
  // With a 16-byte sub-header and 14 index words, the raster words start at 0x48.
  constexpr uint32_t kStartIndex = 0x10, kRasterWords = kStartIndex + 4 * kStartIndexEntries;
  Bytes out(kRasterWords + 4 * words, 0);
  set_word(out, 0, kStartIndex);
  set_word(out, 4, kRasterWords);
  uint32_t next = 0;
  // Each entry is the number of rasters in the sprites before it. Sprites of 3 and 5 rasters give
  // 0, 3, 8, and the remaining entries repeat 8, so an unused sprite has an empty range.
  for (uint32_t n = 0; n < kStartIndexEntries; ++n) {
    set_word(out, kStartIndex + 4 * n, next);
    if (n < sprites.size())
      next += static_cast<uint32_t>(sprites[n].rasters.size());
  }
  // Runs on across sprites in the same order as the start indices, which is what makes an index
  // plus a raster number find the right word.
  size_t word = 0;
  for (const SpriteDescription& sprite : sprites) {
    for (const SpriteRasterDescription& r : sprite.rasters) {
      pad_to(out, 16);
      const uint32_t offset = static_cast<uint32_t>(out.size());
      // Rounds up, because an image need only be a multiple of 8 bytes: 24 bytes count as two
      // units.
      const uint32_t units = (image_size(r) + 15) / 16;
      if (offset + 16 * units > kPlayerAreaOffsetLimit)
        refuse("the player rasters' images pass the raster area's 1 MiB");
      // The size sits above bit 20 and the offset below it. The limit check keeps the offset from
      // spilling into the size: two units at 0x100 give 0x00200100.
      set_word(out, kRasterWords + 4 * word++, units << 20 | offset);
      out.insert(out.end(), r.image.begin(), r.image.end());
    }
  }
  // Fills up the last image's final unit, since its word may claim 8 bytes more than the image
  // has.
  pad_to(out, 16);
  return out;
}

}  // namespace

// Both halves of a byte hold the same index, so index 3 fills the image with 0x33. Only the lower
// four bits of the index count.
SpriteRasterDescription solid_sprite_raster(uint8_t width, uint8_t height, uint8_t index, int8_t palette) {
  return {width, height, palette,
          Bytes(size_t{width} * height / 2, static_cast<uint8_t>((index & 0xF) << 4 | (index & 0xF)))};
}

// Offsets in the file count from its start. Space for lists and records is reserved first and
// filled in once the data they point to has a place, so the order of the steps decides the layout.
Bytes sprite_file(const SpriteDescription& sprite, bool player) {
  check_sprite(sprite, player, player ? "a player sprite" : "an NPC sprite");
  Bytes out(kHeaderSize + 4 * (sprite.animations.size() + 1), 0);
  size_t components = 0;
  // Each animation's track list, then the tracks, their commands and the palettes.
  std::vector<size_t> track_lists;
  // The track lists of all animations come before the first track record, so they are reserved in
  // a pass of their own. Each has one word more than its tracks, for the end marker.
  for (const SpriteAnimationDescription& animation : sprite.animations) {
    track_lists.push_back(out.size());
    components = std::max(components, animation.tracks.size());
    out.resize(out.size() + 4 * (animation.tracks.size() + 1), 0);
  }
  for (size_t a = 0; a < sprite.animations.size(); ++a) {
    const std::vector<SpriteTrackDescription>& tracks = sprite.animations[a].tracks;
    set_word(out, kHeaderSize + 4 * a, static_cast<uint32_t>(track_lists[a]));
    for (size_t t = 0; t < tracks.size(); ++t) {
      // Positions are kept as offsets, not pointers, because each resize may move the bytes.
      const size_t record = out.size();
      out.resize(out.size() + kTrackSize, 0);
      set_word(out, track_lists[a] + 4 * t, static_cast<uint32_t>(record));
      const size_t commands = out.size();
      for (const uint16_t c : tracks[t].commands) {
        out.resize(out.size() + 2);
        set_half(out, out.size() - 2, c);
      }
      pad_to(out, 4);
      set_word(out, record, static_cast<uint32_t>(commands));
      // The command size is in bytes and leaves out the padding: three commands give 6 although
      // they take up 8 bytes. The padding keeps the next record's words aligned.
      set_half(out, record + 4, static_cast<uint16_t>(2 * tracks[t].commands.size()));
      set_half(out, record + 6, static_cast<uint16_t>(tracks[t].base_x));
      set_half(out, record + 8, static_cast<uint16_t>(tracks[t].base_y));
      set_half(out, record + 10, static_cast<uint16_t>(tracks[t].base_z));
    }
    set_word(out, track_lists[a] + 4 * tracks.size(), kListEnd);
  }
  set_word(out, kHeaderSize + 4 * sprite.animations.size(), kListEnd);
  std::vector<uint32_t> palettes;
  for (const SpritePalette& palette : sprite.palettes) {
    palettes.push_back(static_cast<uint32_t>(out.size()));
    for (const uint16_t colour : palette) {
      out.resize(out.size() + 2);
      set_half(out, out.size() - 2, colour);
    }
  }
  // The rasters, from an 8-byte boundary on.
  pad_to(out, 8);
  std::vector<uint32_t> records;
  for (const SpriteRasterDescription& r : sprite.rasters) {
    const uint32_t image = static_cast<uint32_t>(out.size());
    // A player sprite's image isn't stored here, and its record's first word stays 0; the image
    // goes into the raster area that sprite_bank builds.
    if (!player)
      out.insert(out.end(), r.image.begin(), r.image.end());
    records.push_back(static_cast<uint32_t>(out.size()));
    out.resize(out.size() + kRasterRecordSize, 0);
    set_word(out, records.back(), player ? 0 : image);
    out[records.back() + 4] = r.width;
    out[records.back() + 5] = r.height;
    out[records.back() + 6] = static_cast<uint8_t>(r.palette);
    out[records.back() + 7] = 0xFF;  // no quad used yet
  }
  // The two offset lists come last, after the records and palettes they point to. Word 0 of the
  // header leads to the rasters and word 4 to the palettes; both lists close with the end marker.
  for (const auto& [field, entries] : {std::pair{0u, &records}, {4u, &palettes}}) {
    set_word(out, field, static_cast<uint32_t>(out.size()));
    for (const uint32_t entry : *entries) {
      out.resize(out.size() + 4);
      set_word(out, out.size() - 4, entry);
    }
    out.resize(out.size() + 4);
    set_word(out, out.size() - 4, kListEnd);
  }
  // The largest track count among the sprite's animations, not their sum: animations of 2 and 5
  // tracks give 5.
  set_word(out, 8, static_cast<uint32_t>(components));
  set_word(out, 12, static_cast<uint32_t>(sprite.palettes.size()));
  return out;
}

Bytes sprite_bank(const SpriteBank& bank) {
  if (bank.player.size() > kPlayerSpriteLimit)
    refuse(std::to_string(bank.player.size()) + " player sprites, more than " + std::to_string(kPlayerSpriteLimit));
  if (bank.npc.size() > kNpcSpriteLimit)
    refuse(std::to_string(bank.npc.size()) + " NPC sprites, more than " + std::to_string(kNpcSpriteLimit));
  // sprite_file repeats this check under a general name. Running it here first lets the message
  // say which sprite is wrong, and player_raster_area needs checked images as well.
  for (size_t i = 0; i < bank.player.size(); ++i)
    check_sprite(bank.player[i], true, sprite_name(true, i));
  for (size_t i = 0; i < bank.npc.size(); ++i)
    check_sprite(bank.npc[i], false, sprite_name(false, i));
  Bytes out(16, 0);  // the directory, padded
  const Bytes parts[] = {player_raster_area(bank.player), sprite_table(bank.player, true),
                         sprite_table(bank.npc, false)};
  // The parts' offsets count from the bank's start and take up three of the directory's four
  // words; the fourth stays 0.
  for (size_t i = 0; i < std::size(parts); ++i) {
    pad_to(out, 16);
    set_word(out, 4 * i, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}

void put_sprite_bank(CartridgeWriter& writer, const SpriteBank& bank) { writer.put(kSpriteBankRom, sprite_bank(bank)); }

}  // namespace guest::testing
