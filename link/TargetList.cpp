/*
 * Keeps a vector of connection records that several threads may read and change, handing out
 * copies instead of references. Edits can go through a layout number: a caller takes a record with
 * its number, changes the copy, and the write is refused if the vector was replaced, grew or
 * shrank in between. One static recursive mutex guards the vectors of all instances, so a method
 * may call another while holding it. Records from callers have their texts terminated before they
 * are stored.
 */
#include "TargetList.h"

namespace {
template <size_t N>
void Terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}
}  // namespace

void TerminateTargetTexts(stConnectIpData& r) {
    Terminate(r.szName);
    Terminate(r.szStatusText);
    Terminate(r.szSSID);
    Terminate(r.szKey);
    Terminate(r.szBSSID);
    Terminate(r.szConnectPassword);
}

std::recursive_mutex& CTargetList::Lock() {
    static std::recursive_mutex lock;
    return lock;
}

CTargetList& CTargetList::operator=(const CTargetList& other) {
    if (this == &other) return *this;
    // Declared before the lock, so after the swap the former elements are freed once the mutex has
    // been released.
    std::vector<stConnectIpData> items = other.Snapshot();
    std::lock_guard<std::recursive_mutex> hold(Lock());
    m_items.swap(items);
    ++m_nLayout;
    return *this;
}

CTargetList& CTargetList::operator=(std::initializer_list<stConnectIpData> items) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    m_items.assign(items.begin(), items.end());
    for (stConnectIpData& r : m_items) TerminateTargetTexts(r);
    ++m_nLayout;
    return *this;
}

size_t CTargetList::size() const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    return m_items.size();
}

stConnectIpData CTargetList::operator[](size_t i) const {
    stConnectIpData r{};
    GetAt(i, &r);
    return r;
}

bool CTargetList::GetAt(size_t i, stConnectIpData* out) const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (i >= m_items.size()) return false;
    *out = m_items[i];
    return true;
}

bool CTargetList::SetAt(size_t i, const stConnectIpData& record) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    // The lock taken here keeps m_nLayout from moving before the inner call compares it, so only
    // the index can make this fail.
    return SetAtIfLayout(i, record, m_nLayout);
}

bool CTargetList::GetAt(size_t i, stConnectIpData* out, unsigned* layout) const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    *layout = m_nLayout;
    return GetAt(i, out);
}

bool CTargetList::SetAtIfLayout(size_t i, const stConnectIpData& record, unsigned layout) {
    stConnectIpData copy = record;
    TerminateTargetTexts(copy);
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (layout != m_nLayout || i >= m_items.size()) return false;
    m_items[i] = copy;
    return true;
}

size_t CTargetList::Add(const stConnectIpData& record) {
    stConnectIpData copy = record;
    TerminateTargetTexts(copy);
    std::lock_guard<std::recursive_mutex> hold(Lock());
    m_items.push_back(copy);
    ++m_nLayout;
    return m_items.size() - 1;
}

void CTargetList::RemoveAt(size_t i) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (i < m_items.size()) m_items.erase(m_items.begin() + i);
    // Counts up for an index out of range too, so a layout number taken earlier no longer matches
    // after the call in either case.
    ++m_nLayout;
}

void CTargetList::RemoveAll() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    m_items.clear();
    ++m_nLayout;
}

int CTargetList::Find(unsigned long projectorAddress) const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].dwProjectorAddress == projectorAddress) return (int)i;
    return -1;
}

std::vector<stConnectIpData> CTargetList::Snapshot() const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    return m_items;
}
