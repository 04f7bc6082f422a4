/*
 * Builds the exception's record and its SCODE, which puts the low 16 bits of the error number
 * under 0x800A0000: 3021 becomes 0x800A0BCD. A default-made exception has no record.
 */
#include "platform/dao/CDaoException.h"

IMPLEMENT_DYNAMIC(CDaoException, CException)

CDaoException::CDaoException(LONG errorCode, const CString& description, int afxDaoError)
    : m_scode(static_cast<SCODE>(0x800A0000u | static_cast<DWORD>(errorCode & 0xffff))),
      m_nAfxDaoError(afxDaoError),
      m_pErrorInfo(std::make_shared<CDaoErrorInfo>(CDaoErrorInfo{errorCode, "DAO.Database", description}))
{
}

std::string CDaoException::GetErrorText() const
{
    if (m_pErrorInfo)
        return m_pErrorInfo->m_strDescription.str();
    return CException::GetErrorText();
}
