/*
 * Checks one projector target on a worker thread: a ping, then a row of single-item exchanges that
 * try kControlPort first and kControlPortAlt only when the first port gave no usable answer. Run
 * fills a local copy of the target step by step, and WriteBack puts that copy into the dialog's
 * list after the ping and again at the end, or early on a stop. The stop flag m_bStop is handed
 * into the control port exchanges and looked at between steps, and a stopped check sends no
 * report. The dialog's m_threadSlotLock guards the thread slots and the write back.
 */
#include "ProjectorThreads.h"
#include "../app/Messages.h"
#include "../app/Orbicast5Dlg.h"
#include "../app/PlatformCalls.h"
#include "BridgeSocket.h"
#include "ControlPortFrames.h"
#include "EngineLog.h"
#include "EngineNotifyRules.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <wininet.h>

namespace {
// Every line of the check is written at level 2.
void Log(COrbicast5Dlg* dlg, const char* format, ...) {
    if (!dlg) return;
    va_list args;
    va_start(args, format);
    EngineLogV(dlg, 2, format, args);
    va_end(args);
}

// One item on one port, connect cut off after 3000 ms.
struct ItemAnswer {
    bool stopped = false;
    ControlAnswerKind kind = kAnswerNone;
    unsigned char bytes[kControlAnswerSize] = {0};
    int value() const { return ControlAnswerValue(bytes); }
};

// Sends one get request for the item and classifies what comes back. A failed exchange leaves kind
// at kAnswerNone, so a caller's loop simply goes on to the next port; a stop is told apart through
// stopped, because it must end the whole check.
ItemAnswer Ask(const std::string& address, unsigned port, uint16_t item, const volatile int* stop) {
    ItemAnswer a;
    unsigned char request[kControlRequestSize];
    BuildControlRequest(item, kActionGet, 0, request);
    BridgeExchange ex = RunBridgeExchange(address, port, request, sizeof(request), true, stop);
    if (ex.result == BridgeExchange::kStopped) {
        a.stopped = true;
        return a;
    }
    if (ex.result != BridgeExchange::kOk) return a;
    a.kind = ClassifyControlAnswer(ex.answer, (size_t)ex.count);
    std::memcpy(a.bytes, ex.answer, sizeof(a.bytes));
    return a;
}

// Signatures of the three functions that Ping binds by name at run time.
typedef DWORD(WINAPI* IcmpSendEchoFn)(HANDLE, IPAddr, LPVOID, WORD, PIP_OPTION_INFORMATION, LPVOID, DWORD, DWORD);
typedef HANDLE(WINAPI* IcmpCreateFileFn)();
typedef BOOL(WINAPI* IcmpCloseHandleFn)(HANDLE);
const DWORD kWebProbeLimitMs = 3000;
}  // namespace

// Clears the slot that still points at this object, under the lock StopModelCheck takes, so that a
// stop cannot write into a deleted thread. The end of Run has usually emptied the slot before;
// this covers the ways out that have not.
CModelCheckThread::~CModelCheckThread() {
    if (!m_pMainDlg) return;
    std::lock_guard<std::mutex> hold(m_pMainDlg->m_threadSlotLock);
    for (CModelCheckThread*& slot : m_pMainDlg->m_pModelCheckThread)
        if (slot == this) slot = nullptr;
}

BOOL CModelCheckThread::Ping(const std::string& address) {
    // No echo is sent in this case, so Run goes on to the control port without knowing whether the
    // target is there.
    if (!Platform().IsUserAdmin()) return TRUE;
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(1, 1), &wsa) != 0) return FALSE;
    BOOL reachable = FALSE;
    HMODULE icmp = ::LoadLibraryA("ICMP.DLL");
    IcmpCreateFileFn createFile = icmp ? (IcmpCreateFileFn)::GetProcAddress(icmp, "IcmpCreateFile") : nullptr;
    IcmpCloseHandleFn closeHandle = icmp ? (IcmpCloseHandleFn)::GetProcAddress(icmp, "IcmpCloseHandle") : nullptr;
    IcmpSendEchoFn sendEcho = icmp ? (IcmpSendEchoFn)::GetProcAddress(icmp, "IcmpSendEcho") : nullptr;
    // Each step is taken only when the one before it worked, so a missing export or an unknown
    // host leaves the handle invalid and the result FALSE.
    hostent* host = createFile && closeHandle && sendEcho ? ::gethostbyname(address.c_str()) : nullptr;
    HANDLE handle = host && host->h_addr_list[0] ? createFile() : INVALID_HANDLE_VALUE;
    if (handle != INVALID_HANDLE_VALUE) {
        IPAddr target = *(const IPAddr*)host->h_addr_list[0];
        char data[64];
        std::memset(data, 0xAA, sizeof(data));
        const DWORD replySize = 92;
        void* reply = std::malloc(replySize);
        // Each try is bounded by its own time-out; a stop is seen between tries.
        for (int i = 0; reply && i < 3 && !reachable && (i == 0 || !m_bStop); ++i) {
            // A target that stays silent costs up to 3 x 3000 = 9000 ms before Ping gives up.
            DWORD n = sendEcho(handle, target, data, sizeof(data), nullptr, reply, replySize, 3000);
            const ICMP_ECHO_REPLY* r = static_cast<const ICMP_ECHO_REPLY*>(reply);
            // An ICMP error (unreachable, time exceeded) also comes back as a reply.
            if (n > 0 && r->Status == IP_SUCCESS && r->Address == target) reachable = TRUE;
        }
        std::free(reply);
        // Has to come before FreeLibrary, since closeHandle points into the library.
        closeHandle(handle);
    }
    if (icmp) ::FreeLibrary(icmp);
    ::WSACleanup();
    return reachable;
}

// A plain connect to port 80 decides first whether there is a server at all (-1 if not); only then
// is the status fetched through WinINet, where a failure gives 0. A stop met at the start also
// gives -1, so the caller must look at m_bStop before it trusts the result.
int CModelCheckThread::ProbeWebServer() {
    if (m_bStop) return -1;
    {
        CBridgeSocket s;
        if (!s.Create()) return -1;
        s.StartTimeout();
        BOOL connected = s.Connect(m_strAddress.c_str(), 80);
        s.KillTimeout();
        s.Close();
        if (!connected) return -1;
    }
    // WinINet is bound here, when a probe needs it, not at every program start.
    HMODULE wininet = ::LoadLibraryA("wininet.dll");
    if (!wininet) return 0;
    auto open = (decltype(&::InternetOpenA))::GetProcAddress(wininet, "InternetOpenA");
    auto openUrl = (decltype(&::InternetOpenUrlA))::GetProcAddress(wininet, "InternetOpenUrlA");
    auto query = (decltype(&::HttpQueryInfoA))::GetProcAddress(wininet, "HttpQueryInfoA");
    auto close = (decltype(&::InternetCloseHandle))::GetProcAddress(wininet, "InternetCloseHandle");
    // Not among the functions the session needs: without it the request still runs, only with
    // WinINet's own time limits.
    auto setOption = (decltype(&::InternetSetOptionA))::GetProcAddress(wininet, "InternetSetOptionA");
    int status = 0;
    // Direct, and never from a cache: a proxy or a stored page would answer for the projector.
    HINTERNET session =
        open && openUrl && query && close
            ? open("Orbicast5Session", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0)
            : nullptr;
    if (session) {
        // The cut-off of the control port's exchanges, for the connect, the request and the answer.
        DWORD limit = kWebProbeLimitMs;
        if (setOption)
            for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                                 INTERNET_OPTION_RECEIVE_TIMEOUT})
                setOption(session, option, &limit, sizeof(limit));
    }
    if (session && !m_bStop) {
        std::string url = "http://" + m_strAddress + "/";
        HINTERNET file = openUrl(session, url.c_str(), nullptr, 0,
                                 INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                     INTERNET_FLAG_PRAGMA_NOCACHE,
                                 1);
        if (file) {
            // With HTTP_QUERY_FLAG_NUMBER the status arrives as a DWORD, so size must hold that
            // size on entry. A failed query leaves status at 0.
            DWORD code = 0, size = sizeof(code);
            if (query(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size, nullptr))
                status = (int)code;
            close(file);
        }
    }
    // The handles are closed first and the library is freed last, because close is a pointer into
    // it.
    if (session) close(session);
    ::FreeLibrary(wininet);
    return status;
}

// The flags keep 0xFFFF when the item is refused or neither port answers; only a data answer fills
// them. A refusal counts as an answer, so the second port is then not asked. TRUE therefore means
// that the step was not stopped, not that features were found.
BOOL CModelCheckThread::GetOrbicastSupported(unsigned short flags[7]) {
    for (int k = 0; k < 7; ++k) flags[k] = 0xFFFF;
    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer a = Ask(m_strAddress, port, kItemFeatures, &m_bStop);
        if (a.stopped) return FALSE;
        if (a.kind == kAnswerData) {
            FeatureFlagsOf(a.value(), flags);
            Log(m_pMainDlg, "ModelCheckThread(%d) : GetOrbicastSupported[%u](%d)", m_nIndex, port, a.value());
            return TRUE;
        }
        if (a.kind == kAnswerRefused) {
            Log(m_pMainDlg, "ModelCheckThread(%d) : GetOrbicastSupported[%u](Nak)", m_nIndex, port);
            return TRUE;
        }
    }
    return TRUE;
}

// A refusal and silence on both ports both leave -1 in *value; a data answer gives its number. As
// with the features, the return value tells only whether a stop was met.
BOOL CModelCheckThread::IsEnableAuthentication(int* value) {
    *value = -1;
    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer a = Ask(m_strAddress, port, kItemAuthentication, &m_bStop);
        if (a.stopped) return FALSE;
        if (a.kind == kAnswerData || a.kind == kAnswerRefused) {
            *value = a.kind == kAnswerData ? a.value() : -1;
            Log(m_pMainDlg, "ModelCheckThread(%d) : IsEnableAuthentication[%u](%d)", m_nIndex, port, *value);
            return TRUE;
        }
    }
    return TRUE;
}

// The round is compared and the target written under one hold of the lock. A check from an earlier
// round, or one whose list has been rearranged since GetAt took the copy, writes nothing, because
// its index may by then mean another target.
bool CModelCheckThread::WriteBack(const stConnectIpData& target) {
    std::lock_guard<std::mutex> hold(m_pMainDlg->m_threadSlotLock);
    return m_nAttempt == m_pMainDlg->m_nAttempt &&
           m_pMainDlg->m_arrConnectTarget.SetAtIfLayout((size_t)m_nIndex, target, m_nLayout);
}

// Past the ping, a projector that does not answer is no reason to end: the steps go on with what
// is known. Only a stop or an unsupported OEM number ends the run early from there.
int CModelCheckThread::Run() {
    COrbicast5Dlg* dlg = m_pMainDlg;
    const int i = m_nIndex;
    stConnectIpData t{};
    // An index outside the list ends the check with no write back and no report. GetAt also hands
    // over the layout number that WriteBack compares later.
    if (i < 0 || !dlg->m_arrConnectTarget.GetAt((size_t)i, &t, &m_nLayout)) {
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_QUIT, 0, 0);
        return 0;
    }
    const std::string& a = m_strAddress;
    Log(dlg, "ModelCheckThread(%d) : %s", i, a.c_str());
    // A stopped check reports nothing; the report carries the check's number.
    auto report = [&] {
        // SendMessageA waits until the window has handled the report, so this must not run while
        // m_threadSlotLock is held: a handler that takes the lock would then wait for ever.
        if (!m_bStop) ::SendMessageA(dlg->m_hWnd, WM_NOTIFY_CONNECT_SUCCESS, (WPARAM)i, (LPARAM)m_nAttempt);
    };
    auto end = [&] {
        {
            // Its slot is left, and a stopped check's end told, in one step against StopModelCheck.
            std::lock_guard<std::mutex> hold(dlg->m_threadSlotLock);
            // The dialog has 12 slots, and i is known to be at least 0 from the test at the start
            // of Run.
            if (i < 12 && dlg->m_pModelCheckThread[i] == this) dlg->m_pModelCheckThread[i] = nullptr;
            // Posted, not sent, because the lock is still held here and the window's thread may be
            // waiting for it.
            if (m_bStop) ::PostMessageA(dlg->m_hWnd, WM_MODELCHECK_ENDED, (WPARAM)i, (LPARAM)m_nAttempt);
        }
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_QUIT, 0, 0);
        return 0;
    };
    // Keeps what has been learnt so far: the partly filled copy is written back even though no
    // report follows.
    auto stopRule = [&] {
        WriteBack(t);
        Log(dlg, "ModelCheckThread(%d) : Thread End", i);
        return end();
    };

    if (!Ping(a)) {
        Log(dlg, "Ping fail(%d) : %s", i, a.c_str());
        // Ping also returns FALSE when a stop cut its tries short, so the flag is tested before
        // the failure is reported.
        if (m_bStop) return stopRule();
        // This way out has no write back, so bReachable in the list keeps the value it had.
        report();
        return end();
    }
    Log(dlg, "Ping success(%d) : %s", i, a.c_str());
    t.bReachable = 1;
    // Written at once, so the list shows the target as reachable while the slower queries still
    // run.
    WriteBack(t);

    // Model, then port 23 without a data answer.
    bool modelKnown = false;
    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer r = Ask(a, port, kItemModel, &m_bStop);
        if (r.stopped) return stopRule();
        if (r.kind != kAnswerData) continue;
        t.nModelType = r.value();
        t.bSwitcher = IsSwitcherModel(t.nModelType) ? 1 : 0;
        modelKnown = true;
        Log(dlg, "ModelCheckThread(%d) : ModelType[%u](0x%04x), SwitcherFlag:%d", i, port, t.nModelType, t.bSwitcher);
        break;
    }

    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer r = Ask(a, port, kItemResolution, &m_bStop);
        if (r.stopped) return stopRule();
        if (r.kind != kAnswerData) continue;
        t.nResolutionCode = ResolutionCodeFromItem(r.value());
        Log(dlg, "ModelCheckThread(%d) : Resolution[%u](0x%04x)", i, port, t.nResolutionCode);
        break;
    }

    // Model and resolution code fill in for each other: code 0x1F without a model gives model
    // 0x7051, and a switcher model without a code gives code 0x1F. The first case also sets
    // modelKnown, or the web probe further down would replace 0x7051.
    if (t.nModelType == -1 && t.nResolutionCode == 0x1F) {
        t.nModelType = 0x7051;
        modelKnown = true;
    } else if (t.nResolutionCode == -1 && IsSwitcherModel(t.nModelType)) {
        t.nResolutionCode = 0x1F;
    }

    // Switcher resolution: data, error (0xFFFF) or refusal (-1) on 9720, else port 23.
    t.nSwitcherResolution = -1;
    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer r = Ask(a, port, kItemSwitcherResolution, &m_bStop);
        if (r.stopped) return stopRule();
        if (r.kind != kAnswerData && r.kind != kAnswerError && r.kind != kAnswerRefused) continue;
        t.nSwitcherResolution = r.kind == kAnswerData ? r.value() : r.kind == kAnswerError ? 0xFFFF : -1;
        if (port == kControlPort && r.kind == kAnswerData)
            Log(dlg, "ModelCheckThread(%d) : SwitcherResolution[9720](%d)", i, t.nSwitcherResolution);
        else
            Log(dlg, "ModelCheckThread(%d) : nSwitcherResolution[%u](%d)", i, port, t.nSwitcherResolution);
        break;
    }

    // Width and height are set together: an error answer makes both 0xFFFF, a refusal makes both
    // -1, and HasShape in the resolution rules turns down either value. With no such answer from
    // either port they keep the values copied from the list.
    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer r = Ask(a, port, kItemSwitcherSize, &m_bStop);
        if (r.stopped) return stopRule();
        if (r.kind == kAnswerData) {
            SwitcherSizeOf(r.bytes, &t.nSwitcherWidth, &t.nSwitcherHeight);
        } else if (r.kind == kAnswerError || r.kind == kAnswerRefused) {
            t.nSwitcherWidth = t.nSwitcherHeight = r.kind == kAnswerError ? 0xFFFF : -1;
        } else {
            continue;
        }
        const char* prefix = port == kControlPort ? "" : "n";
        Log(dlg, "ModelCheckThread(%d) : %sSwitcherResolutionH[%u](%d)", i, prefix, port, t.nSwitcherWidth);
        Log(dlg, "ModelCheckThread(%d) : %sSwitcherResolutionV[%u](%d)", i, prefix, port, t.nSwitcherHeight);
        break;
    }

    // The web server is asked only when no model was found. Its status then decides the model
    // whatever the list held before: 401 gives 0x3CA, 200 gives 0x491, and anything else gives -1.
    if (!modelKnown) {
        int status = ProbeWebServer();
        // Must precede the test of status, as a stopped probe can return -1 just like a server
        // that cannot be reached.
        if (m_bStop) return stopRule();
        if (status < 0) {
            t.nModelType = -1;
            Log(dlg, "ModelCheckThread(%d) : WebServer not reachable", i);
        } else if (status == 401 || status == 200) {
            t.nModelType = status == 401 ? 0x3CA : 0x491;
            t.bSwitcher = 0;
            t.nSwitcherResolution = -1;
            Log(dlg, "ModelCheckThread(%d) : WebServer(%d)", i, status);
        } else {
            t.nModelType = -1;
            Log(dlg, "ModelCheckThread(%d) : WebServer(?)", i);
        }
    }

    for (unsigned port : {kControlPort, kControlPortAlt}) {
        ItemAnswer r = Ask(a, port, kItemOemId, &m_bStop);
        if (r.stopped) return stopRule();
        if (r.kind != kAnswerData) continue;
        Log(dlg, "ModelCheckThread(%d) : OemID[9720](%d)", i, r.value());
        // Ends without the last write back and without a report, so the list keeps what was
        // written after the ping.
        if (IsUnsupportedOem(r.value())) return end();
        break;
    }

    if (!GetOrbicastSupported(t.wFeature)) return stopRule();

    int auth = -1;
    // Without a data answer auth is -1, which is stored as 0xFFFF in the WORD. A stop met here
    // needs no stopRule: the copy is written back below, report stays silent and end tells the
    // window.
    if (IsEnableAuthentication(&auth)) {
        t.wAuthentication = (WORD)auth;
        t.bNoConnect = 0;
    }

    WriteBack(t);
    Log(dlg, "ModelCheckThread(%d) : %04x, %d", i, t.nModelType, t.nResolutionCode);
    report();
    return end();
}
