// The page setup of a map window: the default printer's at the start, what
// the user accepts in Page Setup afterwards, and the page setup kept with
// the map, taken before the window's first page setup, print or preview.

#include "app/views/CMapListView.h"

#include "app/print/CPageSetupDlg.h"
#include "app/map/CTovrinDoc.h"

#include "jx/jx.h"

#include "platform/base/globalmem.h"
#include "platform/gdi/winapi/printers.h"
#include "platform/gdi/winapi/printing.h"

#include <optional>

void CMapListView::InitPageSetup()
{
    CPageSetupDlg dialog(PSD_RETURNDEFAULT | PSD_NOWARNING | PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    m_psd = dialog.m_psd;
    m_rcMinMargin = m_psd.rtMinMargin;
    // The margins of the paper's own measure (25 mm on A4, an inch on
    // Letter), where the printer can print that far out.
    const RECT start = DefaultPageMargins(m_psd);
    m_rcMargin.left = MaxByValue(start.left, m_rcMinMargin.left);
    m_rcMargin.top = MaxByValue(start.top, m_rcMinMargin.top);
    m_rcMargin.right = MaxByValue(start.right, m_rcMinMargin.right);
    m_rcMargin.bottom = MaxByValue(start.bottom, m_rcMinMargin.bottom);
    m_psd.rtMargin = m_rcMargin;
}

void CMapListView::OnFilePageSetup()
{
    TakeMapPageSetup();
    CPageSetupDlg dialog(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES, nullptr);
    dialog.m_psd.rtMargin = m_rcMargin;
    dialog.m_psd.rtMinMargin = m_rcMinMargin;
    dialog.m_psd.hDevMode = m_psd.hDevMode;
    dialog.m_psd.hDevNames = m_psd.hDevNames;
    dialog.m_pPrintOptions = &m_printOptions;
    const MAP_PRINT_OPTIONS before = m_printOptions;
    if (dialog.DoModal() == IDOK) {
        // The dialog keeps the blocks it was given (it changes them in
        // place) and makes new ones only where there were none.
        m_psd = dialog.m_psd;
        m_rcMargin = m_psd.rtMargin;
        m_rcMinMargin = m_psd.rtMinMargin;
    } else if (before.nPagesAcross == m_printOptions.nPagesAcross && before.nPagesDown == m_printOptions.nPagesDown &&
               before.nAreaMode == m_printOptions.nAreaMode) {
        return;
    }
    KeepPageSetupWithMap();
}

void CMapListView::ReleasePrinterHandles()
{
    HGLOBAL engineMode = 0;
    HGLOBAL engineNames = 0;
    JX_GetPrinterMode(&engineMode, &engineNames);
    const bool engineHolds = (m_psd.hDevMode && engineMode == m_psd.hDevMode)
        || (m_psd.hDevNames && engineNames == m_psd.hDevNames);
    if (engineHolds) {
        // The engine goes on printing with this window's printer after the
        // window is gone, on copies of its blocks.
        HGLOBAL mode = CopyGlobalBlock(engineMode);
        HGLOBAL names = CopyGlobalBlock(engineNames);
        JX_SetPrinterMode(&mode, &names);
    }
    if (m_psd.hDevMode)
        GlobalFree(m_psd.hDevMode);
    if (m_psd.hDevNames)
        GlobalFree(m_psd.hDevNames);
    m_psd.hDevMode = 0;
    m_psd.hDevNames = 0;
}

void CMapListView::TakeMapPageSetup()
{
    const MapPageSetup* kept = GetMapPageSetup();
    if (m_bTookMapPageSetup || !kept || !kept->kept)
        return;
    m_bTookMapPageSetup = true;
    std::optional<ChosenPrinter> chosen = ReadChosenPrinter(m_psd.hDevNames, m_psd.hDevMode);
    if (!chosen)
        return;
    // A printer that is gone leaves the window's own; its paper and margins
    // still come back.
    if (const std::optional<PrinterDescription> printer = FindPrinter(kept->printer);
        printer && printer->name != chosen->printer.name) {
        chosen->printer = *printer;
        chosen->settings.dpi = DefaultPrintSettings(*printer).dpi;
        chosen->output.clear();
    }
    PrintSettings& paper = chosen->settings;
    paper.paperWidth = kept->paperWidth;
    paper.paperLength = kept->paperLength;
    paper.paperCode = FindPaperCode(kept->paperWidth, kept->paperLength);
    paper.landscape = kept->landscape;
    if (!StoreChosenPrinter(&m_psd.hDevNames, &m_psd.hDevMode, *chosen))
        return;
    // The margins are raised to what this printer can print.
    m_psd.rtMargin = kept->margins;
    if (CompletePageSetupDlg(&m_psd)) {
        m_rcMargin = m_psd.rtMargin;
        m_rcMinMargin = m_psd.rtMinMargin;
    }
    m_printOptions.nPagesAcross = kept->pagesAcross;
    m_printOptions.nPagesDown = kept->pagesDown;
    m_printOptions.nAreaMode = kept->areaMode;
}

void CMapListView::KeepPageSetupWithMap()
{
    MapPageSetup* kept = GetMapPageSetup();
    const std::optional<ChosenPrinter> chosen = ReadChosenPrinter(m_psd.hDevNames, m_psd.hDevMode);
    if (!kept || !chosen)
        return;
    kept->kept = true;
    kept->printer = chosen->printer.name;
    kept->paperWidth = chosen->settings.paperWidth;
    kept->paperLength = chosen->settings.paperLength;
    kept->landscape = chosen->settings.landscape;
    kept->margins = m_rcMargin;
    kept->pagesAcross = m_printOptions.nPagesAcross;
    kept->pagesDown = m_printOptions.nPagesDown;
    kept->areaMode = m_printOptions.nAreaMode;
    m_bTookMapPageSetup = true;
}

MapPageSetup* CMapListView::GetMapPageSetup() const
{
    auto* map = dynamic_cast<CTovrinDoc*>(m_pDocument);
    return map ? &map->m_pageSetup : nullptr;
}
