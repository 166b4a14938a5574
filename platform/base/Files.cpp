#include "platform/base/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "platform/testing/TestSwitches.h"

namespace platform {
namespace {

// ---------------------------------------------------------------- test switches

std::mutex switchLock;
std::set<std::string> unreadablePaths;  // under switchLock
std::atomic<bool> anyUnreadable{false};
std::atomic<bool> namedTemporaries{false};
std::set<std::string> unwritablePaths;  // under switchLock
std::atomic<bool> anyUnwritable{false};

bool MadeUnreadable(const std::string& path) {
  if (!anyUnreadable) return false;
  std::lock_guard<std::mutex> guard(switchLock);
  return unreadablePaths.count(path) != 0;
}

bool MadeUnwritable(const std::string& path) {
  if (!anyUnwritable) return false;
  std::lock_guard<std::mutex> guard(switchLock);
  return unwritablePaths.count(path) != 0;
}

// ---------------------------------------------------------------- helpers

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  auto cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
  auto cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// ---------------------------------------------------------------- temporaries
//
// A temporary of path is named path + ".tmp" + six characters. Its writer
// holds an exclusive lock on it from creation to the rename; the system
// drops the lock of a process that dies, so a temporary that can be locked
// is one nobody is writing any more.

constexpr const char* kTemporaryMark = ".tmp";
constexpr size_t kTemporarySuffix = 6;

std::string TemporaryCandidate(const std::string& path) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mutex lock;
  static std::mt19937_64 random{std::random_device{}()};
  std::string name = path + kTemporaryMark;
  std::lock_guard<std::mutex> guard(lock);
  for (size_t i = 0; i < kTemporarySuffix; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + kTemporaryMark;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTemporarySuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    stale.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(name.c_str());
    ::close(fd);
  }
}

// A temporary file being written: unnamed until Publish where the system has
// unnamed files, named from the start otherwise.
class Temporary {
 public:
  ~Temporary() { Discard(); }

  bool Create(const std::string& path, mode_t mode, bool unnamed) {
    path_ = path;
    if (unnamed) {
      fd_ = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      if (fd_ >= 0) return ::flock(fd_, LOCK_EX) == 0 && ::fchmod(fd_, mode) == 0;
      if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) return false;
    }
    std::string pattern = path + kTemporaryMark + std::string(kTemporarySuffix, 'X');
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    name_ = buffer.data();
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fchmod(fd_, mode) == 0;
  }

  int fd() const { return fd_; }
  bool named() const { return !name_.empty(); }

  // Gives an unnamed temporary its name; false when the system cannot.
  bool Publish() {
    if (named()) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = TemporaryCandidate(path_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = candidate;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  bool RenameOver() {
    if (::rename(name_.c_str(), path_.c_str()) != 0) return false;
    name_.clear();  // it is the file now
    return true;
  }

  bool Close() {
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

  void Discard() {
    if (!name_.empty()) ::unlink(name_.c_str());
    name_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  std::string name_;
  int fd_ = -1;
};

bool Replace(const std::string& path, const std::string& bytes, mode_t mode, bool unnamed, bool& retryNamed) {
  retryNamed = false;
  Temporary temp;
  if (!temp.Create(path, mode, unnamed)) return false;
  if (MadeUnwritable(path)) {
    // The disk fills up halfway through the temporary.
    WriteAll(temp.fd(), bytes.data(), bytes.size() / 2);
    return false;
  }
  if (!WriteAll(temp.fd(), bytes.data(), bytes.size()) || ::fsync(temp.fd()) != 0) return false;
  if (!temp.Publish()) {
    // Unnamed files that cannot be linked (no /proc): write it again, named.
    retryNamed = true;
    return false;
  }
  if (!temp.RenameOver()) return false;
  return temp.Close();
}

}  // namespace

// ---------------------------------------------------------------- reads

FileRead ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (MadeUnreadable(path)) return FileRead::kFailed;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kFailed;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileRead::kFailed;
  }
  // Exactly the file's size, so that the bytes take no more memory than the
  // file; a file that grows meanwhile still reads whole. Without the memory
  // the read throws, as any allocation does: an empty result would pass for
  // a file.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return FileRead::kFailed;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return FileRead::kRead;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) { return ReadWholeFile(path, bytes) == FileRead::kRead; }

// ---------------------------------------------------------------- replacement

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  RemoveStaleTemporaries(path);
  // Keep the permissions an existing file had; a new one gets the usual mode.
  struct stat st;
  const mode_t mode = (::stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0664;
  bool retryNamed = false;
  bool ok = Replace(path, bytes, mode, !namedTemporaries, retryNamed);
  if (!ok && retryNamed) ok = Replace(path, bytes, mode, false, retryNamed);
  if (!ok) return false;
  // Make the rename itself durable.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// ---------------------------------------------------------------- test switches

void SetFileUnreadable(const std::string& path, bool unreadable) {
  std::lock_guard<std::mutex> guard(switchLock);
  if (unreadable) {
    unreadablePaths.insert(path);
  } else {
    unreadablePaths.erase(path);
  }
  anyUnreadable = !unreadablePaths.empty();
}

void SetFileWriteFails(const std::string& path, bool fails) {
  std::lock_guard<std::mutex> guard(switchLock);
  if (fails) {
    unwritablePaths.insert(path);
  } else {
    unwritablePaths.erase(path);
  }
  anyUnwritable = !unwritablePaths.empty();
}

void SetNamedTemporaryFiles(bool named) { namedTemporaries = named; }

}  // namespace platform
