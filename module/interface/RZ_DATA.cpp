// RZ_DATA: queries over the saved settings file. Every call reads the file
// and loads it into a store of its own, which is gone when the call returns;
// nothing is shared with the views. The one thing kept between calls is the
// export's text from a length call to the text call after it, and only for
// as long as the file holds the same bytes (PendingExport).
#include <cstring>
#include <memory>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/Guarded.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/base/Files.h"
#include "settings/JsonExport.h"
#include "settings/PendingExport.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

namespace {

// A query's store on the heap (it is about 10 KB before its set lists). A
// store that lacks a set list would answer with sets missing: no store then.
std::unique_ptr<SettingStore> LoadedStore(int setLists) {
  auto store = std::make_unique<SettingStore>();
  if (!store->AttachSetLists(setLists)) return nullptr;
  if (!store->Load(theApp.dataFolder)) return nullptr;
  return store;
}

PendingExport pendingExport;

int BoundedCount(int count) { return count < 0 ? 0 : (count > SettingStore::kCameras ? SettingStore::kCameras : count); }

}  // namespace

RZ_DATA& RZ_DATA::operator=(const RZ_DATA&) { return *this; }

void RZ_DATA::GetCamSetStatus(bool* out, int count) {
  Guarded([&] {
    if (out == nullptr) return;
    auto store = LoadedStore(0);
    if (!store) return;
    const int n = BoundedCount(count);
    for (int i = 0; i < n; ++i) out[i] = store->cameras[i].setCount != 0;
  });
}

void RZ_DATA::GetCamEnableStatus(bool* out, int count) {
  Guarded([&] {
    if (out == nullptr) return;
    auto store = LoadedStore(0);
    if (!store) return;
    const int n = BoundedCount(count);
    for (int i = 0; i < n; ++i) out[i] = store->cameras[i].enable;
  });
}

bool RZ_DATA::GetCamData(int camera, unsigned long& color, int& setCount, RZ_Set* sets) {
  return Guarded(false, [&] {
    if (camera < 0 || camera >= SettingStore::kCameras || sets == nullptr) return false;
    auto store = LoadedStore(SettingStore::kCameras);
    if (!store) return false;
    const CameraSetting& record = store->cameras[camera];
    if (record.HasCopyableSets()) std::memcpy(sets, record.setList.get(), sizeof(RZ_Set) * record.setCount);
    color = record.color;
    setCount = record.setCount;
    return true;
  });
}

bool RZ_DATA::GetSaveData(RZ_SaveData& data) {
  return Guarded(false, [&] {
    auto store = LoadedStore(64);
    if (!store) return false;
    for (int i = 0; i < 64; ++i) {
      const CameraSetting& record = store->cameras[i];
      if (record.HasCopyableSets()) std::memcpy(data.sets[i], record.setList.get(), sizeof(RZ_Set) * record.setCount);
      data.colors[i] = record.color;
      if (i < 32 && record.enable) data.enableMask |= 1u << i;
      data.setCounts[i] = record.setCount;
    }
    return true;
  });
}

bool RZ_DATA::GetSaveDataEx(int& length, char* buffer) {
  return Guarded(false, [&] {
    // The file is read on every call. A text call gets the text its length
    // call made only when the file still holds the same bytes.
    std::string path = SettingsFile::SettingsPath(theApp.dataFolder);
    std::string bytes;
    const platform::FileRead read = platform::ReadWholeFile(path, bytes);
    // Only a file read whole and small enough is kept for the next call; the
    // bytes of any other go to the parser without a copy.
    const bool keep = read == platform::FileRead::kRead && bytes.size() <= PendingExport::kMaxKeptBytes;
    if (!keep) pendingExport.Forget();
    std::string text;
    const bool reused = buffer != nullptr && keep && pendingExport.Take(path, bytes, text);
    if (!reused) {
      auto store = std::make_unique<SettingStore>();
      if (!store->AttachSetLists(SettingStore::kCameras)) return false;
      const bool failed = read == platform::FileRead::kFailed;
      if (!SettingsFile::LoadContent(store.get(), keep ? std::string(bytes) : std::move(bytes), failed)) return false;
      text = JsonExport::Document(*store);
    }
    const int size = static_cast<int>(text.size());
    if (buffer == nullptr) {
      length = size;
      if (keep) pendingExport.Keep(std::move(path), std::move(bytes), std::move(text));
      return true;
    }
    // The host passes the length the first call gave it. A save in between may
    // have made the text longer: then nothing is copied and the host learns the
    // size it needs, instead of its buffer being overrun. Its next text call
    // may take this text, if the file stays as it is.
    if (length < size) {
      length = size;
      if (keep) pendingExport.Keep(std::move(path), std::move(bytes), std::move(text));
      return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    // With the length its first call gave, the host's length stays as it
    // was. A save in between may also have made the text shorter: the host
    // then learns how much of its buffer is text, instead of reading the
    // bytes past it as the end of the document.
    length = size;
    return true;
  });
}
