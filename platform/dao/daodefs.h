#pragma once

// Constants of the DAO database classes, with the values the system's code
// passes and tests: recordset types and options, table attributes, field
// types and the information levels of the Get...Info calls.

#include "platform/base/wintypes.h"

// Recordset types.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenForwardOnly = 8;
inline constexpr int AFX_DAO_USE_DEFAULT_TYPE = -1;

// Recordset options. Only dbReadOnly and dbAppendOnly change anything here;
// the locking options have no equal on the database engine and are accepted.
inline constexpr int dbDenyWrite = 0x1;
inline constexpr int dbDenyRead = 0x2;
inline constexpr int dbReadOnly = 0x4;
inline constexpr int dbAppendOnly = 0x8;
inline constexpr int dbInconsistent = 0x10;
inline constexpr int dbConsistent = 0x20;
inline constexpr int dbSeeChanges = 0x200;

// Table attributes (CDaoTableDefInfo::m_lAttributes).
inline constexpr LONG dbHiddenObject = 0x1;
inline constexpr LONG dbSystemObject = static_cast<LONG>(0x80000002);

// Field types (CDaoFieldInfo::m_nType).
inline constexpr SHORT dbBoolean = 1;
inline constexpr SHORT dbByte = 2;
inline constexpr SHORT dbInteger = 3;
inline constexpr SHORT dbLong = 4;
inline constexpr SHORT dbCurrency = 5;
inline constexpr SHORT dbSingle = 6;
inline constexpr SHORT dbDouble = 7;
inline constexpr SHORT dbDate = 8;
inline constexpr SHORT dbBinary = 9;
inline constexpr SHORT dbText = 10;
inline constexpr SHORT dbLongBinary = 11;
inline constexpr SHORT dbMemo = 12;

// Edit modes of a recordset.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// How much the Get...Info calls fill in. Everything offered is primary here.
inline constexpr DWORD AFX_DAO_PRIMARY_INFO = 0x1;
inline constexpr DWORD AFX_DAO_SECONDARY_INFO = 0x2;
inline constexpr DWORD AFX_DAO_ALL_INFO = 0x4;
