#pragma once
#include "ConnectIpData.h"
#include <initializer_list>
#include <mutex>
#include <vector>

// An array of connection targets shared by the main thread and the worker
// threads. A record is copied out and written back whole, under one lock
// shared by every such array, so nobody reads a record half-written.
class CTargetList {
public:
    CTargetList() = default;
    CTargetList(const CTargetList& other) : m_items(other.Snapshot()) {}
    CTargetList& operator=(const CTargetList& other);
    CTargetList& operator=(std::initializer_list<stConnectIpData> items);

    size_t size() const;
    bool empty() const { return size() == 0; }
    // A copy of element i (all zero when i is out of range).
    stConnectIpData operator[](size_t i) const;
    // Copies element i out; false when there is none.
    bool GetAt(size_t i, stConnectIpData* out) const;
    // Writes element i back whole, its texts terminated; false when there is none.
    bool SetAt(size_t i, const stConnectIpData& record);
    // As GetAt, with the layout the copy was taken from.
    bool GetAt(size_t i, stConnectIpData* out, unsigned* layout) const;
    // As SetAt, only while no element was added or removed since that layout.
    bool SetAtIfLayout(size_t i, const stConnectIpData& record, unsigned layout);
    size_t Add(const stConnectIpData& record);
    void RemoveAt(size_t i);
    void RemoveAll();
    // Index of the first element with this projector address, or -1.
    int Find(unsigned long projectorAddress) const;
    std::vector<stConnectIpData> Snapshot() const;
    operator std::vector<stConnectIpData>() const { return Snapshot(); }

private:
    static std::recursive_mutex& Lock();
    std::vector<stConnectIpData> m_items;
    unsigned m_nLayout = 0;  // changes with every resize or replacement of the whole
};

// Ends every text field of the record inside its width.
void TerminateTargetTexts(stConnectIpData& record);
