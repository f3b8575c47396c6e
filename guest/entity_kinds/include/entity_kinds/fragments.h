#pragma once

// Fragments: what a kind that shatters (the burst box, the rocks) turns its entity into.
// Each fragment starts at the translation of one of the kind's fragment matrices, flies
// out and falls, bounces once, lands again, sinks while it fades and is then gone; the
// entity draws every fragment with its own matrix and transparency. The kinds keep the
// same arrays at offsets of their own in their data buffers.

#include "game_data/entities.h"
#include "recomp/guest_record.h"

namespace game::kinds {

// Where one kind keeps its fragments in its data buffer and which constants it reads.
struct FragmentLayout {
  int32_t count;
  uint32_t list_table, base_height;                                  // word: the display-list table; float
  uint32_t state, heading, rotation_a, rotation_b, speed;            // byte arrays
  uint32_t spin, x, y, z, vy;                                        // float arrays
  guest::addr_t spin_decay, fall_gravity, rise_gravity, fall_limit;  // doubles of the kind's section
  float probe_lift;  // the floor probe starts this far above the fragment
};

// One fragment's fields of a kind's data buffer.
class Fragment {
 public:
  Fragment(guest::Rdram rdram, guest::addr_t data, const FragmentLayout& layout, int32_t i)
      : rdram_(rdram), data_(data), layout_(layout), i_(static_cast<uint32_t>(i)) {}
  guest::Field<int8_t> state() const { return byte<int8_t>(layout_.state); }
  guest::Field<uint8_t> heading() const { return byte<uint8_t>(layout_.heading); }
  guest::Field<uint8_t> rotation_a() const { return byte<uint8_t>(layout_.rotation_a); }
  guest::Field<uint8_t> rotation_b() const { return byte<uint8_t>(layout_.rotation_b); }
  guest::Field<uint8_t> speed() const { return byte<uint8_t>(layout_.speed); }
  guest::Field<float> spin() const { return word(layout_.spin); }
  guest::Field<float> x() const { return word(layout_.x); }
  guest::Field<float> y() const { return word(layout_.y); }
  guest::Field<float> z() const { return word(layout_.z); }
  guest::Field<float> vy() const { return word(layout_.vy); }

 private:
  template <class T>
  guest::Field<T> byte(uint32_t array) const {
    return guest::Field<T>(rdram_, data_ + array + i_);
  }
  guest::Field<float> word(uint32_t array) const { return guest::Field<float>(rdram_, data_ + array + 4 * i_); }

  guest::Rdram rdram_;
  guest::addr_t data_;
  const FragmentLayout& layout_;
  uint32_t i_;
};

enum FragmentState : int8_t { kFragmentFlying = 0, kFragmentBouncing = 1, kFragmentFading = 2, kFragmentGone = 3 };

// How each fragment starts: its heading and horizontal speed (x 10).
struct FragmentStart {
  bool random_heading;     // a random byte instead of the kind's own
  const uint8_t* heading;  // the kind's headings, when not random
  const uint8_t* speed;    // the kind's speeds; null: 20 for all
};

// Turns the entity into its fragments (low halves of `lists` and `matrices` are offsets
// from the kind data) and installs `render_setup`.
void setup_fragments(guest::Rdram rdram, Entity entity, const FragmentLayout& layout, const FragmentStart& start,
                     uint32_t lists, uint32_t matrices, uint32_t render_setup);
// One frame of every fragment; the command list goes on in every call in which all of
// them are gone.
void update_fragments(guest::Rdram rdram, Entity entity, const FragmentLayout& layout);
// Appends every fragment with its matrix and transparency at the display-list head.
void draw_fragments(guest::Rdram rdram, Entity entity, const FragmentLayout& layout);

}  // namespace game::kinds
