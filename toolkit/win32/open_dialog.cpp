// The file-open dialog on Win32: the system's common dialog.
//
// The dialog is asked not to change the current directory (OFN_NOCHANGEDIR):
// as the user browses it would move it to every folder visited, even when the
// dialog is then cancelled, and a cancelled dialog must leave the command's
// output where the last choice put it. OK sets the chosen file's folder as the
// current directory instead.

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "toolkit/form.h"
#include "toolkit/open_dialog.h"
#include "toolkit/placement.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

constexpr std::size_t kMaxPath = 259;  // characters of a name, without the terminating zero

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    // "C:\" keeps its backslash: "C:" alone is the drive's current folder.
    return path.substr(0, slash == 2 && path[1] == L':' ? slash + 1 : slash);
}

// Placed once the dialog has its size: centred across and a third of the way
// down the screen of the window that owns it.
UINT_PTR CALLBACK PlaceWhenReady(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
        const HWND dialog = GetParent(child);
        RECT r{};
        GetWindowRect(dialog, &r);
        const HWND owner = GetWindow(dialog, GW_OWNER);
        const TPoint place =
            DialogTopLeft(win32::WorkAreaOf(owner ? owner : dialog), r.right - r.left, r.bottom - r.top);
        SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

}  // namespace

bool TOpenDialog::Execute() {
    std::wstring last = win32::Utf16(fileName_);
    if (last.size() > kMaxPath) last.resize(kMaxPath);
    std::vector<wchar_t> name(kMaxPath + 1, L'\0');
    std::copy(last.begin(), last.end(), name.begin());
    // The folder too: some dialogs take only the name from a full path.
    const std::wstring folder = FolderOf(last);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_.Visible() ? owner_.Peer().window : nullptr;
    dialog.lpstrFilter = L"*.txt\0*.txt\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // One file, existing or not, in a folder that need not exist either; no
    // read-only box; no default extension; no title of its own.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    dialog.lpfnHook = PlaceWhenReady;
    if (!GetOpenFileNameW(&dialog)) return false;  // cancelled, or a name too long: nothing changes

    const std::wstring chosen(name.data());
    fileName_ = win32::Utf8(chosen);
    // The folder of a name typed for a missing folder cannot become current;
    // the current directory then stays as it was.
    SetCurrentDirectoryW(FolderOf(chosen).c_str());
    return true;
}

}  // namespace tarvilon::toolkit
