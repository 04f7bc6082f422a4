// The about box: its credits text and the scrolling that runs while it is up.
#include "app/shell/CAboutDlg.h"

#include "app/shell/resource.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kMargin = 8; // pixels of background beside the widest line

TEST(AboutBox, CreditsScrollAtTenMillisecondsAStepWhileTheBoxIsUp)
{
    ModalHook::Reset();
    CAboutDlg dialog;
    std::vector<std::string> lines;
    bool scrolling = false, transparent = false;
    int stepTime = 0;
    CString attribution;
    ModalHook::QueueDialogAnswer(IDD_ABOUTBOX, IDOK, [&](CObject& d) {
        if (CWnd* line = static_cast<CAboutDlg&>(d).GetDlgItem(IDC_ABOUT_ATTRIBUTION))
            line->GetWindowText(attribution);
        CCreditsCtrl& credits = static_cast<CAboutDlg&>(d).m_credits;
        for (int i = 0; i < credits.GetLineCount(); ++i)
            lines.push_back(credits.GetLine(i).str());
        scrolling = credits.IsScrolling();
        transparent = credits.IsTransparent();
        stepTime = credits.GetStepTime();
        // It is the dialog's static 32796 that scrolls.
        EXPECT_EQ(credits.GetDlgCtrlID(), static_cast<int>(IDC_ABOUT_CREDITS));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ModalHook::LastShown()->caption, "About Tovrin");
    EXPECT_TRUE(scrolling);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(stepTime, 10);
    // Beside the credits, where the delivered maps' data come from.
    EXPECT_EQ(attribution, "Map data \xA9 OpenStreetMap contributors, ODbL 1.0");

    // The title as the top-level title, four lines of the program, the
    // shield and an empty line, the contact text, the closing paragraph and
    // 23 empty lines.
    ASSERT_GT(lines.size(), 31u);
    EXPECT_EQ(lines[0], "Tovrin\t");
    EXPECT_EQ(lines[1], "Version 5.5");
    EXPECT_EQ(lines[5], "SHIELD^");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "Contact\n");
    const auto paragraph = lines.end() - 24;
    EXPECT_EQ(*paragraph, "PARAGRAPH^");
    EXPECT_EQ(std::vector<std::string>(paragraph + 1, lines.end()), std::vector<std::string>(23, ""));
    EXPECT_EQ(std::string(BuildAboutCredits().str()).substr(0, 8), "Tovrin\t|");

    // Gone with the box: the timer is off and the lines are dropped.
    EXPECT_FALSE(dialog.m_credits.IsScrolling());
    EXPECT_EQ(dialog.m_credits.GetLineCount(), 0);
    ModalHook::Reset();
}

// Every line of the credits, in the font of its style, leaves a margin to
// the control's sides.
TEST(AboutBox, NoCreditLineTouchesTheBorder)
{
    ModalHook::Reset();
    CAboutDlg dialog;
    ModalHook::QueueDialogAnswer(IDD_ABOUTBOX, IDOK, [&](CObject& d) {
        CCreditsCtrl& credits = static_cast<CAboutDlg&>(d).m_credits;
        CRect client;
        credits.GetClientRect(&client);
        CClientDC dc(&credits);
        for (int i = 0; i < credits.GetLineCount(); ++i) {
            CString line = credits.GetLine(i);
            if (line.IsEmpty() || line.Right(1) == "^")
                continue;
            // The style by the last character: title, group, sub-group, text.
            const char last = line[line.GetLength() - 1];
            const int height = last == '\t' ? 21 : last == '\n' ? 19 : last == '\r' ? 17 : 15;
            if (height != 15)
                line = line.Left(line.GetLength() - 1);
            CFont font;
            font.CreateFont(height, 0, 0, 0, height != 15 ? FW_BOLD : FW_THIN, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
            CFont* old = dc.SelectObject(&font);
            const int width = dc.GetTextExtent(line).cx;
            dc.SelectObject(old);
            EXPECT_LE(width + 2 * kMargin, client.Width()) << line.str();
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ModalHook::Reset();
}

// The picture control beside the credits shows the program's bitmap 175.
TEST(AboutBox, ShowsTheProgramsPicture)
{
    ModalHook::Reset();
    CAboutDlg dialog;
    BITMAP info{};
    // The picture belongs to its control and goes with the box: it is
    // looked at while the box is up.
    ModalHook::QueueDialogAnswer(IDD_ABOUTBOX, IDOK, [&](CObject& d) {
        for (CWnd* child = static_cast<CAboutDlg&>(d).GetWindow(GW_CHILD); child;
             child = child->GetWindow(GW_HWNDNEXT)) {
            if ((child->GetStyle() & SS_TYPEMASK) != SS_BITMAP)
                continue;
            auto picture = reinterpret_cast<HBITMAP>(child->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
            if (picture)
                ::GetObject(picture, sizeof(info), &info);
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GT(info.bmWidth, 0);
    EXPECT_GT(info.bmHeight, 0);
    ModalHook::Reset();
}

} // namespace
