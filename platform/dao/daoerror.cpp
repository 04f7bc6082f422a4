#include "platform/dao/daoerror.h"

void ThrowDaoError(LONG errorCode, const CString& description, int afxDaoError)
{
    throw CDaoException(errorCode, description, afxDaoError);
}

void ThrowDaoNotOpen(const char* what)
{
    ThrowDaoError(daoerr::kEngine, CString(what) + " is not open.", AFX_DAO_ERROR_OBJECT_NOT_OPEN);
}
