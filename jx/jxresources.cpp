/*
 * Builds the library's dialog templates and menu in memory and hands them to the platform. Each
 * template function returns a filled DialogTemplate by value; small helpers place the recurring
 * label, edit and spin button, and RegisterJxResources collects the results. Positions and sizes
 * are in dialog units. The order of the controls matters as much as their places: it sets the tab
 * order and decides which edit a spin button serves.
 */
#include "jx/jxresources.h"

#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/menuapi.h"

namespace {

// The fixed frame of the property dialogs and the list editor; the preview spells out its own
// style because it needs a sizing frame.
constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Spin buttons sit at the right of the edit before them and write its
// number without thousands separators, which the edit's exchange reads.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// UDS_AUTOBUDDY takes the control just before as the buddy, so a spin button has to be added
// straight after its edit. It gets no tab stop, since UDS_ARROWKEYS lets the arrow keys work from
// within the edit.
DialogControl Spin(UINT id, int x, int y)
{
    return dlg::Control("", id, UPDOWN_CLASS, WS_VISIBLE | kSpin, x, y, 10, 12);
}

// Calls 18 units apart leave a gap of 2 between the 16-unit buttons, as with x = 2 and x = 20.
DialogControl Button(const char* text, UINT id, int x)
{
    // The preview's buttons draw their own images; the window places them
    // in pixels when it opens.
    return dlg::Control(text, id, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, x, 2, 16, 15);
}

// A labelled number with its spin button: the label at (x, y), the edit
// right of it.
void Number(std::vector<DialogControl>& controls, const char* label, UINT edit, UINT spin, int x, int y)
{
    // For (13, 20) the label lands at (13, 22), lowered by 2 to line up with the edit's text; the
    // edit covers x 43 to 83 and the spin button starts at 83.
    controls.push_back(dlg::LText(label, IDC_STATIC, x, y + 2, 28, 8));
    controls.push_back(dlg::EditText(edit, x + 30, y, 40, 12, ES_AUTOHSCROLL));
    // An id of 0 means a number without a spin button.
    if (spin)
        controls.push_back(Spin(spin, x + 70, y));
}

// A drop-down list as tall as its field: the list it drops sizes itself.
DialogControl DropList(UINT id, int x, int y, int cx)
{
    return dlg::ComboBox(id, x, y, cx, 13, CBS_DROPDOWNLIST);
}

DialogControl ColorBox(UINT id, int x, int y) { return DropList(id, x, y, 48); }

DialogTemplate PreviewTemplate()
{
    DialogTemplate t;
    t.id = IDD_JX_PREVIEW;
    t.name = kJxPreviewDialog;
    t.caption = "Marbek Print Preview";
    t.cx = 420;
    t.cy = 280;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The scroll bars lie along the right and bottom edges of the 420 by 280 area, at x 410 to 420
    // and y 270 to 280, and meet without overlapping. The page labels have ids of their own
    // instead of IDC_STATIC, so that code can find them.
    t.controls = {
        Button("Prn", ID_JX_PREVIEW_PRINT, 2),
        Button("<<", ID_JX_PREVIEW_PREV_COLUMN, 20),
        Button(">>", ID_JX_PREVIEW_NEXT_COLUMN, 38),
        Button("/\\", ID_JX_PREVIEW_PREV_ROW, 56),
        Button("\\/", ID_JX_PREVIEW_NEXT_ROW, 74),
        Button("(+)", IDC_JX_ZOOM_IN, 92),
        Button("(-)", IDC_JX_ZOOM_OUT, 110),
        Button("Cls", ID_JX_PREVIEW_EXIT, 128),
        dlg::LText("Horz. Pages", IDC_JX_PAGES_ACROSS_LABEL, 152, 5, 40, 8),
        DropList(IDC_JX_PAGES_ACROSS, 194, 3, 28),
        dlg::LText("Vert. Pages", IDC_JX_PAGES_DOWN_LABEL, 230, 5, 40, 8),
        DropList(IDC_JX_PAGES_DOWN, 272, 3, 28),
        dlg::ScrollBar(IDC_JX_PREVIEW_VSCROLL, 410, 20, 10, 250, SBS_VERT),
        dlg::ScrollBar(IDC_JX_PREVIEW_HSCROLL, 0, 270, 410, 10, SBS_HORZ),
    };
    return t;
}

DialogTemplate PrintListTemplate()
{
    DialogTemplate t;
    t.id = IDD_JX_PRINT_LIST;
    t.name = kJxPrintListDialog;
    t.caption = "Print Object List";
    t.style = kModal;
    t.cx = 292;
    t.cy = 150;
    // Escape and the close box still send IDCANCEL, although the dialog has no Cancel button. The
    // right list's WS_HSCROLL shows a bar only once code sets a horizontal extent wider than the
    // list.
    t.controls = {
        dlg::LText("Standar Object", IDC_STATIC, 7, 7, 80, 8),
        dlg::ListBox(IDC_JX_STANDARD_LIST, 7, 18, 80, 104, WS_VSCROLL | WS_TABSTOP),
        dlg::PushButton(">>", IDC_JX_ADD, 95, 36, 32, 14),
        dlg::PushButton("<<", IDC_JX_REMOVE, 95, 56, 32, 14),
        dlg::PushButton("&Edit", IDC_JX_EDIT, 95, 76, 32, 14),
        dlg::LText("Print List Object", IDC_STATIC, 135, 7, 150, 8),
        dlg::ListBox(IDC_JX_OBJECT_LIST, 135, 18, 150, 104, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP),
        dlg::DefPushButton("OK", IDOK, 235, 129, 50, 14),
    };
    return t;
}

DialogTemplate ObjectsTemplate()
{
    DialogTemplate t;
    t.id = IDD_JX_OBJECTS;
    t.name = kJxObjectsDialog;
    t.caption = "Objects";
    t.style = kModal;
    t.cx = 250;
    t.cy = 118;
    // Controls are appended one at a time because Number adds two or three per call, which an
    // initializer list cannot take.
    std::vector<DialogControl>& c = t.controls;
    c.push_back(dlg::GroupBox("Position", IDC_STATIC, 7, 7, 100, 82));
    Number(c, "Left :", IDC_JX_OBJ_LEFT, IDC_JX_OBJ_LEFT_SPIN, 13, 20);
    Number(c, "Top :", IDC_JX_OBJ_TOP, IDC_JX_OBJ_TOP_SPIN, 13, 36);
    Number(c, "Right :", IDC_JX_OBJ_RIGHT, IDC_JX_OBJ_RIGHT_SPIN, 13, 52);
    Number(c, "Bottom:", IDC_JX_OBJ_BOTTOM, IDC_JX_OBJ_BOTTOM_SPIN, 13, 68);
    c.push_back(dlg::AutoCheckBox("Pen", IDC_JX_OBJ_PEN, 115, 7, 40, 10));
    c.push_back(dlg::LText("Color :", IDC_STATIC, 121, 22, 28, 8));
    c.push_back(ColorBox(IDC_JX_OBJ_PEN_COLOR, 151, 20));
    c.push_back(dlg::LText("Style :", IDC_STATIC, 121, 38, 28, 8));
    c.push_back(DropList(IDC_JX_OBJ_PEN_STYLE, 151, 36, 48));
    Number(c, "Width :", IDC_JX_OBJ_PEN_WIDTH, IDC_JX_OBJ_PEN_WIDTH_SPIN, 121, 52);
    c.push_back(dlg::AutoCheckBox("Brush", IDC_JX_OBJ_BRUSH, 115, 70, 40, 10));
    c.push_back(ColorBox(IDC_JX_OBJ_BRUSH_COLOR, 151, 82));
    c.push_back(dlg::DefPushButton("OK", IDOK, 70, 98, 50, 14));
    c.push_back(dlg::PushButton("Cancel", IDCANCEL, 130, 98, 50, 14));
    return t;
}

DialogTemplate ArcEditTemplate()
{
    DialogTemplate t;
    t.id = IDD_JX_ARC_EDIT;
    t.name = kJxArcEditDialog;
    t.caption = "Arc Edit";
    t.style = kModal;
    t.cx = 250;
    t.cy = 150;
    std::vector<DialogControl>& c = t.controls;
    c.push_back(dlg::GroupBox("Position", IDC_STATIC, 7, 7, 100, 82));
    Number(c, "Left :", IDC_JX_ARC_LEFT, IDC_JX_ARC_LEFT_SPIN, 13, 20);
    Number(c, "Top :", IDC_JX_ARC_TOP, IDC_JX_ARC_TOP_SPIN, 13, 36);
    Number(c, "Right :", IDC_JX_ARC_RIGHT, IDC_JX_ARC_RIGHT_SPIN, 13, 52);
    Number(c, "Bottom:", IDC_JX_ARC_BOTTOM, IDC_JX_ARC_BOTTOM_SPIN, 13, 68);
    c.push_back(dlg::GroupBox("Control", IDC_STATIC, 115, 7, 128, 82));
    // These fields reuse the numbers 1086 to 1091 of the preview's labels, scroll bars and zoom
    // buttons; this works because ids are looked up within one dialog. The tab order runs through
    // both X values before the Y values, not point by point.
    Number(c, "Start X:", IDC_JX_ARC_START_X, IDC_JX_ARC_START_X_SPIN, 121, 20);
    Number(c, "End X:", IDC_JX_ARC_END_X, IDC_JX_ARC_END_X_SPIN, 121, 36);
    Number(c, "Start Y:", IDC_JX_ARC_START_Y, IDC_JX_ARC_START_Y_SPIN, 121, 52);
    Number(c, "End Y:", IDC_JX_ARC_END_Y, IDC_JX_ARC_END_Y_SPIN, 121, 68);
    c.push_back(dlg::LText("Color :", IDC_STATIC, 13, 98, 28, 8));
    c.push_back(ColorBox(IDC_JX_ARC_COLOR, 43, 96));
    c.push_back(dlg::LText("Style :", IDC_STATIC, 121, 98, 28, 8));
    c.push_back(DropList(IDC_JX_ARC_STYLE, 151, 96, 48));
    Number(c, "Width :", IDC_JX_ARC_WIDTH, IDC_JX_ARC_WIDTH_SPIN, 13, 114);
    c.push_back(dlg::DefPushButton("OK", IDOK, 70, 131, 50, 14));
    c.push_back(dlg::PushButton("Cancel", IDCANCEL, 130, 131, 50, 14));
    return t;
}

DialogTemplate StringPropTemplate()
{
    DialogTemplate t;
    t.id = IDD_JX_STRING_PROP;
    t.name = kJxStringPropDialog;
    t.caption = "String Properties";
    t.style = kModal;
    t.cx = 230;
    t.cy = 130;
    std::vector<DialogControl>& c = t.controls;
    // ES_WANTRETURN makes Enter start a new line in the text; without it Enter would press the
    // default OK button.
    c.push_back(dlg::EditText(IDC_JX_STR_TEXT, 7, 7, 216, 70,
                              ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL));
    Number(c, "Pos X :", IDC_JX_STR_POS_X, IDC_JX_STR_POS_X_SPIN, 7, 85);
    Number(c, "Pos Y :", IDC_JX_STR_POS_Y, IDC_JX_STR_POS_Y_SPIN, 95, 85);
    c.push_back(dlg::PushButton("&Font", IDC_JX_STR_FONT, 183, 84, 40, 14));
    c.push_back(dlg::DefPushButton("OK", IDOK, 60, 109, 50, 14));
    c.push_back(dlg::PushButton("Cancel", IDCANCEL, 120, 109, 50, 14));
    return t;
}

DialogTemplate UserPropTemplate()
{
    DialogTemplate t;
    t.id = IDD_JX_USER_PROP;
    t.name = kJxUserPropDialog;
    t.caption = "User Properties";
    t.style = kModal;
    t.cx = 250;
    t.cy = 96;
    std::vector<DialogControl>& c = t.controls;
    c.push_back(dlg::GroupBox("&Offset", IDC_STATIC, 7, 7, 78, 48));
    // The edit ends at 81, inside a group box that ends at 85; a spin button would reach to 91.
    Number(c, "cx :", IDC_JX_USER_OFFSET_X, 0, 11, 20);
    Number(c, "cy :", IDC_JX_USER_OFFSET_Y, 0, 11, 36);
    c.push_back(dlg::GroupBox("&Position", IDC_STATIC, 87, 7, 78, 48));
    Number(c, "x :", IDC_JX_USER_POS_X, 0, 91, 20);
    Number(c, "y :", IDC_JX_USER_POS_Y, 0, 91, 36);
    c.push_back(dlg::GroupBox("&Size", IDC_STATIC, 167, 7, 78, 48));
    Number(c, "Wi :", IDC_JX_USER_WIDTH, 0, 171, 20);
    Number(c, "Hi :", IDC_JX_USER_HEIGHT, 0, 171, 36);
    c.push_back(dlg::AutoCheckBox("&Clip Inside Data", IDC_JX_USER_CLIP, 7, 60, 90, 10));
    c.push_back(dlg::DefPushButton("OK", IDOK, 70, 76, 50, 14));
    c.push_back(dlg::PushButton("Cancel", IDCANCEL, 130, 76, 50, 14));
    return t;
}

}  // namespace

void RegisterJxResources()
{
    // Print and Exit carry the ids of the preview's buttons, so one command handler can serve
    // both. The View items start unchecked; check marks have to be set at run time.
    RegisterMenuResource(IDR_JX_PREVIEW_MENU,
                         {{MF_POPUP, 0, "&File",
                           {{MF_STRING, ID_JX_PREVIEW_PRINT, "&Print ..."},
                            {MF_SEPARATOR, 0, ""},
                            {MF_STRING, ID_JX_PREVIEW_EXIT, "&Exit"}}},
                          {MF_POPUP, 0, "&View",
                           {{MF_STRING, ID_JX_PREVIEW_BORDER, "Show &Border"},
                            {MF_STRING, ID_JX_PREVIEW_PAGE_NUMBER, "Show &Page Number"}}}});
    // A new dialog has to be added to this list as well, or its name finds no template.
    RegisterDialogTemplates({PreviewTemplate(), PrintListTemplate(), ObjectsTemplate(), ArcEditTemplate(),
                             StringPropTemplate(), UserPropTemplate()});
}
