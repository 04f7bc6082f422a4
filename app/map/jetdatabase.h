#pragma once

// Maps made for the original system name Jet attribute databases (".mdb").
// Before the search bar opens a map's database, a Jet file is converted once
// into the program's database format beside it (same stem, ".db"), if the
// user agrees:
//
//   "<jet> is a Jet database. Convert it into <db> and open the map with it?"
//
// Yes converts (platform/dao/JetConversion.h) and the map uses the new file;
// No leaves the map without a database. A converted file that already lies
// beside the Jet file is used without asking, unless the Jet file has changed
// since (it was written later):
//
//   "<jet> has changed since it was converted into <db>. Convert it again,
//    replacing <db> and the changes made in it, and open the map with it?"
//
// Yes converts again over the old file, No keeps it; so does a conversion
// that fails. The file the map then uses is checked as any map's database
// is when it opens (CMapListDoc::CheckAttributeDatabase), so one that is
// damaged or lacks a layer's table is named and takes no rows. The map's
// record takes the new path in memory only; it
// reaches the map-list file when the user saves the map. The Jet file is
// never written. A Jet file that cannot be converted is reported with its
// name and the reason.
//
// Jet 4 text is turned back into bytes through the ANSI code page named by
// "JetCodePage" in section "database" of the program settings file (1252
// when missing).

#include "platform/base/CString.h"

class CMapListDoc;

inline constexpr const char* DATABASE_SECTION = "database";

// The path of the database the map opens with: the converted database, or
// the map's own database path when it is no Jet file or was not converted.
CString PrepareMapDatabase(CMapListDoc& doc);
