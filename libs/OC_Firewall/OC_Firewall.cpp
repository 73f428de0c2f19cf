// Windows Firewall: is it on, is a program allowed, allow it, remove it.
#include <windows.h>
#include <initguid.h>
#include <netfw.h>
#include <oleauto.h>
#include "FirewallText.h"

#define OC_EXPORT extern "C"

namespace {
// COM for this call: a single-threaded apartment, or whatever the thread already has.
class ComScope {
public:
    ComScope() {
        HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        m_uninit = SUCCEEDED(hr);
        m_ok = m_uninit || hr == RPC_E_CHANGED_MODE;
    }
    ~ComScope() {
        if (m_uninit) ::CoUninitialize();
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_uninit = false;
};

template <class T>
void Release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

class Bstr {
public:
    explicit Bstr(const std::wstring& s) : m_s(::SysAllocString(s.c_str())) {}
    explicit Bstr(const wchar_t* s) : m_s(::SysAllocString(s)) {}
    ~Bstr() { ::SysFreeString(m_s); }
    operator BSTR() const { return m_s; }

private:
    BSTR m_s;
};

bool NtSixOrLater() {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof(v);
    return ::GetVersionExA(&v) && IsNtSixOrLater(v);
}

// The current profile of the firewall manager's local policy.
INetFwProfile* CurrentProfile() {
    INetFwMgr* mgr = nullptr;
    INetFwPolicy* policy = nullptr;
    INetFwProfile* profile = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr, (void**)&mgr)) &&
        SUCCEEDED(mgr->get_LocalPolicy(&policy)) && policy)
        if (FAILED(policy->get_CurrentProfile(&profile))) profile = nullptr;
    Release(policy);
    Release(mgr);
    return profile;
}

// Runs work on the current profile inside this call's COM; FALSE when either is missing.
template <class Work>
BOOL WithCurrentProfile(Work work) {
    ComScope com;
    if (!com.ok()) return FALSE;
    INetFwProfile* profile = CurrentProfile();
    if (!profile) return FALSE;
    BOOL result = work(profile);
    Release(profile);
    return result;
}

INetFwAuthorizedApplications* AuthorizedApps(INetFwProfile* profile) {
    INetFwAuthorizedApplications* apps = nullptr;
    if (FAILED(profile->get_AuthorizedApplications(&apps))) return nullptr;
    return apps;
}

// 1 listed and enabled, 0 absent or disabled, -1 the list cannot be read.
int ListedAndEnabled(INetFwProfile* profile, const std::wstring& path) {
    INetFwAuthorizedApplications* apps = AuthorizedApps(profile);
    if (!apps) return -1;
    INetFwAuthorizedApplication* app = nullptr;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    Bstr name(path);
    if (FAILED(apps->Item(name, &app)) || !app || FAILED(app->get_Enabled(&enabled))) enabled = VARIANT_FALSE;
    Release(app);
    Release(apps);
    return enabled != VARIANT_FALSE ? 1 : 0;
}

BOOL AddAuthorizedApp(const char* path, const char* name) {
    return WithCurrentProfile([&](INetFwProfile* profile) -> BOOL {
        std::wstring wpath = Widen(path, CP_THREAD_ACP);
        if (ListedAndEnabled(profile, wpath) == 1) return TRUE;
        INetFwAuthorizedApplications* apps = AuthorizedApps(profile);
        if (!apps) return FALSE;
        INetFwAuthorizedApplication* app = nullptr;
        BOOL result = FALSE;
        if (SUCCEEDED(::CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_INetFwAuthorizedApplication, (void**)&app))) {
            Bstr image(wpath), entry(Widen(name, CP_THREAD_ACP));
            result = SUCCEEDED(app->put_ProcessImageFileName(image)) && SUCCEEDED(app->put_Name(entry)) &&
                     SUCCEEDED(apps->Add(app));
        }
        Release(app);
        Release(apps);
        return result;
    });
}

// 1 a rule with this name and program exists, 0 none, -1 the rules cannot be walked.
int FindRule(INetFwRules* rules, const wchar_t* name, const wchar_t* app) {
    IUnknown* unknown = nullptr;
    IEnumVARIANT* walk = nullptr;
    if (FAILED(rules->get__NewEnum(&unknown)) || !unknown ||
        FAILED(unknown->QueryInterface(IID_IEnumVARIANT, (void**)&walk)) || !walk) {
        Release(unknown);
        return -1;
    }
    Release(unknown);
    int found = 0;
    VARIANT item;
    ::VariantInit(&item);
    ULONG fetched = 0;
    while (!found && walk->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        INetFwRule* rule = nullptr;
        if ((item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN) && item.punkVal &&
            SUCCEEDED(item.punkVal->QueryInterface(IID_INetFwRule, (void**)&rule)) && rule) {
            BSTR ruleName = nullptr, ruleApp = nullptr;
            if (SUCCEEDED(rule->get_Name(&ruleName)) && SUCCEEDED(rule->get_ApplicationName(&ruleApp)))
                found = RuleMatches(ruleName, ruleApp, name, app) ? 1 : 0;
            ::SysFreeString(ruleName);
            ::SysFreeString(ruleApp);
        }
        Release(rule);
        ::VariantClear(&item);
    }
    Release(walk);
    return found;
}

BOOL AddRule(const char* path, const char* name) {
    wchar_t wpath[256], wname[256];
    if (!WidenBounded(path, wpath, 256, CP_ACP) || !WidenBounded(name, wname, 256, CP_ACP)) return FALSE;
    // COM first: the rule search needs it as much as the addition.
    ComScope com;
    if (!com.ok()) return FALSE;
    INetFwPolicy2* policy = nullptr;
    INetFwRules* rules = nullptr;
    INetFwRule* rule = nullptr;
    BOOL result = FALSE;
    if (SUCCEEDED(::CoCreateInstance(CLSID_NetFwPolicy2, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwPolicy2,
                                     (void**)&policy)) &&
        SUCCEEDED(policy->get_Rules(&rules)) && rules && FindRule(rules, wname, wpath) == 0 &&
        SUCCEEDED(::CoCreateInstance(CLSID_NetFwRule, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwRule, (void**)&rule))) {
        Bstr ruleName(wname), empty(L""), app(wpath);
        result = SUCCEEDED(rule->put_Name(ruleName)) && SUCCEEDED(rule->put_Description(empty)) &&
                 SUCCEEDED(rule->put_ApplicationName(app)) && SUCCEEDED(rule->put_Protocol(256)) &&
                 SUCCEEDED(rule->put_Enabled(VARIANT_TRUE)) && SUCCEEDED(rule->put_Profiles(0x7FFFFFFF)) &&
                 SUCCEEDED(rule->put_Action(NET_FW_ACTION_ALLOW)) && SUCCEEDED(rules->Add(rule));
    }
    Release(rule);
    Release(rules);
    Release(policy);
    return result;
}
}  // namespace

OC_EXPORT BOOL WINAPI OC_WindowsFirewallIsOn(int* on) {
    if (!on) return FALSE;
    return WithCurrentProfile([&](INetFwProfile* profile) -> BOOL {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        if (FAILED(profile->get_FirewallEnabled(&enabled))) return FALSE;
        *on = enabled != VARIANT_FALSE ? 1 : 0;
        return TRUE;
    });
}

OC_EXPORT BOOL WINAPI OC_WindowsFirewallAddApp(const char* path, const char* name) {
    if (!path || !name) return FALSE;
    return NtSixOrLater() ? AddRule(path, name) : AddAuthorizedApp(path, name);
}

OC_EXPORT BOOL WINAPI OC_WindowsFirewallDeleteApp(const char* path) {
    if (NtSixOrLater()) return TRUE;
    if (!path) return FALSE;
    return WithCurrentProfile([&](INetFwProfile* profile) -> BOOL {
        INetFwAuthorizedApplications* apps = AuthorizedApps(profile);
        if (!apps) return FALSE;
        Bstr image(Widen(path, CP_THREAD_ACP));
        BOOL result = SUCCEEDED(apps->Remove(image));
        Release(apps);
        return result;
    });
}

OC_EXPORT BOOL WINAPI OC_WindowsFirewallAppIsEnabled(const char* path, int* enabled) {
    if (!path || !enabled) return FALSE;
    return WithCurrentProfile([&](INetFwProfile* profile) -> BOOL {
        int listed = ListedAndEnabled(profile, Widen(path, CP_THREAD_ACP));
        if (listed < 0) return FALSE;
        *enabled = listed;
        return TRUE;
    });
}
