#pragma once

// One network card as the registry's list gives it.
struct stAdapterRegistryInfo {
    char szDescription[260];
    char szTitle[260];
    char szServiceName[260];  // GUID text with braces
};
