#pragma once

// The print engine, one per process: page setup and printer settings, the
// print list it owns, the layout of that list over pages, page drawing with
// frame and footer, and the print loop.
//
// The list lives in logical units of 0.1 mm under MM_ISOTROPIC with y
// downward. A layout turns the margins (thousandths of an inch) and the
// printer's page into logical units, measures the list and tiles it over
// pages numbered from 1 row by row.
//
// The engine is made when the library is loaded, which may be before the
// program's GUI application exists. It finds the default printer at once;
// making printer DCs and the first layout wait until printer DCs can be made
// (CompleteSetup, run by every export), which no caller can tell apart.

#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/commdlg.h"

#include <memory>
#include <vector>

class CJXObj;
class CPrintInfo;

class CPrintEngine {
public:
    CPrintEngine();
    virtual ~CPrintEngine();
    CPrintEngine(const CPrintEngine&) = delete;
    CPrintEngine& operator=(const CPrintEngine&) = delete;

    // The process's engine; nullptr when there is none.
    static CPrintEngine* GetEngine() { return s_pEngine; }
    // Deletes the engine (with its list) and makes a new one.
    static void ResetEngine();
    // Deletes the engine; FALSE when there was none.
    static BOOL CloseEngine();

    // Makes the printer DC and the first layout when construction had to
    // leave them until printer DCs can be made.
    void CompleteSetup();

    // Margins to logical units, then tiling, then the factors. FALSE when
    // the margins leave no printable width or height (nothing is tiled:
    // no pages).
    virtual BOOL ComputeLayout(CDC* pDC, CPrintInfo* pInfo);
    // Clears the print list.
    virtual void EndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Draws the print info's current page.
    virtual void DrawPage(CDC* pDC, CPrintInfo* pInfo, BOOL bPreview);

    void SetPageDefaults();
    void UpdatePrinterDC();
    void PageSetupDlg();
    // Opens the list (clearing it first when asked): 0 when a printer was
    // found when the engine was made, else 1.
    int BeginPrintList(BOOL bClear);
    // Lays the list out on a printer DC made for the call and closes it,
    // then runs the prepare callbacks when asked: 0, or 1 and the list
    // unchanged when no printer DC can be made or the layout fails.
    int EndPrintList(BOOL bCallbacks);
    void RunPrepareCallbacks(CDC* pDC, CPrintInfo* pInfo);
    // The printable size in printer pixels: 0, or 1 and (0, 0).
    int GetPageSizePixel(SIZE* pSize);
    // The preview's print-request flag, or 0 without a printer.
    int PrintPreview(int nMode);
    // The print dialog and the print loop; the list is cleared afterwards.
    void Print();

    // Adds an object when the list is open: 0, else 200 (and the object is
    // deleted).
    int AddObject(std::unique_ptr<CJXObj> obj);
    void ClearPrintList();
    // Adopts the caller's printer settings (not copied).
    void SetPrinterMode(HGLOBAL hDevMode, HGLOBAL hDevNames);

    // The parts of ComputeLayout.
    BOOL MarginsToLogical(CDC* pDC);
    BOOL ComputePageTiling(CPrintInfo* pInfo);
    // The area of the list that page `page` (from 1) shows, with its column
    // and row (from 1).
    CRect GetPageRect(int page, int* pColumn, int* pRow) const;
    void DrawPageNumber(CDC* pDC, int column, int row);

    // A DC of the stored printer settings (the caller deletes it), or NULL.
    HDC CreatePrinterDC() const;

    // -- state, in the order the engine keeps it
    PAGESETUPDLG m_psd{};       // the last page setup; its handles are the printer settings
    CRect m_rectMinMargin;      // thousandths of an inch
    CRect m_rectMargin;         // thousandths of an inch
    BOOL m_bBorder = TRUE;
    BOOL m_bPageNumber = TRUE;
    BOOL m_bPrinterFound = FALSE;
    CDC m_dcPrinter;
    std::vector<std::unique_ptr<CJXObj>> m_printList;
    CRect m_rectPreview;        // screen coordinates of the next preview window
    int m_nMapMode = MM_ISOTROPIC;
    int m_nYSign = 1;
    CRect m_rectMarginLogical;  // from the last layout
    CRect m_rectPrintable;
    BOOL m_bClipping = FALSE;
    BOOL m_bResizeable = TRUE;
    CSize m_sizePageExtent;
    CSize m_sizeDevice;         // HORZRES, VERTRES
    CSize m_sizePage;           // logical units
    CSize m_sizePrintable;      // logical units
    double m_dFactorX = 1.0;    // device pixels per logical unit
    double m_dFactorY = 1.0;
    int m_nPagesTotal = 1;
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    BOOL m_bListOpen = FALSE;
    BOOL m_bListClosed = TRUE;
    CJXObj* m_pCurrentObj = nullptr;
    void* m_pCurrentUserData = nullptr;

    // The tiling of the last layout, for the preview window.
    static int s_nPagesAcross;
    static int s_nPagesDown;
    static int s_nPagesTotal;

private:
    void DrawObject(CDC* pDC, CJXObj* obj, const CRect& area, const CRect& clip, BOOL bPreview);
    void SetScaledViewportOrg(CDC* pDC, int x, int y, BOOL bPreview) const;
    void FreeOwnHandles();
    // After a layout that failed: nothing to print.
    void SetNoPages();

    // The DEVMODE and DEVNAMES handles were made for the engine (not
    // adopted from a caller), so the engine frees them.
    bool m_bOwnHandles = false;
    bool m_bSetupPending = false;

    static CPrintEngine* s_pEngine;
};

// The frame of a rectangle as four lines with the current pen.
void DrawFrameRect(CDC* pDC, const RECT& rect);
