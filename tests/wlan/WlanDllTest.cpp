// OC_WLANdll as loaded by the program, on Wine: no driver, services of our own.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "APInfo.h"

namespace {

// Loads OC_WLANdll.dll at run time and drives its exports by name, checking return codes, output
// arguments, elapsed time and the state of real services. Each test owns its WlanDll, whose
// destructor releases the library, and asserts the handle before asking for a function. The
// service tests also create TestService objects, so that what the DLL does to a service can be
// compared with what the service manager reports. Those tests need rights to create services and
// the service program next to the test executable.
struct WlanDll {
    HMODULE h = LoadLibraryA("OC_WLANdll.dll");
    ~WlanDll() { if (h) FreeLibrary(h); }
    // The cast is unchecked, so F has to repeat the export's parameters and WINAPI convention
    // exactly.
    template <class F> F Get(const char* name) { return (F)GetProcAddress(h, name); }
};

typedef int(WINAPI* GetSSIDFn)(const char*, char*, int*);
typedef int(WINAPI* GetAPListFn)(const char*, stAPInfo**, int*);
typedef int(WINAPI* GetIntFn)(const char*, int*);
typedef int(WINAPI* ConnectFn)(const char*, const char*, int, int, const char*, const char*);
typedef int(WINAPI* StatusFn)(const char*);
typedef void(WINAPI* ServiceFn)(const char*);
typedef int(WINAPI* NoArgFn)();

const char* kAdapter = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

std::string Beside(const char* file) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    // With no backslash in the path, rfind gives npos, npos + 1 wraps to 0, and the result is the
    // bare file name.
    return dir.substr(0, dir.rfind('\\') + 1) + file;
}

// A service of our own for the length of a test, removed afterwards.
class TestService {
public:
    // On failure, for instance when the name is already registered, m_svc stays null; tests check
    // ok() before using the object.
    explicit TestService(const std::string& name) : m_name(name) {
        m_scm = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        std::string path = "\"" + Beside("wlan_standin_service.exe") + "\"";
        m_svc = CreateServiceA(m_scm, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                               SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, path.c_str(), nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ~TestService() {
        if (m_svc) {
            SERVICE_STATUS s;
            // The stop comes first because DeleteService only marks the service; it disappears
            // once it has stopped and its open handles are closed.
            ControlService(m_svc, SERVICE_CONTROL_STOP, &s);
            DeleteService(m_svc);
            CloseServiceHandle(m_svc);
        }
        if (m_scm) CloseServiceHandle(m_scm);
    }
    bool ok() const { return m_svc != nullptr; }
    DWORD State() {
        // Zeroed so that a failed query returns 0, which equals no service state; SERVICE_STOPPED
        // is 1.
        SERVICE_STATUS s = {};
        QueryServiceStatus(m_svc, &s);
        return s.dwCurrentState;
    }
    const char* name() const { return m_name.c_str(); }

private:
    std::string m_name;
    SC_HANDLE m_scm = nullptr, m_svc = nullptr;
};

std::string UniqueName(const char* base) { return base + std::to_string(GetCurrentProcessId()); }

}  // namespace

TEST(WlanDll, WithoutTheDriverGettersReturnOneAndLeaveOutputs) {
    WlanDll dll;
    ASSERT_NE(dll.h, nullptr);
    char ssid[33] = {};
    int length = 0, mode = 5, count = 7;
    stAPInfo* list = (stAPInfo*)&dll;
    EXPECT_EQ(dll.Get<GetSSIDFn>("OC_WLANdll_GetSSID")(kAdapter, ssid, &length), 1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(dll.Get<GetIntFn>("OC_WLANdll_GetInfrastructureMode")(kAdapter, &mode), 1);
    EXPECT_EQ(dll.Get<GetIntFn>("OC_WLANdll_GetAuthenticationMode")(kAdapter, &mode), 1);
    EXPECT_EQ(dll.Get<GetIntFn>("OC_WLANdll_GetEncryptionStatus")(kAdapter, &mode), 1);
    // Still 5 after three calls that share the variable, so none of them left another value.
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(dll.Get<GetAPListFn>("OC_WLANdll_GetAPList")(kAdapter, &list, &count), 1);
    EXPECT_EQ(list, (stAPInfo*)&dll);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(dll.Get<NoArgFn>("OC_WLANdll_Disconnect")(), 1);
}

TEST(WlanDll, ThreeFailedTriesWaitAboutNineSeconds) {
    WlanDll dll;
    ASSERT_NE(dll.h, nullptr);
    DWORD start = GetTickCount();
    EXPECT_EQ(dll.Get<ConnectFn>("OC_WLANdll_Connect")(kAdapter, "proj", 1, 0, "", ""), 0);
    DWORD took = GetTickCount() - start;
    // Three tries at about 3 s make 9000 ms; the bound sits 100 ms lower because GetTickCount
    // moves in coarse steps.
    EXPECT_GE(took, 8900u);
    EXPECT_LT(took, 12000u);
}

TEST(WlanDll, UnknownServiceHasStatusZeroAndIsLeftAlone) {
    WlanDll dll;
    ASSERT_NE(dll.h, nullptr);
    const char* name = "OcNoSuchService";
    EXPECT_EQ(dll.Get<StatusFn>("OC_WLANdll_GetServiceStatus")(name), 0);
    DWORD start = GetTickCount();
    dll.Get<ServiceFn>("OC_WLANdll_StartService")(name);
    dll.Get<ServiceFn>("OC_WLANdll_StopService")(name);
    EXPECT_LT(GetTickCount() - start, 1000u);
}

TEST(WlanDll, StartsReportsAndStopsAServiceOfOurOwn) {
    WlanDll dll;
    ASSERT_NE(dll.h, nullptr);
    TestService svc(UniqueName("OcWlanSvc"));
    ASSERT_TRUE(svc.ok()) << GetLastError();
    auto status = dll.Get<StatusFn>("OC_WLANdll_GetServiceStatus");
    // Status 0 covers a registered but stopped service as well as an unknown one.
    EXPECT_EQ(status(svc.name()), 0);
    dll.Get<ServiceFn>("OC_WLANdll_StartService")(svc.name());
    EXPECT_EQ(svc.State(), (DWORD)SERVICE_RUNNING);   // the start waits through the start-pending phase
    EXPECT_EQ(status(svc.name()), 1);

    DWORD start = GetTickCount();
    dll.Get<ServiceFn>("OC_WLANdll_StartService")(svc.name());   // already running: returns at once
    EXPECT_LT(GetTickCount() - start, 500u);

    start = GetTickCount();
    dll.Get<ServiceFn>("OC_WLANdll_StopService")(svc.name());
    EXPECT_EQ(svc.State(), (DWORD)SERVICE_STOPPED);
    EXPECT_EQ(status(svc.name()), 0);
    EXPECT_LT(GetTickCount() - start, 3000u);   // polled, not slept for the 3000 ms wait hint
}

TEST(WlanDll, InitAndExitSwapTheWirelessServices) {
    WlanDll dll;
    ASSERT_NE(dll.h, nullptr);
    // Init and Exit take no names, so these two must be registered under exactly the names the DLL
    // uses; creation fails where one already exists.
    TestService zeroConfig("WZCSVC"), driver("VEXTREL4");
    ASSERT_TRUE(zeroConfig.ok() && driver.ok()) << GetLastError();
    // WZCSVC must run beforehand, or its stopped state after Init would prove nothing.
    dll.Get<ServiceFn>("OC_WLANdll_StartService")("WZCSVC");
    ASSERT_EQ(zeroConfig.State(), (DWORD)SERVICE_RUNNING);

    EXPECT_EQ(dll.Get<NoArgFn>("OC_WLANdll_Init")(), 1);
    EXPECT_EQ(zeroConfig.State(), (DWORD)SERVICE_STOPPED);
    EXPECT_EQ(driver.State(), (DWORD)SERVICE_RUNNING);

    EXPECT_EQ(dll.Get<NoArgFn>("OC_WLANdll_Exit")(), 1);
    EXPECT_EQ(driver.State(), (DWORD)SERVICE_STOPPED);
    EXPECT_EQ(zeroConfig.State(), (DWORD)SERVICE_RUNNING);
}
