#pragma once
// The class layer in one include.
#include "WinHeaders.h"
#include "CmdTarget.h"
#include "Wnd.h"
#include "Dialog.h"
#include "WinApp.h"
#include "AsyncSocket.h"
