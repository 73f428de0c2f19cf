/*
 * Writes the dialog's log: the level test comes first, so a suppressed line costs no file access.
 * One local time serves both the file name and the stamp, which keeps them on the same day around
 * midnight.
 */
#include "Orbicast5Dlg.h"
#include "../link/EngineLog.h"
#include "LogFormat.h"
#include "PlatformCalls.h"
#include <shlobj.h>
#include <cstdarg>
#include <cstdio>

void COrbicast5Dlg::WriteLog(const char* text, int level, COrbicast5Dlg* dlg) {
    // Without a dialog there are no log settings, so nothing is written.
    if (!dlg || !LogLevelPasses(dlg->m_bLogEnabled, dlg->m_nLogLevel, level)) return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    bool admin = Platform().IsUserAdmin() != FALSE;
    char appData[MAX_PATH] = {0};
    if (!admin) ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    AppendLogLine(LogFileName(now, admin, appData), FormatLogLine(now, ::GetTickCount(), text));
}

void COrbicast5Dlg::TraceFormat(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    EngineLogV(this, level, format, args);
    va_end(args);
}
