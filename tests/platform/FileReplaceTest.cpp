// Replacing a file while the writer may be killed at any moment: the file is
// always one whole version, at most one temporary is ever left beside it,
// and the next replacement removes that one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Files.h"
#include "platform/testing/TestSwitches.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

constexpr const char* kLoopVariable = "RZ_TEST_REPLACE_LOOP";
constexpr const char* kNamedVariable = "RZ_TEST_REPLACE_NAMED";
constexpr const char* kReadyVariable = "RZ_TEST_REPLACE_READY";

// Two versions of equal size, so that a torn write could not pass for one.
std::string Version(char which) { return std::string(2 * 1024 * 1024, which); }

// The killed writer: this same program started with kLoopVariable set
// replaces that file for ever, before any test runs.
struct ReplaceLoop {
  ReplaceLoop() {
    const char* path = std::getenv(kLoopVariable);
    if (path == nullptr) return;
    platform::SetNamedTemporaryFiles(std::getenv(kNamedVariable) != nullptr);
    const std::string versions[2] = {Version('a'), Version('b')};
    // Says once that the loop runs, so that the time to its death is counted
    // from there and not from a start that a loaded machine may make slow.
    const char* ready = std::getenv(kReadyVariable);
    int readyFd = ready != nullptr ? std::atoi(ready) : -1;
    for (unsigned i = 0;; ++i) {
      platform::ReplaceFileAtomically(path, versions[i % 2]);
      if (readyFd >= 0) {
        const char byte = 1;
        (void)!::write(readyFd, &byte, 1);
        ::close(readyFd);
        readyFd = -1;
      }
    }
  }
} replaceLoop;

int Temporaries(const rztest::TempFolder& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    n += entry.path().filename().string().rfind("target.ini.tmp", 0) == 0;
  }
  return n;
}

// Starts the loop in a child and kills it `ms` milliseconds after its first
// replacement.
void KillWriterAfter(const std::string& path, bool named, int ms) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kLoopVariable) + "=" + path);
  if (named) env.push_back(std::string(kNamedVariable) + "=1");
  env.push_back(std::string(kReadyVariable) + "=" + std::to_string(ready[1]));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::execve(self, argv, envp.data());
    ::_exit(127);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool started = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (!started) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "the writer never completed a replacement";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ran until it was killed";
}

}  // namespace

TEST(FileReplaceTest, AKilledWriterLeavesAtMostOneTemporaryAndTheNextReplacementRemovesIt) {
  std::mt19937 random(12345);
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
    rztest::TempFolder dir;
    const std::string path = dir.File("target.ini");
    dir.Write("target.ini", Version('a'));
    int leftBehind = 0;
    for (int run = 0; run < 25; ++run) {
      KillWriterAfter(path, named, 20 + static_cast<int>(random() % 60));
      const int temporaries = Temporaries(dir);
      EXPECT_LE(temporaries, 1) << "run " << run;
      leftBehind += temporaries;
      const std::string now = dir.Read("target.ini");
      EXPECT_TRUE(now == Version('a') || now == Version('b')) << "run " << run << ": a torn file";
    }
    // Written with names, a kill in mid-write leaves one almost every time:
    // otherwise this test would not see a temporary at all.
    if (named) {
      EXPECT_GT(leftBehind, 0);
    }
    platform::SetNamedTemporaryFiles(named);
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "done"));
    platform::SetNamedTemporaryFiles(false);
    EXPECT_EQ(Temporaries(dir), 0);
    EXPECT_EQ(dir.Read("target.ini"), "done");
  }
}

TEST(FileReplaceTest, ATemporaryThatIsStillBeingWrittenIsLeftAlone) {
  rztest::TempFolder dir;
  const std::string path = dir.File("target.ini");
  // Stale: nobody holds it. Busy: a writer holds its lock.
  dir.Write("target.ini.tmpSTALE1", "old");
  dir.Write("target.ini.tmpBUSY12", "writing");
  dir.Write("other.ini.tmpSTALE1", "another file's");
  int busy = ::open(dir.File("target.ini.tmpBUSY12").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new"));
  EXPECT_FALSE(dir.Exists("target.ini.tmpSTALE1"));
  EXPECT_TRUE(dir.Exists("target.ini.tmpBUSY12"));
  EXPECT_TRUE(dir.Exists("other.ini.tmpSTALE1"));
  ::close(busy);
  EXPECT_EQ(dir.Read("target.ini"), "new");
}
