/*
 * Shows a modal font dialog built from Qt's font chooser, an optional row of text colours and its
 * own buttons, starting from the caller's LOGFONT. ChooseFont converts pixel heights to points on
 * the way in and back on the way out. Cancelling leaves the caller's structures unchanged.
 */
#include "platform/ui/winapi/commdlg.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/qt/fontfaces.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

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

namespace {

// The colours of the platform's font dialog, with their names.
struct NamedColour {
    const char* name;
    COLORREF colour;
};
// A COLORREF holds blue in the high byte and red in the low one, so 0x000080 is a dark red.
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

// The caller must have checked lpLogFont. Without CF_INITTOLOGFONTSTRUCT or a face name, Qt's
// default font is returned.
QFont InitialFont(const CHOOSEFONT& cf, int dpi)
{
    QFont initial;
    const LOGFONT& lf = *cf.lpLogFont;
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && lf.lfFaceName[0]) {
        initial.setFamily(ResolveFontFamily(lf.lfFaceName, lf.lfPitchAndFamily, lf.lfCharSet));
        // Pixels become points: a height of -16 at 96 dpi gives 12. A height of 0 keeps Qt's
        // default size.
        if (lf.lfHeight != 0)
            initial.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / dpi);
        // A weight of 0 leaves the choice open and is taken as normal.
        initial.setWeight(static_cast<QFont::Weight>(lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL));
        initial.setItalic(lf.lfItalic != 0);
        initial.setUnderline(lf.lfUnderline != 0);
        initial.setStrikeOut(lf.lfStrikeOut != 0);
    }
    return initial;
}

// The row of text colours below the fonts, on `colour` at first.
QComboBox* AddColourRow(QDialog& dialog, QVBoxLayout* layout, COLORREF colour)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Color:", &dialog);
    auto* colours = new QComboBox(&dialog);
    // A label shows its ampersand as a mnemonic only when it has a buddy.
    label->setBuddy(colours);
    row->addWidget(label);
    int selected = -1;
    for (int i = 0; i < 16; ++i) {
        QPixmap swatch(16, 12);
        swatch.fill(ToQt(kColours[i].colour));
        // The colour goes along as item data, which ChooseFont reads back after the dialog closes.
        colours->addItem(QIcon(swatch), kColours[i].name, static_cast<uint>(kColours[i].colour));
        if (kColours[i].colour == (colour & 0xFFFFFF))
            selected = i;
    }
    // A colour of the program's own that the list does not have stays choosable.
    if (selected < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(ToQt(colour));
        colours->addItem(QIcon(swatch), "Custom", static_cast<uint>(colour & 0xFFFFFF));
        selected = colours->count() - 1;
    }
    colours->setCurrentIndex(selected);
    row->addWidget(colours);
    row->addStretch();
    layout->addLayout(row);
    return colours;
}

} // namespace

BOOL ChooseFont(CHOOSEFONT* cf)
{
    if (!cf || !cf->lpLogFont || !ModalHook::IsInteractive())
        return FALSE;
    int dpi = ScreenPixelsPerInch();
    HWND__* owner = LookupWindow(cf->hwndOwner);

    QDialog dialog(owner ? owner->m_widget : nullptr);
    dialog.setWindowTitle("Font");
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(InitialFont(*cf, dpi), &dialog);
    // The outer dialog has its own buttons, and a native font dialog could not be placed inside a
    // layout.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A dialog is a top-level window by default; this flag makes it an ordinary child.
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    // Stays null without CF_EFFECTS, so it may be used just under that same flag.
    QComboBox* colours = (cf->Flags & CF_EFFECTS) ? AddColourRow(dialog, layout, cf->rgbColors) : nullptr;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;

    QFont chosen = fonts->currentFont();
    LOGFONT& lf = *cf->lpLogFont;
    // Clearing the array and copying at most LF_FACESIZE - 1 bytes leaves a terminator even when
    // the name is cut.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, chosen.family().toLocal8Bit().constData(), LF_FACESIZE - 1);
    // A negative height means character height without internal leading. Twelve points at 96 dpi
    // make 16 pixels, stored as -16; the 0.5 rounds to the nearest pixel.
    lf.lfHeight = -static_cast<LONG>(chosen.pointSizeF() * dpi / 72.0 + 0.5);
    lf.lfWidth = 0;
    lf.lfWeight = chosen.weight();
    lf.lfItalic = chosen.italic() ? 1 : 0;
    // Without CF_EFFECTS the caller's underline, strikeout and colour stay as they were.
    if (cf->Flags & CF_EFFECTS) {
        lf.lfUnderline = chosen.underline() ? 1 : 0;
        lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
        cf->rgbColors = static_cast<COLORREF>(colours->currentData().toUInt());
    }
    // In tenths of a point, worked out from the rounded pixel height: 16 pixels at 96 dpi give
    // 120.
    cf->iPointSize = MulDiv(std::abs(lf.lfHeight), 720, dpi);
    return TRUE;
}
