// The map's configuration file: its units, interface, search settings and
// media folder, and the page setup kept with the map.

#include "app/outbar/CGfxOutBarCtrl.h"

#include "app/views/ActiveMapViewHost.h"
#include "app/map/CTovrinDoc.h"

#include "platform/base/msgbox.h"
#include "platform/base/profile.h"
#include "platform/base/winpath.h"

namespace {

constexpr const char* kConfigurationSection = "Configuration";

} // namespace

// Prefers the document that OpenMapDatabase stored, so settings still go to the map that was
// opened when another view is active. The active document serves only while none is stored. The
// result can be null, and both callers then return without touching the file.
CTovrinDoc* CGfxOutBarCtrl::ConfigurationDocument() const
{
    return m_pMapDocument ? m_pMapDocument : ActiveMapDocument();
}

void CGfxOutBarCtrl::LoadConfiguration(const CString& path)
{
    CTovrinDoc* doc = ConfigurationDocument();
    if (!doc)
        return;
    const char* file = path.GetString();
    // The numbers are the defaults for a missing file or key: a map without a configuration file
    // starts with unit type 3, interface type 0, search type 0 and automatic search on.
    doc->m_nUnitType = static_cast<int>(::GetPrivateProfileInt(kConfigurationSection, "Unit Type", 3, file));
    doc->m_nInterfaceType = static_cast<int>(::GetPrivateProfileInt(kConfigurationSection, "Interface Type", 0, file));
    doc->m_nSearchType = static_cast<int>(::GetPrivateProfileInt(kConfigurationSection, "Search Type", 0, file));
    doc->m_nAutoSearch = static_cast<int>(::GetPrivateProfileInt(kConfigurationSection, "Auto Search", 1, file));
    // Holds 259 characters and the closing zero; a longer folder name is cut to fit.
    char directory[260] = {};
    ::GetPrivateProfileString(kConfigurationSection, "Media Directory", "", directory, sizeof directory, file);
    doc->m_strMediaDirectory = directory;
    if (doc->m_strMediaDirectory.IsEmpty()) {
        // The folder of the file and "MEDIA", joined by the separator the
        // path itself uses, so that the folder shows in this machine's form.
        const std::size_t name = FileNamePosition(path.str());
        // For "C:\maps\town.cfg" the file name starts at 8, so Left(8) keeps "C:\maps\" with its
        // separator and the result is "C:\maps\MEDIA". At 0 the path names no folder and the
        // setting stays empty.
        if (name > 0)
            doc->m_strMediaDirectory = path.Left(static_cast<int>(name)) + "MEDIA";
    }
    doc->m_pageSetup = ReadMapPageSetup(file);
}

void CGfxOutBarCtrl::SaveConfiguration(const CString& path)
{
    CTovrinDoc* doc = ConfigurationDocument();
    if (!doc)
        return;
    const char* file = path.GetString();
    bool written = true;
    // Each call stands before the && so that it runs even after an earlier failure: one key that
    // cannot be written does not keep the others from being tried, and `written` stays false once
    // it has become false.
    auto write = [&](const char* key, int value) {
        CString text;
        // Values are written as unsigned decimals, so 3 becomes "3" while -1 would become
        // "4294967295".
        text.Format("%u", static_cast<unsigned>(value));
        written = ::WritePrivateProfileString(kConfigurationSection, key, text.GetString(), file) && written;
    };
    write("Unit Type", doc->m_nUnitType);
    write("Interface Type", doc->m_nInterfaceType);
    write("Search Type", doc->m_nSearchType);
    write("Auto Search", doc->m_nAutoSearch);
    // Writes the folder that LoadConfiguration derived as well, so a default folder becomes a
    // fixed entry of the file after the first save.
    written = ::WritePrivateProfileString(kConfigurationSection, "Media Directory",
                                          doc->m_strMediaDirectory.GetString(), file) && written;
    written = WriteMapPageSetup(file, doc->m_pageSetup) && written;
    if (!written)
        AfxMessageBox(CString(DisplayPath(path.str()).c_str()) +
                          "\nThe configuration of this map could not be saved there.",
                      MB_OK | MB_ICONEXCLAMATION);
}
