// The service waits against a scripted service control manager and clock.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "ServiceManager.h"
#include "ServiceWait.h"

namespace {

struct Status { DWORD state, checkPoint, waitHint; };

// Each service answers its scripted statuses in turn, the last one for ever.
struct Script {
    std::vector<Status> before;        // answers before the stop control
    std::vector<Status> afterStop;     // answers once the stop control was sent
    bool stopSent = false;
    // Counts queries and may run past the end of the list; Query then repeats the last status.
    size_t next = 0;
};

class FakeScm : public CServiceManager {
public:
    // Every service that is queried needs at least one status in before, since Query takes the
    // last element of the list it picks.
    std::map<SC_HANDLE, Script> services;
    std::map<std::string, SC_HANDLE> dependents;   // name -> handle
    std::vector<std::string> dependentOrder;
    BOOL startAccepted = TRUE;
    // Time moves only through Pause, so the waits run at once and their lengths can be compared
    // exactly.
    DWORD clock = 0;
    std::vector<DWORD> pauses;
    std::vector<std::string> events;

protected:
    BOOL Query(SC_HANDLE h, SERVICE_STATUS_PROCESS& out) override {
        Script& s = services[h];
        // With no afterStop script the service goes on answering from before, as if it ignored the
        // stop.
        std::vector<Status>& list = s.stopSent && !s.afterStop.empty() ? s.afterStop : s.before;
        // A list of two statuses is read at indexes 0, 1, 1, 1 and so on.
        const Status& st = list[s.next < list.size() ? s.next : list.size() - 1];
        ++s.next;
        out = {};
        out.dwCurrentState = st.state;
        out.dwCheckPoint = st.checkPoint;
        out.dwWaitHint = st.waitHint;
        return TRUE;
    }
    BOOL Start(SC_HANDLE) override {
        events.push_back("start");
        if (!startAccepted) SetLastError(ERROR_SERVICE_ALREADY_RUNNING);
        return startAccepted;
    }
    BOOL SendStop(SC_HANDLE h) override {
        events.push_back("stop " + std::to_string((ULONG_PTR)h));
        services[h].stopSent = true;
        // Restarts the count so that the first query after the stop gets the first afterStop
        // status, however many queries came before.
        services[h].next = 0;
        return TRUE;
    }
    DWORD ListActiveDependents(SC_HANDLE, std::vector<std::string>& names) override {
        names = dependentOrder;
        return ERROR_SUCCESS;
    }
    SC_HANDLE OpenForStop(SC_HANDLE, const char* name) override { return dependents[name]; }
    void Close(SC_HANDLE) override {}
    void Pause(DWORD ms) override {
        pauses.push_back(ms);
        clock += ms;
    }
    DWORD Now() override { return clock; }
};

SC_HANDLE const kService = (SC_HANDLE)1;
SC_HANDLE const kDependent = (SC_HANDLE)2;

}  // namespace

TEST(ServiceManager, StartPollsAtATenthOfTheWaitHint) {
    // A tenth of 3000 is 300, raised to 1000; a tenth of 200000 is 20000, cut to 10000. The rising
    // checkpoint keeps the wait from giving up.
    struct Case { DWORD hint; DWORD poll; } cases[] = {{3000, 1000}, {200000, 10000}};
    for (const Case& c : cases) {
        FakeScm scm;
        scm.services[kService].before = {{SERVICE_START_PENDING, 1, c.hint}, {SERVICE_START_PENDING, 2, c.hint},
                                         {SERVICE_RUNNING, 0, 0}};
        EXPECT_TRUE(scm.StartServiceAndWait(kService));
        EXPECT_EQ(scm.pauses, (std::vector<DWORD>{c.poll, c.poll})) << c.hint;
    }
}

TEST(ServiceManager, StartGivesUpWhenTheCheckPointStalls) {
    FakeScm scm;
    // One status repeated, so the checkpoint does not move. Polls come every 1000 ms, and at 3000
    // the elapsed time equals the hint but is not yet past it.
    scm.services[kService].before = {{SERVICE_START_PENDING, 1, 3000}};
    EXPECT_FALSE(scm.StartServiceAndWait(kService));
    EXPECT_EQ(scm.clock, 4000u);   // the fourth poll is past the 3000 ms hint

    FakeScm running;
    running.startAccepted = FALSE;   // already running: refused at once
    running.services[kService].before = {{SERVICE_RUNNING, 0, 0}};
    // A refused start returns at once, without waiting for a state that may already be reached.
    EXPECT_FALSE(running.StartServiceAndWait(kService));
    EXPECT_TRUE(running.pauses.empty());
}

TEST(ServiceManager, StopPendingWaitIsBoundedByTheLimit) {
    FakeScm scm;
    // The hint asks for the longest pause, 10000 ms, and that single pause uses up the whole stop
    // limit.
    scm.services[kService].before = {{SERVICE_STOP_PENDING, 1, 200000}};
    EXPECT_EQ(scm.StopServiceAndWait(nullptr, kService), (DWORD)ERROR_TIMEOUT);
    EXPECT_EQ(scm.pauses, (std::vector<DWORD>{10000}));
    EXPECT_EQ(scm.clock, svc::kStopLimitMs);
}

TEST(ServiceManager, StopPollsWithShortPausesUntilStopped) {
    FakeScm scm;
    scm.services[kService].before = {{SERVICE_RUNNING, 0, 0}};
    // The pauses stay at the minimum although a tenth of this hint would be 3000 ms: after its own
    // stop control the wait does not follow the hint.
    scm.services[kService].afterStop = {{SERVICE_STOP_PENDING, 1, 30000}, {SERVICE_STOP_PENDING, 2, 30000},
                                        {SERVICE_STOPPED, 0, 0}};
    EXPECT_EQ(scm.StopServiceAndWait(nullptr, kService), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(scm.pauses, (std::vector<DWORD>{svc::kMinPauseMs, svc::kMinPauseMs}));

    FakeScm stuck;   // never stops: gives up at the limit, with pauses between polls
    stuck.services[kService].before = {{SERVICE_RUNNING, 0, 0}};
    stuck.services[kService].afterStop = {{SERVICE_STOP_PENDING, 1, 0}};
    EXPECT_EQ(stuck.StopServiceAndWait(nullptr, kService), (DWORD)ERROR_TIMEOUT);
    EXPECT_EQ(stuck.clock, svc::kStopLimitMs);
    // The count comes out exact because the limit is a whole multiple of the minimum pause. The
    // hint of 0 does not turn the wait into a loop without pauses.
    EXPECT_EQ(stuck.pauses.size(), svc::kStopLimitMs / svc::kMinPauseMs);
}

// A running service with one running dependent.
static void WithDependent(FakeScm& scm) {
    scm.dependentOrder = {"dep"};
    scm.dependents["dep"] = kDependent;
    // Both scripts lack an afterStop list, so a test has to add one for each service that is meant
    // to react to its stop.
    scm.services[kService].before = {{SERVICE_RUNNING, 0, 0}};
    scm.services[kDependent].before = {{SERVICE_RUNNING, 0, 0}};
}

TEST(ServiceManager, DependentsStopFirstAndAStuckOneLeavesTheServiceRunning) {
    FakeScm scm;
    WithDependent(scm);
    scm.services[kService].afterStop = {{SERVICE_STOPPED, 0, 0}};
    scm.services[kDependent].afterStop = {{SERVICE_STOP_PENDING, 1, 2000}, {SERVICE_STOPPED, 0, 0}};
    EXPECT_EQ(scm.StopServiceAndWait(nullptr, kService), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(scm.events, (std::vector<std::string>{"stop 2", "stop 1"}));
    // The pause is the dependent's whole hint. The service adds none, as its first query after the
    // stop already says stopped.
    EXPECT_EQ(scm.pauses, (std::vector<DWORD>{2000}));

    FakeScm stuck;
    WithDependent(stuck);
    // The limit of 10000 ms is no multiple of this hint: after three pauses of 3000 the last one
    // must be cut to 1000 for the clock to end on the limit.
    stuck.services[kDependent].afterStop = {{SERVICE_STOP_PENDING, 1, 3000}};
    EXPECT_EQ(stuck.StopServiceAndWait(nullptr, kService), (DWORD)ERROR_TIMEOUT);
    EXPECT_EQ(stuck.events, (std::vector<std::string>{"stop 2"}));   // the service itself is never told
    EXPECT_EQ(stuck.clock, svc::kStopLimitMs);
}

TEST(ServiceManager, AStoppedServiceNeedsNothing) {
    FakeScm scm;
    scm.services[kService].before = {{SERVICE_STOPPED, 0, 0}};
    EXPECT_EQ(scm.StopServiceAndWait(nullptr, kService), (DWORD)ERROR_SUCCESS);
    EXPECT_TRUE(scm.events.empty());
    EXPECT_TRUE(scm.pauses.empty());
}
