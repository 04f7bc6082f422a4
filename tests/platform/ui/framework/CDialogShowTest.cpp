/*
 * Runs dialogs modally with scripted answers and looks at the window from inside the answer's
 * callback, since it exists only while DoModal runs. One test checks that a dialog maximised in
 * its own OnInitDialog is still maximised when it is answered; the other turns template styles
 * into rows of expected Qt window flags and size limits. Each dialog's template is registered and
 * its answer queued before DoModal, and the shared hook is reset before and after.
 */
#include "platform/ui/framework/CDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/winapi/dialogtemplates.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kMaximisedDialog = 4090;

// A dialog that opens maximised, as a preview window does.
class MaximisedDlg : public CDialog {
public:
    MaximisedDlg() : CDialog(kMaximisedDialog) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Runs while DoModal is still opening the dialog; the state set here must outlast the rest
        // of the opening.
        ShowWindow(SW_SHOWMAXIMIZED);
        return TRUE;
    }
};

} // namespace

TEST(CDialogShowTest, ADialogThatShowsItselfStaysAsItMadeItself)
{
    DialogTemplate t;
    t.id = kMaximisedDialog;
    t.caption = "Maximised";
    t.cx = 100;
    t.cy = 50;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    RegisterDialogTemplate(t);
    ModalHook::Reset();
    bool zoomed = false;
    ModalHook::QueueDialogAnswer(kMaximisedDialog, IDCANCEL,
                                 [&zoomed](CObject& dialog) { zoomed = static_cast<CDialog&>(dialog).IsZoomed(); });
    MaximisedDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(zoomed);
    ModalHook::Reset();
}

// A pop-up dialog has the desktop's dialog frame: a close box, and a
// minimise or maximise box only when its style asks for one; without a
// sizing border its size is fixed.
TEST(CDialogShowTest, APopUpDialogHasADialogFrame)
{
    // fixed and boxes are expectations: a fixed size goes with a missing WS_THICKFRAME, boxes with
    // the minimise and maximise styles.
    struct Row {
        const char* name;
        DWORD style;
        bool fixed;
        bool boxes;
    } rows[] = {
        {"a dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, true, false},
        {"with a sizing border", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, false, false},
        {"a window with its boxes",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, true},
    };
    constexpr UINT kFramedDialog = 4091;
    for (const Row& row : rows) {
        DialogTemplate t;
        t.id = kFramedDialog;
        t.caption = "Framed";
        t.cx = 100;
        t.cy = 50;
        t.style = row.style;
        RegisterDialogTemplate(t);
        ModalHook::Reset();
        Qt::WindowFlags flags;
        QSize minimum, maximum, size;
        ModalHook::QueueDialogAnswer(kFramedDialog, IDCANCEL, [&](CObject& dialog) {
            // The flags belong to Qt, so the handle is followed to the widget behind it.
            QWidget* widget = LookupWindow(static_cast<CDialog&>(dialog).GetSafeHwnd())->m_widget;
            flags = widget->windowFlags();
            minimum = widget->minimumSize();
            maximum = widget->maximumSize();
            size = widget->size();
        });
        CDialog dlg(kFramedDialog);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << row.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << row.name;
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), row.boxes) << row.name;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), row.boxes) << row.name;
        // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
        EXPECT_EQ(minimum == maximum, row.fixed) << row.name;
        if (row.fixed) {
            // The limits must be the size the dialog actually has, not merely equal to each other.
            EXPECT_EQ(maximum, size) << row.name;
        }
    }
    ModalHook::Reset();
}
