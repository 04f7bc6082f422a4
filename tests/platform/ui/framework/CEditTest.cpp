/*
 * Drives edit controls both by program calls and by simulated keys, then compares the control's
 * byte text, its Qt widget and the notifications its parent counted. The fixture opens the parent
 * window before a test starts, while the edit waits for Make, so that a test can pick its style.
 * Keys go to the Qt widget found through the window handle, and results are read back through the
 * CEdit. The parent's counts add up over a test, so a later expected count includes the earlier
 * steps.
 */
#include "platform/ui/framework/CEdit.h"

#include "platform/gdi/framework/CFont.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds the string from pointer and length, so the comparison covers all the bytes the control
// returned and does not stop at a zero byte.
std::string TextOf(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 300, 200)); }
    // The id 159 is what the focus test later finds in the parent's notifications; the other edits
    // made here take 160 and 161.
    void Make(DWORD style = ES_AUTOHSCROLL)
    {
        ASSERT_TRUE(m_edit.Create(style | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30), &m_parent, 159));
    }

    // Declared before the edit because members are destroyed in reverse order: the edit goes while
    // its parent object still exists.
    NotifiedParent m_parent;
    CEdit m_edit;
};

TEST_F(EditTest, TheProgramsTextAndTheUsersTypingBothTellChange)
{
    Make();
    m_edit.SetWindowText("Chua");
    EXPECT_EQ(m_parent.Count(EN_UPDATE), 1);
    EXPECT_EQ(m_parent.Count(EN_CHANGE), 1);
    EXPECT_FALSE(m_edit.GetModify());

    // Puts the caret behind the four bytes of "Chua", so the typed letter lands at the end.
    m_edit.SetSel(4, 4);
    TypeText(ControlWidget(m_edit.m_hWnd), "x");
    EXPECT_EQ(TextOf(m_edit), "Chuax");
    // One change from SetWindowText and one from the key. Only the key sets the modify flag, which
    // was still clear after the program's text.
    EXPECT_EQ(m_parent.Count(EN_CHANGE), 2);
    EXPECT_TRUE(m_edit.GetModify());
}

TEST_F(EditTest, AMultiLineEditKeepsWindowsLineEndsAndIsQuietWhenTheProgramSetsIt)
{
    Make(ES_MULTILINE | ES_WANTRETURN);
    m_edit.SetWindowText("one\r\ntwo\r\nthree");
    EXPECT_EQ(m_parent.Count(EN_CHANGE), 0);
    EXPECT_EQ(TextOf(m_edit), "one\r\ntwo\r\nthree");
    EXPECT_EQ(m_edit.GetLineCount(), 3);
    EXPECT_EQ(m_edit.LineIndex(1), 5);
    char line[16];
    // GetLine's return value gives the length, so the check does not depend on a terminator in the
    // buffer.
    int n = m_edit.GetLine(2, line, sizeof line);
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(n)), "three");
    // LineLength takes a character position, not a line number: position 5 lies in "two", which
    // has 3 characters.
    EXPECT_EQ(m_edit.LineLength(5), 3);
}

TEST_F(EditTest, SelectionFollowsThePlatformsRules)
{
    Make();
    m_edit.SetWindowText("Gothenburg");
    int start = 0;
    int end = 0;
    // An end of -1 means the end of the text, so all 10 characters of "Gothenburg" are selected.
    m_edit.SetSel(0, -1);
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 10);
    // Ends given in reverse come back in ascending order, 2 and 4, and the replacement below takes
    // out "th": "Go" + "X" + "enburg".
    m_edit.SetSel(4, 2);
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    m_edit.ReplaceSel("X");
    EXPECT_EQ(TextOf(m_edit), "GoXenburg");
    // A start of -1 drops the selection. Only the equality of both ends is checked, not where the
    // caret stands.
    m_edit.SetSel(-1, 0);
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, end);
}

TEST_F(EditTest, TheLimitStopsTypingButNotTheProgramsText)
{
    Make();
    m_edit.SetWindowText("abcdef");
    // A limit below the present length cuts nothing: the six characters stay although the limit is
    // 3.
    m_edit.LimitText(3);
    EXPECT_EQ(TextOf(m_edit), "abcdef");
    m_edit.SetWindowText("ab");
    m_edit.SetSel(2, 2);
    QWidget* widget = ControlWidget(m_edit.m_hWnd);
    // With "ab" in place and a limit of 3 there is room for "c"; "d" and "e" are refused, which
    // gives the two EN_MAXTEXT.
    TypeText(widget, "cde");
    EXPECT_EQ(TextOf(m_edit), "abc");
    EXPECT_EQ(m_edit.GetLimitText(), 3u);
    EXPECT_EQ(m_parent.Count(EN_MAXTEXT), 2) << "each key beyond the limit";
}

// A paste keeps what fits, where it was pasted, and the parent hears that
// the text is full; what does fit is pasted without a word.
TEST_F(EditTest, APasteBeyondTheLimitKeepsWhatFits)
{
    Make();
    m_edit.LimitText(6);
    m_edit.SetWindowText("a-z");
    m_edit.SetSel(1, 2);
    // The selected "-" makes way first, which leaves 2 characters and room for 6 - 2 = 4. So
    // "bcde" goes in between "a" and "z", and the caret ends at 1 + 4 = 5.
    m_edit.ReplaceSel("bcdefgh");
    EXPECT_EQ(TextOf(m_edit), "abcdez");
    int start = 0;
    int end = 0;
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(m_parent.Count(EN_MAXTEXT), 1);
    m_edit.SetSel(6, 6);
    // The text is full, so nothing of "x" fits, and the parent is told once more.
    m_edit.ReplaceSel("x");
    EXPECT_EQ(TextOf(m_edit), "abcdez");
    EXPECT_EQ(m_parent.Count(EN_MAXTEXT), 2);

    // Now 6 + 2 = 8 stays under the limit, so the count of EN_MAXTEXT must not move.
    m_edit.LimitText(10);
    m_edit.SetSel(6, 6);
    m_edit.ReplaceSel("12");
    EXPECT_EQ(TextOf(m_edit), "abcdez12");
    EXPECT_EQ(m_parent.Count(EN_MAXTEXT), 2);
}

TEST_F(EditTest, ADigitsOnlyEditRefusesLetters)
{
    Make(ES_NUMBER);
    QWidget* widget = ControlWidget(m_edit.m_hWnd);
    TypeText(widget, "4a2");
    EXPECT_EQ(TextOf(m_edit), "42");
}

TEST_F(EditTest, ABytesTextReadsBackUnchangedAndTypingInAVniFontGivesVniBytes)
{
    Make();
    CFont vni;
    ASSERT_TRUE(vni.CreatePointFont(100, "VNI-times"));
    m_edit.SetFont(&vni);
    // Compares the GDI handles, so it does not matter which CFont object GetFont hands back.
    EXPECT_EQ(m_edit.GetFont()->m_hObject, vni.m_hObject);
    // "Chùa" in VNI: u followed by the grave byte.
    const std::string chua = "Chu\xF8" "a";
    m_edit.SetWindowText(chua.c_str());
    // The widget holds Unicode while the control gives back the program's bytes; both sides are
    // checked because the text is converted in between.
    EXPECT_EQ(static_cast<QLineEdit*>(ControlWidget(m_edit.m_hWnd))->text(), QString::fromUtf8("Chùa"));
    EXPECT_EQ(TextOf(m_edit), chua);
    // Two VNI bytes are one letter the user sees: positions count bytes.
    m_edit.SetSel(0, 4);
    int start = 0;
    int end = 0;
    m_edit.GetSel(start, end);
    // The four bytes C, h, u and F8 show as the three letters "Chù", yet the end comes back as 4.
    EXPECT_EQ(end, 4);

    m_edit.SetWindowText("");
    m_edit.SetFocus();
    // Qt has no key code for this letter, so the event carries it in its text alone; it is stored
    // as the single byte F6.
    TypeKey(ControlWidget(m_edit.m_hWnd), Qt::Key_unknown, QString::fromUtf8("ư"));
    EXPECT_EQ(TextOf(m_edit), "\xF6");
}

// What a person types into an edit in a "VNI-" face, key by key: the bytes
// it stores, and what it shows while they type, which is what it stores.
TEST_F(EditTest, TypingInAVniFontStoresVniBytesAndShowsWhatItStores)
{
    Make();
    CFont vni;
    ASSERT_TRUE(vni.CreatePointFont(100, "VNI-times"));
    m_edit.SetFont(&vni);
    // Letters outside the Vietnamese set lose their marks both in the bytes and on screen, as
    // "Söder" does. The literal is split after \xFB because a hex escape would otherwise take the
    // following "a" as another digit.
    const struct {
        const char* typed;
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"Ngõ Huyện Hỏa Lò Quán Sứ", "Ngo\xF5 Huye\xE4n Ho\xFB" "a Lo\xF8 Qua\xF9n S\xF6\xF9", "Ngõ Huyện Hỏa Lò Quán Sứ"},
        {"ĐƯỜNG ẤP", "\xD1\xD6\xD4\xD8NG A\xC1P", "ĐƯỜNG ẤP"},
        {"Söder", "Soder", "Soder"},
        {"Åvägen", "Avagen", "Avagen"},
        {"O'Brien \"Bar\" 12", "O'Brien \"Bar\" 12", "O'Brien \"Bar\" 12"},
    };
    QWidget* widget = ControlWidget(m_edit.m_hWnd);
    for (const auto& c : cases) {
        m_edit.SetWindowText("");
        m_edit.SetFocus();
        // Sends one key for each code point, so an accented letter arrives whole, as a keyboard
        // layout would deliver it.
        for (char32_t ch : QString::fromUtf8(c.typed).toUcs4())
            TypeKey(widget, Qt::Key_unknown, QString::fromUcs4(&ch, 1));
        EXPECT_EQ(TextOf(m_edit), c.bytes) << c.typed;
        EXPECT_EQ(static_cast<QLineEdit*>(widget)->text().toStdString(), c.shown) << c.typed;
    }
}

// A class of the program that takes some characters out before the edit sees them.
class UpperOnlyEdit : public CEdit {
public:
    // Returning without calling the base class drops the character; the others are passed on and
    // reach the edit's own handling.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        if (nChar >= 'a' && nChar <= 'z')
            return;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

// Without this map entry WM_CHAR would go straight to CEdit, since OnChar here is found through
// the map and not by a virtual call.
BEGIN_MESSAGE_MAP(UpperOnlyEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(EditTest, ASubclassSeesTheKeysFirstAndWhatItKeepsNeverReachesTheEdit)
{
    UpperOnlyEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 60), &m_parent, 160));
    edit.SetFocus();
    QWidget* widget = ControlWidget(edit.m_hWnd);
    TypeKey(widget, Qt::Key_A, "A", Qt::ShiftModifier);
    // The lower case "b" is swallowed by the subclass, so "A" and "C" end up next to each other.
    TypeKey(widget, Qt::Key_B, "b");
    TypeKey(widget, Qt::Key_C, "C", Qt::ShiftModifier);
    EXPECT_EQ(TextOf(edit), "AC");
}

TEST_F(EditTest, MovingTheFocusTellsTheParentOfBothEnds)
{
    Make();
    CEdit second;
    ASSERT_TRUE(second.Create(WS_VISIBLE, CRect(10, 40, 200, 60), &m_parent, 161));
    m_edit.SetFocus();
    second.SetFocus();
    // The first SetFocus gives one EN_SETFOCUS from 159. The second takes the focus from 159 and
    // gives it to 161: two gains and one loss in all. The order between the loss and the second
    // gain is not checked.
    std::vector<Notification> focus = m_parent.Notifications(EN_SETFOCUS);
    std::vector<Notification> lost = m_parent.Notifications(EN_KILLFOCUS);
    ASSERT_EQ(focus.size(), 2u);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(focus[0].id, 159u);
    EXPECT_EQ(lost[0].id, 159u);
    EXPECT_EQ(focus[1].id, 161u);
}

// The edit's widget outlives the control until Qt deletes the parent's
// widget; what it is still asked (a focus-out checks the typed text) must not
// reach the control that went with its window.
TEST_F(EditTest, TheWidgetLeftBehindByADestroyedEditNoLongerCallsIt)
{
    // ES_NUMBER gives the edit a rule about its input, so there is something that could still call
    // back into the control.
    Make(ES_AUTOHSCROLL | ES_NUMBER);
    m_edit.SetFocus();
    // A QPointer turns null when its widget is deleted, so it can tell whether the widget outlived
    // DestroyWindow.
    QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(ControlWidget(m_edit.m_hWnd));
    ASSERT_TRUE(line);
    m_edit.DestroyWindow();
    ASSERT_TRUE(line) << "the widget is still there";
    EXPECT_TRUE(line->hasAcceptableInput());
    // A letter goes into the former digits-only widget, and no validator may be left on it.
    line->insert("x");
    EXPECT_EQ(line->validator(), nullptr);
}

} // namespace
