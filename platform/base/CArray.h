#pragma once

// The framework's growable array: elements lie back to back in one block
// (GetData gives its address), and the block grows in steps so that adding
// one element at a time does not reallocate every time.
//
// Growth: SetSize(n, growBy) sets the step (-1 keeps the current one). The
// first block is exactly n elements. Growing beyond the block allocates
// max(n, capacity + step); a step of 0 means size / 8 kept between 4 and
// 1024. Shrinking keeps the block; SetSize(0) and RemoveAll free it,
// FreeExtra cuts it to the size. New elements start as zero bytes and are
// then default-constructed, so plain records start zeroed.
//
// Kept: the operations the system calls with the framework's results (Add
// returns the new index, Append the old size, SetAtGrow and InsertAt beyond
// the end grow the array). A block that cannot be had throws
// CMemoryException and leaves the array as it was.
// Left out: Serialize, and the framework's non-template CObArray, CWordArray,
// CUIntArray (nothing uses them).

#include "platform/base/CException.h"
#include "platform/base/CObject.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override { Release(); }
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }

    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    TYPE GetAt(int nIndex) const { return m_pData[Checked(nIndex)]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_pData[Checked(nIndex)]; }
    const TYPE& ElementAt(int nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE* GetData() { return m_pData; }
    const TYPE* GetData() const { return m_pData; }

    // Grows the array to nIndex + 1 elements when needed.
    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    // The index of the new element.
    int Add(ARG_TYPE newElement);
    // The index of the first element appended.
    int Append(const CArray& src);
    void Copy(const CArray& src);

    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
    const TYPE& operator[](int nIndex) const { return ElementAt(nIndex); }

    // Inserts nCount copies before nIndex; an index at or beyond the end grows
    // the array so that the copies end at nIndex + nCount.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void InsertAt(int nStartIndex, const CArray* pNewArray);
    void RemoveAt(int nIndex, int nCount = 1);

    // Range-for support for our own code.
    TYPE* begin() { return m_pData; }
    TYPE* end() { return m_pData + m_nSize; }
    const TYPE* begin() const { return m_pData; }
    const TYPE* end() const { return m_pData + m_nSize; }

protected:
    TYPE* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;

private:
    int Checked(int nIndex) const
    {
        assert(nIndex >= 0 && nIndex < m_nSize && "array index out of range");
        return nIndex;
    }
    static TYPE* Allocate(int count);
    static void Construct(TYPE* p, int count);
    static void Destroy(TYPE* p, int count);
    // Moves the elements into a new block of `capacity` elements.
    void Reallocate(int capacity);
    void Release();
};

template <class TYPE, class ARG_TYPE>
TYPE* CArray<TYPE, ARG_TYPE>::Allocate(int count)
{
    if (count <= 0)
        return nullptr;
    if (static_cast<std::size_t>(count) > std::numeric_limits<std::size_t>::max() / sizeof(TYPE))
        AfxThrowMemoryException();
    void* p = ::operator new(static_cast<std::size_t>(count) * sizeof(TYPE), std::align_val_t(alignof(TYPE)),
                             std::nothrow);
    if (!p)
        AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Construct(TYPE* p, int count)
{
    if (count <= 0)
        return;
    std::memset(static_cast<void*>(p), 0, static_cast<std::size_t>(count) * sizeof(TYPE));
    for (int i = 0; i < count; ++i)
        ::new (static_cast<void*>(p + i)) TYPE;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Destroy(TYPE* p, int count)
{
    for (int i = 0; i < count; ++i)
        p[i].~TYPE();
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(int capacity)
{
    TYPE* data = Allocate(capacity);
    for (int i = 0; i < m_nSize; ++i)
        ::new (static_cast<void*>(data + i)) TYPE(std::move(m_pData[i]));
    Destroy(m_pData, m_nSize);
    ::operator delete(m_pData, std::align_val_t(alignof(TYPE)));
    m_pData = data;
    m_nMaxSize = capacity;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Release()
{
    Destroy(m_pData, m_nSize);
    ::operator delete(m_pData, std::align_val_t(alignof(TYPE)));
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    assert(nNewSize >= 0 && "array size below zero");
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;

    if (nNewSize <= 0) {
        Release();
        return;
    }
    if (!m_pData) {
        m_pData = Allocate(nNewSize);
        Construct(m_pData, nNewSize);
        m_nSize = m_nMaxSize = nNewSize;
        return;
    }
    if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            Construct(m_pData + m_nSize, nNewSize - m_nSize);
        else
            Destroy(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
        return;
    }
    int step = m_nGrowBy;
    if (step == 0)
        step = std::clamp(m_nSize / 8, 4, 1024);
    int newMax = nNewSize < m_nMaxSize + step ? m_nMaxSize + step : nNewSize;
    Reallocate(newMax);
    Construct(m_pData + m_nSize, nNewSize - m_nSize);
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        Release();
        return;
    }
    Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    assert(nIndex >= 0 && "array index below zero");
    TYPE copy(newElement); // the argument may be an element of this array
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(copy);
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    int index = m_nSize;
    SetAtGrow(index, newElement);
    return index;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    assert(this != &src && "cannot append an array to itself");
    int oldSize = m_nSize;
    SetSize(m_nSize + src.m_nSize, -1);
    std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData + oldSize);
    return oldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize, -1);
    std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    assert(nIndex >= 0 && nCount > 0 && "bad insertion");
    TYPE copy(newElement); // the argument may be an element of this array
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        int oldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        std::move_backward(m_pData + nIndex, m_pData + oldSize, m_pData + oldSize + nCount);
    }
    std::fill(m_pData + nIndex, m_pData + nIndex + nCount, copy);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, const CArray* pNewArray)
{
    assert(pNewArray && pNewArray != this && nStartIndex >= 0 && "bad insertion");
    int count = pNewArray->GetSize();
    if (count == 0)
        return;
    InsertAt(nStartIndex, pNewArray->GetAt(0), count);
    for (int i = 1; i < count; ++i)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= m_nSize && "removal out of range");
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    Destroy(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}
