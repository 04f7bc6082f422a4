#include "app/map/jetdatabase.h"

#include "app/map/CMapListDoc.h"
#include "app/shell/appfolders.h"
#include "app/map/maplist.h"

#include "engine/stringutil.h"

#include "platform/base/msgbox.h"
#include "platform/base/profile.h"
#include "platform/base/winpath.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/JetConversion.h"
#include "platform/dao/jetsignature.h"
#include "platform/ui/framework/CWaitCursor.h"

#include <filesystem>

namespace {

// A Jet file written after its conversion (its modification time is later)
// may hold rows the converted file lacks.
bool ChangedSinceConverted(const std::string& jet, const std::string& converted)
{
    std::error_code ec;
    const auto jetTime = std::filesystem::last_write_time(jet, ec);
    if (ec)
        return false;
    const auto convertedTime = std::filesystem::last_write_time(converted, ec);
    return !ec && jetTime > convertedTime;
}

// Asks first; FALSE when the user says no or the conversion fails (which
// is reported, and leaves a converted file that was there whole).
bool Convert(const std::string& jet, const std::string& converted, bool again)
{
    const CString question =
        again ? CString(jet.c_str()) + " has changed since it was converted into " + converted.c_str() +
                    ". Convert it again, replacing " + converted.c_str() +
                    " and the changes made in it, and open the map with it?"
              : CString(jet.c_str()) + " is a Jet database. Convert it into " + converted.c_str() +
                    " and open the map with it?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    JetConversionOptions options;
    options.replaceTarget = again;
    options.codePage = static_cast<int>(
        ::GetPrivateProfileInt(DATABASE_SECTION, "JetCodePage", AnsiCodePage::kDefault, PROGRAM_SETTINGS_FILE));
    try {
        CWaitCursor wait;
        ConvertJetDatabase(jet, converted, options);
        return true;
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetErrorText().c_str(), MB_ICONEXCLAMATION);
        return false;
    }
}

// The record keeps the stored form of its path (a Windows path, the
// extension changed) when that still leads to the converted file; otherwise
// the path of this machine.
void UseDatabase(CMapListDoc& doc, const CString& recorded, const std::string& converted)
{
    MAP_RECORD record;
    doc.GetMapRecord(&record);
    const int dot = recorded.ReverseFind('.');
    const bool hasExtension = dot > static_cast<int>(FileNamePosition(recorded.str()));
    const CString stored = (hasExtension ? recorded.Left(dot) : recorded) + ".db";
    std::error_code ec;
    const CString storedLeadsTo = ResolveAttributeDatabasePath(doc.GetPathName(), stored);
    const bool same =
        !recorded.IsEmpty() && std::filesystem::equivalent(ResolvePath(storedLeadsTo.GetString()), converted, ec);
    const CString text = same && !ec ? stored : CString(converted.c_str());
    if (text.GetLength() >= static_cast<int>(sizeof record.szDatabase))
        return;
    SetFieldText(record.szDatabase, text.GetString());
    doc.SetMapRecord(&record);
}

} // namespace

CString PrepareMapDatabase(CMapListDoc& doc)
{
    const CString path = doc.GetAttributeDatabasePath();
    const std::string jet = ResolvePath(path.GetString());
    if (!HasJetSignature(jet))
        return path;
    const std::string converted = ConvertedDatabasePath(jet);
    if (!FileExists(converted.c_str())) {
        if (!Convert(jet, converted, false))
            return path;
    } else if (ChangedSinceConverted(jet, converted)) {
        // No, or a failed conversion, keeps the earlier conversion in use.
        Convert(jet, converted, true);
    }
    MAP_RECORD record;
    doc.GetMapRecord(&record);
    UseDatabase(doc, GetFieldText(record.szDatabase), converted);
    // The Jet file was passed over when the map opened; the file it became
    // may be damaged or lack a table the layers need all the same.
    doc.CheckAttributeDatabase();
    return CString(converted.c_str());
}
