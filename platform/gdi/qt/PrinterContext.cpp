/*
 * Runs a print job on a device context: StartDocument, then pairs of StartPage and EndPage, then
 * EndDocument or AbortDocument, with m_inDoc and m_pageOpen refusing calls out of order.
 * BeginPrinter opens one QPainter on either an image or a QPrinter, and later steps tell them
 * apart by the printer kind or by whether m_qprinter is set. A document that was ended closes
 * through EndJob; a failed start or an abort goes through AbandonJob, which first ends the painter
 * and removes the temporary file.
 */
#include "platform/gdi/qt/PrinterContext.h"

#include "platform/base/fileapi.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

int PrinterContext::s_failPage = 0;

namespace {

// Shared by all printer contexts, so job numbers start at 1 and do not repeat between them.
int g_lastJob = 0;

std::vector<QImage>& PrintedPages()
{
    static std::vector<QImage> pages;
    return pages;
}

// The unprintable edges of the page as it lies, from those of the portrait
// page: turning to landscape brings the portrait top to the left.
QMarginsF Unprintable(const PrinterDescription& printer, bool landscape)
{
    // The edges are in tenths of a millimetre and QMarginsF takes left, top, right, bottom. A
    // portrait top of 50 becomes a left margin of 5.0 mm in landscape.
    const RECT& u = printer.unprintable;
    if (landscape)
        return QMarginsF(u.top / 10.0, u.right / 10.0, u.bottom / 10.0, u.left / 10.0);
    return QMarginsF(u.left / 10.0, u.top / 10.0, u.right / 10.0, u.bottom / 10.0);
}

QPageLayout PageLayout(const PrinterDescription& printer, const PrintSettings& s)
{
    // The size is given as for portrait, because QPageLayout swaps the sides itself for landscape.
    // A paper of 2100 by 2970 is 210 by 297 mm.
    const QPageSize size(QSizeF(s.paperWidth / 10.0, s.paperLength / 10.0), QPageSize::Millimeter);
    return QPageLayout(size, s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       Unprintable(printer, s.landscape), QPageLayout::Millimeter);
}

std::string FolderOf(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    // "a.pdf" gives ".", "/a.pdf" gives "/" and "/tmp/a.pdf" gives "/tmp". The temporary file goes
    // there because rename cannot cross file systems.
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// New files get the permissions that creating them would give (0666 less
// the umask), not the private ones of the temporary file.
void SetCreationMode(const std::string& path)
{
    // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(path.c_str(), 0666 & ~mask);
}

}  // namespace

PrinterContext::PrinterContext(const PrinterDescription& printer, const PrintSettings& settings, std::string output,
                               bool infoOnly)
    : DeviceContext(Kind::Device), m_printer(printer), m_settings(settings), m_output(std::move(output)),
      m_infoOnly(infoOnly)
{
    SetCaps(ComputeCaps());
}

PrinterContext::~PrinterContext()
{
    if (m_inDoc)
        AbortDocument();
}

PrinterContext* PrinterContext::FromHandle(HDC hdc) { return dynamic_cast<PrinterContext*>(DeviceContext::From(hdc)); }

DeviceCaps PrinterContext::ComputeCaps() const
{
    const QPageLayout layout = PageLayout(m_printer, m_settings);
    const int dpi = m_settings.dpi;
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    DeviceCaps caps;
    // At least one pixel, even where the margins leave no printable area.
    caps.width = std::max(1, paint.width());
    caps.height = std::max(1, paint.height());
    caps.dpiX = dpi;
    caps.dpiY = dpi;
    caps.bitsPixel = 24;
    caps.technology = DT_RASPRINTER;
    // Millimetres of the printable area, not of the sheet: 4800 pixels at 600 dpi are 203.2, so
    // 203.
    caps.sizeMmX = static_cast<int>(std::lround(caps.width * 25.4 / dpi));
    caps.sizeMmY = static_cast<int>(std::lround(caps.height * 25.4 / dpi));
    caps.physicalWidth = full.width();
    caps.physicalHeight = full.height();
    caps.physicalOffsetX = paint.x();
    caps.physicalOffsetY = paint.y();
    return caps;
}

bool PrinterContext::BeginPrinter(const char* docName, const std::string& file)
{
    const QPageLayout layout = PageLayout(m_printer, m_settings);
    const QString title = QString::fromLatin1(docName ? docName : "");
    switch (m_printer.kind) {
    case PrinterKind::Image: {
        const QRect full = layout.fullRectPixels(m_settings.dpi);
        m_pageImage = QImage(full.size(), QImage::Format_RGB32);
        if (m_pageImage.isNull())
            return false;
        ClearPage();
        if (!m_painter.begin(&m_pageImage))
            return false;
        // The image covers the whole sheet, so the origin moves to the corner of the printable
        // area, where a QPrinter with full page off has it too.
        m_painter.translate(layout.paintRectPixels(m_settings.dpi).topLeft());
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
        return true;
    }
    case PrinterKind::Pdf: {
        // The descriptor is not used for writing: QPrinter opens the file again by name.
        const int fd = MakePrivateTempFile(FolderOf(file), m_tempFile);
        if (fd < 0)
            return false;
        ::close(fd);
        m_targetFile = file;
        m_qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_qprinter->setOutputFormat(QPrinter::PdfFormat);
        m_qprinter->setOutputFileName(QString::fromStdString(m_tempFile));
        break;
    }
    case PrinterKind::System: {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(m_printer.name));
        if (info.isNull())
            return false;
        m_qprinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        m_qprinter->setCopyCount(m_settings.copies);
        m_qprinter->setCollateCopies(m_settings.collate);
        break;
    }
    }
    // Only the QPrinter kinds get here. The settings come before begin because the resolution
    // cannot change while the printer is being painted on.
    m_qprinter->setResolution(m_settings.dpi);
    m_qprinter->setFullPage(false);
    m_qprinter->setPageLayout(layout);
    m_qprinter->setDocName(title);
    return m_painter.begin(m_qprinter.get());
}

void PrinterContext::ClearPage() { m_pageImage.fill(Qt::white); }

void PrinterContext::DiscardFile()
{
    // After a successful EndDocument the temporary name is already empty, so nothing is removed.
    if (!m_tempFile.empty())
        std::remove(m_tempFile.c_str());
    m_tempFile.clear();
    m_targetFile.clear();
}

void PrinterContext::EndJob()
{
    // The painter must have been ended before this, since the printer and image it draws on are
    // released here.
    AttachPainter(nullptr);
    m_qprinter.reset();
    m_pageImage = QImage();
    m_pages.clear();
    m_inDoc = false;
    m_pageOpen = false;
}

// A job that will not be finished: what was painted and written goes.
void PrinterContext::AbandonJob()
{
    // A start that failed early arrives here with a painter that never began.
    if (m_painter.isActive())
        m_painter.end();
    DiscardFile();
    EndJob();
}

int PrinterContext::StartDocument(const char* docName, const char* output)
{
    if (m_infoOnly || m_inDoc)
        return SP_ERROR;
    std::string file;
    if (m_printer.kind == PrinterKind::Pdf) {
        // The file named in the call wins, then the port the context was made for, then the
        // printer's own port.
        file = output && *output ? std::string(output) : !m_output.empty() ? m_output : PrinterPort(m_printer);
        if (file.empty())
            return SP_ERROR;
    }
    if (!BeginPrinter(docName, file)) {
        AbandonJob();
        return SP_ERROR;
    }
    m_inDoc = true;
    m_pageOpen = false;
    m_pagesEnded = 0;
    // The requested failure is taken over by one document and cleared, so later ones run normally.
    // Zero matches no page, as the count is at least 1 when compared.
    m_failPage = s_failPage;
    s_failPage = 0;
    AttachPainter(&m_painter);
    return ++g_lastJob;
}

int PrinterContext::StartPage()
{
    if (!m_inDoc || m_pageOpen)
        return SP_ERROR;
    // The first page needs no step: begin has already opened it on a QPrinter, and BeginPrinter
    // has whitened the image.
    if (m_pagesEnded > 0) {
        if (m_qprinter && !m_qprinter->newPage())
            return SP_ERROR;
        if (!m_qprinter)
            ClearPage();
    }
    SelectClip(nullptr, RGN_COPY);
    // The painter's clip is set again from the DC's on the next drawing.
    AttachPainter(&m_painter);
    m_pageOpen = true;
    return 1;
}

int PrinterContext::EndPage()
{
    if (!m_inDoc || !m_pageOpen)
        return SP_ERROR;
    // The page is closed and counted before the checks, so after an error the document is still
    // running and has to be ended or aborted.
    m_pageOpen = false;
    ++m_pagesEnded;
    if (m_pagesEnded == m_failPage)
        return SP_ERROR;
    if (m_qprinter && m_qprinter->printerState() == QPrinter::Error)
        return SP_ERROR;
    // A deep copy, because the painter goes on to draw the next page into the same image.
    if (m_printer.kind == PrinterKind::Image)
        m_pages.push_back(m_pageImage.copy());
    return 1;
}

int PrinterContext::EndDocument()
{
    if (!m_inDoc)
        return SP_ERROR;
    // Ending the painter completes the output, so it must come before the printer's state is read
    // and the file renamed.
    bool ok = m_painter.end();
    if (m_qprinter && m_qprinter->printerState() == QPrinter::Error)
        ok = false;
    if (m_printer.kind == PrinterKind::Pdf) {
        if (ok && std::rename(m_tempFile.c_str(), m_targetFile.c_str()) == 0) {
            SetCreationMode(m_targetFile);
            // Clearing the name keeps DiscardFile from acting on it. If the rename fails, the name
            // stays, the temporary file is removed and the old target is left as it was.
            m_tempFile.clear();
        } else {
            ok = false;
        }
        DiscardFile();
    }
    if (ok && m_printer.kind == PrinterKind::Image) {
        for (QImage& page : m_pages)
            PrintedPages().push_back(std::move(page));
    }
    EndJob();
    return ok ? 1 : SP_ERROR;
}

int PrinterContext::AbortDocument()
{
    if (!m_inDoc)
        return SP_ERROR;
    // The queue's job is aborted while the painter is still active, before AbandonJob ends it.
    if (m_qprinter && m_printer.kind == PrinterKind::System)
        m_qprinter->abort();
    AbandonJob();
    return 1;
}

std::vector<QImage> TakePrintedPages()
{
    std::vector<QImage> out;
    out.swap(PrintedPages());
    return out;
}
