/*
 * Drives a colour box and its drop-down palette inside a real modal dialog, checking the chosen
 * colour, the marked cell and the painted pixels. Each test hands Run a script, which runs while
 * the dialog is open and gets its pen colour box. Palette input is posted to the popup first, and
 * only then is the box clicked, because that click tracks the palette until it closes. Answers for
 * nested colour dialogs are queued before the click for the same reason.
 */
#include "JxFixture.h"

#include "jx/CColorCombo.h"
#include "jx/CJXObj.h"
#include "jx/CObjectsDlg.h"
#include "jx/colorpalette.h"
#include "jx/jxresources.h"
#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CColorDialog.h"
#include "platform/ui/winapi/commdlg.h"
#include "platform/ui/winapi/windowapi.h"

#include <functional>

// The colour boxes of the "Objects" dialog, opened on a rectangle with a
// red pen.
class CColorComboTest : public JxFixture {
protected:
    // DoModal blocks, so the script is queued beforehand as the dialog's answer; it is called with
    // the open dialog, which then ends with IDCANCEL. The script is copied into the callback. Each
    // call builds a new rectangle and dialog, so each script starts from the red pen.
    void Run(std::function<void(CObjectsDlg&, CColorCombo&)> script)
    {
        const LOGPEN pen{PS_SOLID, {1, 1}, RGB(255, 0, 0)};
        const LOGBRUSH brush{BS_SOLID, 0xC0C0C0, 0};
        CJXObj rect(JX_OBJ_RECT, RECT{0, 0, 100, 100}, &pen, &brush);
        ModalHook::QueueDialogAnswer(IDD_JX_OBJECTS, IDCANCEL, [script](CObject& dialog) {
            auto& dlg = static_cast<CObjectsDlg&>(dialog);
            script(dlg, dlg.m_penColour);
        });
        CObjectsDlg dlg(&rect);
        dlg.DoModal();
    }

    // Queues the mouse input of a click on the palette at a client point;
    // it arrives once the palette is tracking.
    static void QueueClick(CColorPopup& popup, CPoint point)
    {
        ::PostMessage(popup.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        ::PostMessage(popup.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        ::PostMessage(popup.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    static CPoint CellCentre(int cell) { return CColorPopup::CellRect(cell).CenterPoint(); }
    // Clicks the colour box, which drops the palette and tracks it.
    static void ClickBox(CColorCombo& box) { box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); }
};

TEST_F(CColorComboTest, TheBoxShowsItsColourAndMarksItsCell)
{
    Run([](CObjectsDlg&, CColorCombo& box) {
        EXPECT_EQ(box.GetColour(), RGB(255, 0, 0));
        EXPECT_EQ(box.m_popup.m_nSelected, 4) << "red is the fifth colour";
        // Forces the pending paints through now, so that GetPixel reads the drawn swatch.
        box.UpdateWindow();
        box.m_swatch.UpdateWindow();
        CDC* dc = box.m_swatch.GetDC();
        EXPECT_EQ(dc->GetPixel(4, 4), RGB(255, 0, 0));
        box.m_swatch.ReleaseDC(dc);

        // A COLORREF is 0x00BBGGRR, so this is red 0x56, green 0x34, blue 0x12. The colour and the
        // marked cell are separate state: the first changes here, the second does not.
        box.SetColour(0x123456);
        EXPECT_EQ(box.GetColour(), 0x123456u);
        EXPECT_EQ(box.m_popup.m_nSelected, 4) << "a colour the palette lacks keeps the cell marked";
        EXPECT_EQ(box.m_popup.m_crCurrent, 0x123456u);
    });
}

TEST_F(CColorComboTest, ThePalettePaintsItsSixtyFourColours)
{
    Run([](CObjectsDlg&, CColorCombo& box) {
        CColorPopup& popup = box.m_popup;
        // Shows the popup directly, without activating it and without the box click that would
        // start tracking, so the script keeps control while it reads pixels.
        popup.ShowWindow(SW_SHOWNA);
        popup.Invalidate(FALSE);
        popup.UpdateWindow();
        CDC* dc = popup.GetDC();
        // Reads the middle of each cell, clear of the outline that the selected cell carries along
        // its edge.
        for (int cell = 0; cell < kPaletteCells; ++cell)
            EXPECT_EQ(dc->GetPixel(CellCentre(cell)), PaletteColors()[cell]) << cell;
        const CRect selected = CColorPopup::CellRect(popup.m_nSelected);
        EXPECT_EQ(dc->GetPixel(selected.left, selected.top + 5), RGB(255, 0, 0)) << "the red outline";
        popup.ReleaseDC(dc);
        popup.ShowWindow(SW_HIDE);
    });
}

TEST_F(CColorComboTest, ACellClickedChoosesItsColour)
{
    Run([](CObjectsDlg&, CColorCombo& box) {
        // The click has to be waiting before ClickBox, whose SendMessage returns only after the
        // palette has finished tracking; posted afterwards, it would come too late to end that
        // tracking.
        QueueClick(box.m_popup, CellCentre(46));
        ClickBox(box);
        EXPECT_EQ(box.GetColour(), 0xE000E0u);
        EXPECT_EQ(box.m_popup.m_nSelected, 46);
        // -1 means no cell is hot once the palette has closed.
        EXPECT_EQ(box.m_popup.m_nHot, -1);
        EXPECT_FALSE(box.m_popup.IsWindowVisible()) << "the palette closes";

        // The palette drops below the box, right edges together.
        CRect control;
        CRect popup;
        // Both rectangles are in screen coordinates, so their edges can be compared directly.
        box.GetWindowRect(&control);
        box.m_popup.GetWindowRect(&popup);
        EXPECT_EQ(popup.right, control.right);
        EXPECT_EQ(popup.top, control.bottom);
    });
}

TEST_F(CColorComboTest, MoreGivesTheDialogsColourEvenOutsideThePalette)
{
    Run([](CObjectsDlg&, CColorCombo& box) {
        // Queued before the palette click, since the colour dialog opens and closes within
        // ClickBox. The callback checks the starting colour and then sets the one that IDOK
        // confirms.
        ModalHook::QueueDialogAnswer(DLG_COLOR, IDOK, [](CObject& dialog) {
            auto& colours = static_cast<CColorDialog&>(dialog);
            EXPECT_EQ(colours.m_cc.rgbResult, RGB(255, 0, 0)) << "it opens on the current colour";
            colours.SetCurrentColor(0x123456);
        });
        QueueClick(box.m_popup, box.m_popup.MoreRect().CenterPoint());
        ClickBox(box);
        // An empty queue proves that the colour dialog really opened and used up its answer.
        EXPECT_EQ(ModalHook::PendingAnswers(), 0u);
        EXPECT_EQ(box.GetColour(), 0x123456u);
        EXPECT_EQ(box.m_popup.m_nSelected, 4);

        // This time the box starts from 0x123456, so a cancel that fell back to the marked red
        // cell would be noticed.
        ModalHook::QueueDialogAnswer(DLG_COLOR, IDCANCEL);
        QueueClick(box.m_popup, box.m_popup.MoreRect().CenterPoint());
        ClickBox(box);
        EXPECT_EQ(box.GetColour(), 0x123456u) << "a cancelled colour dialog changes nothing";
    });
}

TEST_F(CColorComboTest, LeavingThePaletteKeepsThePreviousColour)
{
    // Each row's input, then a click on cell 10, which chooses its colour
    // only when the input did not close the palette.
    struct Row {
        const char* name;
        std::function<void(CColorPopup&)> input;
        COLORREF result;
    };
    const COLORREF red = RGB(255, 0, 0);
    // The expected result tells the two outcomes apart: red means the row's input closed the
    // palette before the click on cell 10 could count, and cell 10's colour means the palette was
    // still open. For the press outside, x = -20 travels in the low word of the LPARAM as 0xFFEC,
    // which has to be read back as a signed value.
    const Row rows[] = {
        {"Esc closes it", [](CColorPopup& p) { ::PostMessage(p.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0); }, red},
        {"the right button closes it",
         [](CColorPopup& p) { ::PostMessage(p.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, 0); }, red},
        {"a press outside closes it", [](CColorPopup& p) { QueueClick(p, CPoint(-20, 30)); }, red},
        {"other keys are dropped", [](CColorPopup& p) { ::PostMessage(p.m_hWnd, WM_KEYDOWN, 'A', 0); },
         PaletteColors()[10]},
        {"a cell released off the grid chooses nothing yet",
         [](CColorPopup& p) {
             // Pressed on cell 20 but released at y = 400, below the grid: the press alone must
             // not choose, and the palette must stay open for the click that follows.
             const CPoint cell = CellCentre(20);
             ::PostMessage(p.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
             ::PostMessage(p.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, 400));
         },
         PaletteColors()[10]},
    };
    for (const Row& r : rows) {
        Run([&](CObjectsDlg&, CColorCombo& box) {
            // Order matters: the row's input is posted first, so the palette sees it before the
            // click on cell 10.
            r.input(box.m_popup);
            QueueClick(box.m_popup, CellCentre(10));
            ClickBox(box);
            EXPECT_EQ(box.GetColour(), r.result) << r.name;
            EXPECT_FALSE(box.m_popup.IsWindowVisible()) << r.name;
        });
    }
}
