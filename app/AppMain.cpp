/*
 * Holds the one application object, constructed before WinMain passes control to the framework.
 */
#include "Orbicast5App.h"

COrbicast5App theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return AfxWinMain(instance); }
