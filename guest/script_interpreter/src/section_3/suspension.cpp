/*
 * Suspends and resumes scripts by setting or clearing bits in their state byte. The public
 * functions pick starting scripts from the current slot table by id, by exclusion or without a
 * filter, and pass each to a tree call that also reaches its awaited child and its threads. The
 * bits are not counted, so one resume undoes any number of suspensions. Suspension respects each
 * member's group mask; the general bit functions at the end do not.
 */
#include "script_interpreter/suspension.h"

#include "boot_core/time_freeze.h"
#include "calls/script_interpreter.h"
#include "guest/resident_sections.h"
#include "script_interpreter/script_tables.h"

namespace game {

namespace {

// Says whether a script is changed before or after everything that hangs below it.
enum class Order { ChildrenFirst, SelfFirst };

// Applies `change` to every member of the tree: the awaited child's tree, then the trees
// of the threads in slot order, and the script itself before or after them.
template <Order order, class Change>
void walk_tree(guest::Rdram rdram, ScriptInstance script, const Change& change) {
  if (order == Order::SelfFirst)
    change(script);
  // The awaited child is reached by its pointer, whether or not the current table lists it. The
  // recursion ends only because the links form no loop.
  if (script.awaitedChild_ptr() != 0)
    walk_tree<order>(rdram, script.awaitedChild(), change);
  // A thread names its owner, but the walk has no list of threads to follow from the owner, so
  // every member of the tree costs a scan of the whole table.
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance thread = call::script_in_slot(rdram, slot);
    if (thread && thread.threadOwner_ptr() == script.address())
      walk_tree<order>(rdram, thread, change);
  }
  if (order == Order::ChildrenFirst)
    change(script);
}

// `tree` is the typed call of the tree's suspension or resumption.
template <class Test, class Tree>
void for_each_script(guest::Rdram rdram, const Test& test, const Tree& tree, int32_t mask) {
  // A script can be changed more than once in a pass, from its own slot and again as part of
  // another script's tree. A change passed through here must therefore give the same result when
  // repeated, as setting or clearing a bit does.
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance script = call::script_in_slot(rdram, slot);
    // The test chooses only where a walk starts; members further down are reached whatever their
    // id.
    if (script && test(script))
      tree(rdram, script, mask);
  }
}

auto with_id(int32_t id) {
  return [id](ScriptInstance script) { return script.scriptId() == id; };
}
auto other_than(ScriptInstance spared) {
  // Compares addresses of starting scripts only, so the spared script is still reached if it hangs
  // below another one.
  return [spared](ScriptInstance script) { return script.address() != spared.address(); };
}
bool any_script(ScriptInstance) { return true; }

}  // namespace

void suspend_script_tree(guest::Rdram rdram, ScriptInstance script, int32_t mask) {
  walk_tree<Order::ChildrenFirst>(rdram, script, [mask](ScriptInstance member) {
    // The mask is tested per member, and a member that fails it does not stop the walk to its
    // children. With mask 0x02, a member of groups 0x03 is suspended and one of group 0x01 is
    // skipped.
    if ((member.groupMask() & mask) != 0)
      member.stateBits() |= ScriptInstance::kSuspended;
  });
}
GUEST_FUNCTION(guest::kSection3, 0x802C42D8, suspend_script_tree)

void resume_script_tree(guest::Rdram rdram, ScriptInstance script, int32_t mask) {
  walk_tree<Order::ChildrenFirst>(rdram, script, [mask](ScriptInstance member) {
    // The complement is computed as an int, and the cast brings it back to eight bits, so the
    // other state bits survive. The mask must share a group with the member here too, or it stays
    // suspended.
    if ((member.groupMask() & mask) != 0)
      member.stateBits() &= static_cast<uint8_t>(~ScriptInstance::kSuspended);
  });
}
GUEST_FUNCTION(guest::kSection3, 0x802C437C, resume_script_tree)

void suspend_scripts_with_id(guest::Rdram rdram, int32_t id) {
  // All scripts with this id are taken, not just the first. The fixed mask limits the effect to
  // members in the launched group; the masked variant lets the caller choose.
  for_each_script(rdram, with_id(id), call::suspend_script_tree, ScriptInstance::kLaunchedGroup);
}
GUEST_FUNCTION(guest::kSection3, 0x802C4420, suspend_scripts_with_id)

void resume_scripts_with_id(guest::Rdram rdram, int32_t id) {
  for_each_script(rdram, with_id(id), call::resume_script_tree, ScriptInstance::kLaunchedGroup);
}
GUEST_FUNCTION(guest::kSection3, 0x802C448C, resume_scripts_with_id)

void suspend_scripts_with_id_masked(guest::Rdram rdram, int32_t id, int32_t mask) {
  for_each_script(rdram, with_id(id), call::suspend_script_tree, mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C44F8, suspend_scripts_with_id_masked)

void resume_scripts_with_id_masked(guest::Rdram rdram, int32_t id, int32_t mask) {
  for_each_script(rdram, with_id(id), call::resume_script_tree, mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C4570, resume_scripts_with_id_masked)

void suspend_scripts_in_group(guest::Rdram rdram, int32_t mask) {
  for_each_script(rdram, any_script, call::suspend_script_tree, mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C45E8, suspend_scripts_in_group)

void resume_scripts_in_group(guest::Rdram rdram, int32_t mask) {
  for_each_script(rdram, any_script, call::resume_script_tree, mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C4648, resume_scripts_in_group)

void suspend_other_scripts(guest::Rdram rdram, ScriptInstance spared, int32_t mask) {
  for_each_script(rdram, other_than(spared), call::suspend_script_tree, mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C46A8, suspend_other_scripts)

void resume_other_scripts(guest::Rdram rdram, ScriptInstance spared, int32_t mask) {
  for_each_script(rdram, other_than(spared), call::resume_script_tree, mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C471C, resume_other_scripts)

// Mode 1 freezes group 0x01, modes 2 and 3 group 0x02; mode 0, mode 4 and anything
// larger leave the scripts alone.
void suspend_frozen_scripts(guest::Rdram rdram) {
  // This only ever suspends: a return to mode 0 resumes nothing here, so that needs a separate
  // resume call.
  const uint32_t mode = data::time_freeze_mode(rdram);
  if (mode == 1)
    call::suspend_scripts_in_group(rdram, 0x01);
  else if (mode == 2 || mode == 3)
    call::suspend_scripts_in_group(rdram, 0x02);
}
GUEST_FUNCTION(guest::kSection3, 0x802C3390, suspend_frozen_scripts)

// The hold bits change the script itself first, then its child and its threads.
void set_script_tree_bits(guest::Rdram rdram, ScriptInstance script, int32_t bits) {
  // No group mask is consulted, so every member gets the bits. Only the low eight bits of the
  // argument count.
  walk_tree<Order::SelfFirst>(rdram, script,
                              [bits](ScriptInstance member) { member.stateBits() |= static_cast<uint8_t>(bits); });
}
GUEST_FUNCTION(guest::kSection3, 0x802C47E8, set_script_tree_bits)

void clear_script_tree_bits(guest::Rdram rdram, ScriptInstance script, int32_t bits) {
  // Bits outside the argument are kept: clearing 0x04 applies 0xFB, so a state of 0x06 becomes
  // 0x02.
  walk_tree<Order::SelfFirst>(rdram, script,
                              [bits](ScriptInstance member) { member.stateBits() &= static_cast<uint8_t>(~bits); });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4880, clear_script_tree_bits)

}  // namespace game
