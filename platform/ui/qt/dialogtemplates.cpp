/*
 * Keeps dialog templates for lookup by number or by name, and turns dialog units into pixels from
 * the measured size of a font. Templates must be registered before they are looked up. The
 * functions in dlg build the controls that a template lists, adding the style bits of each kind to
 * those the caller gives. For sizes, DialogFontBaseUnits yields the base units of a font and
 * DialogUnitsToPixels scales a rectangle by them.
 */
#include "platform/ui/winapi/dialogtemplates.h"

#include "platform/gdi/winapi/wingdi.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace {

// Map entries do not move, so pointers from FindDialogTemplate stay valid while others are
// registered. Registering the same key again overwrites the template behind such a pointer.
struct Templates {
    std::map<UINT, DialogTemplate> byId;
    std::map<std::string, DialogTemplate> byName; // names in upper case
};

Templates& T()
{
    static Templates templates;
    return templates;
}

// Folds a to z only, whatever the locale, so other characters in a name must match exactly. Null
// gives an empty string.
std::string UpperCase(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Controls built by Make start out visible; dlg::Control replaces this style with its own.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

SIZE MeasureBaseUnits(const char* face, int pointSize);

DialogControl Make(const char* className, const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    DialogControl c;
    c.className = className;
    c.text = text ? text : "";
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = kChild | style;
    return c;
}

} // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate)
{
    // A template with a name is filed under the name alone, and a search by its number will not
    // find it.
    if (!dialogTemplate.name.empty()) {
        // The key is copied out before the move, which may leave the name empty; the number below
        // is read early for the same reason.
        std::string key = UpperCase(dialogTemplate.name.c_str());
        T().byName[key] = std::move(dialogTemplate);
        return;
    }
    UINT id = dialogTemplate.id;
    T().byId[id] = std::move(dialogTemplate);
}

void RegisterDialogTemplates(std::initializer_list<DialogTemplate> templates)
{
    for (const DialogTemplate& t : templates)
        RegisterDialogTemplate(t);
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = T().byId.find(id);
    return it == T().byId.end() ? nullptr : &it->second;
}

const DialogTemplate* FindDialogTemplate(LPCSTR name)
{
    if (!name)
        return nullptr;
    // Must come before name is read as text, because a number passed as a name is not a readable
    // address.
    if (IS_INTRESOURCE(name))
        return FindDialogTemplate(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
    // "#123" names a number, as resource names do.
    if (name[0] == '#')
        return FindDialogTemplate(static_cast<UINT>(std::strtoul(name + 1, nullptr, 10)));
    auto it = T().byName.find(UpperCase(name));
    return it == T().byName.end() ? nullptr : &it->second;
}

SIZE DialogFontBaseUnits(const char* face, int pointSize)
{
    static std::map<std::pair<std::string, int>, SIZE> measured;
    // The face is folded to upper case, so spellings that differ only in case share one
    // measurement. The point size is part of the key.
    std::pair<std::string, int> key{UpperCase(face), pointSize};
    if (auto it = measured.find(key); it != measured.end())
        return it->second;
    SIZE base = MeasureBaseUnits(face, pointSize);
    // Fonts are estimates until the GUI application exists; only real
    // measurements are kept.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        measured[key] = base;
    return base;
}

namespace {

SIZE MeasureBaseUnits(const char* face, int pointSize)
{
    // The platform's rule: the average width of the 52 letters rounded to
    // whole pixels, and the font's cell height.
    HDC dc = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Without a screen to measure on, a fixed cell of 6 by 13 pixels keeps layouts usable.
    if (!dc)
        return SIZE{6, 13};
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(pointSize > 0 ? pointSize : 8, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied into a zeroed struct, so the name is
    // terminated even when it is cut.
    std::strncpy(lf.lfFaceName, face && *face ? face : "MS Sans Serif", LF_FACESIZE - 1);
    HFONT font = ::CreateFontIndirect(&lf);
    // Kept so that the font can be taken out of the device context again before it is deleted.
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{0, 0};
    ::GetTextExtentPoint32(dc, kLetters, 52, &extent);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    // Dividing by 26 gives twice the average width, and adding 1 before halving rounds it: a width
    // of 300 gives 11, then 6, while 285 gives 10, then 5.
    SIZE base{(extent.cx / 26 + 1) / 2, tm.tmHeight};
    // A zero here would collapse every rectangle scaled with it.
    if (base.cx <= 0 || base.cy <= 0)
        return SIZE{6, 13};
    return base;
}

} // namespace

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height,
// each rounded by MulDiv. With a base of 6 by 13, a point at 50, 14 lands on 75, 23.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits)
{
    return RECT{MulDiv(units.left, baseUnits.cx, 4), MulDiv(units.top, baseUnits.cy, 8),
                MulDiv(units.right, baseUnits.cx, 4), MulDiv(units.bottom, baseUnits.cy, 8)};
}

// Measured from 0, 0, so the template's position plays no part. No frame or caption is added.
SIZE TemplateSizeInPixels(const DialogTemplate& dialogTemplate)
{
    SIZE base = DialogFontBaseUnits(dialogTemplate.fontFace.c_str(), dialogTemplate.pointSize);
    RECT r = DialogUnitsToPixels(RECT{0, 0, dialogTemplate.cx, dialogTemplate.cy}, base);
    return SIZE{r.right, r.bottom};
}

namespace dlg {

DialogControl PushButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    // The caller's style is added to these bits, so it cannot take WS_TABSTOP away; Control builds
    // a button without it. The same holds for the other kinds below.
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP | style);
}

DialogControl DefPushButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_DEFPUSHBUTTON | WS_TABSTOP | style);
}

DialogControl CheckBox(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_CHECKBOX | WS_TABSTOP | style);
}

DialogControl AutoCheckBox(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP | style);
}

DialogControl RadioButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    // No tab stop by itself: the arrows move within a group, and the caller passes WS_TABSTOP for
    // the button that Tab should reach.
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_RADIOBUTTON | style);
}

DialogControl AutoRadioButton(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_AUTORADIOBUTTON | style);
}

DialogControl GroupBox(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_GROUPBOX | style);
}

DialogControl LText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    // WS_GROUP starts a new group, so a label also ends a run of radio buttons before it.
    return Make(WC_STATIC, text, id, x, y, cx, cy, SS_LEFT | WS_GROUP | style);
}

DialogControl CText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_STATIC, text, id, x, y, cx, cy, SS_CENTER | WS_GROUP | style);
}

DialogControl RText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_STATIC, text, id, x, y, cx, cy, SS_RIGHT | WS_GROUP | style);
}

DialogControl Icon(UINT iconId, UINT id, int x, int y, DWORD style)
{
    // An icon names its resource as "#number"; its size comes from the icon.
    std::string name = "#" + std::to_string(iconId);
    return Make(WC_STATIC, name.c_str(), id, x, y, 0, 0, SS_ICON | style);
}

DialogControl EditText(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_EDIT, "", id, x, y, cx, cy, ES_LEFT | WS_BORDER | WS_TABSTOP | style);
}

DialogControl ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    // The low two bits hold the combo box type. CBS_SIMPLE is 1 and joined to CBS_DROPDOWN, which
    // is 2, would make 3, a drop-down list, so it is added only when the caller names no type.
    DWORD type = (style & 0x3) ? 0 : CBS_SIMPLE;
    return Make(WC_COMBOBOX, "", id, x, y, cx, cy, type | WS_TABSTOP | style);
}

DialogControl ListBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    // Not a tab stop unless the caller passes WS_TABSTOP, unlike the edit and combo boxes above.
    return Make(WC_LISTBOX, "", id, x, y, cx, cy, LBS_NOTIFY | WS_BORDER | style);
}

DialogControl ScrollBar(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_SCROLLBAR, "", id, x, y, cx, cy, SBS_HORZ | style);
}

DialogControl Control(const char* text, UINT id, const char* className, DWORD style, int x, int y, int cx, int cy,
                      DWORD exStyle)
{
    DialogControl c = Make(className, text, id, x, y, cx, cy, 0);
    // Replaces the style from Make, and with it WS_VISIBLE. The caller must pass that bit for the
    // control to show.
    c.style = WS_CHILD | style;
    c.exStyle = exStyle;
    return c;
}

} // namespace dlg
