/*
 * Builds dialog templates in code and registers them with a drawn bitmap and a few strings. Each
 * template function fills one DialogTemplate and returns it by value, and the two information
 * dialogs share FieldList. RegisterDialogResources hands them over and has to run before a dialog
 * is made from them. The picture is computed pixel by pixel through AboutPictureColour, so it
 * needs no image file.
 */
#include "app/shell/dialogresources.h"

#include "app/print/mapattribution.h"
#include "app/shell/resource.h"

#include "platform/base/resources.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/dialogtemplates.h"

#include <utility>

namespace {

// A control of a template that starts hidden and disabled.
DialogControl HiddenDisabled(DialogControl control)
{
    // Clears only the visible bit and keeps the other style bits; the control stays in the
    // template, so its id still stands for a control in the dialog.
    control.style = (control.style & ~WS_VISIBLE) | WS_DISABLED;
    return control;
}

// The two-column field list of the information dialogs.
DialogControl FieldList()
{
    // Sized for the 250 by 168 templates below: 7 + 236 leaves 7 units at the right, and the list
    // ends at 141, 7 units above the buttons at 148.
    return dlg::Control("", IDC_FIELD_LIST, WC_LISTVIEW,
                        WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 7,
                        236, 134);
}

DialogTemplate AboutBox()
{
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = "About Tovrin";
    t.cx = 235;
    t.cy = 166;
    // The text #175 is the number of a bitmap resource, which a static control with SS_BITMAP
    // shows in place of a caption.
    t.controls = {
        dlg::Control("#175", IDC_STATIC, WC_STATIC, WS_VISIBLE | SS_BITMAP, 7, 7, 40, 40),
        dlg::Control("", IDC_ABOUT_CREDITS, WC_STATIC, WS_VISIBLE | SS_LEFT, 54, 7, 174, 120),
        // Where the delivered maps' data come from, in sight while the box is up.
        dlg::Control(OSM_ATTRIBUTION, IDC_ABOUT_ATTRIBUTION, WC_STATIC, WS_VISIBLE | SS_LEFT, 7, 153, 221, 9),
        dlg::DefPushButton("OK", IDOK, 178, 135, 50, 14, WS_GROUP),
    };
    return t;
}

// The about box's picture: a corner of a city map, streets over a blue
// ground and a route across it in red, framed in black.
constexpr int kAboutPictureSize = 48;

// The first match decides, so the order of the tests is the order of the layers: frame over route
// over streets over ground.
COLORREF AboutPictureColour(int x, int y)
{
    const int last = kAboutPictureSize - 1;
    if (x == 0 || y == 0 || x == last || y == last)
        return RGB(0, 0, 0);
    // At x = 20 this is y - 20, so rows 19 to 21 are red; two columns further right the leg lies
    // one row higher.
    const int route = (x + 2 * y) / 2 - 30; // a slanting leg, three pixels wide
    if (route >= -1 && route <= 1)
        return RGB(220, 30, 30);
    // Streets one pixel wide, 12 apart: columns 6, 18, 30 and 42, rows 4, 16, 28 and 40.
    if (x % 12 == 6 || y % 12 == 4)
        return RGB(200, 210, 230);
    return RGB(30, 60, 120);
}

DialogTemplate Configuration()
{
    DialogTemplate t;
    t.id = IDD_CONFIGURATION;
    t.caption = "Configuration";
    t.cx = 222;
    t.cy = 98;
    // The hidden group takes the space from 44 to 72, between the directory row and the buttons at
    // 78.
    t.controls = {
        dlg::LText("&Unit:", IDC_STATIC, 7, 9, 50, 8),
        dlg::ComboBox(IDC_UNIT, 62, 7, 90, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dlg::LText("Media &directory:", IDC_STATIC, 7, 28, 54, 8),
        dlg::EditText(IDC_MEDIA_DIRECTORY, 62, 26, 124, 12, ES_AUTOHSCROLL),
        dlg::PushButton(">>", IDC_BROWSE_MEDIA, 190, 26, 25, 12),
        HiddenDisabled(dlg::GroupBox("&Interface:", IDC_STATIC, 7, 44, 140, 28)),
        HiddenDisabled(dlg::AutoRadioButton("&Vietnamese", IDC_INTERFACE_VIETNAMESE, 15, 56, 60, 10,
                                            WS_GROUP | WS_TABSTOP)),
        HiddenDisabled(dlg::AutoRadioButton("&English", IDC_INTERFACE_ENGLISH, 80, 56, 60, 10)),
        dlg::DefPushButton("OK", IDOK, 109, 78, 50, 14, WS_GROUP),
        dlg::PushButton("Cancel", IDCANCEL, 165, 78, 50, 14),
    };
    return t;
}

DialogTemplate StreetInformation()
{
    DialogTemplate t;
    t.id = IDD_STREET_INFO;
    t.caption = "Street information";
    t.cx = 250;
    t.cy = 168;
    t.controls = {
        FieldList(),
        dlg::DefPushButton("&Close", IDCANCEL, 193, 148, 50, 14),
    };
    return t;
}

DialogTemplate SocietyInformation()
{
    DialogTemplate t;
    t.id = IDD_SOCIETY_INFO;
    t.caption = "Society information";
    t.cx = 250;
    t.cy = 168;
    t.controls = {
        FieldList(),
        dlg::PushButton("&Picture", IDC_PICTURE, 7, 148, 50, 14, WS_DISABLED),
        dlg::PushButton("&Media", IDC_MEDIA, 62, 148, 50, 14, WS_DISABLED),
        dlg::DefPushButton("&Close", IDCANCEL, 193, 148, 50, 14),
    };
    return t;
}

} // namespace

void RegisterDialogResources()
{
    // The initialiser of a local static runs once, so later calls register nothing again.
    static const bool registered = [] {
        RegisterDialogTemplates({AboutBox(), Configuration(), StreetInformation(), SocietyInformation()});
        RegisterBitmapResource(IDB_ABOUT_PICTURE,
                               MakeBitmapFile(kAboutPictureSize, kAboutPictureSize, AboutPictureColour));
        // The application's title may already come from the program's own
        // string table; it is the same text.
        if (!FindStringResource(IDS_APP_TITLE))
            RegisterStringResources({{IDS_APP_TITLE, "Tovrin"}});
        RegisterStringResources({
            {IDS_ABOUT_CONTACT, "Contact\n|Thank you for using Tovrin.|Questions, reports and suggestions|"
                                "are welcome at the Tovrin project.|"},
            {IDS_MEDIA_PATH_INVALID, "Media path is invalid.\nPlease choose configuration."},
        });
        return true;
    }();
    (void)registered;
}
