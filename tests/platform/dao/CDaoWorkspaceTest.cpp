#include "platform/dao/CDaoWorkspace.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/base/fileapi.h"
#include "platform/dao/jetsignature.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/OutsideWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class Transactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mapA = m_dir.File("a.db");
        m_mapB = m_dir.File("b.db");
        CreateAttributeDatabase(m_mapA, {AttributeTable("Banks").Row({1, "acb", "ACB", "Q1"})});
        CreateAttributeDatabase(m_mapB, {AttributeTable("Banks").Row({1, "vcb", "VCB", "Q3"})});
    }

    void TearDown() override
    {
        // The default workspace outlives the test: end what a failed test left open.
        CDaoWorkspace ws;
        ws.Open();
        for (;;) {
            try {
                ws.Rollback();
            } catch (const CDaoException&) {
                break;
            }
        }
    }

    // What the map's row writer does: its own database object, an append-only
    // dynaset, the id written as text.
    static void AddRow(CDaoWorkspace& ws, const std::string& path, int id, const char* name)
    {
        CDaoDatabase db(&ws);
        db.Open(path.c_str());
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, "Select * from [Banks]", dbAppendOnly);
        rs.AddNew();
        rs.SetFieldValue(0, std::to_string(id).c_str());
        rs.SetFieldValue(1, name);
        rs.SetFieldValue(2, name);
        rs.Update();
        rs.Close();
        db.Close();
    }

    // What the row deleter does: a table-type recordset seeking on the index.
    static bool DeleteRow(CDaoWorkspace& ws, const std::string& path, int id)
    {
        CDaoDatabase db(&ws);
        db.Open(path.c_str());
        CDaoTableDef def(&db);
        def.Open("Banks");
        CDaoRecordset rs(&db);
        rs.Open(&def);
        rs.SetCurrentIndex("VemORA_GraphicID");
        COleVariant key(static_cast<LONG>(id));
        if (!rs.Seek("=", &key))
            return false;
        rs.Delete();
        return true;
    }

    // The names a search on a long-lived database object finds.
    static std::vector<std::string> Names(CDaoDatabase& db)
    {
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, "SELECT * FROM [Banks] ORDER BY [Name]");
        std::vector<std::string> names;
        for (; !rs.IsEOF(); rs.MoveNext())
            names.push_back(rs.GetFieldValue(2).bstrVal);
        return names;
    }

    // The names another program reading the file sees: what is committed.
    static std::vector<std::string> Stored(const std::string& path)
    {
        std::vector<std::string> names;
        for (const auto& row : ReadStoredRows(path, "SELECT Name FROM Banks ORDER BY Name"))
            names.push_back(row[0]);
        return names;
    }

    using Texts = std::vector<std::string>;

    TempDir m_dir;
    std::string m_mapA;
    std::string m_mapB;
};

TEST_F(Transactions, RowsAddedAndDeletedInsideATransactionAreSeenByTheSearchDatabase)
{
    CDaoDatabase search; // the search bar's, open for the life of the map
    search.Open(m_mapA.c_str());
    CDaoWorkspace map;
    map.Open();
    map.BeginTrans();

    AddRow(map, m_mapA, 2, "BIDV");
    EXPECT_EQ(Names(search), (Texts{"ACB", "BIDV"}));
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB"})) << "not committed yet";

    EXPECT_TRUE(DeleteRow(map, m_mapA, 1));
    EXPECT_FALSE(DeleteRow(map, m_mapA, 1));
    EXPECT_EQ(Names(search), (Texts{"BIDV"}));
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB"}));

    map.CommitTrans();
    EXPECT_EQ(Stored(m_mapA), (Texts{"BIDV"}));
    EXPECT_EQ(Names(search), (Texts{"BIDV"}));
}

TEST_F(Transactions, CommitAndRollbackReachEveryFileOfTheWorkspace)
{
    CDaoWorkspace map;
    map.Open();
    map.BeginTrans();
    AddRow(map, m_mapA, 2, "BIDV");
    AddRow(map, m_mapB, 2, "MB");
    map.CommitTrans();
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "BIDV"}));
    EXPECT_EQ(Stored(m_mapB), (Texts{"MB", "VCB"}));

    map.BeginTrans();
    AddRow(map, m_mapA, 3, "TCB");
    EXPECT_TRUE(DeleteRow(map, m_mapB, 1));
    map.Rollback(); // the row writer's database objects are long closed
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "BIDV"}));
    EXPECT_EQ(Stored(m_mapB), (Texts{"MB", "VCB"}));
    CDaoDatabase search;
    search.Open(m_mapA.c_str());
    EXPECT_EQ(Names(search), (Texts{"ACB", "BIDV"}));
}

TEST_F(Transactions, TwoMapsOnTheDefaultWorkspaceNest)
{
    CDaoWorkspace first, second;
    first.Open();
    second.Open();
    first.BeginTrans();
    AddRow(first, m_mapA, 2, "BIDV");
    second.BeginTrans();
    AddRow(second, m_mapB, 2, "MB");
    AddRow(second, m_mapA, 3, "TCB");

    // A rollback ends the innermost transaction, whichever map began it.
    first.Rollback();
    CDaoDatabase searchA;
    searchA.Open(m_mapA.c_str());
    EXPECT_EQ(Names(searchA), (Texts{"ACB", "BIDV"}));

    second.CommitTrans();
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "BIDV"}));
    EXPECT_EQ(Stored(m_mapB), (Texts{"VCB"}));
    EXPECT_THROW(first.CommitTrans(), CDaoException) << "no transaction is left";
}

TEST_F(Transactions, PrivateWorkspacesKeepTheirTransactionsApart)
{
    CDaoDatabase searchA; // the search bar opens in the default workspace
    searchA.Open(m_mapA.c_str());
    CDaoWorkspace mapA, mapB;
    mapA.Create("map A");
    mapB.Create("map B");
    mapA.BeginTrans();
    mapB.BeginTrans();
    AddRow(mapA, m_mapA, 2, "BIDV");
    AddRow(mapB, m_mapB, 2, "MB");
    EXPECT_EQ(Names(searchA), (Texts{"ACB", "BIDV"}));

    mapB.Rollback();
    mapA.CommitTrans();
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "BIDV"}));
    EXPECT_EQ(Stored(m_mapB), (Texts{"VCB"}));

    mapA.BeginTrans();
    AddRow(mapA, m_mapA, 3, "TCB");
    mapA.Close(); // closing a private workspace rolls back what it holds
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "BIDV"}));
    EXPECT_EQ(Names(searchA), (Texts{"ACB", "BIDV"}));
}

TEST_F(Transactions, ACommitAfterTheEngineRolledBackReportsIt)
{
    // A constraint of the file makes the engine roll the whole transaction
    // back when a row breaks it.
    ExecuteOnFile(m_mapA, "DROP TABLE Banks; CREATE TABLE Banks (\"VemOra_GraphicID\" LONG UNIQUE ON CONFLICT "
                          "ROLLBACK, \"Key\" TEXT(255), \"Name\" TEXT(255), \"District\" TEXT(255)); "
                          "INSERT INTO Banks VALUES (1, 'acb', 'ACB', 'Q1')");
    CDaoWorkspace first, second;
    first.Open();
    second.Open();
    first.BeginTrans();
    AddRow(first, m_mapA, 2, "BIDV");
    EXPECT_THROW(AddRow(first, m_mapA, 1, "boom"), CDaoException);

    // A second map begins and commits in between: its row is kept.
    second.BeginTrans();
    AddRow(second, m_mapA, 4, "TCB");
    second.CommitTrans();
    EXPECT_THROW(first.CommitTrans(), CDaoException) << "BIDV was lost; the commit may not say it was kept";
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "TCB"}));

    first.BeginTrans();
    AddRow(first, m_mapA, 5, "VIB");
    first.CommitTrans();
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "TCB", "VIB"}));
}

TEST_F(Transactions, AnOutsideWriterWaitsWhileRowsAreUnsaved)
{
    CDaoWorkspace map;
    map.Create("map");
    map.BeginTrans();
    AddRow(map, m_mapA, 2, "BIDV");

    // What the program does to the file while the rows wait for the save:
    // another database object on it, the format test, the existence test.
    CDaoDatabase search;
    search.Open(m_mapA.c_str());
    EXPECT_FALSE(HasJetSignature(m_mapA));
    OFSTRUCT info{};
    EXPECT_NE(::OpenFile(m_mapA.c_str(), &info, OF_EXIST), HFILE_ERROR);

    const std::string insert = "INSERT INTO Banks (VemOra_GraphicID, Key, Name) VALUES (9, 'x', 'Outside')";
    EXPECT_EQ(RunOutsideWriter(m_mapA, insert), 5) << "the engine's lock no longer holds the file";
    map.CommitTrans();
    EXPECT_EQ(RunOutsideWriter(m_mapA, insert), 0);
    EXPECT_EQ(Stored(m_mapA), (Texts{"ACB", "BIDV", "Outside"}));
}

TEST_F(Transactions, CallsOutOfTurnThrow)
{
    CDaoWorkspace ws;
    EXPECT_THROW(ws.BeginTrans(), CDaoException) << "not open";
    ws.Open();
    EXPECT_STREQ(ws.GetName(), "#Default Workspace#");
    try {
        ws.CommitTrans();
        ADD_FAILURE() << "commit without a transaction";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.m_pErrorInfo->m_lErrorCode, 3034);
    }
    EXPECT_THROW(ws.Rollback(), CDaoException);
    EXPECT_THROW(ws.Open("Other"), CDaoException);
}

} // namespace
