// The skinned main window, its tray icon and the About box, driven from outside.
#include "RunFolder.h"
#include <commctrl.h>
#include <cstring>

namespace {
// Sends mouse and command messages from the test's process to the running program and judges the
// result by what the system reports of its windows: size, region, visibility, hit-test codes and
// control places. Posted messages return before the program acts on them, so the tests wait with
// WaitFor or WaitForProcessWindow before they check. Tests that look for a dialog leave the start
// page first, since that search takes the first visible dialog it meets. HitTest and ClickSkin
// take client coordinates, RealClick takes screen ones.
const UINT kTrayNotify = WM_USER + 105;

// Gives the control's rectangle in main's client coordinates; the RECT is mapped as two points,
// its top left and bottom right corners. A missing control gives an all-zero rectangle, so a check
// of its width or height fails.
RECT ChildPlace(HWND main, int id) {
    RECT rc = {0, 0, 0, 0};
    HWND child = ::GetDlgItem(main, id);
    if (!child) return rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Polls every 50 ms and asks once more after the time is up, so even ms = 0 tests the condition
// once. The condition is a plain function pointer: a lambda passed here can't capture anything and
// has to work from the window handle and constants.
bool WaitFor(bool (*cond)(HWND), HWND w, DWORD ms = 5000) {
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < ms; ::Sleep(50))
        if (cond(w)) return true;
    return cond(w);
}

int WindowHeight(HWND w) {
    RECT rc;
    ::GetWindowRect(w, &rc);
    return rc.bottom - rc.top;
}

// Saves the screen under the window as a BMP beside the build's programs.
void SaveScreenshot(HWND w, const char* name) {
    ::Sleep(500);
    RECT rc;
    ::GetWindowRect(w, &rc);
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // The picture is copied from the screen and not from the window, so whatever covers the window
    // at that moment is in it.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    // A positive height makes the bitmap bottom-up, the row order a BMP file uses by default, so
    // the pixel block can be written out as it lies in memory.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, width, height, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // Rows are padded to a multiple of four bytes: a width of 112 needs 336 bytes and stays so,
    // while 113 would need 339 and become 340. BitBlt's rows in the DIB section have the same
    // padding.
    DWORD stride = (width * 3 + 3) & ~3u, size = stride * height;
    BITMAPFILEHEADER fh = {0x4D42, (DWORD)(sizeof(fh) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                           (DWORD)(sizeof(fh) + sizeof(BITMAPINFOHEADER))};
    std::string folder = ProgramFolder() + "..\\screenshots";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // A file that can't be opened is skipped without failing the test; the pictures are a
    // by-product and no check reads them.
    if (FILE* f = std::fopen((folder + "\\" + name).c_str(), "wb")) {
        std::fwrite(&fh, sizeof(fh), 1, f);
        std::fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
        std::fwrite(bits, size, 1, f);
        std::fclose(f);
    }
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
}

// WM_NCHITTEST carries screen coordinates, hence the conversion. The message is sent, not posted,
// because the answer is the window procedure's return value.
LRESULT HitTest(HWND w, int x, int y) {
    POINT p = {x, y};
    ::ClientToScreen(w, &p);
    return ::SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
}

// A press and release on the window's own skin at client (x, y), as the mouse gives them.
void ClickSkin(HWND w, int downX, int downY, int upX, int upY) {
    // The system asks for a hit test before it delivers a mouse message, so the window gets one
    // for the press here and another for the release below.
    HitTest(w, downX, downY);
    ::SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(downX, downY));
    // The release after this is posted because it may open a modal box, as the close box does; a
    // sent message could then hold the test until that box ended.
    HitTest(w, upX, upY);
    ::PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(upX, upY));
}

// Both messages go to the button itself, at a point just inside its corner. They are posted, so
// the call returns before the button has reacted and the caller has to wait for the effect.
void ClickButton(HWND button) {
    ::PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// Any visible dialog of the process other than main counts, the About box as well as a message
// box. Null means that none came within ms.
HWND WaitForMessageBox(DWORD pid, HWND main, DWORD ms) { return WaitForProcessWindow(pid, "#32770", ms, main); }
// Joins the texts of all children into one string with a bar after each, so a test can search it
// without knowing which child holds the text. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectText(HWND h, LPARAM lp) {
    char text[256] = {0};
    ::GetWindowTextA(h, text, sizeof(text));
    *reinterpret_cast<std::string*>(lp) += std::string(text) + "|";
    return TRUE;
}
}  // namespace

TEST_F(OrbicastRun, SkinShapesTheWindowAndTheToggleSwitchesScreens) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    RECT rc;
    ::GetWindowRect(w, &rc);
    EXPECT_EQ(112, rc.right - rc.left);
    EXPECT_EQ(320, rc.bottom - rc.top);
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
    // The points tested below count from the window's top left corner, and (56, 160) is the middle
    // of 112 by 320.
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(w, rgn)) << "the skin shapes the window";
    EXPECT_FALSE(::PtInRegion(rgn, 0, 0)) << "the rounded corner is cut away";
    EXPECT_TRUE(::PtInRegion(rgn, 56, 160));
    ::DeleteObject(rgn);

    // Places in client coordinates on the Advanced screen. The nine buttons of the column stand 32
    // apart without gaps, from 25 down to 25 + 8 * 32 = 281.
    struct Place { int id, x, y, w, h; } advanced[] = {
        {1011, 57, 25, 48, 32}, {1012, 57, 57, 48, 32}, {1013, 57, 89, 48, 32}, {1019, 57, 121, 48, 32},
        {1031, 57, 153, 48, 32}, {1015, 57, 185, 48, 32}, {1016, 57, 217, 48, 32}, {1017, 57, 249, 48, 32},
        {1018, 57, 281, 48, 32}, {1020, 7, 73, 16, 16}, {1021, 7, 283, 44, 28},
    };
    for (const Place& b : advanced) {
        RECT c = ChildPlace(w, b.id);
        EXPECT_EQ(b.x, c.left) << b.id;
        EXPECT_EQ(b.y, c.top) << b.id;
        EXPECT_EQ(b.w, c.right - c.left) << b.id;
        EXPECT_EQ(b.h, c.bottom - c.top) << b.id;
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, b.id))) << b.id;
    }
    SaveScreenshot(w, "main_advanced.bmp");

    ClickButton(::GetDlgItem(w, 1020));
    // The window takes its new size first and places its buttons after: wait
    // for the last of them, the indicator.
    ASSERT_TRUE(WaitFor([](HWND h) { return WindowHeight(h) == 160 && ChildPlace(h, 1021).top == 123; }, w))
        << "the Easy screen";
    // The four buttons that stay end at 121 + 32 = 153 and fit in the height of 160; the five
    // below them have to be hidden.
    for (int hidden : {1031, 1015, 1016, 1017, 1018}) EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, hidden))) << hidden;
    for (int shown : {1011, 1012, 1013, 1019}) EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, shown))) << shown;
    // The indicator moves up by as much as the window shrinks: 283 - (320 - 160) = 123.
    EXPECT_EQ(123, ChildPlace(w, 1021).top);
    SaveScreenshot(w, "main_easy.bmp");

    ClickButton(::GetDlgItem(w, 1020));
    EXPECT_TRUE(WaitFor([](HWND h) { return WindowHeight(h) == 320; }, w)) << "back to the Advanced screen";
}

// HTCAPTION lets the system drag the window from that point, while HTCLIENT leaves the mouse to
// the window's own code, which the boxes need to see their clicks.
TEST_F(OrbicastRun, OnlyTheCaptionColourDragsTheWindow) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(HTCAPTION, HitTest(w, 30, 40));    // orange side
    EXPECT_EQ(HTCAPTION, HitTest(w, 110, 12));   // orange title, right of the close box
    EXPECT_EQ(HTCLIENT, HitTest(w, 90, 12));     // close box
    EXPECT_EQ(HTCLIENT, HitTest(w, 103, 19));    // its corner, orange but inside the box
    EXPECT_EQ(HTCLIENT, HitTest(w, 60, 12));     // minimise box
    EXPECT_EQ(HTCLIENT, HitTest(w, 7, 219));     // orange corner of the plate beside the buttons
    EXPECT_EQ(HTCLIENT, HitTest(w, 80, 200));    // the dark button column
}

TEST_F(OrbicastRun, CloseBoxAsksTheCloseQuestion) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(LeaveStartPage(p.dwProcessId));
    // Pressed on the box and released elsewhere, or the other way round: nothing.
    ClickSkin(w, 90, 12, 80, 200);
    // A box that must not appear can only be waited out, so this check takes the full second when
    // it passes.
    EXPECT_EQ(nullptr, WaitForMessageBox(p.dwProcessId, w, 1000));
    ClickSkin(w, 80, 200, 90, 12);
    EXPECT_EQ(nullptr, WaitForMessageBox(p.dwProcessId, w, 1000));

    ClickSkin(w, 90, 12, 90, 12);
    HWND box = WaitForMessageBox(p.dwProcessId, w, 5000);
    ASSERT_NE(nullptr, box);
    std::string texts;
    ::EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(std::string::npos, texts.find("Do you want to exit Orbicast?")) << texts;
    ::PostMessageA(box, WM_COMMAND, IDNO, 0);
    // The wait also gives the first box time to go, so that the next search finds the new one.
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(p.hProcess, 1500)) << "No keeps it running";
    EXPECT_TRUE(::IsWindowVisible(w));

    ClickSkin(w, 90, 12, 90, 12);
    box = WaitForMessageBox(p.dwProcessId, w, 5000);
    ASSERT_NE(nullptr, box);
    ::PostMessageA(box, WM_COMMAND, IDYES, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 15000));
    // Starts at 1 so that a failed GetExitCodeProcess can't pass for a clean exit.
    DWORD code = 1;
    ::GetExitCodeProcess(p.hProcess, &code);
    EXPECT_EQ(0u, code);
}

TEST_F(OrbicastRun, MinimiseHidesInTheTrayAndDisplayBringsItBack) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ::SetWindowPos(w, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The position is set to known values and awaited before hiding, so that the checks after the
    // double click can tell that the window came back to the same place.
    ASSERT_TRUE(WaitFor([](HWND h) { RECT r; ::GetWindowRect(h, &r); return r.left == 200; }, w));

    ClickSkin(w, 60, 12, 60, 12);
    ASSERT_TRUE(WaitFor([](HWND h) { return !::IsWindowVisible(h); }, w)) << "hidden, not minimised";
    EXPECT_FALSE(::IsIconic(w));
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(p.hProcess, 0));
    // The tray window is a child of the main window with the id -1. Notifications are posted
    // straight to it with the mouse message in lParam, where the shell puts it, so no click on the
    // real icon is needed.
    HWND tray = ::GetDlgItem(w, -1);
    ASSERT_NE(nullptr, tray) << "the hidden tray window";
    ::PostMessageA(tray, kTrayNotify, 141, WM_LBUTTONDBLCLK);
    // The comparison makes the lambda return bool; with a plain BOOL it would not convert to
    // WaitFor's function pointer.
    ASSERT_TRUE(WaitFor([](HWND h) { return ::IsWindowVisible(h) != FALSE; }, w)) << "double click shows it";
    RECT rc;
    ::GetWindowRect(w, &rc);
    EXPECT_EQ(200, rc.left);
    EXPECT_EQ(150, rc.top);

    // The system command hides it the same way and is consumed with result 1;
    // the tray menu's Display (32785) shows it.
    DWORD_PTR result = 0;
    // The return value tells only whether the message was answered within five seconds; the
    // window's own answer arrives in result. The limit keeps a hung program from hanging the test.
    ASSERT_TRUE(::SendMessageTimeoutA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_EQ(1u, result);
    ASSERT_TRUE(WaitFor([](HWND h) { return !::IsWindowVisible(h); }, w));
    ::PostMessageA(w, WM_COMMAND, 32785, 0);
    EXPECT_TRUE(WaitFor([](HWND h) { return ::IsWindowVisible(h) != FALSE; }, w));
}

TEST_F(OrbicastRun, InfoOpensTheSkinnedAboutBoxAndItsCloseBoxEndsIt) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(LeaveStartPage(p.dwProcessId));
    ClickButton(::GetDlgItem(w, 1017));
    HWND about = WaitForMessageBox(p.dwProcessId, w, 5000);
    ASSERT_NE(nullptr, about);
    RECT rc;
    ::GetWindowRect(about, &rc);
    EXPECT_EQ(396, rc.right - rc.left);
    EXPECT_EQ(200, rc.bottom - rc.top);
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(ERROR, ::GetWindowRgn(about, rgn));
    ::DeleteObject(rgn);
    // This message passes no pointers, so it works on a list control in another process.
    EXPECT_EQ(1, ::SendMessageA(::GetDlgItem(about, 1011), LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(HTCAPTION, HitTest(about, 200, 12));
    SaveScreenshot(about, "about.bmp");
    ClickSkin(about, 379, 12, 379, 12);
    EXPECT_TRUE(WaitFor([](HWND h) { return !::IsWindow(h); }, about)) << "the close box ends the box";
    EXPECT_TRUE(::IsWindowVisible(w));

    // With the real mouse: Info, then OK of the box that the click opened.
    RECT info;
    ::GetWindowRect(::GetDlgItem(w, 1017), &info);
    // Screen coordinates, 20 across and 16 down in the 48 by 32 button. The click lands on
    // whatever window is on top there, so the main window must not be covered.
    RealClick(info.left + 20, info.top + 16);
    about = WaitForMessageBox(p.dwProcessId, w, 5000);
    ASSERT_NE(nullptr, about);
    ::Sleep(300);
    RECT ok;
    ::GetWindowRect(::GetDlgItem(about, IDOK), &ok);
    RealClick((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    EXPECT_TRUE(WaitFor([](HWND h) { return !::IsWindow(h); }, about)) << "OK takes the mouse and ends the box";
}

namespace {
// Popup menus are top-level windows of the system class #32768, so the same search finds them.
HWND WaitForPopupMenu(DWORD pid, DWORD ms) { return WaitForProcessWindow(pid, "#32768", ms); }
}  // namespace

TEST_F(OrbicastRun, TrayMenuOnlyWhileHiddenAndItsExitAsksFirst) {
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(LeaveStartPage(p.dwProcessId));
    HWND tray = ::GetDlgItem(w, -1);
    ASSERT_NE(nullptr, tray);
    ::PostMessageA(tray, kTrayNotify, 141, WM_RBUTTONUP);
    EXPECT_EQ(nullptr, WaitForPopupMenu(p.dwProcessId, 1000)) << "no menu while the window is visible";

    ::PostMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitFor([](HWND h) { return !::IsWindowVisible(h); }, w));
    ::PostMessageA(tray, kTrayNotify, 141, WM_RBUTTONUP);
    // The notification was posted because a program showing a popup menu stays in the menu's own
    // loop until it closes. Escape below ends that loop without choosing a command.
    HWND menu = WaitForPopupMenu(p.dwProcessId, 5000);
    ASSERT_NE(nullptr, menu) << "Display and Exit offered while hidden";
    ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageA(menu, WM_KEYUP, VK_ESCAPE, 0);

    // Exit from the tray asks the close question too.
    ::PostMessageA(w, WM_COMMAND, 32787, 0);
    // The main window is still hidden here, which doesn't matter to the search: only the box has
    // to be visible.
    HWND box = WaitForMessageBox(p.dwProcessId, w, 5000);
    ASSERT_NE(nullptr, box);
    ::PostMessageA(box, WM_COMMAND, IDYES, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p.hProcess, 15000));
}

namespace {
// Visible child controls of w that lie partly outside its client area.
std::string ControlsOutOfReach(HWND w) {
    RECT client;
    ::GetClientRect(w, &client);
    std::string out;
    // Walks the direct children only; controls nested inside another child are not looked at.
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // Hidden controls are passed over, since a button left out of the Easy screen may keep a
        // place beyond the shorter window.
        if (!::IsWindowVisible(c)) continue;
        RECT rc = ChildPlace(w, ::GetDlgCtrlID(c));
        // The right and bottom edges are exclusive, so a control that ends exactly at the client
        // size still fits.
        if (rc.left < 0 || rc.top < 0 || rc.right > client.right || rc.bottom > client.bottom)
            out += std::to_string(::GetDlgCtrlID(c)) + " ";
    }
    return out;
}
}  // namespace

TEST_F(OrbicastRun, WithoutTheSkinLibraryEveryButtonIsInReach) {
    // SetUp has copied the library into the run folder, so it has to be deleted before Start for
    // the program to run without it.
    ASSERT_TRUE(::DeleteFileA((folder + "\\OC_Resdll.dll").c_str()));
    PROCESS_INFORMATION p = Start();
    HWND w = WaitForWindow(p.dwProcessId);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, 1018))) << "the Advanced screen's last button";
    EXPECT_EQ("", ControlsOutOfReach(w));
    ClickButton(::GetDlgItem(w, 1020));
    // The window takes its new size first and places its buttons after: wait
    // for the whole of it.
    WaitFor([](HWND h) {
        // All three conditions are awaited together, but the result is not used: the separate
        // checks below show which of them failed.
        return !::IsWindowVisible(::GetDlgItem(h, 1018)) && WindowHeight(h) < 200 && ControlsOutOfReach(h).empty();
    }, w);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, 1018))) << "the Easy screen";
    EXPECT_LT(WindowHeight(w), 200) << "the Easy screen is the shorter one";
    EXPECT_EQ("", ControlsOutOfReach(w));
}
