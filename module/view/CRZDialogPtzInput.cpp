// PTZ gestures of the view's pointer handlers are handled here.
#include "view/CRZDialog.h"

void CRZDialog::PtzPress(platform::POINT) {}

void CRZDialog::PtzDrag(platform::POINT, platform::POINT) {}

void CRZDialog::PtzRelease(platform::POINT) {}

void CRZDialog::PtzLeave() {}

void CRZDialog::PtzDoubleClick(platform::POINT) {}

void CRZDialog::PtzWheel(short, platform::POINT) {}

void CRZDialog::PtzModeMenu(platform::POINT) {}
