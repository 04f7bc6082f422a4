/*
 * Writes a favourite to an archive and reads it back.
 */
#include "app/outbar/CFavoriteRecord.h"

#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(CFavoriteRecord, CObject, 1)

CFavoriteRecord::CFavoriteRecord(DWORD dwLayerIndex, DWORD dwGraphicId, const CString& strName,
                                 const CString& strDistrict)
    : m_dwLayerIndex(dwLayerIndex), m_dwGraphicId(dwGraphicId), m_strName(strName), m_strDistrict(strDistrict)
{
}

void CFavoriteRecord::Serialize(CArchive& ar)
{
    // The archive holds values without field names, so both branches must list the same fields in
    // the same order; changing it makes stored favourites unreadable.
    if (ar.IsStoring())
        ar << m_dwLayerIndex << m_dwGraphicId << m_strName << m_strDistrict;
    else
        ar >> m_dwLayerIndex >> m_dwGraphicId >> m_strName >> m_strDistrict;
}
