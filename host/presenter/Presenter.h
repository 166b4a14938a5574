#pragma once
// A real desktop window over a headless screen: it shows the whole virtual
// screen of a Desktop as composed (host windows, views, dialogs, menus,
// tooltips) and hands the person's mouse, keyboard and window size to the
// window system, with the platform clock following real time.
//
// One frame: wait for input until the frame is due, advance the Desktop's
// manual clock by the real time gone since the last frame, deliver the input
// (each delivery pumps), read the screen and put it in the window, 1:1.
// The window's client area is the screen: resizing the window resizes the
// screen. While a modal dialog runs its own loop, that loop shows the frames.
//
// Runs on the thread that owns the windows (the UI thread), which is also
// the thread SDL wants its video calls on.
#include <chrono>
#include <functional>
#include <string>

#include "platform/testing/Desktop.h"
#include "platform/image/Surface.h"

struct SDL_Window;
union SDL_Event;

class Presenter {
 public:
  explicit Presenter(platform::Desktop& desktop);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Opens the window at the screen's size. False with the reason in error().
  bool Open(const std::string& title);
  const std::string& error() const { return error_; }
  // SDL's video driver of the open window (x11, wayland, ...).
  const std::string& driver() const { return driver_; }

  // One frame; false once the person has closed the window (then a quit is
  // posted, which ends any modal loop in progress).
  bool RunFrame();
  bool closed() const { return closed_; }

  // The picture the last frame put in the window.
  const platform::Surface& Shown() const { return shown_; }

  // The screen took the window's new size; the host fits its windows to it.
  std::function<void(int width, int height)> onScreenResized;

 private:
  static constexpr int kFrameMs = 16;  // about 60 frames a second

  void AdvanceClock();
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_Event& event, bool down);
  void HandleText(const char* utf8);
  void Resize(int width, int height);
  void Present();

  platform::Desktop& desktop_;
  SDL_Window* window_ = nullptr;
  bool sdlStarted_ = false;
  bool closed_ = false;
  int buttonsHeld_ = 0;
  std::string error_;
  std::string driver_;
  platform::Surface shown_;
  std::chrono::steady_clock::time_point clockSynced_;
  std::chrono::steady_clock::time_point nextFrame_;
};
