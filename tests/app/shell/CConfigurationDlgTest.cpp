// The configuration dialog of a map: the unit list, the exchange with the
// map document on OK and Cancel, and the folder browser.
#include "app/shell/CConfigurationDlg.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/resource.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/winapi/FolderBrowser.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/shellapi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hook passes the running dialog as a CObject. The static cast does no check, so it fits only
// answers queued under IDD_CONFIGURATION; the folder browser's answers cast to FolderBrowser
// instead.
CConfigurationDlg& AsConfiguration(CObject& dialog)
{
    return static_cast<CConfigurationDlg&>(dialog);
}

class ConfigurationDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The queued answers live in ModalHook's static state rather than in the fixture, so they
        // are reset before and after a test; a leftover answer would otherwise go to the next
        // test's dialog.
        ModalHook::Reset();
        // The unit is an index into the dialog's list counted from 0, so 3 reads as "Kilometres".
        m_doc.m_nUnitType = 3;
        m_doc.m_nInterfaceType = 1;
        m_doc.m_strMediaDirectory = "C:\\Maps\\MEDIA";
    }
    void TearDown() override { ModalHook::Reset(); }

    // Answers must be queued before this call, because DoModal takes them while it runs. The
    // dialog is a local that is gone on return, so its controls can be read only inside an answer;
    // afterwards the return code and m_doc tell the outcome.
    INT_PTR Run()
    {
        CConfigurationDlg dialog(&m_doc);
        return dialog.DoModal();
    }

    CTovrinDoc m_doc;
};

TEST_F(ConfigurationDialog, ShowsTheDocumentsValuesInTheUnitListsOrder)
{
    std::vector<std::string> units;
    CString selected, media;
    // Both start as the opposite of what is expected, so the test fails if the answer does not
    // run.
    bool interfaceShown = true, interfaceEnabled = true;
    int checked = 0;
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDCANCEL, [&](CObject& d) {
        CConfigurationDlg& dialog = AsConfiguration(d);
        for (int i = 0; i < dialog.m_unitCombo.GetCount(); ++i) {
            CString unit;
            dialog.m_unitCombo.GetLBText(i, unit);
            units.push_back(unit.str());
        }
        dialog.m_unitCombo.GetLBText(dialog.m_unitCombo.GetCurSel(), selected);
        dialog.GetDlgItemText(IDC_MEDIA_DIRECTORY, media);
        CWnd* english = dialog.GetDlgItem(IDC_INTERFACE_ENGLISH);
        // The English button is hidden and disabled, yet it still carries the check mark for
        // interface type 1, as the checks after Run show.
        interfaceShown = english->IsWindowVisible();
        interfaceEnabled = english->IsWindowEnabled();
        checked = dialog.GetCheckedRadioButton(IDC_INTERFACE_VIETNAMESE, IDC_INTERFACE_ENGLISH);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Configuration");
    // The order matters as much as the names, since the document stores the position: 0 is
    // Millimetres, 3 Kilometres, 11 Miles. A unit put in the middle would change the meaning of
    // stored values.
    const std::vector<std::string> expected = {"Millimetres", "Centimetres", "Metres", "Kilometres", "Inches",
                                               "Links", "US survey feet", "Feet", "Yards", "Rods", "Chains",
                                               "Miles", "Nautical miles", "Degree"};
    EXPECT_EQ(units, expected);
    EXPECT_EQ(selected, "Kilometres");
    EXPECT_EQ(media, "C:\\Maps\\MEDIA");
    EXPECT_FALSE(interfaceShown);
    EXPECT_FALSE(interfaceEnabled);
    EXPECT_EQ(checked, static_cast<int>(IDC_INTERFACE_ENGLISH));
}

TEST_F(ConfigurationDialog, OkTakesTheUnitAndTheMediaDirectoryIntoTheDocument)
{
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDOK, [](CObject& d) {
        CConfigurationDlg& dialog = AsConfiguration(d);
        // Position 11 is "Miles"; the same number is expected in the document after OK.
        dialog.m_unitCombo.SetCurSel(11);
        dialog.SetDlgItemText(IDC_MEDIA_DIRECTORY, "D:\\Pictures");
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(m_doc.m_nUnitType, 11);
    EXPECT_EQ(m_doc.m_strMediaDirectory, "D:\\Pictures");
    EXPECT_EQ(m_doc.m_nInterfaceType, 1);
}

TEST_F(ConfigurationDialog, CancelChangesNothing)
{
    // The same kind of edits as for OK, but closed with IDCANCEL, so the document must keep 3 and
    // the old directory.
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDCANCEL, [](CObject& d) {
        CConfigurationDlg& dialog = AsConfiguration(d);
        dialog.m_unitCombo.SetCurSel(0);
        dialog.SetDlgItemText(IDC_MEDIA_DIRECTORY, "D:\\Pictures");
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(m_doc.m_nUnitType, 3);
    EXPECT_EQ(m_doc.m_strMediaDirectory, "C:\\Maps\\MEDIA");
}

TEST_F(ConfigurationDialog, ValuesOutsideTheChoicesStayAsTheyWere)
{
    // As a damaged ".cfg" leaves them: no unit and no interface button fits.
    m_doc.m_nUnitType = 99;
    m_doc.m_nInterfaceType = 7;
    // Starts at 0, a valid selection, so that CB_ERR can only come from the dialog's list.
    int shownUnit = 0;
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDOK,
                                 [&](CObject& d) { shownUnit = AsConfiguration(d).m_unitCombo.GetCurSel(); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(shownUnit, CB_ERR);
    // OK with nothing selected must not write CB_ERR over the stored unit; 99 survives the round
    // trip, and so does interface type 7.
    EXPECT_EQ(m_doc.m_nUnitType, 99);
    EXPECT_EQ(m_doc.m_nInterfaceType, 7);
    EXPECT_EQ(m_doc.m_strMediaDirectory, "C:\\Maps\\MEDIA");
}

TEST_F(ConfigurationDialog, TheFolderBrowserReplacesTheMediaDirectory)
{
    std::string browserTitle;
    CString shownAfterBrowse;
    // One dialog takes several answers in turn. IDC_BROWSE_MEDIA presses the button and leaves the
    // dialog open, the browser takes the answer queued for it, and a last IDOK or IDCANCEL must
    // close the configuration dialog.
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDC_BROWSE_MEDIA);
    ModalHook::QueueDialogAnswer(FOLDER_BROWSER_DIALOG, IDOK, [&](CObject& b) {
        auto& browser = static_cast<FolderBrowser&>(b);
        browserTitle = browser.Title();
        browser.SetSelectedPath("/home/maps/media");
    });
    // Reads the field before OK is carried out, which shows that the browsed path reached the
    // control first and the document after it.
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDOK, [&](CObject& d) {
        AsConfiguration(d).GetDlgItemText(IDC_MEDIA_DIRECTORY, shownAfterBrowse);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(browserTitle, "Select Folder");
    EXPECT_EQ(shownAfterBrowse, "/home/maps/media");
    EXPECT_EQ(m_doc.m_strMediaDirectory, "/home/maps/media");
}

TEST_F(ConfigurationDialog, ACancelledOrOverlongFolderChangesNothing)
{
    // One slash and 300 letters make 301 characters. The browser returns IDOK with this path, but
    // the dialog does not take it over.
    const std::string tooLong = "/" + std::string(300, 'm');
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDC_BROWSE_MEDIA);
    ModalHook::QueueDialogAnswer(FOLDER_BROWSER_DIALOG, IDCANCEL);
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDC_BROWSE_MEDIA);
    ModalHook::QueueDialogAnswer(FOLDER_BROWSER_DIALOG, IDOK,
                                 [&](CObject& b) { static_cast<FolderBrowser&>(b).SetSelectedPath(tooLong); });
    // Both browse attempts happen in one run of the dialog, so this OK would store whatever either
    // of them had left in the field.
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDOK);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(m_doc.m_strMediaDirectory, "C:\\Maps\\MEDIA");
}

} // namespace
