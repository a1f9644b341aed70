// The count box's name for a screen reader on Win32: the label that names it
// in the layout gives it through the system's annotation service. Wine's
// service keeps nothing (SetHwndPropStr answers E_NOTIMPL), so the calls are
// seen through a recording service of the test's own, registered for the
// system's class in this process; what a screen reader reads back through
// oleacc is checked on Windows only.

#include <windows.h>
#include <initguid.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/layout_form.h"
#include "tests/support/win32/under_wine.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

constexpr char kCountBoxLabel[] = "количество шифруемых символов";

struct TAnnotation {
    bool set;  // false: cleared
    HWND window;
    DWORD object;
    DWORD child;
    bool nameOnly;     // the property set, or the only one cleared, is the name
    std::string text;  // set: the name
    bool windowAlive;  // whether the window still existed at the call
};

// The system's annotation service as the toolkit calls it, keeping a log.
class TRecordingServices : public IAccPropServices {
public:
    std::vector<TAnnotation> log;

    HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IAccPropServices) {
            *object = static_cast<IAccPropServices*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }  // lives as long as the test
    ULONG WINAPI Release() override { return 1; }

    HRESULT WINAPI SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property, LPCWSTR text) override {
        log.push_back(
            {true, window, object, child, property == PROPID_ACC_NAME, win32::Utf8(text), IsWindow(window) != FALSE});
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND window, DWORD object, DWORD child, const MSAAPROPID* properties,
                                  int count) override {
        log.push_back({false, window, object, child, count == 1 && properties[0] == PROPID_ACC_NAME, "",
                       IsWindow(window) != FALSE});
        return S_OK;
    }

    // What the toolkit has no use for.
    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return Unexpected();
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return Unexpected(); }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return Unexpected();
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return Unexpected(); }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return Unexpected();
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return Unexpected(); }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return Unexpected(); }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return Unexpected();
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return Unexpected(); }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return Unexpected(); }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return Unexpected(); }

private:
    HRESULT Unexpected() {
        ADD_FAILURE() << "an annotation call the toolkit does not make";
        return E_NOTIMPL;
    }
};

// Hands out the recording service for the system's class.
class TRecordingFactory : public IClassFactory {
public:
    explicit TRecordingFactory(TRecordingServices& services) : services_(services) {}
    HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        return services_.QueryInterface(iid, object);
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

private:
    TRecordingServices& services_;
};

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) win32::Dispatch(message);
}

class RecordedNameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoRegisterClassObject(CLSID_AccPropServices, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &registration_),
                  S_OK);
        form_ = std::make_unique<test::TLayoutForm>();
        form_->Show();
        Pump();
        countBox_ = form_->FindControlByName("Edit1")->Peer().window;
    }
    void TearDown() override {
        form_.reset();
        Pump();
        CoRevokeClassObject(registration_);
    }

    TRecordingServices services_;
    TRecordingFactory factory_{services_};
    DWORD registration_ = 0;
    std::unique_ptr<test::TLayoutForm> form_;
    HWND countBox_ = nullptr;
};

TEST_F(RecordedNameTest, TheCountBoxAloneIsNamedByItsLabel) {
    ASSERT_EQ(services_.log.size(), 1u);
    const TAnnotation& named = services_.log[0];
    EXPECT_TRUE(named.set);
    EXPECT_EQ(named.window, countBox_);
    EXPECT_EQ(named.object, static_cast<DWORD>(OBJID_CLIENT));  // the box itself, not its frame
    EXPECT_EQ(named.child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_TRUE(named.nameOnly);
    EXPECT_EQ(named.text, kCountBoxLabel);
}

// However the window goes, the name goes first, while the box still exists.
struct EndCase {
    const char* name;
    std::function<void(std::unique_ptr<test::TLayoutForm>&)> end;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class NameClearedTest : public RecordedNameTest, public testing::WithParamInterface<EndCase> {};

TEST_P(NameClearedTest, BeforeTheCountBoxGoes) {
    GetParam().end(form_);
    Pump();
    ASSERT_FALSE(IsWindow(countBox_));
    ASSERT_EQ(services_.log.size(), 2u);
    const TAnnotation& cleared = services_.log[1];
    EXPECT_FALSE(cleared.set);
    EXPECT_EQ(cleared.window, countBox_);
    EXPECT_EQ(cleared.object, static_cast<DWORD>(OBJID_CLIENT));
    EXPECT_EQ(cleared.child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_TRUE(cleared.nameOnly);
    EXPECT_TRUE(cleared.windowAlive);
}

INSTANTIATE_TEST_SUITE_P(
    Unit1, NameClearedTest,
    testing::Values(EndCase{"FormDeleted", [](auto& form) { form.reset(); }},
                    EndCase{"WindowClosed", [](auto& form) { SendMessageW(form->Peer().window, WM_CLOSE, 0, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What a screen reader reads: the box's standard accessible object, with the
// system's own annotation service.
TEST(AccessibleNameTest, AScreenReaderReadsTheCountBoxByItsLabel) {
    if (test::UnderWine()) GTEST_SKIP() << "wine's oleacc keeps no annotation (SetHwndPropStr is not implemented)";
    test::TLayoutForm form;
    form.Show();
    Pump();
    IAccessible* box = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form.FindControlByName("Edit1")->Peer().window,
                                         static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&box)),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_EQ(box->get_accName(self, &name), S_OK);
    EXPECT_EQ(name ? win32::Utf8(name) : "(none)", kCountBoxLabel);
    SysFreeString(name);
    box->Release();
}

}  // namespace
}  // namespace tarvilon::toolkit
