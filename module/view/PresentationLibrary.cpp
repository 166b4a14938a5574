/*
 * Loads a library at run time, makes one object from it and forwards the view's drawing calls to
 * that object. Create fills library_, release_ and object_ together once every check has passed,
 * and Release empties them in the reverse order of dependence. In between, each wrapper tests
 * object_ and either passes its arguments through unchanged or answers kNoObject. Nothing is
 * locked here, so a wrapper must not run while Release is under way.
 */
#include "view/PresentationLibrary.h"

// The library's two functions are reached by name, and their C++ types are
// the library's own (its object class is not ours); clang's check of the
// called function's type would take that for a mismatch. The types agree at
// the C boundary, which is all a closed library gives.
#if defined(__clang__)
#define RZ_CALLS_FOREIGN_FUNCTIONS __attribute__((no_sanitize("function")))
#else
#define RZ_CALLS_FOREIGN_FUNCTIONS
#endif

// After an explicit Release this finds only null pointers and does nothing.
PresentationLibrary::~PresentationLibrary() { Release(); }

RZ_CALLS_FOREIGN_FUNCTIONS bool PresentationLibrary::Create(const std::string& moduleFolder, const char* fileName) {
  // A second Create leaves the held object as it is; call Release first to load another library.
  if (object_ != nullptr) return false;
  platform::HMODULE library = platform::LoadLibraryInFolderA(moduleFolder.c_str(), fileName);
  if (library == nullptr) return false;
  auto create = reinterpret_cast<QelDDrawCreateFunction>(platform::GetProcAddress(library, kQelDDrawCreateName));
  auto release = reinterpret_cast<QelDDrawReleaseFunction>(platform::GetProcAddress(library, kQelDDrawReleaseName));
  // Without its release an object could never be disposed of: take none.
  QelDDrawObject* object = (create != nullptr && release != nullptr) ? create(kQelDDrawLibraryCode) : nullptr;
  if (object == nullptr) {
    // The handle is still only in the local variable, so Release could not let it go later.
    platform::FreeLibrary(library);
    return false;
  }
  // Set only after success: a failed Create leaves all three members null, and HasObject stays
  // false.
  library_ = library;
  release_ = release;
  object_ = object;
  return true;
}

RZ_CALLS_FOREIGN_FUNCTIONS void PresentationLibrary::Release() {
  if (object_ != nullptr) {
    object_->Shutdown();
    // Both this function and the object's code live in the library, so they must run before
    // FreeLibrary unloads it.
    release_(object_, kQelDDrawLibraryCode);
    object_ = nullptr;
  }
  release_ = nullptr;
  if (library_ != nullptr) {
    platform::FreeLibrary(library_);
    library_ = nullptr;
  }
}

// The object stays held afterwards: HasObject remains true, and Release calls the library's
// Shutdown once more.
std::int32_t PresentationLibrary::Shutdown() { return object_ ? object_->Shutdown() : kNoObject; }

std::int32_t PresentationLibrary::Initialise() { return object_ ? object_->Initialise() : kNoObject; }

// Without an object the answer is -1 and *surfaceId keeps its old value, so test the result before
// using the id.
std::int32_t PresentationLibrary::CreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                                std::int32_t* surfaceId) {
  return object_ ? object_->CreateSurface(format, width, height, surfaceId) : kNoObject;
}

std::int32_t PresentationLibrary::RecreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                                  std::int32_t* surfaceId) {
  return object_ ? object_->RecreateSurface(format, width, height, surfaceId) : kNoObject;
}

std::int32_t PresentationLibrary::LoadFrame(platform::HWND window, const void* pixels, std::int32_t zero,
                                            std::int32_t pixelCode, const platform::RECT* source,
                                            std::int32_t surfaceId) {
  return object_ ? object_->LoadFrame(window, pixels, zero, pixelCode, source, surfaceId) : kNoObject;
}

std::int32_t PresentationLibrary::ScaleSurface(const platform::RECT* source, const platform::RECT* destination,
                                               std::int32_t sourceId, std::int32_t viewId) {
  return object_ ? object_->ScaleSurface(source, destination, sourceId, viewId) : kNoObject;
}

// Here the destination comes first, while ScaleSurface takes the source first. Both are RECT
// pointers, so the compiler does not notice a swap.
std::int32_t PresentationLibrary::ShowSurface(platform::HWND window, const platform::RECT* destination,
                                              const platform::RECT* area, std::int32_t viewId) {
  return object_ ? object_->ShowSurface(window, destination, area, viewId) : kNoObject;
}

// Takes the colour as three separate numbers before the rectangle; FrameRect and DrawLine take one
// COLORREF after the geometry.
std::int32_t PresentationLibrary::FillRect(platform::HWND window, std::int32_t red, std::int32_t green,
                                           std::int32_t blue, const platform::RECT* rect, std::int32_t surfaceId) {
  return object_ ? object_->FillRect(window, red, green, blue, rect, surfaceId) : kNoObject;
}

std::int32_t PresentationLibrary::FrameRect(platform::HWND window, const platform::RECT* rect, std::int32_t lineWidth,
                                            platform::COLORREF color, std::int32_t surfaceId) {
  return object_ ? object_->FrameRect(window, rect, lineWidth, color, surfaceId) : kNoObject;
}

std::int32_t PresentationLibrary::BindWindow(platform::HWND window) {
  return object_ ? object_->BindWindow(window) : kNoObject;
}

std::int32_t PresentationLibrary::DrawLine(platform::HWND window, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                           std::int32_t y1, std::int32_t lineWidth, platform::COLORREF color,
                                           std::int32_t surfaceId) {
  return object_ ? object_->DrawLine(window, x0, y0, x1, y1, lineWidth, color, surfaceId) : kNoObject;
}
