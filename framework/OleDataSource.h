#pragma once
#include "WinHeaders.h"
#include <ole2.h>

// Data offered for a drag: one global memory block per clipboard format
// (text here), and the drag itself with a drop source that follows the left
// button and Esc.
class COleDataSource {
public:
    COleDataSource();
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes ownership of the block.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    // Runs the modal drag; returns the effect of the drop, or DROPEFFECT_NONE.
    DWORD DoDragDrop(DWORD allowed);
    void Empty();
    // The data object that drop targets read (not add-ref'd).
    IDataObject* GetDataObject();

private:
    class Impl;
    Impl* m_pImpl;
};
