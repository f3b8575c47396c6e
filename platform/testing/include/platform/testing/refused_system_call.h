#pragma once

// Takes a system call away from the calling process for good, as a kernel without it
// or a sandbox's filter would: from then on every call of it fails with the error
// given (ENOSYS, say, or EPERM) and does nothing. Nothing gives the call back, and
// threads started later and child processes inherit the filter: a test calls this in a
// child of its own (run_in_child).

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cstddef>

namespace platform::testing {

#if defined(__x86_64__)
inline constexpr unsigned kNativeAudit = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kNativeAudit = AUDIT_ARCH_AARCH64;
#else
#error "the native system call architecture is not known here"
#endif

// False when the filter could not be installed (errno says why).
inline bool refuse_system_call(long number, int error) {
  sock_filter filter[] = {
      // Calls of another architecture's numbering are not this call: let them pass.
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeAudit, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  // Without new privileges, an unprivileged process may install a filter of its own.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace platform::testing
