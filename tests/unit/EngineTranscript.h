#pragma once
// What a loopback engine peer received from the program, and the sessions
// the engine reported.
#include "app/Orbicast5Dlg.h"
#include "../support/LoopbackPeer.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Every command the engine got since the last call, up to a marker sent now;
// pending keeps bytes between calls.
inline std::vector<std::string> ReceivedEngineCommands(COrbicast5Dlg& dlg, SOCKET engine, std::string& pending) {
    dlg.SendEngineCommand({"Marker", "Send : Marker"});
    std::string want = Utf16Message("Marker");
    char buf[512];
    while (pending.find(want) == std::string::npos) {
        int r = ::recv(engine, buf, sizeof(buf), 0);
        if (r <= 0) break;
        pending.append(buf, r);
    }
    std::vector<std::string> out;
    std::string text;
    for (size_t i = 0; i + 1 < pending.size(); i += 2) {
        if (pending[i] == 0 && pending[i + 1] == 0) {
            if (text != "Marker") out.push_back(text);
            text.clear();
        } else {
            text.push_back(pending[i]);
        }
    }
    pending.clear();
    return out;
}

// Sessions (address, state) named "PJ-<index>", and the dialog connected.
inline void SetSessions(COrbicast5Dlg& dlg, std::initializer_list<std::pair<const char*, int>> sessions) {
    dlg.m_arrSessionInfo.clear();
    int index = 0;
    for (const auto& s : sessions) {
        stSessionInfo info{};
        std::snprintf(info.szName, sizeof(info.szName), "PJ-%d", index);
        std::strncpy(info.szAddress, s.first, sizeof(info.szAddress) - 1);
        info.nState = s.second;
        info.nIndex = index++;
        dlg.m_arrSessionInfo.push_back(info);
    }
    dlg.m_nConnectState = 1;
}
