#pragma once
// The name a screen reader gives a control whose window text is no name (an
// edit box's text is its value). Win32 names such a control by the system's
// annotation of its window handle (oleacc's IAccPropServices): the standard
// accessible object of the window then answers with it, for a client in any
// process. Private to toolkit/win32/; COM must be initialized on the thread
// (the application does it).

#include <windows.h>

#include <string>

namespace tarvilon::toolkit::win32 {

// False where the system keeps no such annotation; the control then goes
// without a name, as it did before.
bool SetAccessibleName(HWND control, const std::wstring& name);

// Before the control's window goes: the annotation outlives the window
// otherwise, and would name a later window that gets the same handle.
void ClearAccessibleName(HWND control);

}  // namespace tarvilon::toolkit::win32
