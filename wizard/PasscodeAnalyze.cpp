/*
 * Decodes the dialog's stored passcode with DecodePasscode; a null info only tests whether it is
 * valid.
 */
#include "../app/Orbicast5Dlg.h"
#include "PasscodeFormat.h"

int COrbicast5Dlg::AnalyzePasscode(stPasscodeInfo* info) {
    if (m_bLogEnabled) WriteLog("Function : COrbicast5Dlg::AnalyzePasscode", 255, this);
    stPasscodeInfo decoded;
    if (!DecodePasscode(m_strPasscode, &decoded)) return 0;
    if (info) *info = decoded;
    return 1;
}
