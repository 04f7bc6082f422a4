/*
 * Runs a Win32 combo box on a QComboBox. The control's own m_items holds each item's text bytes or
 * data and its height, while the Qt list holds what is shown; both use the same indexes and have
 * to be changed together. Proc() turns the CB_ messages into such changes, with m_quiet up so that
 * Qt's signals are not reported as the user's doing. Measuring, drawing and comparing owner-drawn
 * items goes to the parent by message, and Alive() is tested where the parent may have destroyed
 * the window. The window is only as tall as its field; the height asked for is kept to size the
 * dropped list.
 */
#include "platform/ui/qt/ComboBoxControl.h"

#include "platform/base/textbuffer.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The 3-D border around the selection field, above and below it.
constexpr int kFieldBorder = 3;
// The items a dropped list shows when its combo box leaves it no room.
constexpr int kUsualItems = 12;

// The desktop's widget style, with the list dropped below the field as a
// list box: some styles open a menu over the field instead, which heeds
// neither the list's length nor its scroll bar.
class ListBelowField : public QProxyStyle {
public:
    // Takes the style's name and not the application's style object, since a QProxyStyle takes
    // ownership of an object it is given.
    explicit ListBelowField(const QString& key) : QProxyStyle(key) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// One style serves all combo boxes, because QWidget::setStyle() does not take ownership. The
// application object owns it, and the QPointer turns null when it is deleted.
QStyle* ComboStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ListBelowField(QApplication::style()->name());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// The combo box widget: it tells when its list opens and closes, and an
// owner-drawn one has its owner draw the selection field.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(QWidget* parent) : QComboBox(parent) {}
    // Null until the control has set it and again once the control is destroyed, so the overrides
    // test it before each use.
    ComboBoxControl* m_owner = nullptr;

    void showPopup() override
    {
        // Tested again below: the program's handler for CBN_DROPDOWN may destroy the control,
        // whose destructor clears m_owner.
        if (m_owner)
            m_owner->DroppedDown(true);
        // The owner may have filled the list on CBN_DROPDOWN.
        if (m_owner)
            setMaxVisibleItems(m_owner->VisibleItems());
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        // Qt may hide a list that is not open; DroppedDown() ignores the repeated state, so no
        // second CBN_CLOSEUP is sent.
        QComboBox::hidePopup();
        if (m_owner)
            m_owner->DroppedDown(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_owner || !m_owner->OwnerDrawn()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style draws only the frame and the arrow; what stands in the field is up to the
        // owner.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // Tells the owner that this is the selection field and not a row of the list.
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus())
            state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        // With nothing selected the index is -1, which DrawItem() passes on as an item ID of -1.
        m_owner->DrawItem(&painter, field, currentIndex(), state);
    }
};

// Owner-drawn items of the drop-down list.
class OwnerItems : public QStyledItemDelegate {
public:
    explicit OwnerItems(QObject* parent) : QStyledItemDelegate(parent) {}
    ComboBoxControl* m_owner = nullptr;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_owner) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        m_owner->DrawItem(painter, option.rect, index.row(), state);
    }
    // The list lays out its rows by this, so each height comes from the control; the width is left
    // as offered.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_owner)
            return QStyledItemDelegate::sizeHint(option, index);
        return QSize(option.rect.width(), m_owner->ItemHeight(index.row()));
    }
};

// Refuses an edit that would make the text too long. QLineEdit's own maximum counts characters,
// whereas the limit here is in bytes after FromQt(), where one character may take more than one.
class LimitRule : public QValidator {
public:
    LimitRule(QObject* parent, std::function<bool(const QString&)> accept)
        : QValidator(parent), m_accept(std::move(accept))
    {
    }
    State validate(QString& input, int&) const override { return m_accept(input) ? Acceptable : Invalid; }

private:
    std::function<bool(const QString&)> m_accept;
};

} // namespace

// The order matters: m_combo must be set before Measure(), which reads its font, and the field's
// height must be known before FitWindow() sizes the window by it.
ComboBoxControl::ComboBoxControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    // The scroll-bar styles are the dropped list's.
    w->m_barsForClass = true;
    auto* combo = new ComboWidget(w->m_widget);
    m_combo = combo;
    combo->setStyle(ComboStyle());
    combo->setEditable(Editable());
    // Otherwise Enter in the edit field would add a row to Qt's list that m_items does not have,
    // and the indexes would no longer agree.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setMaxVisibleItems(kUsualItems);
    if (OwnerDrawn()) {
        auto* items = new OwnerItems(combo);
        combo->setItemDelegate(items);
        items->m_owner = this;
    }
    combo->m_owner = this;
    DWORD style = Style();
    QAbstractItemView* list = combo->view();
    // Without WS_VSCROLL there is no bar at all; with it the bar shows when needed, or all the
    // time with CBS_DISABLENOSCROLL.
    list->setVerticalScrollBarPolicy(!(style & WS_VSCROLL)            ? Qt::ScrollBarAlwaysOff
                                     : (style & CBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAsNeeded);
    if (!(style & WS_HSCROLL))
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The height the window is made with is its dropped height; the window
    // itself is the field. An owner-drawn combo box asks its owner for the
    // heights at once.
    m_droppedHeight = w->m_outer ? w->m_outer->height() : 0;
    // The item ID -1 asks for the height of the selection field, 0 for that of the rows.
    if (OwnerDrawn()) {
        m_fieldHeight = Measure(-1, 0);
        m_itemHeight = Measure(0, 0);
    } else {
        m_fieldHeight = QFontMetrics(combo->font()).height() + 2;
    }
    // The owner may have destroyed the window while it was asked for the heights.
    if (!Alive())
        return;
    FitWindow();
    Host(combo);

    // Selections made by messages run with m_quiet up, so CB_SETCURSEL sends no CBN_SELCHANGE, as
    // on Win32.
    QObject::connect(combo, &QComboBox::currentIndexChanged, Context(), [this] {
        if (!m_quiet)
            Notify(CBN_SELCHANGE);
    });
    QObject::connect(combo, &QComboBox::activated, Context(), [this] {
        if (!m_quiet)
            Notify(CBN_SELENDOK);
    });
    if (QLineEdit* edit = combo->lineEdit()) {
        // m_limit is read at each check, so CB_LIMITTEXT holds from the next key on.
        edit->setValidator(new LimitRule(edit, [this](const QString& input) {
            return static_cast<long long>(FromQt(input).size()) <= m_limit;
        }));
        // Qt emits textEdited for the user's typing but not for setText(). CBN_EDITCHANGE follows
        // only if the first notice returns true.
        QObject::connect(edit, &QLineEdit::textEdited, Context(), [this] {
            if (!m_quiet && Notify(CBN_EDITUPDATE))
                Notify(CBN_EDITCHANGE);
        });
    }
}

// The Qt widget and its delegate point back to this object, so both pointers are cleared before it
// goes.
ComboBoxControl::~ComboBoxControl()
{
    if (auto* combo = static_cast<ComboWidget*>(m_combo)) {
        combo->m_owner = nullptr;
        if (auto* items = dynamic_cast<OwnerItems*>(combo->itemDelegate()))
            items->m_owner = nullptr;
    }
}

bool ComboBoxControl::OwnerDrawn() const
{
    return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// An owner-drawn combo box without CBS_HASSTRINGS keeps only a value for each item. Its "strings"
// in messages are then such values, not pointers to text.
bool ComboBoxControl::HasStrings() const
{
    return !OwnerDrawn() || (Style() & CBS_HASSTRINGS);
}

// The two low bits are a number: 1 simple, 2 drop-down, 3 drop-down list. Testing single bits
// would take 3 for either of the others.
bool ComboBoxControl::Editable() const
{
    return (Style() & 0x3) != CBS_DROPDOWNLIST;
}

bool ComboBoxControl::Simple() const
{
    return (Style() & 0x3) == CBS_SIMPLE;
}

// A field of 18 gives a window of 18 + 2 * 3 = 24. A simple combo box has its list in view and
// keeps the height it was given.
int ComboBoxControl::WindowHeight() const
{
    HWND__* w = LookupWindow(Handle());
    if (Simple())
        return w && w->m_outer ? w->m_outer->height() : 0;
    return m_fieldHeight + 2 * kFieldBorder;
}

// To be called after each change of m_fieldHeight. The client area is brought into line after the
// resize.
void ComboBoxControl::FitWindow()
{
    HWND__* w = LookupWindow(Handle());
    if (!w || !w->m_outer || Simple())
        return;
    int height = WindowHeight();
    if (w->m_outer->height() == height)
        return;
    w->m_outer->resize(w->m_outer->width(), height);
    windowsystem::SyncClientArea(w);
}

// A program gives the height with the list open. For 200 and a field of 18, m_droppedHeight
// becomes 200 and cy goes back as 24.
void ComboBoxControl::SizeRequested(int&, int& cy)
{
    if (Simple())
        return;
    m_droppedHeight = cy;
    cy = WindowHeight();
}

int ComboBoxControl::RowHeight() const
{
    // The owner's height counts when there is one; otherwise the first row's, or the font's while
    // the list is empty.
    if (OwnerDrawn())
        return ItemHeight(0);
    if (!m_items.empty())
        return m_combo->view()->sizeHintForRow(0);
    return QFontMetrics(m_combo->font()).height();
}

// With a dropped height of 200 and a window of 24, the room is 200 - 24 - 2 = 174, so rows of 16
// give 10 whole ones. If not even one fits, as when the window was made no taller than its field,
// kUsualItems is used.
int ComboBoxControl::VisibleItems() const
{
    // The list and its border (a pixel above and below) fill what the
    // dropped height leaves below the field.
    int room = m_droppedHeight - WindowHeight() - 2;
    int rows = 0;
    // Rows of differing heights are added up from the top until the next one no longer fits: three
    // of 60 make 180, too much for 174, so two are shown.
    if (Style() & CBS_OWNERDRAWVARIABLE) {
        int used = 0;
        for (const Item& item : m_items) {
            used += item.height;
            if (used > room)
                break;
            ++rows;
        }
    } else {
        // The lower bound of 1 guards the division against a row height of zero or less.
        rows = room / std::max(RowHeight(), 1);
    }
    return rows >= 1 ? rows : kUsualItems;
}

UINT ComboBoxControl::DialogCode() const
{
    // While the list is open Enter and Escape belong to it; without DLGC_WANTALLKEYS the dialog
    // would take them for its buttons.
    return DLGC_WANTCHARS | DLGC_WANTARROWS | (m_dropped ? DLGC_WANTALLKEYS : 0);
}

// Stores the state before notifying, so a handler that asks with CB_GETDROPPEDSTATE gets the new
// one. A call with the present state does nothing.
void ComboBoxControl::DroppedDown(bool dropped)
{
    if (dropped == m_dropped)
        return;
    m_dropped = dropped;
    if (!m_quiet)
        Notify(dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
}

// Asks the parent for a height. The record already holds the font's height plus 2, which stands if
// there is no parent or it leaves the field alone.
int ComboBoxControl::Measure(int itemId, ULONG_PTR data)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = Id();
    mis.itemID = static_cast<UINT>(itemId);
    RECT client;
    ::GetClientRect(Handle(), &client);
    mis.itemWidth = static_cast<UINT>(client.right);
    mis.itemHeight = static_cast<UINT>(QFontMetrics(m_combo->font()).height() + 2);
    mis.itemData = data;
    if (HWND parent = Parent())
        ::SendMessage(parent, WM_MEASUREITEM, Id(), reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(mis.itemHeight);
}

// With CBS_OWNERDRAWVARIABLE a valid index has its own height. Everything else shares
// m_itemHeight, and the font decides while that is not set.
int ComboBoxControl::ItemHeight(int index) const
{
    if ((Style() & CBS_OWNERDRAWVARIABLE) && index >= 0 && index < static_cast<int>(m_items.size()))
        return m_items[static_cast<std::size_t>(index)].height;
    return m_itemHeight > 0 ? m_itemHeight : QFontMetrics(m_combo->font()).height() + 2;
}

// The owner draws with GDI into an image the size of the item, which is then painted at the item's
// place in the widget. An empty rectangle is left out, since no image can be made for it.
void ComboBoxControl::DrawItem(QPainter* painter, const QRect& rect, int index, UINT state)
{
    if (rect.isEmpty())
        return;
    HWND hwnd = Handle();
    QImage image(rect.size(), QImage::Format_RGB32);
    COLORREF background = ::GetSysColor(COLOR_WINDOW);
    // Filled first, because a new QImage has undefined pixels and the owner may not paint all of
    // them.
    image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    HDC dc = ::CreateSurfaceDC(&image);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = Id();
    bool valid = index >= 0 && index < static_cast<int>(m_items.size());
    dis.itemID = valid ? static_cast<UINT>(index) : static_cast<UINT>(-1);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    // Relative to the image and not to the widget, so the item starts at 0, 0.
    dis.rcItem = RECT{0, 0, rect.width(), rect.height()};
    dis.itemData = valid ? m_items[static_cast<std::size_t>(index)].data : 0;
    if (HWND parent = Parent())
        ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    ::DeleteDC(dc);
    painter->drawImage(rect.topLeft(), image);
}

// Finds the first item that belongs after the new one, so equal items keep the order they were
// added in: "b" goes into a, B, c at 2, behind "B".
int ComboBoxControl::SortedPosition(LPARAM value)
{
    int count = static_cast<int>(m_items.size());
    if (HasStrings()) {
        QString text = ToQt(reinterpret_cast<const char*>(value));
        for (int i = 0; i < count; ++i)
            if (text.compare(ToQt(m_items[static_cast<std::size_t>(i)].text), Qt::CaseInsensitive) < 0)
                return i;
        return count;
    }
    // Items without texts are ordered by their owner.
    for (int i = 0; i < count; ++i) {
        COMPAREITEMSTRUCT cis{};
        cis.CtlType = ODT_COMBOBOX;
        cis.CtlID = Id();
        cis.hwndItem = Handle();
        // The new item has no index yet, so the owner must know it by its data.
        cis.itemID1 = static_cast<UINT>(-1);
        cis.itemData1 = static_cast<ULONG_PTR>(value);
        cis.itemID2 = static_cast<UINT>(i);
        cis.itemData2 = m_items[static_cast<std::size_t>(i)].data;
        // A negative answer puts the new item before item i. Without a parent the order is 0
        // throughout and the item goes to the end.
        LRESULT order = Parent() ? ::SendMessage(Parent(), WM_COMPAREITEM, Id(), reinterpret_cast<LPARAM>(&cis)) : 0;
        if (!Alive())
            return count;
        if (order < 0)
            return i;
    }
    return count;
}

// Returns the index the item got, or CB_ERR. A negative index appends; one equal to the count does
// too, and a larger one is refused.
int ComboBoxControl::Insert(int index, LPARAM value, bool sorted)
{
    int count = static_cast<int>(m_items.size());
    if (sorted)
        index = SortedPosition(value);
    else if (index < 0)
        index = count;
    else if (index > count)
        return CB_ERR;
    Item item;
    if (HasStrings())
        item.text = value ? reinterpret_cast<const char*>(value) : "";
    else
        item.data = static_cast<ULONG_PTR>(value);
    // Asked before the item is in either list, so the height is there when Qt first wants to know
    // the row's size.
    if (Style() & CBS_OWNERDRAWVARIABLE)
        item.height = Measure(index, item.data);
    if (!Alive())
        return CB_ERR;
    // m_items comes first, because Qt may ask for the new row while inserting it, and the delegate
    // looks it up here.
    m_items.insert(m_items.begin() + index, item);
    m_quiet = true;
    m_combo->insertItem(index, HasStrings() ? ToQt(item.text) : QString());
    m_quiet = false;
    return index;
}

// The caller must have checked the index. The item is copied because WM_DELETEITEM, sent after the
// removal, still hands the owner its data.
void ComboBoxControl::Delete(int index)
{
    Item item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    m_quiet = true;
    m_combo->removeItem(index);
    m_quiet = false;
    if (OwnerDrawn() && Parent()) {
        DELETEITEMSTRUCT dis{ODT_COMBOBOX, Id(), static_cast<UINT>(index), Handle(), item.data};
        ::SendMessage(Parent(), WM_DELETEITEM, Id(), reinterpret_cast<LPARAM>(&dis));
    }
}

// Begins after start, wraps round and tries start itself last: with 4 items and start 2 the order
// is 3, 0, 1, 2. A start of -1, or one out of range, begins at 0.
int ComboBoxControl::Find(int start, const char* text, bool exact) const
{
    int count = static_cast<int>(m_items.size());
    if (count == 0)
        return CB_ERR;
    if (start < -1 || start >= count)
        start = -1;
    QString wanted = HasStrings() ? ToQt(text ? text : "") : QString();
    for (int n = 1; n <= count; ++n) {
        int i = (start + n) % count;
        const Item& item = m_items[static_cast<std::size_t>(i)];
        // Without strings the argument is itself the value looked for, compared with the item's
        // data.
        if (!HasStrings()) {
            if (item.data == reinterpret_cast<ULONG_PTR>(text))
                return i;
            continue;
        }
        QString candidate = ToQt(item.text);
        // An empty text is a prefix of each item, so without exact the next one matches.
        if (exact ? candidate.compare(wanted, Qt::CaseInsensitive) == 0
                  : candidate.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return CB_ERR;
}

// -1 clears the selection. Otherwise the index must be valid, as the item's text is copied to the
// edit field.
void ComboBoxControl::Select(int index)
{
    m_quiet = true;
    m_combo->setCurrentIndex(index);
    m_quiet = false;
    if (Editable() && index >= 0)
        SetEditText(m_items[static_cast<std::size_t>(index)].text);
}

// If the field still shows what was last set, the bytes set are returned unchanged; converting the
// shown text back could alter bytes with no exact counterpart. Only a text edited since is
// converted.
std::string ComboBoxControl::EditText() const
{
    if (!Editable()) {
        int index = m_combo->currentIndex();
        return index >= 0 && HasStrings() ? m_items[static_cast<std::size_t>(index)].text : std::string();
    }
    std::string set = WindowText();
    QString shown = m_combo->currentText();
    return shown == ToQt(set) ? set : FromQt(shown);
}

// Sets the window's stored bytes and the visible field together; EditText() compares the two.
void ComboBoxControl::SetEditText(const std::string& bytes)
{
    SetWindowTextBytes(bytes);
    if (QLineEdit* edit = m_combo->lineEdit()) {
        m_quiet = true;
        edit->setText(ToQt(bytes));
        m_quiet = false;
    }
}

void ComboBoxControl::FontChanged()
{
    RefreshTexts();
    // A field of texts is as tall as its font.
    if (!OwnerDrawn()) {
        m_fieldHeight = QFontMetrics(m_combo->font()).height() + 2;
        FitWindow();
    }
}

// Makes the shown texts anew from the stored bytes. Qt reports changes while this runs, hence
// m_quiet.
void ComboBoxControl::RefreshTexts()
{
    if (!HasStrings())
        return;
    m_quiet = true;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_combo->setItemText(static_cast<int>(i), ToQt(m_items[i].text));
    if (QLineEdit* edit = m_combo->lineEdit())
        edit->setText(ToQt(WindowText()));
    m_quiet = false;
}

bool ComboBoxControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Taken before the message does its work; cases that change the list read m_items.size()
    // again.
    int count = static_cast<int>(m_items.size());
    // Many messages carry an index in wParam. Going through INT_PTR lets a -1 arrive as -1.
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto valid = [&](int i) { return i >= 0 && i < count; };
    switch (message) {
    case CB_ADDSTRING:
        *result = Insert(-1, lParam, (Style() & CBS_SORT) != 0);
        return true;
    // CBS_SORT is not heeded here: the caller's position counts, and -1 means the end.
    case CB_INSERTSTRING:
        *result = Insert(index, lParam, false);
        return true;
    case CB_DELETESTRING:
        if (!valid(index)) {
            *result = CB_ERR;
            return true;
        }
        Delete(index);
        *result = static_cast<LRESULT>(m_items.size());
        return true;
    case CB_RESETCONTENT:
        // Removes from the end so that no index shifts, and one by one so that the owner hears of
        // each item. Its handler may destroy the window, hence the test in the loop.
        while (!m_items.empty() && Alive())
            Delete(static_cast<int>(m_items.size()) - 1);
        if (Editable())
            SetEditText(std::string());
        *result = CB_OKAY;
        return true;
    case CB_GETCOUNT:
        *result = count;
        return true;
    case CB_GETCURSEL:
        *result = m_combo->currentIndex() >= 0 ? m_combo->currentIndex() : CB_ERR;
        return true;
    case CB_SETCURSEL:
        // An index out of range, -1 above all, clears the selection and answers CB_ERR even so.
        if (!valid(index)) {
            Select(-1);
            *result = CB_ERR;
            return true;
        }
        Select(index);
        *result = index;
        return true;
    // The message brings no buffer size. The caller must have room for the text and its closing
    // null, one byte more than CB_GETLBTEXTLEN says, or for a DWORD if there are no strings.
    case CB_GETLBTEXT: {
        if (!valid(index) || !lParam) {
            *result = CB_ERR;
            return true;
        }
        const Item& item = m_items[static_cast<std::size_t>(index)];
        if (!HasStrings()) {
            DWORD data = static_cast<DWORD>(item.data);
            std::memcpy(reinterpret_cast<void*>(lParam), &data, sizeof data);
            *result = sizeof data;
            return true;
        }
        std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
        *result = static_cast<LRESULT>(item.text.size());
        return true;
    }
    case CB_GETLBTEXTLEN:
        *result = !valid(index) ? CB_ERR
                  : HasStrings() ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].text.size())
                                 : static_cast<LRESULT>(sizeof(DWORD));
        return true;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        *result = Find(index, reinterpret_cast<const char*>(lParam), message == CB_FINDSTRINGEXACT);
        return true;
    case CB_SELECTSTRING: {
        // Finds by prefix, starting after the given index. If nothing matches, the selection stays
        // as it is.
        int found = Find(index, reinterpret_cast<const char*>(lParam), false);
        if (found != CB_ERR)
            Select(found);
        *result = found;
        return true;
    }
    case CB_GETITEMDATA:
        *result = valid(index) ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].data) : CB_ERR;
        return true;
    case CB_SETITEMDATA:
        if (!valid(index)) {
            *result = CB_ERR;
            return true;
        }
        m_items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        *result = TRUE;
        return true;
    case CB_SHOWDROPDOWN:
        if (wParam)
            m_combo->showPopup();
        else
            m_combo->hidePopup();
        *result = TRUE;
        return true;
    case CB_GETDROPPEDSTATE:
        *result = m_dropped ? TRUE : FALSE;
        return true;
    case CB_SETITEMHEIGHT:
        // -1 means the selection field, whose height also decides the window's.
        if (index == -1) {
            m_fieldHeight = static_cast<int>(lParam);
            FitWindow();
        } else if (valid(index) && (Style() & CBS_OWNERDRAWVARIABLE))
            m_items[static_cast<std::size_t>(index)].height = static_cast<int>(lParam);
        else
            m_itemHeight = static_cast<int>(lParam);
        if (Alive())
            m_combo->update();
        *result = 0;
        return true;
    case CB_GETITEMHEIGHT:
        *result = index == -1 ? m_fieldHeight : ItemHeight(index);
        return true;
    // The window's rectangle, lengthened downwards to the dropped height: top 100 with 200 gives
    // bottom 300. It never gets shorter than the window itself.
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !::GetWindowRect(Handle(), rect)) {
            *result = CB_ERR;
            return true;
        }
        if (!Simple())
            rect->bottom = rect->top + std::max(m_droppedHeight, static_cast<int>(rect->bottom - rect->top));
        *result = TRUE;
        return true;
    }
    case CB_LIMITTEXT:
        // 0 lifts the limit as far as it goes, and larger values are cut to the same bound so that
        // they fit an int.
        m_limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        *result = TRUE;
        return true;
    case CB_GETEDITSEL: {
        int start = 0;
        int end = 0;
        if (QLineEdit* edit = m_combo->lineEdit()) {
            // Without a selection both ends are the cursor's position.
            start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            end = start + static_cast<int>(edit->selectedText().size());
            // Qt counts characters and the program bytes, so each end becomes the length of the
            // converted text before it. After one character that takes two bytes, position 1 is
            // reported as 2.
            start = static_cast<int>(FromQt(edit->text().left(start)).size());
            end = static_cast<int>(FromQt(edit->text().left(end)).size());
        }
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        *result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
        return true;
    }
    case CB_SETEDITSEL: {
        QLineEdit* edit = m_combo->lineEdit();
        if (!edit) {
            *result = CB_ERR;
            return true;
        }
        // The two halves are signed 16-bit numbers, so 0xFFFF has to become -1. A start of -1
        // removes the selection; an end of -1 means the end of the text: 2 and -1 in a text of 5
        // select 3 characters from 2.
        int start = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        int end = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        int length = static_cast<int>(edit->text().size());
        if (start < 0)
            edit->deselect();
        else
            edit->setSelection(std::min(start, length), (end < 0 ? length : std::min(end, length)) - std::min(start, length));
        *result = TRUE;
        return true;
    }
    case WM_SETTEXT: {
        std::string bytes = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (Editable()) {
            SetEditText(bytes);
            *result = TRUE;
            return true;
        }
        // A drop-down list has no text of its own: setting one selects the item with exactly that
        // text, whatever its case, or fails and leaves the selection alone.
        int found = Find(-1, bytes.c_str(), true);
        if (found != CB_ERR)
            Select(found);
        *result = found == CB_ERR ? CB_ERR : TRUE;
        return true;
    }
    case WM_GETTEXT:
        *result = CopyTextToBuffer(EditText(), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        return true;
    case WM_GETTEXTLENGTH:
        *result = static_cast<LRESULT>(EditText().size());
        return true;
    // Returns false so that the usual handling of the focus still takes place after the notice.
    case WM_SETFOCUS:
        Notify(CBN_SETFOCUS);
        return false;
    case WM_KILLFOCUS:
        Notify(CBN_KILLFOCUS);
        return false;
    default:
        return false;
    }
}
