#pragma once
#include <string>

// The engine's path: the program's folder (up to its last backslash) + "Vudorevid.exe".
std::string EnginePathFor(const std::string& programPath);

// What [Vista] NwCategoryWizardShow asks to put back at exit.
struct NetworkLocationRestore {
    enum Kind { kNothing, kSetValue, kDeleteValue, kDeleteKey } kind = kNothing;
    unsigned long value = 0;  // for kSetValue
};
NetworkLocationRestore ParseNwCategoryWizardShow(const std::string& text);
