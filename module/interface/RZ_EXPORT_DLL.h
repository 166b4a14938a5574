#pragma once
// RZ_EXPORT_DLL: the public header for hosts.
//
// A host loads the module and talks to it only through the classes and
// records declared here:
//   RZ_VIDEO             one live view per object (created, shown, fed with frames)
//   RZ_DATA              queries over the saved sets, without a view
//   RZEXPOTDLL_Callback  implemented by the host: frame fetching and commands
//
// Records are little-endian with 4-byte fields at fixed offsets. The offsets
// below are those of a 32-bit build; on a 64-bit build pointer fields take 8
// bytes and the other fields keep their order.
#if defined(RZ_HOST_WINDOWS_TYPES)
// A host that declares the few Windows types the header names itself
// (HWND, RECT and BITMAPINFOHEADER, at global scope as the system's headers
// declare them) and has no C++ library: a freestanding Windows host.
#include <stddef.h>
#include <stdint.h>
namespace std {
using ::int32_t;
using ::uint32_t;
using ::uint8_t;
}  // namespace std
namespace platform {
using ::BITMAPINFOHEADER;
using ::HWND;
using ::RECT;
}  // namespace platform
#else
#include <cstddef>
#include <cstdint>

#include "platform/api/WinDef.h"
#endif

#if defined(_WIN32)
#  if defined(RZ_BUILDING_MODULE)
#    define RZ_EXPORT __declspec(dllexport)
#  else
#    define RZ_EXPORT __declspec(dllimport)
#  endif
#else
#  define RZ_EXPORT __attribute__((visibility("default")))
#endif

#define RZ_LAYOUT(type, field, offset32) \
  static_assert(sizeof(void*) != 4 || offsetof(type, field) == (offset32), #type "." #field " offset")
#define RZ_SIZE32(type, size32) static_assert(sizeof(void*) != 4 || sizeof(type) == (size32), #type " size")

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// A view's place in its parent window's client area.
struct RZ_Rect {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};
static_assert(sizeof(RZ_Rect) == 16, "RZ_Rect size");

// One camera announced by the host.
struct RZ_CamEntry {
  std::int32_t index;  // camera number 0 to 127
  char name[64];       // display name, copied as 64 raw bytes
  std::uint8_t unused[4];
};
static_assert(sizeof(RZ_CamEntry) == 72, "RZ_CamEntry size");
static_assert(offsetof(RZ_CamEntry, name) == 4, "RZ_CamEntry.name offset");

// One IO module with its pin states and flags.
struct RZ_Module {
  std::int32_t inputCount;     // 0 to 16
  std::int32_t outputCount;    // 0 to 16
  std::int32_t* inputStates;   // [inputCount]
  std::int32_t* outputStates;  // [outputCount], 1 = active
  std::uint8_t* inputFlags;    // [inputCount]
  std::uint8_t* outputFlags;   // [outputCount], 1 = may be bound to a set
};
RZ_SIZE32(RZ_Module, 24);
RZ_LAYOUT(RZ_Module, inputStates, 8);
RZ_LAYOUT(RZ_Module, outputStates, 12);
RZ_LAYOUT(RZ_Module, inputFlags, 16);
RZ_LAYOUT(RZ_Module, outputFlags, 20);

// Host information; the module reads only the named fields.
struct RZ_Init {
  std::uint8_t unused0[8];
  std::int32_t camCount;      // entries in cameraEntries
  std::int32_t moduleCount;   // entries in modules
  std::uint8_t unused1[132];
  RZ_Module* modules;         // [moduleCount], in module order
  RZ_CamEntry* cameraEntries; // [camCount]
};
static_assert(offsetof(RZ_Init, camCount) == 8, "RZ_Init.camCount offset");
static_assert(offsetof(RZ_Init, moduleCount) == 12, "RZ_Init.moduleCount offset");
RZ_LAYOUT(RZ_Init, modules, 148);
RZ_LAYOUT(RZ_Init, cameraEntries, 152);
RZ_SIZE32(RZ_Init, 156);

// What a set press or a PTZ command is about, passed to onCommand.
struct RZ_CurData {
  std::int32_t type;    // the set's type; 0 for PTZ commands
  std::int32_t pin;     // the set's output pin; -1 for PTZ commands
  std::int32_t module;  // the set's IO module; -1 for PTZ commands
  std::int32_t camera;  // the view's camera number
};
static_assert(sizeof(RZ_CurData) == 16, "RZ_CurData size");

// A PTZ camera's capabilities.
struct RZ_PTZ_DOME_DATA {
  std::int32_t tiltSupported;
  std::int32_t panSupported;
  std::int32_t ptzCaps;
  std::int32_t homeSupported;
  std::int32_t zoomSupported;
  std::int32_t focusSupported;
  std::int32_t autoFocusSupported;
  std::int32_t reserved;
  std::int32_t presetCount;
  std::int32_t autoCount;
};
static_assert(sizeof(RZ_PTZ_DOME_DATA) == 40, "RZ_PTZ_DOME_DATA size");
static_assert(offsetof(RZ_PTZ_DOME_DATA, presetCount) == 32, "RZ_PTZ_DOME_DATA.presetCount offset");
static_assert(offsetof(RZ_PTZ_DOME_DATA, autoCount) == 36, "RZ_PTZ_DOME_DATA.autoCount offset");

// A frame handed out by RZEXPOTDLL_Callback::GetFrame. Both pointers must stay
// valid until the matching UnlockFrame.
struct RZ_Frame {
  platform::BITMAPINFOHEADER* header;
  void* bits;
  std::uint8_t unused[128];
};
RZ_LAYOUT(RZ_Frame, bits, 4);
RZ_LAYOUT(RZ_Frame, unused, 8);
RZ_SIZE32(RZ_Frame, 136);

// A set's rectangle in 320 x 240 reference units, stored top, bottom, left, right.
struct RZ_SetRect {
  std::int32_t top;
  std::int32_t bottom;
  std::int32_t left;
  std::int32_t right;
};

// One set: a rectangular region bound to an IO output, 60 bytes.
struct RZ_Set {
  RZ_SetRect rect;
  char msg[32];         // zero-terminated, at most 31 characters, ANSI code page
  std::int32_t type;    // action type, handed to the host as it is
  std::int32_t module;  // IO module 0 to 8; negative marks an unused slot
  std::int32_t pin;     // output pin 0 to 15; -1 when none

  // The cleared state, which is also that of a new set.
  void Clear() {
    rect = RZ_SetRect{0, 0, 0, 0};
    for (char& c : msg) c = 0;
    type = 2;
    module = -1;
    pin = -1;
  }
};
static_assert(sizeof(RZ_Set) == 60, "RZ_Set size");
static_assert(offsetof(RZ_Set, msg) == 16, "RZ_Set.msg offset");
static_assert(offsetof(RZ_Set, type) == 48, "RZ_Set.type offset");
static_assert(offsetof(RZ_Set, module) == 52, "RZ_Set.module offset");
static_assert(offsetof(RZ_Set, pin) == 56, "RZ_Set.pin offset");

// The first 64 cameras' saved sets at once, filled by RZ_DATA::GetSaveData.
struct RZ_SaveData {
  std::int32_t unused;
  std::uint32_t enableMask;     // bit i: camera i (0 to 31) enabled
  std::uint32_t colors[64];     // COLORREF of cameras 0 to 63
  std::int32_t setCounts[64];
  RZ_Set sets[64][32];
};
static_assert(offsetof(RZ_SaveData, enableMask) == 4, "RZ_SaveData.enableMask offset");
static_assert(offsetof(RZ_SaveData, colors) == 8, "RZ_SaveData.colors offset");
static_assert(offsetof(RZ_SaveData, setCounts) == 264, "RZ_SaveData.setCounts offset");
static_assert(offsetof(RZ_SaveData, sets) == 520, "RZ_SaveData.sets offset");
static_assert(sizeof(RZ_SaveData) == 123400, "RZ_SaveData size");

// A continuous PTZ move, handed to CommandEx by address for the call only.
struct RZ_PtzMove {
  std::int32_t panSpeed;   // -32 to 32, positive moves right
  std::int32_t tiltSpeed;  // -32 to 32, positive moves up
  std::int32_t camera;
  std::uint8_t reserved[128];  // zero
};
static_assert(sizeof(RZ_PtzMove) == 140, "RZ_PtzMove size");

// An aim-at-area or aim-at-point request, packed without alignment.
#pragma pack(push, 1)
struct RZ_PtzCenter {
  std::int32_t viewWidth;   // client width of the view
  std::int32_t viewHeight;  // client height of the view
  platform::RECT area;      // left, top, right, bottom in client pixels
  std::uint8_t isArea;      // 1 dragged area, 0 single point
  std::int32_t camera;
};
#pragma pack(pop)
static_assert(sizeof(RZ_PtzCenter) == 29, "RZ_PtzCenter size");
static_assert(offsetof(RZ_PtzCenter, isArea) == 24, "RZ_PtzCenter.isArea offset");
static_assert(offsetof(RZ_PtzCenter, camera) == 25, "RZ_PtzCenter.camera offset");

#undef RZ_LAYOUT
#undef RZ_SIZE32

// ---------------------------------------------------------------------------
// Callbacks registered by the host (module-wide; the latest registration
// replaces the previous one for every view)
// ---------------------------------------------------------------------------

// The host is to start sending frames of camera (context is null).
typedef void (*RZ_CameraSwitchCallback)(void* context, int camera);
// A set press (code 0) or release (code 1), or a PTZ command code and value.
typedef bool (*RZ_CommandCallback)(void* context, RZ_CurData data, int code, int value);
// PTZ area, centring and continuous-move requests.
typedef bool (*RZ_CommandExCallback)(void* context, int code, int a, int b, void* data);

// ---------------------------------------------------------------------------
// RZ_VIDEO::SetInfo: the first argument names what the call sets or reads;
// any other value does nothing. The third and fifth arguments are not read.
// ---------------------------------------------------------------------------

enum RZ_SetInfoType {
  RZ_INFO_HOST_CONTEXT = 0,     // p: the first argument of onCommand and the view's onCommandEx calls
  RZ_INFO_NONE_1 = 1,           // nothing
  RZ_INFO_NONE_2 = 2,           // nothing
  RZ_INFO_GET_ZOOM_WINDOW = 3,  // value RZ_ZOOM_WINDOW_VALUES: the digital zoom window copied to p
  RZ_INFO_SET_ZOOM_WINDOW = 4,  // value RZ_ZOOM_WINDOW_VALUES: the digital zoom window copied from p
  RZ_INFO_PULL_FRAMES = 5,      // value 1: the view fetches frames through its callback object
  RZ_INFO_RELOAD_CAMERA = 6,    // the settings file read again, the view bound to its camera's record
  RZ_INFO_SET_PARENT = 7,       // p: the window that becomes the view window's parent
  RZ_INFO_SELECT_CAMERA = 8,    // value: the camera the view switches to
  RZ_INFO_HOST_INFO = 9,        // p: an RZ_Init, applied as Init applies it, the view kept
  RZ_INFO_REFUSE_FRAMES = 10,   // value not 0: SendVideo copies nothing; 0: frames are taken again
  RZ_INFO_BACK_COLOR = 11,      // p: the COLORREF of the bars beside the picture, as the pointer's value
  RZ_INFO_KEEP_ASPECT = 12,     // value not 0: the picture keeps its aspect ratio
};

// The zoom window is four doubles: left, right, top, bottom as fractions of
// the frame's width and height.
enum { RZ_ZOOM_WINDOW_VALUES = 4 };

// ---------------------------------------------------------------------------
// Exported classes
// ---------------------------------------------------------------------------

class CRZDialog;

// Implemented by the host and registered on a view: the view fetches frames
// through it in pull mode and reports PTZ and mouse commands to it. Called on
// the view's window thread (frame calls of a camera switch: on the thread
// that asked for the switch).
class RZ_EXPORT RZEXPOTDLL_Callback {
 public:
  RZEXPOTDLL_Callback();
  RZEXPOTDLL_Callback(const RZEXPOTDLL_Callback& other);
  ~RZEXPOTDLL_Callback();
  RZEXPOTDLL_Callback& operator=(const RZEXPOTDLL_Callback& other);

  // A frame of camera is available; UnlockFrame follows when it returns true.
  virtual bool LockFrame(int camera) = 0;
  // The frame handed out by GetFrame is no longer used. The result is ignored.
  virtual bool UnlockFrame(int camera) = 0;
  // Fills out->header and out->bits; both must stay valid until UnlockFrame.
  virtual bool GetFrame(int camera, RZ_Frame* out) = 0;
  // PTZ requests and view notifications. The result is ignored.
  virtual bool CommandEx(int code, int a, int b, void* data, int extra) = 0;
};

// One live view. The host allocates the object; Init is its first call.
class RZ_EXPORT RZ_VIDEO {
 public:
  RZ_VIDEO& operator=(const RZ_VIDEO& other);

  // Forgets any view (without destroying it) and applies the host
  // information (cameras, IO modules); a null record applies nothing.
  void Init(RZ_Init* init);
  // Module-wide callbacks; null disables a slot.
  void RegCallback(RZ_CameraSwitchCallback cameraSwitch, RZ_CommandCallback command);
  void RegCallbackEx(RZ_CommandExCallback commandEx);
  // False without a view or for a null object.
  bool RegCallbackClass(RZEXPOTDLL_Callback* callback);

  // Creates the view object (no window yet) in mode 0 live, 1 setup or 2
  // standalone, for camera.
  void CreateDiag(int mode, int camera);
  // Creates and shows the view window as a child of parent at rect (parent
  // client pixels) and returns it; in setup mode runs the setup dialog
  // modally and returns null. Call on the thread that runs parent's messages.
  platform::HWND ShowDialog(platform::HWND parent, RZ_Rect rect);
  void HideDialog(bool show);
  void ChangeViewSize(RZ_Rect rect);
  // Destroys the view window and the view.
  void CloseDialog();

  // Copies one frame (24-bit bottom-up BGR, or 16-bit YUY2) into the view.
  // Never waits more than 1 ms for a lock: a busy view drops the frame.
  void SendVideo(platform::BITMAPINFOHEADER* header, void* bits);
  void VideoLost();
  void EnableDirectDraw(bool enable);

  void SetPtzIOEnable(bool enable);
  void SetPtzCamera(unsigned long type);
  void SetPtzCamProperty(RZ_PTZ_DOME_DATA data);
  // count names of 64 bytes each (at most 256 presets, 64 auto runs).
  void SendPreset(int count, char (*names)[64]);
  void SendAuto(int count, char (*names)[64]);

  // The sets of the view's camera (count up to 32).
  void SetViewData(int camera, unsigned long color, int count, RZ_Set* sets);
  // Pin states of IO module 0 to 8.
  void SetIOStatus(int module, RZ_Module* status);
  // kind 0 input, 1 output; module 0 to 8, pin 0 to 15.
  void SetIOPinName(int kind, int module, int pin, char* name);
  // type: an RZ_SetInfoType.
  void SetInfo(int type, int value, int unused, void* p, void* unused2);

  void LoseFocus();
  void ShowString(char* text);

 private:
  CRZDialog* view;  // null while no view exists
};

// Queries over the saved settings file. Each call reads the file afresh; the
// object holds no state.
class RZ_EXPORT RZ_DATA {
 public:
  RZ_DATA& operator=(const RZ_DATA& other);

  // out[i] = camera i has sets, for i below count (at most 128 are filled).
  void GetCamSetStatus(bool* out, int count);
  // out[i] = camera i is enabled, for i below count (at most 128 are filled).
  void GetCamEnableStatus(bool* out, int count);
  // One camera's colour, set count and sets; sets must hold 32 records.
  bool GetCamData(int camera, unsigned long& color, int& setCount, RZ_Set* sets);
  // Cameras 0 to 63 as one record.
  bool GetSaveData(RZ_SaveData& data);
  // The saved sets of all cameras as JSON text: called first with a null
  // buffer for the length, then with a buffer of that length for the text.
  bool GetSaveDataEx(int& length, char* buffer);
};
