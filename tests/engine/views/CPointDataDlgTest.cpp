/*
 * Checks the dialog for a point's name, address, telephone and comment: when OK is enabled, which
 * texts reach the members, and what a text that is too long does. Each test queues an answer with
 * ModalHook before DoModal; the hook runs the given function on the open dialog and then tries the
 * given button. Controls are read and filled inside that function, and results are checked after
 * DoModal returns.
 */
#include "engine/views/CPointDataDlg.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/qt/ControlWindow.h"

#include <QCoreApplication>
#include <QWidget>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PointDataDlgTest : public testing::Test {
protected:
    // The hook's answers and records are static and shared between tests, so they are cleared
    // before and after each one.
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override { ModalHook::Reset(); }

    // The cast to a reference throws if the hook hands over some other kind of dialog.
    static CPointDataDlg& Dlg(CObject& dialog) { return dynamic_cast<CPointDataDlg&>(dialog); }
    static bool OkEnabled(CPointDataDlg& dialog) { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        // Dialogs are recorded in the same list, so message boxes have to be picked out.
        for (const ModalRecord& r : ModalHook::Shown())
            if (r.kind == ModalRecord::messageBox)
                texts.push_back(r.text);
        return texts;
    }
};

TEST_F(PointDataDlgTest, OkIsEnabledExactlyWhileTheNameIsNotEmpty)
{
    CPointDataDlg dialog;
    dialog.m_strCaption = "Active Layer : Streets";
    std::vector<bool> ok;
    CString caption;
    ModalHook::QueueDialogAnswer(IDD_POINT_DATA, IDOK, [&](CObject& d) {
        CPointDataDlg& dlg = Dlg(d);
        dlg.GetDlgItemText(IDC_POINT_CAPTION, caption);
        ok.push_back(OkEnabled(dlg));
        dlg.SetDlgItemText(IDC_POINT_ADDRESS, "Avenyn 1");
        ok.push_back(OkEnabled(dlg));
        dlg.SetDlgItemText(IDC_POINT_NAME, "Kiosk");
        ok.push_back(OkEnabled(dlg));
        dlg.SetDlgItemText(IDC_POINT_NAME, "");
        ok.push_back(OkEnabled(dlg));
        // The name was emptied just before, so it is filled in again; otherwise OK would be
        // disabled when the hook tries it.
        dlg.SetDlgItemText(IDC_POINT_NAME, "Kiosk");
        dlg.SetDlgItemText(IDC_POINT_TELFAX, "031-123");
        dlg.SetDlgItemText(IDC_POINT_COMMENT, std::string(80, 'c').c_str());
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(caption, "Active Layer : Streets");
    // In order: on opening, with an address alone, with a name, and with the name emptied again.
    EXPECT_EQ(ok, (std::vector<bool>{false, false, true, false}));
    EXPECT_STREQ(dialog.m_strName, "Kiosk");
    EXPECT_STREQ(dialog.m_strAddress, "Avenyn 1");
    EXPECT_STREQ(dialog.m_strTelFax, "031-123");
    EXPECT_EQ(dialog.m_strComment.GetLength(), 80) << "the comment has no limit";
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Input data for point");
}

// The texts become attribute texts, which the program keeps and shows in
// VNI: what the user types into each text box is stored in VNI bytes.
TEST_F(PointDataDlgTest, TypedTextsAreStoredInVni)
{
    // Sends one key press per character to the control's Qt widget, as typing would, instead of
    // setting the text in one go. Splitting into code points keeps each accented letter a single
    // key.
    auto type = [](CWnd& dialog, UINT id, const char* utf8) {
        dialog.GetDlgItem(id)->SetFocus();
        QWidget* widget = ControlWindow::Of(dialog.GetDlgItem(id)->m_hWnd)->Widget();
        for (char32_t c : QString::fromUtf8(utf8).toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
            QCoreApplication::sendEvent(widget, &press);
        }
    };
    CPointDataDlg dialog;
    ModalHook::QueueDialogAnswer(IDD_POINT_DATA, IDOK, [&](CObject& d) {
        type(Dlg(d), IDC_POINT_NAME, "Nhà Hát Lớn");
        type(Dlg(d), IDC_POINT_ADDRESS, "Söder 1");
        type(Dlg(d), IDC_POINT_TELFAX, "024 3933");
        type(Dlg(d), IDC_POINT_COMMENT, "Đẹp \"quá\"");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // An accented letter can take two bytes, the letter and then its mark: à becomes a and F8, á
    // becomes a and F9. The ö of the address below is stored as a plain o.
    EXPECT_STREQ(dialog.m_strName, "Nha\xF8 Ha\xF9t L\xF4\xF9n");
    EXPECT_STREQ(dialog.m_strAddress, "Soder 1");
    EXPECT_STREQ(dialog.m_strTelFax, "024 3933");
    // The literal is split after D1 because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one.
    EXPECT_STREQ(dialog.m_strComment, "\xD1" "e\xEFp \"qua\xF9\"");
}

TEST_F(PointDataDlgTest, WithoutANameOkCannotBePressed)
{
    CPointDataDlg dialog;
    ModalHook::QueueDialogAnswer(IDD_POINT_DATA, IDOK,
                                 [](CObject& d) { Dlg(d).SetDlgItemText(IDC_POINT_ADDRESS, "Avenyn 1"); });
    // The queued answer is IDOK, but with the button disabled the dialog ends as cancelled.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(PointDataDlgTest, ATextOverFiftyCharactersKeepsTheDialogOpen)
{
    CPointDataDlg dialog;
    ModalHook::QueueDialogAnswer(
        IDD_POINT_DATA, IDOK, [](CObject& d) { Dlg(d).SetDlgItemText(IDC_POINT_NAME, std::string(51, 'n').c_str()); });
    // OK is enabled here, since there is a name, but the length check refuses the text and leaves
    // the dialog open. It then ends as cancelled, with the message as the trace of the refusal.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Please enter no more than 50 characters.");
}

} // namespace
