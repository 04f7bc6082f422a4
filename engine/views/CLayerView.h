#pragma once

// The view level that draws one vector layer and keeps its in-view bits
// current. Drawing a layer runs four passes in a fixed order: regions,
// lines, points, texts. Within each pass the objects with a style override
// (when the layer's display flag 0x100 is set) are drawn first in their own
// style and marked 0x800; the rest are drawn with the layer's default style,
// one pen or brush for the whole pass, skipping what is marked.
//
// Every pass converts with the view's world window minimum and scale as the
// renderers do, locks the blocks it reads for its length, and ends without
// drawing when one cannot be locked. A line or region smaller than 4 pixels
// (trunc((x2 - x1 + y2 - y1) x scale) < 4) is one pixel at (x1, y1). Only
// records with the in-view bit are drawn: MarkVisibleObjects sets it against
// the world window whenever the window changes, and clears the 0x800 marks
// of the last drawing.
//
// Records and override counts are taken as far as their blocks hold them,
// and an object whose data would lie outside its data block is not drawn.

#include "engine/views/CScrollMapView.h"
#include "engine/records/records.h"

class CDC;
class CLayerDoc;
class CMemBlock;

class CLayerView : public CScrollMapView {
    DECLARE_DYNCREATE(CLayerView)
public:
    ~CLayerView() override;

    CLayerDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // Regions, lines, points and texts of the document, in that order.
    void DrawLayer(CDC* pDC, CLayerDoc* pDoc) override;
    // The in-view bits of every table against the world window (NULL: the
    // view's own document).
    void MarkVisibleObjects(CLayerDoc* pDoc) override;
    // Header bytes 0x100 and 0x101 of the view's own document.
    virtual void GetCoordSysAndUnit(BYTE* system, BYTE* unit);

    // The passes.
    void DrawRegions(CDC* pDC, CLayerDoc* pDoc);
    void DrawLines(CDC* pDC, CLayerDoc* pDoc);
    void DrawPoints(CDC* pDC, CLayerDoc* pDoc);
    void DrawTexts(CDC* pDC, CLayerDoc* pDoc);
    // A line or region table in one library pen of the style.
    void DrawLineRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, LINE_STYLE style);
    // A region table filled with one brush of the style, with no outline.
    void FillRegionRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, REGION_STYLE style);
    // The default point passes, by the kind of the layer's point style. Each
    // is skipped when a drawing nested in it (a paint during the pass)
    // reaches it again.
    void DrawPointCircles(CDC* pDC, CLayerDoc* pDoc);
    void DrawPointBitmaps(CDC* pDC, CLayerDoc* pDoc);
    void DrawPointLibrarySymbols(CDC* pDC, CLayerDoc* pDoc);
    void DrawPointFontChars(CDC* pDC, CLayerDoc* pDoc);

    void MarkPointsVisible(CLayerDoc* pDoc);
    // Lines or regions: the records of the table, `count` of them at most.
    void MarkLinesOrRegionsVisible(CMemBlock* table, DWORD count);
    void MarkTextsVisible(CLayerDoc* pDoc);

protected:
    CLayerView();

private:
    // The default passes over the records of a layer, which may then go
    // through the records its index marked rather than all of them.
    void DrawLineRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, LINE_STYLE style, CLayerDoc* pDoc);
    void FillRegionRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, REGION_STYLE style, CLayerDoc* pDoc);

    DECLARE_MESSAGE_MAP()
};
