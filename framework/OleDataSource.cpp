/*
 * Offers one global memory block to OLE drop targets and runs the drag. A single inner object acts
 * as both data object and drop source, and COleDataSource owns it together with the block.
 * CacheGlobalData stores the block, DoDragDrop hands the object to OLE, and targets fetch their
 * own copies through GetData.
 */
#include "OleDataSource.h"
#include <shlobj.h>
#include <cstring>

class COleDataSource::Impl : public IDataObject, public IDropSource {
public:
    virtual ~Impl() = default;
    CLIPFORMAT format = 0;
    HGLOBAL block = nullptr;

    void Clear() {
        if (block) ::GlobalFree(block);
        block = nullptr;
        format = 0;
    }
    bool Offers(const FORMATETC* f) const {
        // tymed is a set of bits, so a target that accepts several media matches as long as global
        // memory is among them.
        return block && f && f->cfFormat == format && (f->tymed & TYMED_HGLOBAL) && f->dwAspect == DVASPECT_CONTENT;
    }

    // The object lives inside its data source: the counts are nominal.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Both bases contain an IUnknown. COM identity requires the same pointer for each IUnknown
        // query, so the IDataObject side is used throughout.
        if (iid == IID_IUnknown || iid == IID_IDataObject) *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IDropSource) *out = static_cast<IDropSource*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // Release never deletes the object, so an interface pointer must not be used after the
    // COleDataSource is destroyed.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
        if (!Offers(f) || !medium) return DV_E_FORMATETC;
        // GlobalSize can be more than was asked for at allocation, so the copy may have extra
        // bytes at its end.
        SIZE_T size = ::GlobalSize(block);
        HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
        if (!copy) return E_OUTOFMEMORY;
        void* to = ::GlobalLock(copy);
        void* from = ::GlobalLock(block);
        memcpy(to, from, size);
        ::GlobalUnlock(block);
        ::GlobalUnlock(copy);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        // With no release object the receiver frees the copy itself, and the cached block stays
        // available for further requests.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override { return Offers(f) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // The interface requires ptd to be null even when the call fails.
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET || !block) return E_NOTIMPL;
        FORMATETC f = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return ::SHCreateStdEnumFmtEtc(1, &f, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Esc is tested before the button, so pressing it cancels even if the button is released
        // at the same moment.
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

COleDataSource::COleDataSource() : m_pImpl(new Impl) {}
COleDataSource::~COleDataSource() {
    // Impl's destructor doesn't free the block, so it is cleared first.
    m_pImpl->Clear();
    delete m_pImpl;
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block) {
    // Only one block is held: caching a second format frees the first. The new block must
    // therefore not be the one already held.
    m_pImpl->Clear();
    m_pImpl->format = format;
    m_pImpl->block = block;
}

DWORD COleDataSource::DoDragDrop(DWORD allowed) {
    DWORD effect = DROPEFFECT_NONE;
    // The leading :: selects the OLE function instead of this method. OLE must have been
    // initialized on this thread, as AfxOleInit does.
    HRESULT hr = ::DoDragDrop(static_cast<IDataObject*>(m_pImpl), static_cast<IDropSource*>(m_pImpl), allowed, &effect);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void COleDataSource::Empty() { m_pImpl->Clear(); }

IDataObject* COleDataSource::GetDataObject() { return static_cast<IDataObject*>(m_pImpl); }
