// The yardstick for the benchmark: one plain top-level window and its message loop.
#include <windows.h>

static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Without the posted WM_QUIT, GetMessageA would go on waiting after the window is gone and the
    // process would not end.
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(h, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    // A class background may be a system colour index cast to a brush handle; the added 1 is
    // required, as it keeps index 0 apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "TrivialWindow";
    if (!::RegisterClassA(&wc)) return 1;
    HWND w = ::CreateWindowA("TrivialWindow", "Trivial", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                             nullptr, nullptr, instance, nullptr);
    if (!w) return 1;
    ::ShowWindow(w, show);
    ::UpdateWindow(w);
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on an error, so the test for more than 0 ends the
    // loop on both.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
