#pragma once
// Files that hold a secret for a moment: a new file of a unique name in the
// user's temporary folder, created exclusively, that only the current user
// may open.
#include "../framework/WinHeaders.h"
#include <string>

// Writes text to such a file; its path on success. A file that cannot be
// written whole is removed again.
bool WritePrivateTempFile(const char* prefix, const char* extension, const std::string& text, std::string* path);

// Deletes the file when it goes out of scope, however the scope is left.
class CTempFileRemover {
public:
    explicit CTempFileRemover(const std::string& path) : m_path(path) {}
    ~CTempFileRemover() {
        if (!m_path.empty()) ::DeleteFileA(m_path.c_str());
    }
    CTempFileRemover(const CTempFileRemover&) = delete;
    CTempFileRemover& operator=(const CTempFileRemover&) = delete;

private:
    std::string m_path;
};
