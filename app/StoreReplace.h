#pragma once
// A store file rewritten whole: the new file is written beside the old one,
// flushed, then put in its place in one step.
#include <string>

// The store at a path of its own (the new file beside the old one).
template <class Store>
class CStoreAt : public Store {
public:
    explicit CStoreAt(const std::string& path) : m_path(path) {}

protected:
    std::string Path() const override { return m_path; }

private:
    std::string m_path;
};

// The name of path's new copy, of this process and thread alone.
std::string FreshStorePath(const std::string& path);

// Flushes fresh to disk and moves it over path in one step; when that fails,
// fresh is deleted and path left as it was.
bool ReplaceStoreFile(const std::string& fresh, const std::string& path);
