#pragma once

// The program's dialog templates: what a resource script says of each dialog
// (its id, caption, size in dialog units, font, styles and controls), kept
// as plain data that the system's code registers when it is loaded, the way
// each module once carried its dialog resources. Dialogs, form views and
// dialog bars are made from them (dialogwindows.h).
//
// The builders below read like the statements of a resource script and give
// each control the styles the resource compiler gives it:
//
//     RegisterDialogTemplate({1021, "Path Infomation", 0, 0, 189, 63,
//                             DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8,
//                             {dlg::LText("Distance  : ", IDC_STATIC, 12, 11, 47, 12),
//                              dlg::DefPushButton("OK", IDOK, 73, 40, 50, 14)}});
//
// Dialog units follow the dialog's font as on the platform: one horizontal
// unit is a quarter of the font's average character width (measured over
// the 52 letters), one vertical unit an eighth of its height, so a template
// keeps its proportions whatever font the machine draws it with.
//
// Kept: dialogs by number and by name, the font and caption, control
// classes by name with their texts, styles and extended styles, a menu id.
// Left out: dialog-init data (combo-box items stored in the resource),
// extended templates with help ids and weights.

#include "platform/ui/winapi/dialogtypes.h"

#include <initializer_list>
#include <string>
#include <vector>

// The id of controls that nothing looks up ("IDC_STATIC").
inline constexpr UINT IDC_STATIC = 0xFFFFFFFF;

// One control of a template; position and size in dialog units.
struct DialogControl {
    std::string className; // "Button", "Edit", "Static", "ComboBox", WC_LISTVIEW, UPDOWN_CLASS...
    UINT id = IDC_STATIC;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string text;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::string fontFace = "MS Sans Serif";
    int pointSize = 8;
    std::vector<DialogControl> controls;
    DWORD exStyle = 0;
    UINT menuId = 0;
    std::string name; // for templates named by text rather than number
};

// Adds a template; a later registration of the same id (or name) replaces it.
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
void RegisterDialogTemplates(std::initializer_list<DialogTemplate> templates);
// The template of a resource number or name (MAKEINTRESOURCE or text);
// nullptr when no module registered it.
const DialogTemplate* FindDialogTemplate(UINT id);
const DialogTemplate* FindDialogTemplate(LPCSTR name);

// The base units of a dialog font (average character width, height) in
// pixels of the display; the dialog's size in pixels for its template.
SIZE DialogFontBaseUnits(const char* face, int pointSize);
SIZE TemplateSizeInPixels(const DialogTemplate& dialogTemplate);
// Dialog units to pixels with the given base units, rounding as the platform does.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits);

// The statements of a resource script, each with the resource compiler's
// default styles (WS_CHILD | WS_VISIBLE and the control's own) plus `style`.
namespace dlg {
DialogControl PushButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl DefPushButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl CheckBox(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl AutoCheckBox(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl RadioButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl AutoRadioButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl GroupBox(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl LText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl CText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl RText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl Icon(UINT iconId, UINT id, int x, int y, DWORD style = 0);
DialogControl EditText(UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl ListBox(UINT id, int x, int y, int cx, int cy, DWORD style = 0);
DialogControl ScrollBar(UINT id, int x, int y, int cx, int cy, DWORD style = 0);
// Any class with exactly these styles (plus WS_CHILD).
DialogControl Control(const char* text, UINT id, const char* className, DWORD style, int x, int y, int cx, int cy,
                      DWORD exStyle = 0);
} // namespace dlg
