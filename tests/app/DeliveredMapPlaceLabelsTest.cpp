// The places of the delivered map of central Hanoi have their names beside
// their symbols: deleting a place takes its name off the map and no other
// text.
#include "app/map/CTopoMapListDoc.h"

#include "app/map/placelabels.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/records/records.h"

#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The live texts of a layer by id.
std::map<DWORD, std::string> LiveTextsOf(CEditLayerDoc& layer)
{
    std::map<DWORD, std::string> texts;
    // Text records are indexed after the points, lines and regions, so the sum of those three
    // counts is the index of the first text.
    const int first = layer.GetPointRecordCount() + layer.GetLineRecordCount() + layer.GetRegionRecordCount();
    for (int i = first; i < first + layer.GetTextRecordCount(); ++i) {
        OBJECT_RECORD record{};
        void* data = nullptr;
        // A deleted record keeps its place in the index with OBJ_DELETED set, so it has to be
        // skipped here for a deletion to show.
        if (layer.GetIndexRecord(&record, &data, i) == 1 && !(record.wType & OBJ_DELETED) && data) {
            // The characters follow the TEXT_HEADER; strnlen ends the text at a zero byte or after
            // dwCount bytes, whichever comes first.
            const char* text = static_cast<const char*>(data) + sizeof(TEXT_HEADER);
            texts[record.dwId] = std::string(text, strnlen(text, record.dwCount));
        }
    }
    return texts;
}

TEST(DeliveredMapPlaces, EachDeletedPlaceTakesItsNameAlongAndNoOtherText)
{
    TempDir dir;
    // The test deletes every place, so it works on a copy.
    fs::copy(fs::path(TOVRIN_SOURCE_DIR) / "maps" / "hanoi", dir.File("hanoi"), fs::copy_options::recursive);
    CTopoMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(dir.File("hanoi/hanoi.QLM").c_str(), 0));
    ASSERT_EQ(doc.GetAttributeTableName(doc.GetCurrentLayer()), "Places");
    CEditLayerDoc* labels = nullptr;
    for (int i = 0; i < doc.GetLayerArray()->GetSize() && !labels; ++i)
        if (CEditLayerDoc* layer = doc.GetVectorLayer(i); layer && IsLabelLayer(*layer))
            labels = layer;
    ASSERT_NE(labels, nullptr);

    // The rows hold the names as the program reads them: each byte of the
    // map's text one character.
    std::map<DWORD, std::string> names;
    // For example, U+00F8 is the two bytes C3 B8 in UTF-8 and becomes the single byte F8, which
    // compares equal to the layer's text.
    for (const auto& row :
         ReadStoredRows(dir.File("hanoi/hanoi.db"), "SELECT \"VemOra_GraphicID\", \"Name\" FROM \"Places\""))
        names[static_cast<DWORD>(std::stoul(row[0]))] = QString::fromUtf8(row[1].c_str()).toLatin1().toStdString();
    ASSERT_EQ(names.size(), 558u);

    std::map<DWORD, std::string> texts = LiveTextsOf(*labels);
    std::size_t placeNamesOnTheMap = 0;
    for (const auto& [id, text] : texts)
        for (const auto& [place, name] : names)
            if (text == name) {
                ++placeNamesOnTheMap;
                // Counts texts, not pairs: a text whose name several places share counts once.
                break;
            }
    // Without a match at the start, the final comparison could pass as 0 == 0.
    ASSERT_GT(placeNamesOnTheMap, 0u);

    std::size_t taken = 0;
    for (const auto& [place, name] : names) {
        ASSERT_EQ(doc.DeleteObject(place, 0), 1) << name;
        const std::map<DWORD, std::string> left = LiveTextsOf(*labels);
        // The sizes are unsigned, so a text added by the deletion would wrap the difference to a
        // huge value and fail here too.
        ASSERT_LE(texts.size() - left.size(), 1u) << name;
        for (const auto& [id, text] : texts)
            if (!left.count(id)) {
                EXPECT_EQ(text, name) << "another text went with the place";
                ++taken;
            }
        // The next deletion is measured against what this one left.
        texts = left;
    }
    EXPECT_EQ(taken, placeNamesOnTheMap) << "every place's name went with it";
}

} // namespace
