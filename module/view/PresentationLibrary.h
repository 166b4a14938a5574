#pragma once
// The view's hold on the presentation library: the library loaded at run
// time, the one object made from it, and the operations the view calls, with
// the library's argument orders. Every operation answers the library's
// result, or kNoObject while no object is held, so the frame path needs no
// checks of its own beyond "negative means failed".
//
// Not thread-safe: the view calls it under its frame lock.
#include <cstdint>
#include <string>

#include "platform/base/Library.h"
#include "platform/api/WinDef.h"
#include "view/QelDDrawApi.h"

class PresentationLibrary {
 public:
  static constexpr std::int32_t kNoObject = -1;

  PresentationLibrary() = default;
  // Releases what is held (Release).
  ~PresentationLibrary();
  PresentationLibrary(const PresentationLibrary&) = delete;
  PresentationLibrary& operator=(const PresentationLibrary&) = delete;

  // Loads `fileName`, looking in `moduleFolder` before the usual places, and
  // makes one object. False with nothing held when the library is missing,
  // lacks either entry point or gives no object; false as well when an
  // object is held already.
  bool Create(const std::string& moduleFolder, const char* fileName = kQelDDrawLibraryFile);
  // Shuts the object down (slot 6), releases it with the code it was made
  // with and lets the library go. Nothing happens when nothing is held.
  void Release();

  bool HasObject() const { return object_ != nullptr; }
  // For calls the wrappers below do not cover; null while nothing is held.
  QelDDrawObject* object() const { return object_; }

  // Slots, by number.
  std::int32_t Shutdown();     // 6
  std::int32_t Initialise();   // 7
  std::int32_t CreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                             std::int32_t* surfaceId);  // 9
  std::int32_t RecreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                               std::int32_t* surfaceId);  // 11
  std::int32_t LoadFrame(platform::HWND window, const void* pixels, std::int32_t zero, std::int32_t pixelCode,
                         const platform::RECT* source, std::int32_t surfaceId);  // 14
  std::int32_t ScaleSurface(const platform::RECT* source, const platform::RECT* destination, std::int32_t sourceId,
                            std::int32_t viewId);  // 15
  std::int32_t ShowSurface(platform::HWND window, const platform::RECT* destination, const platform::RECT* area,
                           std::int32_t viewId);  // 16
  std::int32_t FillRect(platform::HWND window, std::int32_t red, std::int32_t green, std::int32_t blue,
                        const platform::RECT* rect, std::int32_t surfaceId);  // 19
  std::int32_t FrameRect(platform::HWND window, const platform::RECT* rect, std::int32_t lineWidth,
                         platform::COLORREF color, std::int32_t surfaceId);  // 20
  std::int32_t BindWindow(platform::HWND window);  // 32
  std::int32_t DrawLine(platform::HWND window, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                        std::int32_t lineWidth, platform::COLORREF color, std::int32_t surfaceId);  // 34

 private:
  platform::HMODULE library_ = nullptr;
  QelDDrawReleaseFunction release_ = nullptr;
  QelDDrawObject* object_ = nullptr;
};
