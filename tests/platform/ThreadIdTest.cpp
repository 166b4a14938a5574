/*
 * Compares GetCurrentThreadId with the kernel's thread id in the main thread, in a second thread
 * and in a forked child, where an id remembered before the fork would be stale.
 */
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/api/WinBase.h"

using platform::DWORD;
using platform::GetCurrentThreadId;

namespace {

DWORD KernelThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

}  // namespace

TEST(ThreadIdTest, EachThreadKeepsItsOwnIdAndAForkedChildGetsANewOne) {
  const DWORD mine = GetCurrentThreadId();
  EXPECT_EQ(mine, KernelThreadId());
  EXPECT_EQ(GetCurrentThreadId(), mine);

  DWORD other = 0, otherKernel = 0;
  std::thread([&] {
    other = GetCurrentThreadId();
    otherKernel = KernelThreadId();
  }).join();
  EXPECT_EQ(other, otherKernel);
  EXPECT_NE(other, mine);

  // The child's only thread is a new one; it must not answer with the
  // parent's id it inherited.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status and leaves by _exit, so the test framework inherited
  // from the parent does not run on in it.
  if (child == 0) _exit(GetCurrentThreadId() == KernelThreadId() && GetCurrentThreadId() != mine ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(GetCurrentThreadId(), mine);
}
