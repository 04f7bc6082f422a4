#pragma once

// One favourite object of a map: the layer it lies in, its graphic id, and
// the name and district its attribute row gave it when it became a
// favourite. Item i of the outlook bar's "Favorites" folder shows record i,
// as name + " [" + district + "]".

#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CFavoriteRecord : public CObject {
    DECLARE_SERIAL(CFavoriteRecord)
public:
    CFavoriteRecord() = default;
    CFavoriteRecord(DWORD dwLayerIndex, DWORD dwGraphicId, const CString& strName, const CString& strDistrict);
    CFavoriteRecord(const CFavoriteRecord&) = default;
    CFavoriteRecord& operator=(const CFavoriteRecord&) = default;
    ~CFavoriteRecord() override = default;

    // Layer index, graphic id, name, district, in that order; loading throws
    // the archive's exception on a record cut short.
    void Serialize(CArchive& ar) override;

    DWORD m_dwLayerIndex = 0;
    DWORD m_dwGraphicId = 0;
    CString m_strName;
    CString m_strDistrict;
};
