/*
 * Checks how object ids and type words are packed and what a zeroed object's data block reports.
 */
#include "engine/records/records.h"

#include <gtest/gtest.h>

TEST(ObjectIds, NewIdsNameTheirTableAndRiseByFour)
{
    struct Row {
        DWORD highest;
        int table;
        DWORD id;
        DWORD highestAfter;
    };
    // The low two bits of an id name its table and the rest is a running number. From highest 13,
    // a region gets 12 + 4 + 2 = 18, which then becomes the new highest.
    const Row rows[] = {
        {0, TABLE_POINTS, 4, 4},
        {4, TABLE_LINES, 9, 9},
        {9, TABLE_POINTS, 12, 12},
        {13, TABLE_REGIONS, 18, 18},
        {18, TABLE_TEXTS, 23, 23},
    };
    for (const Row& row : rows) {
        DWORD highest = row.highest;
        const DWORD id = NewObjectId(row.table, &highest);
        EXPECT_EQ(id, row.id) << "highest " << row.highest;
        EXPECT_EQ(GetIdTable(id), row.table);
        EXPECT_EQ(highest, row.highestAfter);
    }
}

TEST(ObjectRecords, TypeWordSplitsIntoClassShapeAndState)
{
    const WORD word = TYPE_ELLIPSE_REGION | OBJ_IN_VIEW | OBJ_SELECTED;
    EXPECT_EQ(GetObjectType(word), TYPE_ELLIPSE_REGION);
    EXPECT_EQ(GetObjectClass(word), OBJ_CLASS_REGION);
    EXPECT_EQ(GetObjectShape(word), OBJ_SHAPE_ELLIPSE);
    EXPECT_EQ(word & OBJ_STATE_MASK, OBJ_IN_VIEW | OBJ_SELECTED);
}

TEST(GraphicObject, ZeroedObjectHoldsAnEmptyDataBlock)
{
    // Zeroed memory is a valid empty block without Init, and locking it gives 0.
    GRAPHIC_OBJECT object{};
    EXPECT_EQ(object.data.m_nState, CMemBlock::Empty);
    EXPECT_EQ(CMemBlock::Lock(&object.data), 0);
}
