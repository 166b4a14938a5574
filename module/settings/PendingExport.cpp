/*
 * Passes one export text from a length call to the text call through a single slot guarded by a
 * mutex. Take empties the slot whether or not it matches, so a kept text is served at most once.
 */
#include "settings/PendingExport.h"

#include <utility>

void PendingExport::Keep(std::string path, std::string bytes, std::string text) noexcept {
  const bool keep = !path.empty() && bytes.size() <= kMaxKeptBytes;
  if (!keep) path.clear(), bytes.clear(), text.clear();
  {
    std::lock_guard<std::mutex> guard(lock_);
    kept_ = keep;
    path_.swap(path);
    bytes_.swap(bytes);
    text_.swap(text);
  }
  // What was kept before is released here, after the lock.
}

bool PendingExport::Take(const std::string& path, const std::string& bytes, std::string& text) noexcept {
  std::string keptPath, keptBytes, keptText;
  {
    // Only swaps run under the lock; comparing up to 16 MiB of content waits until it is released.
    std::lock_guard<std::mutex> guard(lock_);
    if (!kept_) return false;
    kept_ = false;
    keptPath.swap(path_);
    keptBytes.swap(bytes_);
    keptText.swap(text_);
  }
  if (keptPath != path || keptBytes != bytes) return false;
  text.swap(keptText);
  return true;
}

void PendingExport::Forget() noexcept { Keep(std::string(), std::string(), std::string()); }
