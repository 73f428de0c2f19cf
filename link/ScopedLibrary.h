#pragma once
#include "../framework/WinApp.h"

// A helper library for one operation: loaded from the program's folder, freed when it goes.
class CScopedLibrary {
public:
    explicit CScopedLibrary(const char* name) : m_module(AfxLoadLibrary(name)) {}
    ~CScopedLibrary() {
        if (m_module) ::FreeLibrary(m_module);
    }
    CScopedLibrary(const CScopedLibrary&) = delete;
    CScopedLibrary& operator=(const CScopedLibrary&) = delete;
    bool loaded() const { return m_module != nullptr; }
    template <class Fn>
    Fn Bind(const char* name) const {
        return m_module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_module, name))) : nullptr;
    }

private:
    HMODULE m_module;
};
