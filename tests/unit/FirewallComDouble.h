#pragma once
// A firewall manager and authorised-application objects of this process,
// registered in the calling thread's apartment ahead of the system's: the
// current profile's list of authorised applications is kept in memory, and
// every addition and removal is recorded.
#include <windows.h>
#include <netfw.h>
#include <oleauto.h>
#include <string>
#include <vector>

namespace fwdouble {

inline std::string Narrow(BSTR s) {
    std::string out;
    for (const wchar_t* p = s; p && *p; ++p) out += (char)*p;
    return out;
}

// Objects of the test's own: their life is the test's, so counts are not kept.
#define FWDOUBLE_UNKNOWN                                                                            \
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }                                         \
    ULONG STDMETHODCALLTYPE Release() override { return 1; }                                        \
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {                                  \
        *n = 0;                                                                                     \
        return S_OK;                                                                                \
    }                                                                                               \
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }   \
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {      \
        return E_NOTIMPL;                                                                           \
    }                                                                                               \
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, \
                                     UINT*) override {                                              \
        return E_NOTIMPL;                                                                           \
    }

class App final : public INetFwAuthorizedApplication {
public:
    FWDOUBLE_UNKNOWN
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_INetFwAuthorizedApplication) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* v) override { return Give(name, v); }
    HRESULT STDMETHODCALLTYPE put_Name(BSTR v) override { return Take(v, name); }
    HRESULT STDMETHODCALLTYPE get_ProcessImageFileName(BSTR* v) override { return Give(image, v); }
    HRESULT STDMETHODCALLTYPE put_ProcessImageFileName(BSTR v) override { return Take(v, image); }
    HRESULT STDMETHODCALLTYPE get_IpVersion(NET_FW_IP_VERSION*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IpVersion(NET_FW_IP_VERSION) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Scope(NET_FW_SCOPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Scope(NET_FW_SCOPE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RemoteAddresses(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_RemoteAddresses(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* v) override {
        *v = enabled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL v) override {
        enabled = v;
        return S_OK;
    }
    std::string name, image;
    VARIANT_BOOL enabled = VARIANT_TRUE;  // a new entry is enabled

private:
    static HRESULT Give(const std::string& s, BSTR* v) {
        *v = ::SysAllocString(std::wstring(s.begin(), s.end()).c_str());
        return S_OK;
    }
    static HRESULT Take(BSTR v, std::string& s) {
        s = Narrow(v);
        return S_OK;
    }
};

class Firewall : public INetFwMgr, public INetFwPolicy, public INetFwProfile, public INetFwAuthorizedApplications {
public:
    FWDOUBLE_UNKNOWN
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_INetFwMgr) *out = static_cast<INetFwMgr*>(this);
        if (iid == IID_INetFwPolicy) *out = static_cast<INetFwPolicy*>(this);
        if (iid == IID_INetFwProfile) *out = static_cast<INetFwProfile*>(this);
        if (iid == IID_INetFwAuthorizedApplications) *out = static_cast<INetFwAuthorizedApplications*>(this);
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The manager and its policy.
    HRESULT STDMETHODCALLTYPE get_LocalPolicy(INetFwPolicy** p) override {
        *p = this;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProfileType(NET_FW_PROFILE_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RestoreDefaults() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsPortAllowed(BSTR, NET_FW_IP_VERSION, LONG, BSTR, NET_FW_IP_PROTOCOL, VARIANT*,
                                            VARIANT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE IsIcmpTypeAllowed(NET_FW_IP_VERSION, BSTR, BYTE, VARIANT*, VARIANT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProfile(INetFwProfile** p) override {
        *p = this;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProfileByType(NET_FW_PROFILE_TYPE, INetFwProfile**) override { return E_NOTIMPL; }
    // The current profile.
    HRESULT STDMETHODCALLTYPE get_Type(NET_FW_PROFILE_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FirewallEnabled(VARIANT_BOOL* v) override {
        *v = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_FirewallEnabled(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ExceptionsNotAllowed(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ExceptionsNotAllowed(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NotificationsDisabled(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_NotificationsDisabled(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_RemoteAdminSettings(INetFwRemoteAdminSettings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IcmpSettings(INetFwIcmpSettings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_GloballyOpenPorts(INetFwOpenPorts**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Services(INetFwServices**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AuthorizedApplications(INetFwAuthorizedApplications** p) override {
        *p = this;
        return S_OK;
    }
    // Its authorised applications.
    HRESULT STDMETHODCALLTYPE get_Count(LONG* n) override {
        *n = (LONG)listed.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Add(INetFwAuthorizedApplication* app) override {
        BSTR image = nullptr, name = nullptr;
        VARIANT_BOOL enabled = VARIANT_FALSE;
        if (!app || FAILED(app->get_ProcessImageFileName(&image)) || FAILED(app->get_Name(&name)) ||
            FAILED(app->get_Enabled(&enabled)))
            return E_INVALIDARG;
        calls.push_back("Add " + Narrow(image) + " | " + Narrow(name) + (enabled ? " | enabled" : " | disabled"));
        App entry;
        entry.image = Narrow(image);
        entry.name = Narrow(name);
        entry.enabled = enabled;
        ::SysFreeString(image);
        ::SysFreeString(name);
        for (App& a : listed)
            if (a.image == entry.image) {
                a = entry;
                return S_OK;
            }
        listed.push_back(entry);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Remove(BSTR image) override {
        calls.push_back("Remove " + Narrow(image));
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i].image == Narrow(image)) {
                listed.erase(listed.begin() + (long)i);
                return S_OK;
            }
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE Item(BSTR image, INetFwAuthorizedApplication** app) override {
        *app = nullptr;
        for (App& a : listed)
            if (a.image == Narrow(image)) {
                *app = &a;
                return S_OK;
            }
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }

    std::vector<std::string> calls;
    std::vector<App> listed;
};

// Makes objects of one kind for CoCreateInstance.
template <class Make>
class Factory : public IClassFactory {
public:
    explicit Factory(Make make) : m_make(make) {}
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return m_make()->QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    Make m_make;
};

#undef FWDOUBLE_UNKNOWN
}  // namespace fwdouble

// The firewall of this thread's apartment while the object lives (COM must
// be initialised on the thread, single-threaded).
class FirewallComDouble {
public:
    FirewallComDouble() {
        ok = SUCCEEDED(::CoRegisterClassObject(CLSID_NetFwMgr, &m_mgrFactory, CLSCTX_INPROC_SERVER,
                                               REGCLS_MULTIPLEUSE, &m_mgrCookie)) &&
             SUCCEEDED(::CoRegisterClassObject(CLSID_NetFwAuthorizedApplication, &m_appFactory,
                                               CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_appCookie));
    }
    ~FirewallComDouble() {
        if (m_mgrCookie) ::CoRevokeClassObject(m_mgrCookie);
        if (m_appCookie) ::CoRevokeClassObject(m_appCookie);
        for (fwdouble::App* a : m_made) delete a;
    }
    fwdouble::Firewall firewall;
    bool ok = false;

private:
    struct MakeManager {
        FirewallComDouble* self;
        IUnknown* operator()() const { return static_cast<INetFwMgr*>(&self->firewall); }
    };
    struct MakeApp {
        FirewallComDouble* self;
        IUnknown* operator()() const {
            self->m_made.push_back(new fwdouble::App);
            return self->m_made.back();
        }
    };
    std::vector<fwdouble::App*> m_made;
    fwdouble::Factory<MakeManager> m_mgrFactory{MakeManager{this}};
    fwdouble::Factory<MakeApp> m_appFactory{MakeApp{this}};
    DWORD m_mgrCookie = 0, m_appCookie = 0;
};
