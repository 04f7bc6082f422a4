#include "platform/ui/framework/CDialog.h"

#include "platform/base/ModalHook.h"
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
