#pragma once
// Files that hold a secret for a moment: a new file of a unique name in the
// user's temporary folder, created exclusively, that only the current user
// may open.
#include "../framework/WinHeaders.h"
#include <string>

// Writes text to such a file; its path on success. A file that cannot be
// written whole is removed again.
bool WritePrivateTempFile(const char* prefix, const char* extension, const std::string& text, std::string* path);
