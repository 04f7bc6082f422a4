/*
 * Moves dialog data between controls and variables, with m_bSaveAndValidate choosing the
 * direction. DDX_Text hands numbers to ExchangeInteger or ExchangeReal, which read the control's
 * text, parse it with ParseWhole and store it only after it has passed; the selection functions
 * talk to their controls with window messages instead. DDV_ functions check the value the
 * preceding DDX_ call stored, so they must come right after it. A refused value ends in FailWith,
 * which shows a message and leaves through CDataExchange::Fail, so nothing after the failing call
 * runs.
 */
#include "platform/ui/framework/ddx.h"

#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The framework's own texts, unless the program's string table has others.
const char* Prompt(UINT id)
{
    // The program's text wins, so a translated string table replaces the defaults below; an id
    // with neither gives an empty text, not null.
    if (const char* text = FindStringResource(id))
        return text;
    switch (id) {
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_BYTE: return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    default: return "";
    }
}

// "%1" and "%2" of a prompt replaced by the two texts.
std::string FormatPrompt(const char* pattern, const std::string& first, const std::string& second = std::string())
{
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        // Markers may come in any order, as a translation may need; inserted text isn't scanned
        // again, so a % in it stays. "between %1 and %2" with 1 and 10 gives "between 1 and 10".
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += p[1] == '1' ? first : second;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Callers rely on this not returning: they go on to store the value without a check of their own.
// That holds as long as CDataExchange::Fail throws.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT id, const std::string& text)
{
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION, id);
    pDX->Fail();
}

[[noreturn]] void FailWith(CDataExchange* pDX, UINT id)
{
    FailWith(pDX, id, Prompt(id));
}

std::string ControlText(HWND control)
{
    int length = ::GetWindowTextLength(control);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowText(control, buffer.data(), length + 1);
    return std::string(buffer.data());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The one number of a text with only blanks around it.
template <class T>
bool ParseWhole(const std::string& text, T* value)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // std::from_chars takes a minus but no plus, so one plus is skipped here: "+5" reads as 5.
    // "+-5" and "+" keep theirs and fail.
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    T parsed{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(first, last, parsed, std::chars_format::general);
    else
        r = std::from_chars(first, last, parsed, 10);
    // Stopping before the end means other characters follow, as in "12abc"; a value too large for
    // T sets ec. Either way *value keeps its old content.
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    // from_chars accepts "inf" and "nan" as floating-point text; these are refused.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(parsed))
            return false;
    *value = parsed;
    return true;
}

template <class T>
std::string Format(T value)
{
    char buffer[64];
    std::to_chars_result r;
    // digits10 is 15 for double and 6 for float, so 0.1f shows as 0.1 and not with its binary
    // rounding, 0.100000001.
    if constexpr (std::is_same_v<T, double>)
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                          std::numeric_limits<double>::digits10);
    else if constexpr (std::is_same_v<T, float>)
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                          std::numeric_limits<float>::digits10);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// Integers of the 32-bit platform's widths: read into a 64-bit value and
// checked against [minimum, maximum].
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minimum, long long maximum, UINT prompt)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(control, Format(static_cast<long long>(value)).c_str());
        return;
    }
    std::string text = ControlText(control);
    long long parsed = 0;
    // Parsing is signed and 64 bits wide, so out-of-range input is seen before the cast can wrap
    // it: "300" for a BYTE or "-1" for a UINT fails, and value stays as it was.
    if (!ParseWhole(text, &parsed) || parsed < minimum || parsed > maximum)
        FailWith(pDX, prompt);
    value = static_cast<T>(parsed);
}

template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(control, Format(value).c_str());
        return;
    }
    double parsed = 0;
    if (!ParseWhole(ControlText(control), &parsed))
        FailWith(pDX, AFX_IDP_PARSE_REAL);
    // Parsed as double first, so a number such as 1e39, beyond a float's largest of about 3.4e38,
    // is refused before the cast.
    if constexpr (std::is_same_v<T, float>)
        if (std::fabs(parsed) > std::numeric_limits<float>::max())
            FailWith(pDX, AFX_IDP_PARSE_REAL);
    value = static_cast<T>(parsed);
}

template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, UINT prompt)
{
    // Both limits are allowed values: with 1 to 10, 10 passes and 11 shows the prompt with the
    // limits filled in.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    FailWith(pDX, prompt, FormatPrompt(Prompt(prompt), Format(minVal), Format(maxVal)));
}

bool IsDropDownList(HWND combo)
{
    // The low two bits hold the combo's kind as a number, and the list form has both set, so it
    // needs a comparison and not a bit test.
    return (::GetWindowLong(combo, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST;
}

// Serves combo and list boxes alike through the two message numbers. A negative length means the
// index has no item, and the result is empty.
std::string ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    LRESULT length = ::SendMessage(control, lengthMessage, static_cast<WPARAM>(index));
    if (length < 0)
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessage(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, 255, AFX_IDP_PARSE_BYTE);
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, INT16_MIN, INT16_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeReal(pDX, nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // Text is taken as it stands, blanks included, so this form doesn't fail on content; a length
    // limit is up to DDV_MaxChars.
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(control).c_str();
    else
        ::SetWindowText(control, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK));
        return;
    }
    // value is a reference, so an invalid state such as 5 is reset to 0 in the caller's variable
    // as well as in the control.
    if (value < 0 || value > 2)
        value = 0;
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND first = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    std::vector<HWND> group = ::GetDialogGroupMembers(first);
    int index = 0;
    bool started = false;
    for (HWND button : group) {
        // Members listed before nIDC are passed over, and those that aren't radio buttons take no
        // index: for radio, static, radio the last one is 1.
        started = started || button == first;
        if (!started || !(::SendMessage(button, WM_GETDLGCODE) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(button, BM_GETCHECK) != BST_UNCHECKED)
                value = index;
        } else {
            ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs this on each exchange, in both directions; once attached, the object
    // must not subclass a second time.
    if (rControl.GetSafeHwnd())
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control))
        throw CNotSupportedException();
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    // With nothing selected CB_GETCURSEL gives -1, and writing -1 clears the selection, so -1
    // survives the round trip.
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, CB_GETCURSEL));
    else
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // A drop-down list has no editable field, so its text comes from the selected item; the
        // other kinds may hold typed text that matches no item.
        if (IsDropDownList(control)) {
            int selected = static_cast<int>(::SendMessage(control, CB_GETCURSEL));
            value = selected < 0 ? "" : ItemText(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, selected).c_str();
        } else {
            value = ControlText(control).c_str();
        }
        return;
    }
    // An item that begins with the text is selected; otherwise an editable
    // combo box shows the text itself.
    if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
            CB_ERR &&
        !IsDropDownList(control))
        ::SetWindowText(control, value);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    // -1 searches from the first item. With items "Redwood" and "Red", the text "Red" selects
    // "Red" here but "Redwood" in DDX_CBString.
    LRESULT index = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(value.GetString()));
    // A drop-down list without a match keeps its current selection, unlike the list box form,
    // which clears it.
    if (index != CB_ERR)
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
    else if (!IsDropDownList(control))
        ::SetWindowText(control, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, LB_GETCURSEL));
    else
        ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int selected = static_cast<int>(::SendMessage(control, LB_GETCURSEL));
        value = selected < 0 ? "" : ItemText(control, LB_GETTEXTLEN, LB_GETTEXT, selected).c_str();
        return;
    }
    // No match clears the selection, so an old choice isn't left looking like the value.
    if (::SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
        LB_ERR)
        ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(-1));
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    LRESULT index = ::SendMessage(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(value.GetString()));
    ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index == LB_ERR ? -1 : index));
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, SBM_GETPOS));
    else
        ::SendMessage(control, SBM_SETPOS, static_cast<WPARAM>(value), TRUE);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // m_idLastControl is the control of the last exchange, so this must directly follow the
    // DDX_Text of value, or the limit would go to another edit.
    if (!pDX->m_bSaveAndValidate) {
        // The edit refuses more than that while the user types.
        if (pDX->m_bEditLastControl && pDX->m_idLastControl)
            if (HWND control = ::GetDlgItem(HwndOf(pDX->m_pDlgWnd), static_cast<int>(pDX->m_idLastControl)))
                ::SendMessage(control, EM_LIMITTEXT, static_cast<WPARAM>(nChars));
        return;
    }
    // The edit's limit only stops typing; text set by the program can be longer, hence the check
    // on reading. With nChars 10, 10 characters pass and 11 fail.
    if (value.GetLength() > nChars)
        FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE,
                 FormatPrompt(Prompt(AFX_IDP_PARSE_STRING_SIZE), Format(static_cast<long long>(nChars))));
}

// The integer checks share one long long instantiation, which compares signed and unsigned 32-bit
// values without changing them.
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckRange<long long>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckRange<long long>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange<long long>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange<long long>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange<long long>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckRange<long long>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    // Stays in float so that the limits are shown with 6 digits; as double, 0.1f would read
    // 0.100000001490116 in the message.
    CheckRange<float>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    CheckRange<double>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE);
}
