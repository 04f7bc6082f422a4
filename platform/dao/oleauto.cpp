/*
 * Implements the lifetime of BSTRs, byte vectors and variants on the C heap. VariantClear and
 * VariantCopy build on the string and array functions, so a variant's string or array must come
 * from these allocators. The access calls keep a lock count in the array, and SafeArrayDestroy
 * refuses to free it while that count is above zero.
 */
#include "platform/dao/oleauto.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A BSTR points just past its 32-bit length.
DWORD* BstrHeader(BSTR s)
{
    // This is also the start of the malloc block, so it is the address that must go to free.
    return reinterpret_cast<DWORD*>(s) - 1;
}

bool IsByteVector(const SAFEARRAY* psa)
{
    return psa && psa->cDims == 1 && psa->cbElements == 1;
}

} // namespace

BSTR SysAllocString(const char* source)
{
    if (!source)
        return nullptr;
    return SysAllocStringByteLen(source, static_cast<UINT>(std::strlen(source)));
}

BSTR SysAllocStringByteLen(const char* source, UINT length)
{
    // The block holds the length, the bytes and a final NUL: "abc" takes 4 + 3 + 1 = 8 bytes, and
    // the caller gets the address at offset 4.
    auto* block = static_cast<char*>(std::malloc(sizeof(DWORD) + std::size_t(length) + 1));
    if (!block)
        return nullptr;
    std::memcpy(block, &length, sizeof(DWORD));
    char* chars = block + sizeof(DWORD);
    if (source)
        std::memcpy(chars, source, length);
    else
        std::memset(chars, 0, length);
    chars[length] = '\0';
    return chars;
}

void SysFreeString(BSTR s)
{
    if (s)
        std::free(BstrHeader(s));
}

UINT SysStringByteLen(BSTR s)
{
    if (!s)
        return 0;
    DWORD length;
    // Reads the stored count, so text with NUL bytes inside reports its full length.
    std::memcpy(&length, BstrHeader(s), sizeof length);
    return length;
}

UINT SysStringLen(BSTR s)
{
    // Characters are one byte wide here, so both lengths agree.
    return SysStringByteLen(s);
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements)
{
    if (vt != VT_UI1)
        return nullptr;
    auto* psa = new (std::nothrow) SAFEARRAY{};
    if (!psa)
        return nullptr;
    psa->cDims = 1;
    psa->cbElements = 1;
    psa->rgsabound[0] = {elements, lowerBound};
    // At least one byte is requested because calloc may return null for zero bytes, which would
    // look like a lack of memory.
    psa->pvData = std::calloc(elements ? elements : 1, 1);
    if (!psa->pvData) {
        delete psa;
        return nullptr;
    }
    return psa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    std::free(psa->pvData);
    delete psa;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data)
{
    if (!IsByteVector(psa) || !data)
        return E_INVALIDARG;
    // Each successful call needs its own SafeArrayUnaccessData before the array can be destroyed.
    ++psa->cLocks;
    *data = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    // The count is unsigned, so lowering it at zero would wrap round and leave the array locked.
    if (!IsByteVector(psa) || psa->cLocks == 0)
        return E_INVALIDARG;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound)
{
    if (!IsByteVector(psa) || dim != 1 || !bound)
        return E_INVALIDARG;
    *bound = psa->rgsabound[0].lLbound;
    return S_OK;
}

// The upper bound is inclusive: five elements from 0 give 4, and an empty vector from 0 gives -1.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound)
{
    if (!IsByteVector(psa) || dim != 1 || !bound)
        return E_INVALIDARG;
    *bound = psa->rgsabound[0].lLbound + static_cast<LONG>(psa->rgsabound[0].cElements) - 1;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    // A null array copies to null with success, so VariantCopy accepts an array variant without
    // data.
    if (!psa)
        return S_OK;
    if (!IsByteVector(psa))
        return E_INVALIDARG;
    // The copy keeps the lower bound but starts unlocked, even when the source is locked.
    SAFEARRAY* dup = SafeArrayCreateVector(VT_UI1, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements);
    if (!dup)
        return E_OUTOFMEMORY;
    std::memcpy(dup->pvData, psa->pvData, psa->rgsabound[0].cElements);
    *copy = dup;
    return S_OK;
}

void VariantInit(VARIANT* v)
{
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    // An array tagged VT_BYREF belongs to someone else and is not freed.
    if (v->vt == VT_BSTR)
        SysFreeString(v->bstrVal);
    else if ((v->vt & VT_ARRAY) && !(v->vt & VT_BYREF))
        SafeArrayDestroy(v->parray);
    // Resetting the tag and pointer makes a second clear harmless.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (dest == source)
        return S_OK;
    // The new value is completed before the destination is cleared, so a failed allocation leaves
    // the destination unchanged. Strings and owned arrays then get their own storage; other values
    // are copied as they are.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        copy.bstrVal = SysAllocStringByteLen(source->bstrVal, SysStringByteLen(source->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if ((source->vt & VT_ARRAY) && !(source->vt & VT_BYREF)) {
        HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
        if (hr != S_OK)
            return hr;
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}
