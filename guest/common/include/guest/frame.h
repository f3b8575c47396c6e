#pragma once

// A scoped guest stack frame, for records whose address escapes to other code:
//
//   guest::Frame frame(rdram);
//   FloatMatrix temp = frame.alloc<FloatMatrix>();
//   mtx_f_identity(rdram, temp);
//
// Each allocation moves the current context's sp down (keeping it 8-byte aligned);
// the destructor puts sp back, also when a terminated guest thread unwinds.

#include <cstdint>

#include "recomp/guest_function.h"

namespace guest {

class Frame {
 public:
  explicit Frame(Rdram rdram) : rdram_(rdram), ctx_(current_context()), saved_sp_(ctx_->r29) {}
  ~Frame() { ctx_->r29 = saved_sp_; }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Guest address of `size` fresh bytes (their contents are whatever the stack held).
  addr_t bytes(uint32_t size) {
    const uint32_t sp = (static_cast<uint32_t>(ctx_->r29) - size) & ~7u;
    ctx_->r29 = recomp::sign_extend32(sp);
    return sp;
  }

  template <RecordView View>
  View alloc() {
    return View(rdram_, bytes(View::kSize));
  }

 private:
  Rdram rdram_;
  recomp_context* ctx_;
  gpr saved_sp_;
};

}  // namespace guest
