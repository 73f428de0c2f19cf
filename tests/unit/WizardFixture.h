#pragma once
// Driving the wizard's modal pages from the test's own thread: a thread timer
// runs the test's steps inside the page's message loop.
#include "StoreFixture.h"
#include "app/MessageCatalog.h"
#include "app/Orbicast5Dlg.h"
#include "framework/Afx.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace wizard_test {
struct PageFind {
    int id;
    HWND found;
};
inline BOOL CALLBACK FindOne(HWND h, LPARAM lp) {
    PageFind* f = reinterpret_cast<PageFind*>(lp);
    if (!::IsWindowVisible(h) || !::GetDlgItem(h, f->id)) return TRUE;
    f->found = h;
    return FALSE;
}
inline BOOL CALLBACK CloseDialog(HWND h, LPARAM) {
    char cls[16] = {0};
    ::GetClassNameA(h, cls, sizeof(cls));
    if (std::string(cls) == "#32770" && ::IsWindowVisible(h)) ::PostMessageA(h, WM_CLOSE, 0, 0);
    return TRUE;
}
}  // namespace wizard_test

// A visible top-level window of this thread holding control id (the topmost one).
inline HWND FindPage(int controlId) {
    wizard_test::PageFind f{controlId, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &wizard_test::FindOne, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

inline void ClickControl(HWND page, int id) { ::SendMessageA(::GetDlgItem(page, id), BM_CLICK, 0, 0); }
inline std::string ControlText(HWND page, int id) {
    char text[512] = {0};
    ::GetDlgItemTextA(page, id, text, sizeof(text));
    return text;
}

// Runs each step once it returns true, one step per 30 ms tick, while modal
// loops run. After timeoutMs every page of the thread is closed, so a test
// that goes wrong fails instead of hanging.
class PageDriver {
public:
    explicit PageDriver(std::vector<std::function<bool()>> steps, DWORD timeoutMs = 15000)
        : m_steps(std::move(steps)), m_timeout(timeoutMs), m_start(::GetTickCount()) {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 30, &PageDriver::Tick);
    }
    ~PageDriver() {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_next >= m_steps.size(); }
    bool TimedOut() const { return m_timedOut; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        PageDriver* d = s_current;
        if (!d || d->m_busy) return;
        d->m_busy = true;
        if (d->m_next < d->m_steps.size() && d->m_steps[d->m_next]()) ++d->m_next;
        if (::GetTickCount() - d->m_start > d->m_timeout) {
            d->m_timedOut = true;
            d->m_next = d->m_steps.size();
            ::EnumThreadWindows(::GetCurrentThreadId(), &wizard_test::CloseDialog, 0);
        }
        d->m_busy = false;
    }
    static inline PageDriver* s_current = nullptr;
    std::vector<std::function<bool()>> m_steps;
    size_t m_next = 0;
    DWORD m_timeout, m_start;
    UINT_PTR m_timer = 0;
    bool m_busy = false, m_timedOut = false;
};

using PageStep = std::function<bool(HWND)>;

// Runs page modally with each step given the open page (found by one of its
// control ids) inside its loop; the page's result.
template <class Page>
int RunPageWith(Page& page, int controlId, std::vector<PageStep> steps) {
    std::vector<std::function<bool()>> wrapped;
    for (auto& s : steps)
        wrapped.push_back([controlId, s] {
            HWND open = FindPage(controlId);
            return open && s(open);
        });
    PageDriver driver(wrapped);
    int result = (int)page.DoModal();
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(driver.Done());
    return result;
}

// A hidden main-dialog window with the catalog loaded and the stores in a
// fresh folder: what the wizard's pages and panels expect around them.
class WizardPageTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        LoadMessageCatalog();
        RECT rc = {100, 100, 400, 300};
        ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "Orbicast", WS_POPUP, rc, nullptr, 0));
    }
    void TearDown() override {
        dlg.DestroyWindow();
        FreeMessageCatalog();
        StoreFixture::TearDown();
    }
    COrbicast5Dlg dlg;
};
