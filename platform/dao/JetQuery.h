#pragma once

// The statements the system opens recordsets on, translated for the database
// engine. The system writes them in the Jet dialect with names in brackets
// and values as literals:
//
//   SELECT * | field {, field} FROM table
//       [WHERE condition {AND condition}]
//       [ORDER BY field [ASC | DESC] {, field [ASC | DESC]}] [;]
//   condition: field (= | <> | < | <= | > | >=) literal
//            | field [NOT] LIKE text
//   name: [any characters] or a plain word; literal: a number, text in
//   single or double quotes with the quote doubled inside, or ? for the next
//   of the values given with the statement.
//
// Keywords are case-insensitive. Names are resolved against the database:
// since the system writes a name between brackets unchanged, a name may
// itself hold "]", and the reading taken is the first one whose table and
// fields exist. The translation quotes every name and turns every literal
// into a bound parameter, so no text of the statement reaches the engine's
// SQL as text. LIKE uses the engine's patterns (JetPattern.h); text compares
// and sorts without regard to case. Any other statement is refused with
// CDaoException.
//
// A value that comes from the user (a typed search key) is given with the
// statement and stands in it as ?, so it never passes through the statement's
// text at all: the statement must hold exactly as many ? as values given.

#include "platform/dao/SqlValue.h"
#include "platform/dao/TableSchema.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

struct JetQuery {
    TableSchema table;
    std::vector<int> fields; // the recordset's fields, as columns of the table
    std::string where;       // condition with ? parameters; empty for none
    std::vector<SqlValue> parameters;
    std::string orderBy; // sort terms; empty for none
};

// Translates a statement (or a bare table name, which stands for all its
// rows), the ? of its conditions taking the values in order. Throws
// CDaoException for a statement outside the shapes above, a count of ? that
// differs from the values', or a table or field that does not exist.
JetQuery TranslateJetQuery(sqlite3* db, std::string_view statement, const std::vector<SqlValue>& values = {});
