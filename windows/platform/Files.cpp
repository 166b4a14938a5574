// Whole-file reads and atomic replacement on Windows: the same contract as
// the Linux implementation (platform/base/Files.h), built on the kernel's
// file calls. A replacement writes "<name>.tmp" and six characters beside
// the file, flushes it and moves it over the old file in one step
// (MoveFileExA with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// Windows has no unnamed files, so the temporary is named from the start.
// Its writer holds it open, shared only for reading and deletion, until it
// has been moved over the file, so a temporary that another writer can open
// for itself alone is one nobody writes any more. A file that readers hold
// open cannot be replaced for a moment: the move waits them out.
#include "platform/base/Files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <vector>

namespace platform {
namespace {

std::mutex switchLock;
std::set<std::string> unreadablePaths;
std::atomic<bool> anyUnreadable{false};

bool MadeUnreadable(const std::string& path) {
  if (!anyUnreadable) return false;
  std::lock_guard<std::mutex> guard(switchLock);
  return unreadablePaths.count(path) != 0;
}

constexpr const char* kTemporaryMark = ".tmp";
constexpr size_t kTemporarySuffix = 6;
// How long a replacement waits for the file's readers: 2 s in 5 ms steps.
constexpr int kRenameRetries = 400;
constexpr DWORD kRenameRetryMs = 5;

std::string FolderOf(const std::string& path) {
  auto cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return ".";
  return path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
  auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string TemporaryCandidate(const std::string& path) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mutex lock;
  static std::mt19937 random{static_cast<unsigned>(GetTickCount() ^ GetCurrentProcessId())};
  std::string name = path + kTemporaryMark;
  std::lock_guard<std::mutex> guard(lock);
  for (size_t i = 0; i < kTemporarySuffix; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + kTemporaryMark;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + kTemporaryMark + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> stale;
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (name.size() != prefix.size() + kTemporarySuffix) continue;
    stale.push_back(folder + "\\" + name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string& name : stale) {
    // Opened without sharing, it is nobody's temporary any more; the handle
    // deletes it as it closes.
    HANDLE file = CreateFileA(name.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (MadeUnreadable(path)) return FileRead::kFailed;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::kMissing : FileRead::kFailed;
  }
  struct Closer {
    HANDLE file;
    ~Closer() { CloseHandle(file); }
  } closer{file};
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return FileRead::kFailed;
  if (size.QuadPart > 0) bytes.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      bytes.clear();
      return FileRead::kFailed;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  return FileRead::kRead;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) { return ReadWholeFile(path, bytes) == FileRead::kRead; }

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  RemoveStaleTemporaries(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryCandidate(path);
    // Shared for reading and deletion: it can be renamed while this handle
    // is open, a reader may open it once it is the file, and until then
    // another writer's cleanup (which opens a stale temporary for itself
    // alone) cannot take it.
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    bool moved = WriteAll(file, bytes) && FlushFileBuffers(file);
    // A file somebody has open (a reader, another writer's rename) cannot be
    // replaced until they let go: that is a moment, not a failure.
    for (int wait = 0; moved; ++wait) {
      if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) break;
      const DWORD error = GetLastError();
      if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || wait >= kRenameRetries) {
        moved = false;
        break;
      }
      Sleep(kRenameRetryMs);
    }
    if (!moved) DeleteFileA(temporary.c_str());  // goes as the handle closes
    CloseHandle(file);
    return moved;
  }
  return false;
}

void SetFileUnreadable(const std::string& path, bool unreadable) {
  std::lock_guard<std::mutex> guard(switchLock);
  if (unreadable) {
    unreadablePaths.insert(path);
  } else {
    unreadablePaths.erase(path);
  }
  anyUnreadable = !unreadablePaths.empty();
}

// Windows temporaries are always named.
void SetNamedTemporaryFiles(bool) {}

}  // namespace platform
