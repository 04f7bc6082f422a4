#include "app/map/CTovrinDoc.h"

#include "app/shell/CConfigurationDlg.h"
#include "app/quickview/QuickViewHost.h"
#include "app/mapfiles/mapfiles.h"
#include "app/shell/resource.h"

#include "engine/stringutil.h"

#include "platform/base/profile.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CView.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CTovrinDoc, CTopoMapListDoc)

BEGIN_MESSAGE_MAP(CTovrinDoc, CTopoMapListDoc)
    ON_COMMAND(ID_CONFIGURATION, OnConfiguration)
END_MESSAGE_MAP()

namespace {

// Names in the ".ini" are read into buffers of this many characters.
constexpr DWORD kNameBufferSize = 128;
// Layer indexes are bytes, so no numbered series can name more layers.
constexpr int kMaxSeries = 256;

CString ReadIniText(const CString& ini, const char* section, const char* key)
{
    char buffer[kNameBufferSize] = {};
    ::GetPrivateProfileString(section, key, "", buffer, kNameBufferSize, ini);
    return CString(buffer);
}

// The length of a numbered series ("Num"), kept within what can be indexed.
int ReadSeriesLength(const CString& ini, const char* section)
{
    const int count = static_cast<int>(::GetPrivateProfileInt(section, "Num", 0, ini));
    return std::clamp(count, 0, kMaxSeries);
}

// The texts of the keys prefix1 to prefixNum of a section.
std::vector<CString> ReadTextSeries(const CString& ini, const char* section, const char* prefix)
{
    std::vector<CString> values;
    const int count = ReadSeriesLength(ini, section);
    for (int i = 1; i <= count; ++i) {
        CString key;
        key.Format("%s%d", prefix, i);
        values.push_back(ReadIniText(ini, section, key));
    }
    return values;
}

std::vector<int> ReadNumberSeries(const CString& ini, const char* section, const char* prefix)
{
    std::vector<int> values;
    const int count = ReadSeriesLength(ini, section);
    for (int i = 1; i <= count; ++i) {
        CString key;
        key.Format("%s%d", prefix, i);
        values.push_back(static_cast<int>(::GetPrivateProfileInt(section, key, 0, ini)));
    }
    return values;
}

} // namespace

BOOL CTovrinDoc::IsQuickViewLayer(int layer) const
{
    return std::find(m_quickViewLayers.begin(), m_quickViewLayers.end(), layer) != m_quickViewLayers.end();
}

BOOL CTovrinDoc::OnNewDocument()
{
    return FALSE;
}

void CTovrinDoc::Serialize(CArchive&)
{
}

BOOL CTovrinDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!OpenMap(lpszPathName, 0))
        return FALSE;
    PostRefreshToFrame();

    const CString ini = MapCompanionPath(GetPathName(), ".ini");
    ReadUnusedSettings(ini);
    CollectQuickViewLayers();
    CollectLinkedLayers();

    const int topology = FindTopologyLayerByFamily(ReadIniText(ini, "TopoView", "Topo"));
    if (topology >= 0)
        m_nTopoLayer = static_cast<BYTE>(topology);
    const int street = FindLayerByFamily(ReadIniText(ini, "RoadView", "Road"));
    if (street >= 0) {
        m_nStreetLayer = static_cast<BYTE>(street);
        m_bHasStreetLayer = true;
    }

    if (QuickViewHost* host = GetQuickViewHost())
        host->ShowQuickView(TRUE);
    return TRUE;
}

void CTovrinDoc::OnCloseDocument()
{
    // The framework's close deletes this document; take what is needed first.
    QuickViewHost* host = GetQuickViewHost();
    CTopoMapListDoc::OnCloseDocument();
    if (host)
        host->HideQuickViewIfNoDocument(FALSE);
}

void CTovrinDoc::OnConfiguration()
{
    CConfigurationDlg dialog(this);
    // The map windows show distances in the display unit: repaint them.
    if (dialog.DoModal() == IDOK)
        UpdateAllViews(nullptr);
}

void CTovrinDoc::PostRefreshToFrame()
{
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (frame)
        frame->PostMessage(WM_COMMAND, ID_REFRESH_SEARCH_PANES, 0);
}

// Older maps list their pictures ([PicView]), their overview layers
// ([QuickView]) and their database layers ([DBView]) here. The program reads
// the lists but lets none of them select anything: every layer takes part in
// the overview.
void CTovrinDoc::ReadUnusedSettings(const CString& ini)
{
    (void)ReadNumberSeries(ini, "PicView", "Pic");
    (void)ReadTextSeries(ini, "QuickView", "Layer");
    (void)ReadTextSeries(ini, "DBView", "Layer");
}

void CTovrinDoc::CollectQuickViewLayers()
{
    m_quickViewLayers.RemoveAll();
    const int count = std::min(m_layers.GetSize(), MAX_SHOWN_LAYERS);
    for (int i = 0; i < count; ++i)
        m_quickViewLayers.Add(static_cast<BYTE>(i));
}

void CTovrinDoc::CollectLinkedLayers()
{
    m_linkedLayers.RemoveAll();
    m_linkedTableNames.RemoveAll();
    const int count = std::min<int>(m_record.nLayerCount, MAX_SHOWN_LAYERS);
    for (int i = 0; i < count; ++i) {
        const CString table = GetAttributeTableName(i);
        if (table.IsEmpty())
            continue;
        m_linkedLayers.Add(static_cast<BYTE>(i));
        m_linkedTableNames.Add(table);
    }
    SortLinkedLayers();
}

// An exchange sort of the names and their layers together, each position
// taking the smallest of the names from it on. Equal names change places
// when the sort meets them; the search bar's rows are matched against this
// order, so it stays as it is.
void CTovrinDoc::SortLinkedLayers()
{
    const int n = m_linkedTableNames.GetSize();
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (m_linkedTableNames[i].CompareNoCase(m_linkedTableNames[j]) >= 0) {
                std::swap(m_linkedTableNames[i], m_linkedTableNames[j]);
                std::swap(m_linkedLayers[i], m_linkedLayers[j]);
            }
        }
    }
}

int CTovrinDoc::FindTopologyLayerByFamily(const CString& name) const
{
    if (name.IsEmpty())
        return -1;
    const int count = std::min(m_layers.GetSize(), MAX_SHOWN_LAYERS);
    for (int i = 0; i < count; ++i) {
        const CTopoLayerProcessDoc* topology = GetTopologyLayer(i);
        if (topology && GetFieldText(topology->m_topoHeader.szFamily).CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

int CTovrinDoc::FindLayerByFamily(const CString& name) const
{
    if (name.IsEmpty())
        return -1;
    const int count = std::min(m_layers.GetSize(), MAX_SHOWN_LAYERS);
    for (int i = 0; i < count; ++i) {
        const CEditLayerDoc* layer = GetVectorLayer(i);
        if (layer && GetFieldText(layer->m_header.szFamily).CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}
