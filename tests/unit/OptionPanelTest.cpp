// The options panel in-process: hosted by a main dialog window, filled from a
// settings fixture, its changes carried to a loopback engine.
#include "StoreFixture.h"
#include "TestListener.h"
#include "app/MessageCatalog.h"
#include "app/Messages.h"
#include "app/OptionNew3Dlg.h"
#include "link/EngineNotifyRules.h"
#include "res/resource.h"
#include "../support/LoopbackPeer.h"
#include <cstring>

namespace {
// SetUp creates just the main window; the panel comes later from MakePanel, so a test can write
// the settings file or choose the win8 flag first. panel, port and engine stay unset until
// MakePanel and ConnectEngine fill them.
class OptionPanel : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Loaded before any window exists, because the panel takes texts from the catalog;
        // TearDown frees it after the window is gone.
        LoadMessageCatalog();
        RECT rc = {100, 100, 400, 300};
        ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "Orbicast", WS_POPUP, rc, nullptr, 0));
    }
    void TearDown() override {
        // port is nonzero only when ConnectEngine got a listener, so tests without an engine skip
        // this. The link is ended while its window still exists.
        if (port) EndTestLink(dlg);
        dlg.DestroyWindow();
        FreeMessageCatalog();
        StoreFixture::TearDown();
    }
    void MakePanel(int win8 = 0) {
        // Set first, so that both the creation of the panel and the later loading of options see
        // it; with 1 the layered capture box ends up checked and disabled.
        dlg.m_bWin8OrLater = win8;
        ASSERT_TRUE(dlg.CreatePanels());
        panel = dlg.m_pOptionDlg->m_hWnd;
        ASSERT_NE(nullptr, panel);
    }
    int Check(int id) const { return (int)::IsDlgButtonChecked(panel, id); }
    // What the panel posts to the main dialog for one action, taken off the queue.
    std::vector<UINT> Posted(const std::function<void()>& action) {
        // The action runs to its end first, and its clicks are sent, so what they post is already
        // queued when the loop starts. The loop removes messages without dispatching them, so the
        // main dialog does not act on them here.
        action();
        std::vector<UINT> got;
        MSG m;
        while (::PeekMessageA(&m, dlg.m_hWnd, WM_USER + 300, WM_USER + 309, PM_REMOVE)) got.push_back(m.message);
        return got;
    }
    void Click(int id) { ::SendMessageA(::GetDlgItem(panel, id), BM_CLICK, 0, 0); }
    void ConnectEngine() {
        // The listener has to be up before the peer connects, and messages must be pumped until
        // the dialog holds its engine socket.
        port = StartTestListener(dlg);
        ASSERT_NE(0u, port);
        ASSERT_TRUE(engine.Connect(port));
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_pEngineSocket != nullptr; }));
    }
    FakePlatform platform;
    COrbicast5Dlg dlg;
    HWND panel = nullptr;
    UINT port = 0;
    Peer engine;
};
}  // namespace

TEST_F(OptionPanel, StartsHiddenWithItsCatalogTextsAndPlaces) {
    MakePanel();
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_EQ(dlg.m_hWnd, ::GetWindow(panel, GW_OWNER));
    char text[128] = {0};
    ::GetDlgItemTextA(panel, IDC_OPT_TITLE, text, sizeof(text));
    EXPECT_STREQ("Options", text);
    ::GetDlgItemTextA(panel, IDC_OPT_SOUND_OFF, text, sizeof(text));
    EXPECT_STREQ("Off", text) << "catalog text 239, not the template's";
    RECT rc;
    ::GetWindowRect(::GetDlgItem(panel, IDC_OPT_USERNAME), &rc);
    POINT at = {rc.left, rc.top};
    ::ScreenToClient(panel, &at);
    EXPECT_EQ(198, at.x);
    EXPECT_EQ(155, at.y);
    EXPECT_EQ(220, rc.right - rc.left);
    ::GetClientRect(panel, &rc);
    EXPECT_EQ(440, rc.right) << "sized to its skin bitmap 282";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(panel, IDC_OPT_LAYERED)));
    // A user name is cut at 20 characters.
    ::SetDlgItemTextA(panel, IDC_OPT_USERNAME, "");
    HWND edit = ::GetDlgItem(panel, IDC_OPT_USERNAME);
    // Typed as single WM_CHAR messages, because an edit control's text limit applies to typing and
    // not to text set by a program. Of the 26 letters, a to t stay.
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz")) ::SendMessageA(edit, WM_CHAR, (WPARAM)c, 0);
    EXPECT_EQ("abcdefghijklmnopqrst", dlg.GetDisplayUserName());
}

TEST_F(OptionPanel, StoredOptionsReachTheControlsAndTheReaders) {
    // One settings file and what it should give. qualityOption has a scale of its own: 2 with
    // Quality selected, 1 with Speed. The last case has values out of range: ProcessQuality 7
    // selects Speed and Capture 5 counts as on. There win8 is 1, so the layered box is checked
    // although the file says 0.
    struct Case {
        const char* ini;
        int win8;
        int presenter, display, confirm, speed, quality, soundOn, soundOff, layered;
        const char* user;
        int qualityOption;
    } cases[] = {
        {"", 0, 1, 1, 0, 0, 1, 1, 0, 0, "Unnamed", 2},
        {"[General]\r\nVudorevid Mode=0\r\nDisplay Name=0\r\nUser Name=Bob\r\nNotDispConfirmNetworkSetting=1\r\n"
         "LayeredCapture=1\r\n[JPEG]\r\nProcessQuality=1\r\n[Sound]\r\nCapture=0\r\n",
         0, 0, 0, 1, 1, 0, 0, 1, 1, "Bob", 1},
        {"[JPEG]\r\nProcessQuality=7\r\n[Sound]\r\nCapture=5\r\n[General]\r\nLayeredCapture=0\r\n", 1, 1, 1, 0, 1,
         0, 1, 0, 1, "Unnamed", 1},
    };
    for (const Case& c : cases) {
        WriteFileText(settingsPath, c.ini);
        MakePanel(c.win8);
        dlg.InitializeCustomizeItems();
        std::string at = std::string("settings: ") + c.ini;
        EXPECT_EQ(c.presenter, Check(IDC_OPT_PRESENTERMODE)) << at;
        EXPECT_EQ(c.display, Check(IDC_OPT_DISPLAYNAME)) << at;
        EXPECT_EQ(c.confirm, Check(IDC_OPT_NETCONFIRM)) << at;
        EXPECT_EQ(c.speed, Check(IDC_OPT_SPEED)) << at;
        EXPECT_EQ(c.quality, Check(IDC_OPT_QUALITY)) << at;
        EXPECT_EQ(c.soundOn, Check(IDC_OPT_SOUND_ON)) << at;
        EXPECT_EQ(c.soundOff, Check(IDC_OPT_SOUND_OFF)) << at;
        EXPECT_EQ(c.layered, Check(IDC_OPT_LAYERED)) << at;
        EXPECT_EQ(c.win8 == 0, ::IsWindowEnabled(::GetDlgItem(panel, IDC_OPT_LAYERED)) != FALSE) << at;
        // The readers answer from the controls.
        EXPECT_EQ(c.qualityOption, dlg.GetProcessQualityOption()) << at;
        EXPECT_EQ(c.layered, dlg.IsLayeredCaptureChecked()) << at;
        EXPECT_EQ(c.presenter, dlg.IsPresenterModeChecked()) << at;
        EXPECT_EQ(c.display, dlg.IsDisplayUserNameChecked()) << at;
        EXPECT_EQ(c.confirm, dlg.IsNetworkConfirmSkipChecked()) << at;
        EXPECT_EQ(c.user, dlg.GetDisplayUserName()) << at;
        // The window is destroyed, the object deleted and the member cleared, so the next case's
        // MakePanel starts with a new panel and its own win8 value.
        dlg.m_pOptionDlg->DestroyWindow();
        delete dlg.m_pOptionDlg;
        dlg.m_pOptionDlg = nullptr;
    }
}

TEST_F(OptionPanel, EachChangePostsItsMessage) {
    MakePanel();
    dlg.InitializeCustomizeItems();  // defaults: quality, sound on, presenter and name on, layered off
    // The cases depend on their order, because a check box click flips the state left by the
    // clicks before. Presenter mode starts on, so its first click posts OFF and its second ON.
    struct Case {
        int id;
        std::vector<UINT> posted;
    } cases[] = {
        {IDC_OPT_SPEED, {PM_PROCESSQUALITY_SPEED}},
        {IDC_OPT_SPEED, {PM_PROCESSQUALITY_SPEED}},  // selected already: posted again
        {IDC_OPT_QUALITY, {PM_PROCESSQUALITY_QUALITY}},
        {IDC_OPT_SOUND_OFF, {PM_SOUND_OFF}},
        {IDC_OPT_SOUND_ON, {PM_SOUND_ON}},
        {IDC_OPT_PRESENTERMODE, {PM_PRESENTERMODE_OFF}},
        {IDC_OPT_PRESENTERMODE, {PM_PRESENTERMODE_ON}},
        {IDC_OPT_DISPLAYNAME, {PM_DISPLAYUSERNAME_OFF}},
        {IDC_OPT_DISPLAYNAME, {PM_DISPLAYUSERNAME_ON}},
        {IDC_OPT_LAYERED, {PM_LAYEREDCAPTURE_ON}},
        {IDC_OPT_LAYERED, {PM_LAYEREDCAPTURE_OFF}},
        {IDC_OPT_NETCONFIRM, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.posted, Posted([&] { Click(c.id); })) << "control " << c.id;
    EXPECT_EQ(1, Check(IDC_OPT_NETCONFIRM)) << "the check box alone changes";

    // The user name: leaving the edit with the name shown posts the name again.
    HWND edit = ::GetDlgItem(panel, IDC_OPT_USERNAME);
    EXPECT_EQ(std::vector<UINT>{PM_DISPLAYUSERNAME_ON},
              Posted([&] { ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_OPT_USERNAME, EN_KILLFOCUS), (LPARAM)edit); }));
}

TEST_F(OptionPanel, ANameChangedWhileShownIsPostedOnceWhenHidden) {
    MakePanel();
    dlg.InitializeCustomizeItems();
    // Being moderator under this address makes a changed name go into the client name records too,
    // which start empty.
    dlg.m_bModeratorPresent = 1;
    dlg.m_bModeratorIsSelf = 1;
    dlg.m_strModeratorAddress = "127.0.0.9";
    // A name counts as changed when it differs between showing and hiding, so opening and closing
    // alone posts nothing.
    EXPECT_TRUE(Posted([&] { ::ShowWindow(panel, SW_SHOWNA); }).empty());
    EXPECT_TRUE(Posted([&] { ::ShowWindow(panel, SW_HIDE); }).empty()) << "no change, nothing posted";
    ::ShowWindow(panel, SW_SHOWNA);
    ::SetDlgItemTextA(panel, IDC_OPT_USERNAME, "Carol");
    EXPECT_EQ(std::vector<UINT>{PM_DISPLAYUSERNAME_ON}, Posted([&] { ::ShowWindow(panel, SW_HIDE); }));
    ASSERT_EQ(1u, dlg.m_arrClientUserName.size()) << "the moderator's own record is added";
    EXPECT_STREQ("127.0.0.9", dlg.m_arrClientUserName[0].szAddress);
    EXPECT_STREQ("Carol", dlg.m_arrClientUserName[0].szUserName);
    EXPECT_TRUE(Posted([&] {
                    ::ShowWindow(panel, SW_SHOWNA);
                    ::ShowWindow(panel, SW_HIDE);
                }).empty())
        << "closed again without a change";

    ::CheckDlgButton(panel, IDC_OPT_DISPLAYNAME, BST_UNCHECKED);
    dlg.m_bModeratorIsSelf = 0;
    ::ShowWindow(panel, SW_SHOWNA);
    ::SetDlgItemTextA(panel, IDC_OPT_USERNAME, "Dave");
    EXPECT_EQ(std::vector<UINT>{PM_DISPLAYUSERNAME_OFF}, Posted([&] { ::ShowWindow(panel, SW_HIDE); }));
    EXPECT_STREQ("Carol", dlg.m_arrClientUserName[0].szUserName) << "not the moderator: records unchanged";
}

TEST_F(OptionPanel, StoredOptionsDecideTheCaptureSettingsAndChangesReachTheEngine) {
    WriteFileText(settingsPath, "[JPEG]\r\nProcessQuality=1\r\n[Sound]\r\nCapture=0\r\n[General]\r\nLayeredCapture=1\r\n");
    MakePanel();
    dlg.InitializeCustomizeItems();
    ConnectEngine();
    // The condition is never true, so this pumps messages for the full 400 ms and gives the
    // connect-time commands time to go out; the result is ignored.
    PumpUntil([] { return false; }, 400);
    // Speed gives 60 and Capture=0 gives Audio 0. Reading exactly this many bytes leaves the
    // stream at a command boundary for the reads below.
    std::string settings = Utf16Message("Layered\t1") + Utf16Message("Audio\t0") + Utf16Message("Quality\t60\t0\t60");
    EXPECT_EQ(settings, engine.Read(settings.size())) << "the stored options, sent when the engine connects";

    // The Option commands below name a session's address, so one session has to exist.
    stSessionInfo session;
    std::memset(&session, 0, sizeof(session));
    std::strcpy(session.szAddress, "127.0.0.5");
    dlg.m_arrSessionInfo.push_back(session);
    // The clicks build on one another: Option carries the presenter flag and then the name flag,
    // so the last two cases go from 0 1 to 0 0. In Quality the first number is the one that
    // changes, 100 or 60.
    struct Case {
        int id;
        const char* sent;
    } cases[] = {
        {IDC_OPT_QUALITY, "Quality\t100\t0\t60"},
        {IDC_OPT_SPEED, "Quality\t60\t0\t60"},
        {IDC_OPT_SOUND_ON, "Audio\t1"},
        {IDC_OPT_LAYERED, "Layered\t0"},
        {IDC_OPT_PRESENTERMODE, "Option\t127.0.0.5\t0\t1\tUnnamed"},
        {IDC_OPT_DISPLAYNAME, "Option\t127.0.0.5\t0\t0\tUnnamed"},
    };
    for (const Case& c : cases) {
        Click(c.id);
        // Here posted messages are dispatched, unlike in Posted, so the main dialog handles the
        // change and sends its command within the 100 ms.
        PumpUntil([] { return false; }, 100);
        std::string want = Utf16Message(c.sent);
        EXPECT_EQ(want, engine.Read(want.size())) << "control " << c.id;
    }
    EXPECT_EQ(1, dlg.m_bSoundOn);

    ::SetDlgItemTextA(panel, IDC_OPT_USERNAME, "Erin");
    ::ShowWindow(panel, SW_SHOWNA);
    ::SendMessageA(::GetDlgItem(panel, IDC_OPT_CLOSE), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(panel)) << "Close hides the panel";
    // Section, key and value. The options come from the clicks and not from the old file: Capture
    // was 0 and is now 1, LayeredCapture was 1 and is now 0.
    const char* written[][3] = {
        {"Settings", "x", "100"}, {"Settings", "y", "100"}, {"General", "Vudorevid Mode", "0"},
        {"General", "Display Name", "0"}, {"General", "User Name", "Erin"}, {"General", "NotDispConfirmNetworkSetting", "0"},
        {"JPEG", "ProcessQuality", "1"}, {"Sound", "Capture", "1"}, {"General", "LayeredCapture", "0"},
    };
    for (auto& w : written) EXPECT_EQ(w[2], Raw(settingsPath, w[0], w[1])) << w[0] << " " << w[1];
}

TEST_F(OptionPanel, EnterClosesOnlyFromTheCloseButtonAndEscapeDoesNothing) {
    MakePanel();
    dlg.InitializeCustomizeItems();  // as at start: closing writes only options that were loaded
    ::ShowWindow(panel, SW_SHOWNA);
    ::SetFocus(::GetDlgItem(panel, IDC_OPT_USERNAME));
    ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The dialog manager turns Enter into IDOK and Escape into IDCANCEL. With the focus in the
    // name edit both are ignored, and no settings are written either.
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_FALSE(FileExists(settingsPath));
    ::SetFocus(::GetDlgItem(panel, IDC_OPT_CLOSE));
    ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The same IDOK closes now, because the focus is on the Close button.
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_TRUE(FileExists(settingsPath)) << "closing writes the options";
}

TEST_F(OptionPanel, SoundGroupLooks) {
    MakePanel();
    dlg.m_bSoundOn = 1;
    const int group[] = {IDC_OPT_SOUND_GROUP, IDC_OPT_SOUND_ON, IDC_OPT_SOUND_OFF};
    // The style bits are read because IsWindowVisible would report false for the controls of a
    // hidden panel, whatever their own state.
    auto styleHas = [&](int id, DWORD bit) { return (::GetWindowLongA(::GetDlgItem(panel, id), GWL_STYLE) & bit) != 0; };
    dlg.ShowSoundGroup(kSoundGroupHidden);
    for (int id : group) EXPECT_FALSE(styleHas(id, WS_VISIBLE)) << id;
    dlg.ShowSoundGroup(kSoundGroupDisabled);
    for (int id : group) {
        EXPECT_TRUE(styleHas(id, WS_VISIBLE)) << id;
        EXPECT_TRUE(styleHas(id, WS_DISABLED)) << id;
    }
    // The disabled look clears both buttons but leaves m_bSoundOn at 1, which is how the enabled
    // look can select the right one again.
    EXPECT_EQ(0, Check(IDC_OPT_SOUND_ON));
    EXPECT_EQ(0, Check(IDC_OPT_SOUND_OFF));
    dlg.ShowSoundGroup(kSoundGroupEnabled);
    for (int id : group) EXPECT_FALSE(styleHas(id, WS_DISABLED)) << id;
    EXPECT_EQ(1, Check(IDC_OPT_SOUND_ON));
    dlg.m_bSoundOn = 0;
    dlg.ShowSoundGroup(kSoundGroupEnabled);
    EXPECT_EQ(0, Check(IDC_OPT_SOUND_ON));
    EXPECT_EQ(1, Check(IDC_OPT_SOUND_OFF));
}
