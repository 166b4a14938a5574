// Every member of the public header's exported classes, referenced once: the
// object compiled for the MSVC target imports each under its decorated name,
// which check_exports.sh compares with what the DLL exports.
#include "WinTypes.h"

#define RZ_HOST_WINDOWS_TYPES
#include "RZ_EXPORT_DLL.h"

namespace {

struct Derived : RZEXPOTDLL_Callback {
  bool LockFrame(int) override { return false; }
  bool UnlockFrame(int) override { return false; }
  bool GetFrame(int, RZ_Frame*) override { return false; }
  bool CommandEx(int, int, int, void*, int) override { return false; }
};

}  // namespace

void* referenced[40];
int count;

template <class Member>
void Reference(Member m) {
  referenced[count++] = *reinterpret_cast<void**>(&m);
}

void ReferenceEveryMember() {
  Reference(&RZ_VIDEO::operator=);
  Reference(&RZ_VIDEO::Init);
  Reference(&RZ_VIDEO::RegCallback);
  Reference(&RZ_VIDEO::RegCallbackEx);
  Reference(&RZ_VIDEO::RegCallbackClass);
  Reference(&RZ_VIDEO::CreateDiag);
  Reference(&RZ_VIDEO::ShowDialog);
  Reference(&RZ_VIDEO::HideDialog);
  Reference(&RZ_VIDEO::ChangeViewSize);
  Reference(&RZ_VIDEO::CloseDialog);
  Reference(&RZ_VIDEO::SendVideo);
  Reference(&RZ_VIDEO::VideoLost);
  Reference(&RZ_VIDEO::EnableDirectDraw);
  Reference(&RZ_VIDEO::SetPtzIOEnable);
  Reference(&RZ_VIDEO::SetPtzCamera);
  Reference(&RZ_VIDEO::SetPtzCamProperty);
  Reference(&RZ_VIDEO::SendPreset);
  Reference(&RZ_VIDEO::SendAuto);
  Reference(&RZ_VIDEO::SetViewData);
  Reference(&RZ_VIDEO::SetIOStatus);
  Reference(&RZ_VIDEO::SetIOPinName);
  Reference(&RZ_VIDEO::SetInfo);
  Reference(&RZ_VIDEO::LoseFocus);
  Reference(&RZ_VIDEO::ShowString);
  Reference(&RZ_DATA::operator=);
  Reference(&RZ_DATA::GetCamSetStatus);
  Reference(&RZ_DATA::GetCamEnableStatus);
  Reference(&RZ_DATA::GetCamData);
  Reference(&RZ_DATA::GetSaveData);
  Reference(&RZ_DATA::GetSaveDataEx);
  Reference(&RZEXPOTDLL_Callback::operator=);
  // The constructors and the destructor, through a derived class.
  Derived a;
  Derived b(a);
  (void)b;
}
