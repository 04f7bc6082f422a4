#pragma once

// The device context of a printer: its capabilities come from the paper,
// orientation and resolution it was made with, and between StartDoc and
// EndDoc it draws through a QPainter on the printer, page by page: a
// QPrinter writing a PDF file (the PDF printer) or feeding a system queue,
// or, for test printers, one image per page.
//
// A PDF document goes to a private temporary file in the target's folder
// and is renamed over the target only by EndDoc, so an aborted or failed job
// never destroys a file that was there. Deleting the DC aborts a running
// document.
//
// Kept: HORZRES/VERTRES of the printable area, HORZSIZE/VERTSIZE in
// millimetres, LOGPIXELS, PHYSICALWIDTH/HEIGHT and the unprintable offsets,
// DT_RASPRINTER; job numbers; each page starting with no clipping region
// (what the printer driver gives a new page).
// Left out: copies on the PDF printer (one file holds one copy).

#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/winapi/printing.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

class QPrinter;

class PrinterContext : public DeviceContext {
public:
    // `output` is the port the DC was made for (the PDF printer's file, or
    // "" for the printer's own). An information context (`infoOnly`)
    // answers capabilities but starts no document.
    PrinterContext(const PrinterDescription& printer, const PrintSettings& settings, std::string output,
                   bool infoOnly);
    ~PrinterContext() override;

    // The printer DC behind a handle, or nullptr.
    static PrinterContext* FromHandle(HDC hdc);

    const PrinterDescription& Printer() const { return m_printer; }
    const PrintSettings& Settings() const { return m_settings; }

    int StartDocument(const char* docName, const char* output);
    int StartPage();
    int EndPage();
    int EndDocument();
    int AbortDocument();

    static void SetEndPageFailure(int page) { s_failPage = page; }

private:
    DeviceCaps ComputeCaps() const;
    bool BeginPrinter(const char* docName, const std::string& file);
    void ClearPage();
    void EndJob();
    void DiscardFile();
    void AbandonJob();

    PrinterDescription m_printer;
    PrintSettings m_settings;
    std::string m_output;
    bool m_infoOnly;

    bool m_inDoc = false;
    bool m_pageOpen = false;
    int m_pagesEnded = 0;
    int m_failPage = 0;
    std::unique_ptr<QPrinter> m_qprinter;
    QImage m_pageImage;
    std::vector<QImage> m_pages;
    QPainter m_painter;
    std::string m_targetFile;
    std::string m_tempFile;

    static int s_failPage;
};

// Tests: the pages that image printers have printed in documents that ended
// with EndDoc, oldest first; taking them empties the store.
std::vector<QImage> TakePrintedPages();
