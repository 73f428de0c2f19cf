#pragma once
#include <cstdarg>
class COrbicast5Dlg;
// A formatted log line (at most 2047 characters), written only when logging is on.
void EngineLog(COrbicast5Dlg* dlg, int level, const char* format, ...);
void EngineLogV(COrbicast5Dlg* dlg, int level, const char* format, va_list args);
