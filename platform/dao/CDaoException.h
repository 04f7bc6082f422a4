#pragma once

// The exception the DAO classes throw for every database failure: a file that
// cannot be opened or is of the wrong kind, a statement that cannot be run, a
// missing table, field, index or current record, a value that does not fit
// its field, a transaction call out of turn. Thrown by value, caught by
// reference like the other framework exceptions.
//
// Kept: m_scode, m_nAfxDaoError and one error record (code, source,
// description) reached through m_pErrorInfo, GetErrorCount, GetErrorText.
// Left out: the engine's error collection beyond that one record and help
// files. The error codes are the engine's numbers where the failure has one
// (3024 file not found, 3021 no current record, ...).

#include "platform/base/CException.h"
#include "platform/base/CString.h"
#include "platform/dao/oleauto.h"

#include <memory>

inline constexpr int NO_AFX_DAO_ERROR = 0;
inline constexpr int AFX_DAO_ERROR_ENGINE_INITIALIZATION = 1;
inline constexpr int AFX_DAO_ERROR_DFX_BIND = 2;
inline constexpr int AFX_DAO_ERROR_OBJECT_NOT_OPEN = 3;

struct CDaoErrorInfo {
    LONG m_lErrorCode = 0;
    CString m_strSource;
    CString m_strDescription;
};

class CDaoException : public CException {
    DECLARE_DYNAMIC(CDaoException)
public:
    CDaoException() = default;
    CDaoException(LONG errorCode, const CString& description, int afxDaoError = NO_AFX_DAO_ERROR);

    short GetErrorCount() const { return m_pErrorInfo ? 1 : 0; }
    std::string GetErrorText() const override;

    SCODE m_scode = S_OK;
    int m_nAfxDaoError = NO_AFX_DAO_ERROR;
    std::shared_ptr<CDaoErrorInfo> m_pErrorInfo;
};
