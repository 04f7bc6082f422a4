// Opening the active map's database, and the layer list of its attribute tables.

#include "app/outbar/CGfxOutBarCtrl.h"

#include "app/views/ActiveMapViewHost.h"
#include "app/outbar/CLayerListCtrl.h"
#include "app/map/CTovrinDoc.h"
#include "app/map/jetdatabase.h"
#include "app/mapfiles/mapfiles.h"
#include "app/outbar/outbarfolders.h"

#include "engine/stringutil.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/ui/framework/CListCtrl.h"

#include <memory>

namespace {

constexpr const char* kLinkTable = "VEMORA_LINK_TABLE";
// Tables that the database marks as its own or as hidden are no attribute
// tables.
constexpr LONG kNotAttributeTable = dbSystemObject | dbHiddenObject;

} // namespace

// Ties the bar to the active map, then opens the database and fills the layer list, and last loads
// configuration and favourites. A database that fails to open costs only the layer list; the other
// steps still run.
void CGfxOutBarCtrl::OpenMapDatabase()
{
    CTovrinDoc* doc = ActiveMapDocument();
    if (!doc)
        return;
    const CString listPath = doc->GetPathName();
    // A map that has no path yet, or whose file is gone, has nothing beside it to load, and the
    // bar keeps its present state.
    if (listPath.IsEmpty() || !FileExists(listPath.GetString()))
        return;
    // Must precede LoadConfiguration, which writes its settings into this document.
    m_pMapDocument = doc;
    doc->SetFavorites(this);

    auto database = std::make_unique<CDaoDatabase>();
    try {
        database->Open(PrepareMapDatabase(*doc).GetString(), FALSE, FALSE, "");
        // Ownership passes on only after Open has succeeded; if an exception comes earlier, the
        // unique_ptr frees the database and the handler stores null.
        SetMapDatabase(database.release());
    } catch (CDaoException&) {
        SetMapDatabase(nullptr);
    }
    if (m_pDatabase)
        FillLayerList(doc);

    LoadConfiguration(MapCompanionPath(listPath, ".cfg"));
    LoadFavorites(MapCompanionPath(listPath, ".fvr"));
    SelectFolder(kLayerListFolder);
}

void CGfxOutBarCtrl::FillLayerList(CTovrinDoc* pDoc)
{
    auto* list = dynamic_cast<CListCtrl*>(GetFolderChildWnd(kLayerListFolder));
    if (!list || !list->GetSafeHwnd())
        return;
    const CStringArray& tables = pDoc->GetLinkedTableNames();
    const CByteArray& layers = pDoc->GetLinkedLayers();
    int definitions = 0;
    list->SetRedraw(FALSE);
    try {
        // Stays 0 when the count itself throws, and the selection at the end is then left alone.
        definitions = m_pDatabase->GetTableDefCount();
        for (int i = 0; i < definitions; ++i) {
            CDaoTableDefInfo info;
            m_pDatabase->GetTableDefInfo(i, info);
            if ((info.m_lAttributes & kNotAttributeTable) || info.m_strName.CompareNoCase(kLinkTable) == 0)
                continue;
            // Judged by the rows present, not by i, since skipped tables leave gaps: if
            // definitions 0 to 2 are skipped, definition 3 becomes row 0 and is the selected one.
            const BOOL first = list->GetItemCount() == 0;
            const int row = list->InsertItem(LVIF_TEXT | LVIF_STATE, list->GetItemCount(), info.m_strName.GetString(),
                                             first ? LVIS_SELECTED : 0, LVIS_SELECTED, 0, 0);
            // Names and layers are parallel arrays, so the shorter one sets the limit. The first
            // name that matches, whatever its case, decides the tick; a table that no layer names
            // gets no SetCheck call.
            for (int k = 0; k < tables.GetSize() && k < layers.GetSize(); ++k)
                if (tables[k].CompareNoCase(info.m_strName) == 0) {
                    list->SetCheck(row, pDoc->IsLayerVisible(layers[k]));
                    break;
                }
        }
    } catch (CDaoException&) {
        // The tables listed so far stay.
    }
    // Set after the rows and ticks are in: on a first fill the flag is still 0, and OnItemChanged
    // ignores the notifications that the filling raises.
    if (auto* layerList = dynamic_cast<CLayerListCtrl*>(list))
        layerList->m_bEnabled = 1;
    // Reached after an exception too, because the handler ends inside the function; otherwise the
    // list would stay frozen.
    list->SetRedraw(TRUE);
    list->Invalidate();
    if (definitions > 0) {
        m_nSelectedItem = 0;
        SetFramedItem(-1);
    }
}
