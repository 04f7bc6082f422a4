#pragma once

// A Jet database file (".mdb": Jet 3, written by Access 97, and Jet 4,
// written by Access 2000-2003), read through mdbtools' libmdb: its tables in
// the file's order with their columns, and their rows as values in the form
// the DAO classes store them (fieldvalue.h), so that a converted database
// reads back as the original engine gave it:
//
//   Jet type          declared type   stored as
//   Boolean           BIT             1 or 0
//   Byte/Integer/Long BYTE/SHORT/LONG whole number
//   Single/Double     SINGLE/DOUBLE   real
//   Currency          CURRENCY        real of the ten-thousandths
//   Date/Time         DATETIME        real: the OLE day number as stored
//   Text              TEXT(n)         8-bit text (below)
//   Memo              LONGTEXT        8-bit text
//   Binary, OLE       LONGBINARY      bytes
//   Replication ID    TEXT(38)        "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
//   Decimal           DOUBLE          real
//
// Text: Jet 3 keeps 8-bit text in the code page of the machine that wrote
// it, and its bytes are taken as they are. Jet 4 keeps Unicode that the
// engine widened from the program's 8-bit strings through the ANSI code
// page, so each character is turned back into its byte of that code page
// (AnsiCodePage.h); names of tables and columns likewise.
//
// The file is only read, and is outside input. The checks that libmdb
// leaves out and a damaged file needs are made here, before libmdb is let
// near the damage: a file that is not a Jet 3 or Jet 4 database or ends
// inside a page, a catalog with rows that cannot be read (libmdb passes over
// them) or that name no object, an object of the catalog's container of
// tables whose type is not a table's, a table definition outside the file,
// with no columns or with unnamed or doubled columns, a map of data pages
// that points outside itself or the file, a column of a type the DAO classes
// cannot hold, a long value whose chain of pages does not hold together, or
// a table whose rows cannot all be read throws CDaoException naming the file
// and what is wrong. The catalog is read without the objects' property blocks, which
// the program does not use and whose damage libmdb does not survive.
// Left out: queries, relations, indexes other than the graphic-id index the
// converter makes (JetConversion.h), and system tables (MSys...).

#include "platform/base/wintypes.h"
#include "platform/dao/AnsiCodePage.h"
#include "platform/dao/SqlValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct JetColumn {
    std::string name; // 8-bit
    int jetType = 0;
    std::string declaredType;
};

struct JetTable {
    std::string name; // 8-bit
    LONG attributes = 0; // dbHiddenObject for a hidden table
    std::vector<JetColumn> columns;
    unsigned long rowCount = 0;
};

class JetFile {
public:
    // Opens the file read-only. Throws CDaoException when it cannot be read
    // as a Jet 3 or Jet 4 database.
    JetFile(const std::string& path, const AnsiCodePage& codePage);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // 3 or 4.
    int Version() const { return m_version; }
    const std::string& Path() const { return m_path; }
    // The user tables in the order of the file's catalog.
    const std::vector<JetTable>& Tables() const { return m_tables; }

    // Hands every row of the table to `row`, one value per column, in the
    // file's order. Throws CDaoException when the rows do not hold together.
    void ReadRows(std::size_t table, const std::function<void(const std::vector<SqlValue>&)>& row);

private:
    struct Library;

    void ReadCatalog();
    [[noreturn]] void Fail(const std::string& reason) const;

    std::string m_path;
    const AnsiCodePage& m_codePage;
    std::unique_ptr<Library> m_library;
    int m_version = 0;
    std::vector<JetTable> m_tables;
};
