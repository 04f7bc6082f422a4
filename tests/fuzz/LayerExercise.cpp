/*
 * Drives an open layer through drawing, picking, editing, a second drawing and a save with
 * reopening. The order matters: the second drawing and the saved file come from the moved and
 * rotated objects, not from the layer as read. The scale for picking and editing is computed once,
 * before the edits change the extent.
 */
#include "tests/fuzz/LayerExercise.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/MemoryDC.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CLayerView.h"
#include "engine/geometry/objectgeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ViewSize = 200;
// Enough objects to reach every table and the geometry of each kind, few
// enough that a large layer stays fast.
constexpr int MaxPickedObjects = 16;

class FuzzLayerView : public CLayerView {
public:
    void Place(double scale, double left, double top)
    {
        // The world rectangle must match the scale: at 0.5 the 200 pixels cover 400 world units.
        m_dScale = scale;
        m_rcWorld.SetRect(left, top, left + ViewSize / scale, top + ViewSize / scale);
    }
};

// The larger side decides: an extent of 400 by 100 gives 0.5. A zero extent divides to infinity,
// and an inverted or non-finite one may give a negative or NaN scale; these fall back to 1.0.
double FittingScale(CEditLayerDoc& doc)
{
    const double width = doc.GetMaxX() - doc.GetMinX();
    const double height = doc.GetMaxY() - doc.GetMinY();
    const double scale = ViewSize / std::max(width, height);
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

void PickObjects(CEditLayerDoc& doc, double scale)
{
    const int count = std::min(doc.GetObjectCount(), MaxPickedObjects);
    for (int i = 0; i < count; ++i) {
        OBJECT_RECORD record{};
        if (doc.GetRecordAt(&record, i) <= 0)
            continue;
        for (BOOL regionEdge : {FALSE, TRUE}) {
            // Fresh copies for each call, since the coordinates are passed by pointer and may come
            // back changed.
            double x = record.x1, y = record.y1;
            GRAPHIC_OBJECT picked{};
            // A positive result means the object was filled in, and the caller then has to free
            // it.
            if (doc.PickObject(&picked, &x, &y, scale, regionEdge) > 0)
                FreeGraphicObject(&picked);
        }
        double x = record.x2, y = record.y2;
        doc.FindNearestObject(&x, &y, scale);
        GRAPHIC_OBJECT nearest{};
        x = record.x1;
        y = record.y1;
        if (doc.FindNearestPoint(&nearest, &x, &y, scale) > 0)
            FreeGraphicObject(&nearest);
    }
}

void EditSelection(CEditLayerDoc& doc, double scale)
{
    doc.SelectInRect(doc.GetMinX(), doc.GetMinY(), doc.GetMaxX(), doc.GetMaxY(), scale);
    doc.SelectAll();
    doc.GetSelectionExtent(scale);
    GraphicObjectArray selected;
    doc.GetSelectedObjects(&selected, MaxPickedObjects);
    FreeGraphicObjectArray(&selected);
    doc.MoveSelection(1.5, -2.5, FALSE);
    doc.RotateSelection(30.0, 30.0, doc.GetMinX(), doc.GetMinY(), TRUE);
    doc.InvertSelection();
}

} // namespace

void DrawLayerInView(CEditLayerDoc& doc)
{
    MemoryDC dc(ViewSize, ViewSize);
    FuzzLayerView view;
    // The fitting scale is worked out anew at each call, so a drawing after an edit follows the
    // current extent.
    for (double scale : {FittingScale(doc), 1.0}) {
        view.Place(scale, doc.GetMinX(), doc.GetMinY());
        view.MarkVisibleObjects(&doc);
        view.DrawLayer(&dc, &doc);
    }
}

void SaveAndReopenLayer(CEditLayerDoc& doc, const std::string& name)
{
    const std::string path = FuzzFilePath(name);
    if (!doc.OnSaveDocument(path.c_str()))
        return;
    CEditLayerDoc again;
    again.OnOpenDocument(path.c_str());
}

void ExerciseLayer(CEditLayerDoc& doc)
{
    DrawLayerInView(doc);
    const double scale = FittingScale(doc);
    PickObjects(doc, scale);
    EditSelection(doc, scale);
    DrawLayerInView(doc);
    SaveAndReopenLayer(doc, "saved.glb");
}
