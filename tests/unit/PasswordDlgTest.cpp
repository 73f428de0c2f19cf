// The projector password prompt, run modally and driven from a second thread
// as a user would: typing, Enter, Esc, the close box.
#include "TestSupport.h"
#include "app/MessageCatalog.h"
#include "app/PasswordDlg.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <functional>
#include <thread>

namespace {
// This process's open prompt, waited for up to 5 s.
HWND WaitForPrompt() { return WaitForOwnWindowWith(IDC_PWD_EDIT, 5000); }

// SendMessage returns only after the prompt's thread has handled the message, so the text includes
// everything sent before. At most 255 characters fit beside the null.
std::string ItemText(HWND dlg, int id) {
    char text[256] = {0};
    ::SendMessageA(::GetDlgItem(dlg, id), WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

void Type(HWND dlg, const std::string& text) {
    // Going through unsigned char keeps a character above 127 from being sign-extended into a
    // different WM_CHAR code.
    for (char c : text) ::SendMessageA(::GetDlgItem(dlg, IDC_PWD_EDIT), WM_CHAR, (WPARAM)(unsigned char)c, 0);
}

class PasswordPrompt : public ::testing::Test {
protected:
    void SetUp() override { LoadMessageCatalog(); }
    void TearDown() override { FreeMessageCatalog(); }
    // Runs the prompt modally while user() acts on its window from another thread.
    INT_PTR Run(CPasswordDlg& prompt, const std::function<void(HWND)>& user) {
        // DoModal blocks this thread until the prompt closes, so the driver has to be running
        // first. The user function must end the prompt itself, or DoModal does not return. The
        // join comes before the result is handed back, so whatever the driver stored through its
        // captures is complete when the test reads it.
        std::thread driver([&] {
            HWND h = WaitForPrompt();
            if (h) user(h);
            else ADD_FAILURE() << "no prompt";
        });
        INT_PTR result = prompt.DoModal();
        driver.join();
        return result;
    }
};
}  // namespace

TEST_F(PasswordPrompt, ShowsAddressAndShortenedNameAndTakesAtMostFifteenCharacters) {
    CPasswordDlg prompt;
    prompt.m_strAddress = "192.168.10.7";
    // The first 24 characters end at X, so the lower-case y and z are the part that gives way to
    // the dots.
    prompt.m_strName = "ABCDEFGHIJKLMNOPQRSTUVWXyz";  // 26 characters
    // The window is gone once Run returns, so the driver copies what it sees into these and the
    // checks follow afterwards.
    std::string name, address, label, ok, cancel, typed;
    LONG_PTR style = 0;
    WCHAR passwordChar = 0;
    INT_PTR result = Run(prompt, [&](HWND h) {
        name = ItemText(h, IDC_PWD_NAME);
        address = ItemText(h, IDC_PWD_ADDRESS);
        label = ItemText(h, IDC_PWD_PASSWORD_LABEL);
        ok = ItemText(h, IDOK);
        cancel = ItemText(h, IDCANCEL);
        style = ::GetWindowLongPtrA(::GetDlgItem(h, IDC_PWD_EDIT), GWL_STYLE);
        passwordChar = (WCHAR)::SendMessageA(::GetDlgItem(h, IDC_PWD_EDIT), EM_GETPASSWORDCHAR, 0, 0);
        Type(h, "0123456789abcdefgh");  // 18: the sixteenth and later are not taken
        // The text is read before Enter closes the prompt. Enter is posted, not sent, because the
        // dialog's message loop is what turns the key into a press of the default button.
        typed = ItemText(h, IDC_PWD_EDIT);
        ::PostMessageA(::GetDlgItem(h, IDC_PWD_EDIT), WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(IDOK, result) << "Enter is the default OK button";
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX...", name);
    EXPECT_EQ("192.168.10.7", address);
    EXPECT_EQ(MessageText(1, 402), label);
    EXPECT_EQ(MessageText(1, 15), ok);
    EXPECT_EQ(MessageText(1, 182), cancel);
    // Guards the comparison with the catalog above, which would also hold if both texts were
    // empty.
    EXPECT_FALSE(label.empty());
    EXPECT_TRUE(style & ES_PASSWORD);
    EXPECT_EQ(L'*', passwordChar);
    EXPECT_EQ("0123456789abcde", typed);
    EXPECT_STREQ("0123456789abcde", prompt.m_szPassword);
}

TEST_F(PasswordPrompt, NamesBelowTwentyFourCharactersShowWhole) {
    // The limit lies between 23 and 24: a name of exactly 24 characters loses nothing but still
    // gets the dots.
    struct Case {
        size_t length;
        std::string shown;
    } cases[] = {{0, ""}, {23, std::string(23, 'n')}, {24, std::string(24, 'n') + "..."},
                 {64, std::string(24, 'n') + "..."}};
    for (const Case& c : cases) EXPECT_EQ(c.shown, CPasswordDlg::ShownName(std::string(c.length, 'n'))) << c.length;
}

TEST_F(PasswordPrompt, EscCancelAndTheCloseBoxEndWithCancelAndLeaveThePasswordEmpty) {
    // Esc goes through the message loop as a key, Cancel arrives as a button click and the close
    // box as a system command, so each takes its own route to the same end.
    const std::function<void(HWND)> ways[] = {
        [](HWND h) { ::PostMessageA(::GetDlgItem(h, IDC_PWD_EDIT), WM_KEYDOWN, VK_ESCAPE, 0); },
        [](HWND h) { ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDCANCEL)); },
        [](HWND h) { ::PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    int way = 0;
    for (const auto& cancel : ways) {
        CPasswordDlg prompt;
        prompt.m_strName = "PJ";
        INT_PTR result = Run(prompt, [&](HWND h) {
            // Text is typed first, so an empty password afterwards shows that cancelling does not
            // hand over what the edit held.
            Type(h, "secret");
            cancel(h);
        });
        EXPECT_EQ(IDCANCEL, result) << way;
        EXPECT_STREQ("", prompt.m_szPassword) << way;
        ++way;
    }
}

TEST_F(PasswordPrompt, OkWithAnEmptyEditEndsWithOkAndAnEmptyPassword) {
    CPasswordDlg prompt;
    INT_PTR result = Run(prompt, [](HWND h) {
        ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDOK));
    });
    // An empty password is accepted: the result is what tells this case from cancelling, as the
    // password is empty in both.
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("", prompt.m_szPassword);
}
