// Direct annotation of a window handle, as oleacc offers it.

#include "toolkit/win32/accessible_name.h"

// The GUIDs oleacc.h declares are defined here: the toolchain's import
// libraries lack the annotation service's.
#include <initguid.h>
#include <oleacc.h>

namespace tarvilon::toolkit::win32 {
namespace {

// The system's annotation service, released when it goes out of scope.
class TPropServices {
public:
    TPropServices() {
        CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                         reinterpret_cast<void**>(&services_));
    }
    ~TPropServices() {
        if (services_) services_->Release();
    }
    TPropServices(const TPropServices&) = delete;
    TPropServices& operator=(const TPropServices&) = delete;
    IAccPropServices* operator->() const { return services_; }
    explicit operator bool() const { return services_ != nullptr; }

private:
    IAccPropServices* services_ = nullptr;
};

}  // namespace

bool SetAccessibleName(HWND control, const std::wstring& name) {
    const TPropServices services;
    if (!services) return false;
    return SUCCEEDED(services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                              name.c_str()));
}

void ClearAccessibleName(HWND control) {
    const TPropServices services;
    if (!services) return;
    const MSAAPROPID name = PROPID_ACC_NAME;
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
}

}  // namespace tarvilon::toolkit::win32
