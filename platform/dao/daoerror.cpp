/*
 * Maps SQLite result codes to DAO error numbers and throws the exceptions.
 */
#include "platform/dao/daoerror.h"

#include <sqlite3.h>

LONG EngineErrorCode(int rc)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? daoerr::kInUse : daoerr::kEngine;
}

void ThrowDaoError(LONG errorCode, const CString& description, int afxDaoError)
{
    throw CDaoException(errorCode, description, afxDaoError);
}

void ThrowDaoNotOpen(const char* what)
{
    ThrowDaoError(daoerr::kEngine, CString(what) + " is not open.", AFX_DAO_ERROR_OBJECT_NOT_OPEN);
}
