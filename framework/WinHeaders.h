#pragma once
// Windows headers in the order Winsock needs.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
