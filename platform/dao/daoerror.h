#pragma once

// How the DAO classes report failures: one CDaoException per failure with the
// engine's error number and a description that names the file, table, field or
// index concerned.

#include "platform/dao/CDaoException.h"

namespace daoerr {
inline constexpr LONG kEngine = 3000;
inline constexpr LONG kUpdateWithoutAddNew = 3020;
inline constexpr LONG kNoCurrentRecord = 3021;
inline constexpr LONG kFileNotFound = 3024;
inline constexpr LONG kReadOnly = 3027;
// Another program holds the file locked.
inline constexpr LONG kInUse = 3045;
inline constexpr LONG kNoTransaction = 3034;
inline constexpr LONG kBadPattern = 3050;
inline constexpr LONG kSyntax = 3075;
inline constexpr LONG kTableNotFound = 3078;
inline constexpr LONG kRecordDeleted = 3167;
inline constexpr LONG kNotSupported = 3251;
inline constexpr LONG kItemNotFound = 3265;
inline constexpr LONG kBadFormat = 3343;
inline constexpr LONG kConversion = 3421;
inline constexpr LONG kNotAnIndex = 3800;
} // namespace daoerr

// The error number for a failure the engine reported with result code `rc`:
// kInUse when another program holds the file, kEngine otherwise.
LONG EngineErrorCode(int rc);

[[noreturn]] void ThrowDaoError(LONG errorCode, const CString& description,
                                int afxDaoError = NO_AFX_DAO_ERROR);
// For an object used before it was opened.
[[noreturn]] void ThrowDaoNotOpen(const char* what);
