#pragma once
// One camera's settings: identity as announced by the host, display name,
// control flag, frame colour and its 32 set slots.
#include <cstdint>
#include <memory>

#include "interface/RZ_EXPORT_DLL.h"

class CameraSetting {
 public:
  static constexpr int kSetSlots = 32;
  static constexpr std::uint32_t kDefaultColor = 0xFFFF00;  // cyan
  // Set rectangles are in units of a picture this size, whatever the size
  // of the frames: the same sets fit every camera resolution.
  static constexpr int kReferenceWidth = 320;
  static constexpr int kReferenceHeight = 240;

  CameraSetting() = default;
  CameraSetting(const CameraSetting&) = delete;
  CameraSetting& operator=(const CameraSetting&) = delete;

  // Gives the record a list of 32 cleared slots (replacing any it had). False,
  // and no list, when the memory cannot be had.
  bool AttachSetList();

  // Slots that hold sets: setCount bounded by the list (0 without a list).
  int UsedSlots() const;

  // The copying consumers hand sets out only for 1 <= setCount < 32.
  bool HasCopyableSets() const { return setList != nullptr && setCount >= 1 && setCount < kSetSlots; }

  std::int32_t index = -1;  // camera number as announced by the host; -1 if not
  char name[64] = {};       // raw 64 bytes from the host, not always terminated
  std::int32_t setCount = 0;
  std::unique_ptr<RZ_Set[]> setList;  // kSetSlots slots, owned
  bool enable = true;
  std::uint32_t color = kDefaultColor;  // COLORREF 0x00BBGGRR
};
