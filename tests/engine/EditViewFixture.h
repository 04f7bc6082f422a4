#pragma once

// The edit view in a real window, on a single layer or on a small map of
// layers, driven with the mouse and key messages a user makes.
//
// The map is a test double of MapLayerSource: a document that holds real
// layer documents (LayerFixture), answers the object-store operations the
// view calls for its current layer, and records the attribute rows it is
// asked to add and delete.

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CEditLayerView.h"
#include "engine/documents/MapLayerSource.h"

#include "tests/engine/ViewFixture.h"
#include "tests/support/LayerFixture.h"

#include "platform/ui/framework/CCmdUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class MapDouble : public CEditLayerDoc, public MapLayerSource {
public:
    struct Row {
        DWORD id;
        std::string name, address, telFax, comment;
    };

    // The layers stay the caller's; the map's extent is set by the caller.
    explicit MapDouble(std::vector<CEditLayerDoc*> layers);

    short GetCurrentLayer() const override { return m_current; }
    void SetCurrentLayer(short index) override { m_current = index; }
    CEditLayerDoc* GetVectorLayer(int index) const override;
    int GetLayerCount() const override { return static_cast<int>(m_layers.size()); }
    CString GetAttributeTableName(int layer) override;
    BOOL AddAttributeRecord(DWORD id, CString text1, CString text2, CString text3, CString text4) override;
    BOOL DeleteAttributeRecord(DWORD id) override;
    CString AttributeRowsRefusal() override { return m_refusal; }
    void RefreshAttributeSearch() override { ++m_searches; }
    int GetTopologyLayerIndex() override { return m_topology; }
    int GetStreetLayerIndex() override { return m_street; }

    // The operations the edit view calls, answered by the current layer.
    int GetPointCount() override;
    int GetTextCount() override;
    int AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId) override;
    int AddObject(GRAPHIC_OBJECT* object, BOOL keepId) override;
    int ModifyObject(GRAPHIC_OBJECT* object) override;
    int DeleteObject(DWORD id, WORD typeFilter) override;
    int MoveSelection(double dx, double dy, BOOL copy) override;
    int RotateSelection(double angle, double textAngle, double cx, double cy, BOOL copy) override;
    double FindNearestObject(double* x, double* y, double scale) override;
    int PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge) override;
    int SelectInRect(double minX, double minY, double maxX, double maxY, double scale) override;
    void DeselectObject(DWORD id) override;
    int GetSelectedCount() override;
    int GetSelectedPointCount() override;
    int GetSelectedLineCount() override;
    int GetSelectedRegionCount() override;
    int GetSelectedTextCount() override;
    DWORD GetSelectionKinds() override;
    int GetSelectedObjects(GraphicObjectArray* out, int max) override;
    DWORD GetSelectedId(int i) override;
    CDoubleRect GetSelectionExtent(double scale) override;

    CEditLayerDoc* Current() const { return GetVectorLayer(m_current); }

    std::vector<CEditLayerDoc*> m_layers;
    short m_current = 0;
    int m_topology = 0;
    int m_street = -1;
    std::vector<std::string> m_tables;
    BOOL m_rowsWork = TRUE; // what AddAttributeRecord and DeleteAttributeRecord answer
    CString m_refusal;      // why no row can be added at all
    std::vector<Row> m_added;
    std::vector<DWORD> m_deleted;
    int m_searches = 0;
};

// A map view as the program's views use it, drawing and marking every layer
// of a map (the map-list view does that in the program).
template <class View>
class EveryLayerView : public View {
public:
    void DrawLayer(CDC* pDC, CLayerDoc* pDoc) override
    {
        if (auto* map = dynamic_cast<MapDouble*>(pDoc)) {
            for (CEditLayerDoc* layer : map->m_layers)
                View::DrawLayer(pDC, layer);
            return;
        }
        View::DrawLayer(pDC, pDoc);
    }
    void MarkVisibleObjects(CLayerDoc* pDoc) override
    {
        if (!pDoc)
            pDoc = View::GetDocument();
        if (auto* map = dynamic_cast<MapDouble*>(pDoc)) {
            for (CEditLayerDoc* layer : map->m_layers)
                View::MarkVisibleObjects(layer);
            return;
        }
        View::MarkVisibleObjects(pDoc);
    }
};

class TestEditView : public EveryLayerView<CEditLayerView> {
public:
    TestEditView() = default;
    void DrawLayer(CDC* pDC, CLayerDoc* pDoc) override;

    int m_layerDraws = 0; // documents drawn into the back buffer
};

class EditViewTest : public LayerViewTest {
protected:
    // A view of 400 x 300 pixels over a document whose extent is 400 x 300
    // map units, so that the view starts at scale 1 with map units equal to
    // client pixels.
    void Open(CEditLayerDoc* doc, int width = 400, int height = 300);

    void Press(CPoint at, UINT flags = 0);
    void Move(CPoint to, UINT flags = MK_LBUTTON);
    void Release(CPoint at, UINT flags = 0);
    // Press, a move to each point, release at the last.
    void Drag(CPoint from, std::initializer_list<CPoint> through, UINT flags = 0);
    // Characters as the application view passes them on.
    void Type(const char* text);
    void Char(UINT ch);

    // The client area's pixels, row by row.
    std::vector<COLORREF> WindowPixels() const;

    LayerFixture m_layer{"streets"};
    TestEditView* m_view = nullptr;
};

// Layer helpers.
GRAPHIC_OBJECT ZeroedObject();
OBJECT_RECORD RecordOf(CEditLayerDoc& doc, DWORD id);
// The text of a text object (without its NUL) and its header.
std::string TextOf(CEditLayerDoc& doc, DWORD id, TEXT_HEADER* header = nullptr);
// The live ids of a table, in table order.
std::vector<DWORD> LiveIds(CEditLayerDoc& doc, int table);
