/*
 * Lets the user choose a font and optionally a colour, with m_lf holding the font and m_cf the
 * settings and results. DoModal gives RunCommon two callbacks: AcceptChoice, which completes and
 * publishes what m_lf holds, and AskUser, which fills m_lf from a Qt dialog and then calls
 * AcceptChoice. LOGFONT heights are in pixels and Qt sizes in points, so both routes convert with
 * the screen's resolution. The getters read m_lf and m_cf directly.
 */
#include "platform/ui/CFontDialog.h"

#include "platform/gdi/fontfaces.h"
#include "platform/ui/WindowWidget.h"
#include "platform/ui/windowhandle.h"

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

namespace {

// Falls back to 96 when there is no display context or it reports no usable value, so callers can
// divide by the result.
int ScreenPixelsPerInch()
{
    HDC display = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    int dpi = display ? ::GetDeviceCaps(display, LOGPIXELSY) : 96;
    if (display)
        ::DeleteDC(display);
    return dpi > 0 ? dpi : 96;
}

// The colours of the platform's font dialog, with their names.
struct NamedColour {
    const char* name;
    COLORREF colour;
};
// A COLORREF has red in its lowest byte and blue in its third: Maroon, 0x000080, is half red, and
// Navy, 0x800000, half blue.
constexpr NamedColour kColours[16] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

QColor ToQt(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

CFontDialog::CFontDialog(LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cf.lStructSize = sizeof(CHOOSEFONT);
    m_cf.Flags = dwFlags;
    // The caller's initial font is copied into m_lf and not written to. A program that wants the
    // result elsewhere can point lpLogFont at its own LOGFONT, which AcceptChoice then fills.
    m_cf.lpLogFont = &m_lf;
    m_cf.rgbColors = 0;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    return RunCommon(FONTDLGORD, "Font", [this] { return AcceptChoice(); },
                     [this](HWND owner) {
                         HWND__* w = LookupWindow(owner);
                         return AskUser(w ? w->m_widget : nullptr);
                     });
}

// Needs a face name and returns FALSE without one. A height of 0 becomes 10 points, 13 pixels at
// 96 per inch. For a height of -16 the point size is 16 * 720 / 96 = 120, that is 12 points; the
// sign plays no part.
BOOL CFontDialog::AcceptChoice()
{
    if (!m_lf.lfFaceName[0])
        return FALSE;
    int dpi = ScreenPixelsPerInch();
    if (m_lf.lfHeight == 0)
        m_lf.lfHeight = -MulDiv(10, dpi, 72);
    // The size in tenths of a point of the character height.
    m_cf.iPointSize = MulDiv(std::abs(m_lf.lfHeight), 720, dpi);
    if (m_cf.lpLogFont && m_cf.lpLogFont != &m_lf)
        *m_cf.lpLogFont = m_lf;
    return TRUE;
}

BOOL CFontDialog::AskUser(QWidget* parent)
{
    int dpi = ScreenPixelsPerInch();
    QFont initial;
    if ((m_cf.Flags & CF_INITTOLOGFONTSTRUCT) && m_lf.lfFaceName[0]) {
        initial.setFamily(ResolveFontFamily(m_lf.lfFaceName, m_lf.lfPitchAndFamily, m_lf.lfCharSet));
        if (m_lf.lfHeight != 0)
            initial.setPointSizeF(std::abs(m_lf.lfHeight) * 72.0 / dpi);
        // Weights pass to Qt and back unscaled, which relies on both sides using the same scale,
        // with 400 as normal. A weight of 0 means no preference and becomes normal.
        initial.setWeight(static_cast<QFont::Weight>(m_lf.lfWeight > 0 ? m_lf.lfWeight : FW_NORMAL));
        initial.setItalic(m_lf.lfItalic != 0);
        initial.setUnderline(m_lf.lfUnderline != 0);
        initial.setStrikeOut(m_lf.lfStrikeOut != 0);
    }

    QDialog dialog(parent);
    dialog.setWindowTitle("Font");
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(initial, &dialog);
    // The font dialog is embedded as a plain child: its own buttons are off because the row below
    // replaces them, a native dialog could not sit in the layout, and Qt::Widget stops it from
    // being a separate window.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    QComboBox* colours = nullptr;
    if (m_cf.Flags & CF_EFFECTS) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("&Color:", &dialog));
        colours = new QComboBox(&dialog);
        int selected = -1;
        for (int i = 0; i < 16; ++i) {
            QPixmap swatch(16, 12);
            swatch.fill(ToQt(kColours[i].colour));
            colours->addItem(QIcon(swatch), kColours[i].name, static_cast<uint>(kColours[i].colour));
            // Compares the low 24 bits, the part that holds the colour.
            if (kColours[i].colour == (m_cf.rgbColors & 0xFFFFFF))
                selected = i;
        }
        // A colour of the program's own that the list does not have stays choosable.
        if (selected < 0) {
            QPixmap swatch(16, 12);
            swatch.fill(ToQt(m_cf.rgbColors));
            colours->addItem(QIcon(swatch), "Custom", static_cast<uint>(m_cf.rgbColors & 0xFFFFFF));
            selected = colours->count() - 1;
        }
        colours->setCurrentIndex(selected);
        row->addWidget(colours);
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;

    QFont chosen = fonts->currentFont();
    // Starting from m_lf keeps the fields that are not set below, such as the character set.
    LOGFONT lf = m_lf;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    // Copies at most LF_FACESIZE - 1 bytes into the cleared array, so a long name is cut and still
    // ends in a null.
    std::strncpy(lf.lfFaceName, chosen.family().toLocal8Bit().constData(), LF_FACESIZE - 1);
    // Negative stands for character height. 12 points at 96 per inch give 12 * 96 / 72 = 16,
    // stored as -16; the 0.5 rounds to the nearest pixel.
    lf.lfHeight = -static_cast<LONG>(chosen.pointSizeF() * dpi / 72.0 + 0.5);
    lf.lfWidth = 0;
    lf.lfWeight = chosen.weight();
    lf.lfItalic = chosen.italic() ? 1 : 0;
    // Without CF_EFFECTS the old underline, strikeout and colour stay, whatever the embedded
    // dialog shows.
    if (m_cf.Flags & CF_EFFECTS) {
        lf.lfUnderline = chosen.underline() ? 1 : 0;
        lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
        if (colours)
            m_cf.rgbColors = static_cast<COLORREF>(colours->currentData().toUInt());
    }
    // m_lf changes only after OK, so a cancelled dialog leaves the previous font in place.
    m_lf = lf;
    return AcceptChoice();
}

void CFontDialog::GetCurrentFont(LOGFONT* lplf) const
{
    if (lplf)
        *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const
{
    return CString(m_lf.lfFaceName);
}

// In tenths of a point, so 120 means 12 points; AcceptChoice works it out.
int CFontDialog::GetSize() const
{
    return m_cf.iPointSize;
}

COLORREF CFontDialog::GetColor() const
{
    return m_cf.rgbColors;
}

int CFontDialog::GetWeight() const
{
    return m_lf.lfWeight;
}

BOOL CFontDialog::IsStrikeOut() const
{
    return m_lf.lfStrikeOut ? TRUE : FALSE;
}

BOOL CFontDialog::IsUnderline() const
{
    return m_lf.lfUnderline ? TRUE : FALSE;
}

// Semi-bold, 600, already counts as bold.
BOOL CFontDialog::IsBold() const
{
    return m_lf.lfWeight >= FW_SEMIBOLD ? TRUE : FALSE;
}

BOOL CFontDialog::IsItalic() const
{
    return m_lf.lfItalic ? TRUE : FALSE;
}
