#pragma once
// Engine session and client records, as the engine reports them.

// One engine session: a projector the engine is connected to.
struct stSessionInfo {
    char szName[65];     // projector name, at most 64 characters
    int nNumber;         // second field of "UpdateSessionList"; logged only
    char szAddress[20];  // projector address, dotted text
    int nState;          // display state (0 connected, 1, 4-7, and those plus 128)
    int nIndex;          // engine index 0-11; selects the client list
};

// One client PC of a projector.
struct stClientInfo {
    char szName[65];
    char szAddress[20];
    int nState;  // display code, plus 128 while the moderator shows it
};

// The user name of a client PC.
struct stClientUserName {
    char szAddress[20];
    char szUserName[21];
};
