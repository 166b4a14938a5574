#include "host/presenter/Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/text/CodePage.h"
#include "platform/api/WinUser.h"

using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

constexpr int kMinimumSide = 64;

// The virtual-key code of a key, by its meaning in the person's layout (as
// Windows gives letters and digits); 0 for keys the window system has no
// code for here.
platform::UINT VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<platform::UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<platform::UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return platform::VK_F1 + static_cast<platform::UINT>(key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return platform::VK_NUMPAD0 + 1 + static_cast<platform::UINT>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0:
      return platform::VK_NUMPAD0;
    case SDLK_BACKSPACE:
      return platform::VK_BACK;
    case SDLK_TAB:
      return platform::VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return platform::VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return platform::VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return platform::VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return platform::VK_MENU;
    case SDLK_ESCAPE:
      return platform::VK_ESCAPE;
    case SDLK_SPACE:
      return platform::VK_SPACE;
    case SDLK_PAGEUP:
      return platform::VK_PRIOR;
    case SDLK_PAGEDOWN:
      return platform::VK_NEXT;
    case SDLK_END:
      return platform::VK_END;
    case SDLK_HOME:
      return platform::VK_HOME;
    case SDLK_LEFT:
      return platform::VK_LEFT;
    case SDLK_UP:
      return platform::VK_UP;
    case SDLK_RIGHT:
      return platform::VK_RIGHT;
    case SDLK_DOWN:
      return platform::VK_DOWN;
    case SDLK_INSERT:
      return platform::VK_INSERT;
    case SDLK_DELETE:
      return platform::VK_DELETE;
    default:
      return 0;
  }
}

// The characters Windows' TranslateMessage makes of keys that SDL reports
// as no text: control characters, and Ctrl with a letter. 0 for none.
unsigned char ControlCharacter(SDL_Keycode key, Uint16 mods) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return '\r';
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_TAB:
      return '\t';
    case SDLK_ESCAPE:
      return 0x1B;
    default:
      break;
  }
  if ((mods & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned char>(key - SDLK_a + 1);
  return 0;
}

bool ButtonOf(Uint8 sdlButton, platform::MouseButton* out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      *out = platform::MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      *out = platform::MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      *out = platform::MouseButton::Middle;
      return true;
    default:
      return false;
  }
}

}  // namespace

Presenter::Presenter(platform::Desktop& desktop) : desktop_(desktop) {}

Presenter::~Presenter() {
  desktop_.SetModalFrame(nullptr);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Presenter::Open(const std::string& title) {
  if (window_ != nullptr) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // Without a display SDL falls back to drivers that show nobody anything;
  // only someone who asked for one by name gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((driver == "offscreen" || driver == "dummy") && (chosen == nullptr || chosen[0] == '\0')) {
    error_ = "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)";
    return false;
  }
  driver_ = driver;
  shown_ = desktop_.CaptureScreen();
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, shown_.width(),
                             shown_.height(), SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumSide, kMinimumSide);
  SDL_StartTextInput();
  clockSynced_ = steady_clock::now();
  nextFrame_ = clockSynced_;
  // A modal dialog's loop has no other way to show itself or to hear the
  // person who is to answer it.
  desktop_.SetModalFrame([this] { RunFrame(); });
  Present();
  return true;
}

bool Presenter::RunFrame() {
  if (window_ == nullptr || closed_) return false;
  const auto now = steady_clock::now();
  const int wait = static_cast<int>(
      std::max<long long>(0, std::chrono::duration_cast<milliseconds>(nextFrame_ - now).count()));
  SDL_Event event;
  bool have = SDL_WaitEventTimeout(&event, wait) == 1;
  // Input is delivered at the time the clock shows once it has caught up:
  // a frame is short against the double-click time.
  AdvanceClock();
  while (have) {
    Handle(event);
    if (closed_) return false;
    have = SDL_PollEvent(&event) == 1;
  }
  desktop_.PumpUntilIdle();
  Present();
  nextFrame_ = steady_clock::now() + milliseconds(kFrameMs);
  return true;
}

void Presenter::AdvanceClock() {
  const auto now = steady_clock::now();
  const long long ms = std::chrono::duration_cast<milliseconds>(now - clockSynced_).count();
  if (ms <= 0) return;
  // Whole milliseconds only; the rest is carried to the next frame.
  clockSynced_ += milliseconds(ms);
  desktop_.Advance(static_cast<platform::DWORD>(ms));
}

void Presenter::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      platform::PostQuitMessage(0);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
        platform::PostQuitMessage(0);
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Resize(event.window.data1, event.window.data2);
      }
      return;
    case SDL_MOUSEMOTION:
      desktop_.MovePointer(event.motion.x, event.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      platform::MouseButton button;
      if (!ButtonOf(event.button.button, &button)) return;
      const platform::POINT p{event.button.x, event.button.y};
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // Drags that leave the window keep reporting, as under capture.
        if (buttonsHeld_++ == 0) SDL_CaptureMouse(SDL_TRUE);
        desktop_.Press(p, button);
      } else {
        if (buttonsHeld_ > 0 && --buttonsHeld_ == 0) SDL_CaptureMouse(SDL_FALSE);
        desktop_.Release(p, button);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) desktop_.Wheel(desktop_.Pointer(), notches * platform::WHEEL_DELTA);
      return;
    }
    case SDL_KEYDOWN:
      HandleKey(event, true);
      return;
    case SDL_KEYUP:
      HandleKey(event, false);
      return;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      return;
    default:
      return;
  }
}

void Presenter::HandleKey(const SDL_Event& event, bool down) {
  const platform::UINT vk = VirtualKey(event.key.keysym.sym);
  if (vk == 0) return;
  if (!down) {
    desktop_.KeyUp(vk);
    return;
  }
  desktop_.KeyDown(vk, event.key.repeat != 0);
  const unsigned char ch = ControlCharacter(event.key.keysym.sym, event.key.keysym.mod);
  if (ch != 0) desktop_.Char(ch);
}

// Text comes as UTF-8; windows of the module read ANSI characters, one
// WM_CHAR per byte (a double-byte character comes as its two bytes), with
// '?' for what the code page cannot write.
void Presenter::HandleText(const char* utf8) {
  const std::string ansi = platform::WideToAnsi(platform::Utf8ToWide(utf8));
  for (char c : ansi) desktop_.Char(static_cast<unsigned char>(c));
}

void Presenter::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  desktop_.ResizeScreen(width, height);
  if (onScreenResized) onScreenResized(width, height);
}

void Presenter::Present() {
  shown_ = desktop_.CaptureScreen();
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr || shown_.empty()) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(shown_.bits(), shown_.width(), shown_.height(), 32,
                                                           shown_.pitch(), SDL_PIXELFORMAT_RGB888);
  if (source == nullptr) return;
  // Between a resize and the screen following it the two sizes differ for
  // a frame; what the screen does not cover is black, not stale.
  if (target->w != shown_.width() || target->h != shown_.height()) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  }
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(window_);
}
