#pragma once

// Converting a Jet database file (".mdb") into a database of the engine the
// DAO classes run on, once, so that maps made for the original system open
// with their attribute databases. Every user table of the Jet file becomes a
// table of the same name, in the file's order, with the columns, declared
// types and values JetFile.h describes; a table with a "VemOra_GraphicID"
// column gets the index on it that the system seeks through (named
// "VemORA_GraphicID_" + the table name, found under "VemORA_GraphicID");
// hidden tables are recorded as hidden (TableSchema.h).
//
// The Jet file is only read. The new database is written to a temporary
// file in the target's folder and renamed to the target only when it is
// complete, so a failure leaves no target behind; an existing target is
// replaced only when the options ask for it, and then only by a complete
// database (a failure leaves it whole).

#include "platform/dao/AnsiCodePage.h"

#include <functional>
#include <string>

struct JetConversionProgress {
    const std::string& table; // 8-bit
    unsigned long rowsDone;
    unsigned long rowCount;
};

struct JetConversionOptions {
    // The ANSI code page that Jet 4 text was widened through.
    int codePage = AnsiCodePage::kDefault;
    // Called now and then while a table's rows are copied, and once at the
    // end of each table.
    std::function<void(const JetConversionProgress&)> progress;
    // Converting again over an older conversion.
    bool replaceTarget = false;
};

// Throws CDaoException naming the file and the reason when the Jet file
// cannot be read, the code page is unknown, the target exists (unless it is
// to be replaced) or cannot be written; the target is then as it was.
void ConvertJetDatabase(const std::string& source, const std::string& target, const JetConversionOptions& options = {});

// Where the converted database of a Jet file lies: beside it, with the same
// stem and the extension ".db" ("maps/hanoi.mdb" gives "maps/hanoi.db").
std::string ConvertedDatabasePath(const std::string& jetPath);
