/*
 * Carries out the route commands on a topology layer: two builds that run a RouteFileBuilder under
 * a progress dialog, and two lookups that turn a pair of point ids into selected lines. Both
 * lookups take the same path: open the data, turn the ids into node indexes, read the distance,
 * walk the nodes between them, find a line for each step and select those lines. The selection is
 * touched last, so a lookup that ends early leaves it as it was.
 */
#include "routing/routefile.h"

#include "routing/CTaskProgressDlg.h"
#include "routing/CTopoLayerProcessDoc.h"
#include "routing/RouteBuildProgress.h"
#include "routing/RouteFileBuilder.h"
#include "routing/RouteFileReader.h"
#include "routing/routefileio.h"

#include "engine/errors.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/appinfo.h"
#include "platform/base/msgbox.h"

namespace {

void Say(const char* text)
{
    MessageBox(nullptr, text, GetAppTitle(), MB_OK);
}

// Returns FALSE in every case, so a caller can report the file and give up in one statement.
BOOL RefuseFile(const CString& path)
{
    ShowErrorMessage(-7, path, nullptr, MB_OK | MB_ICONSTOP);
    return FALSE;
}

BOOL SelectRouteLines(CTopoLayerProcessDoc& doc, CDWordArray& lineIds)
{
    doc.SelectObjects(&lineIds, FALSE);
    return TRUE;
}

// The progress dialog as the builds see it: made without a parent, so the
// main window is disabled while it is up.
class DialogProgress : public RouteBuildProgress {
public:
    BOOL Begin() override { return m_dialog.Create(nullptr); }
    void SetStatusText(const char* text) override { m_dialog.SetStatusText(text); }
    void SetProgressRange(int lower, int upper) override { m_dialog.SetProgressRange(lower, upper); }
    void SetProgressPos(int position) override { m_dialog.SetProgressPos(position); }
    BOOL IsCancelRequested() override { return m_dialog.IsCancelRequested(); }
    void End() override { m_dialog.DestroyWindow(); }

private:
    CTaskProgressDlg m_dialog;
};

} // namespace

// ---- builds -------------------------------------------------------------------------

BOOL CreateRouteFile(CTopoLayerProcessDoc& doc, const CString& path)
{
    // Declared before the builder that is given it, so it is destroyed after the builder.
    DialogProgress progress;
    RouteFileBuilder builder(doc, progress);
    // Any result other than 0 becomes FALSE, so the caller cannot tell the reasons apart.
    return builder.BuildInMemory(path) == 0;
}

BOOL CreateRouteFileResumable(CTopoLayerProcessDoc& doc, const CString& path)
{
    DialogProgress progress;
    RouteFileBuilder builder(doc, progress);
    return builder.BuildResumable(path) == 0;
}

// ---- lookups ------------------------------------------------------------------------

BOOL LookUpRouteFile(CTopoLayerProcessDoc& doc, const CString& path, DWORD fromPointId, DWORD toPointId)
{
    RouteFileReader file;
    const int opened = file.Open(path);
    // This test has to come before the one for negative results: -1 ends the command silently,
    // while the other negative values bring up the error box.
    if (opened == -1)
        return FALSE;
    if (opened < 0)
        return RefuseFile(path);
    const int a = file.FindNode(fromPointId);
    const int b = file.FindNode(toPointId);
    if (a < 0 || b < 0) {
        Say(ROUTE_UNKNOWN_ID_TEXT);
        return FALSE;
    }
    double distance = 0.0;
    if (file.ReadDistance(a, b, &distance) < 0)
        return RefuseFile(path);
    // The matrix also holds 0.0 on its diagonal, so asking for a route from a point to itself ends
    // here with the same message.
    if (distance == 0.0) {
        Say(ROUTE_NONE_TEXT);
        return FALSE;
    }
    CDWordArray nodes, lineIds;
    if (file.ReadNodePath(a, b, &nodes) < 0)
        return RefuseFile(path);
    // Each pair of neighbouring nodes gives one line: nodes 4, 9, 2 give the line from 4 to 9 and
    // the one from 9 to 2. A list of fewer than two nodes gives none.
    for (int i = 0; i + 1 < nodes.GetSize(); ++i) {
        DWORD lineId = 0;
        if (file.FindLineTo(nodes[i], nodes[i + 1], &lineId) < 0)
            return RefuseFile(path);
        lineIds.Add(lineId);
    }
    return SelectRouteLines(doc, lineIds);
}

BOOL LookUpRouteMatrixFiles(CTopoLayerProcessDoc& doc, const CString& path, DWORD fromPointId, DWORD toPointId)
{
    const CString countPath = CompanionFilePath(path, ".Num");
    const CString nextPath = CompanionFilePath(path, ".Path");
    CFile distances, count, next;
    if (!distances.Open(path, CFile::modeRead | CFile::shareDenyWrite)
        || !count.Open(countPath, CFile::modeRead | CFile::shareDenyWrite)
        || !next.Open(nextPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;

    DWORD n = 0;
    try {
        ReadExact(count, &n, sizeof n);
    } catch (CFileException&) {
        return RefuseFile(countPath);
    }
    try {
        // Matrices of more than 65536 rows are longer than any file here can be.
        const unsigned long long cells = static_cast<unsigned long long>(n) * n;
        // The row count is tested first because 8 * n * n could wrap in 64 bits for a larger n; at
        // 0x10000 it is 2^35. The files need at least n * n cells, so n = 3 asks for 72 bytes of
        // distances and 36 of next nodes, and longer files are accepted.
        if (n > 0x10000 || distances.GetLength() < sizeof(double) * cells)
            return RefuseFile(path);
        if (next.GetLength() < sizeof(DWORD) * cells)
            return RefuseFile(nextPath);
    } catch (CFileException&) {
        return RefuseFile(path);
    }

    const int a = doc.FindNodeById(fromPointId);
    const int b = doc.FindNodeById(toPointId);
    if (a < 0 || b < 0) {
        Say(ROUTE_UNKNOWN_ID_TEXT);
        return FALSE;
    }
    // The indexes come from the layer and n from the file, so the two may disagree. A column of n
    // or more would read a cell of a later row. Both indexes are known not to be negative here,
    // which makes the casts sound.
    if (static_cast<DWORD>(a) >= n || static_cast<DWORD>(b) >= n)
        return RefuseFile(path);
    double distance = 0.0;
    try {
        // Row a, column b lies at 8 * (a * n + b): with n = 5, a = 2 and b = 3 that is byte 104.
        // The widening comes before the multiplication, which could wrap in 32 bits.
        SeekFromStart(distances, sizeof(double) * (static_cast<unsigned long long>(a) * n + DWORD(b)));
        ReadExact(distances, &distance, sizeof distance);
    } catch (CFileException&) {
        return RefuseFile(path);
    }
    if (distance == 0.0) {
        Say(ROUTE_NONE_TEXT);
        return FALSE;
    }
    Say(ROUTE_FOUND_TEXT);

    CDWordArray nodes, lineIds;
    const int walked = WalkNextNodes(
        static_cast<DWORD>(a), static_cast<DWORD>(b), n,
        [&](DWORD u) {
            // Node indexes run from 0 to n - 1, so n stands for no node. It is returned when the
            // read fails, which keeps the exception from passing through the walk.
            DWORD following = n;
            try {
                SeekFromStart(next, sizeof(DWORD) * (static_cast<unsigned long long>(u) * n + DWORD(b)));
                ReadExact(next, &following, sizeof following);
            } catch (CFileException&) {
                return n;
            }
            return following;
        },
        &nodes);
    if (walked < 0)
        return RefuseFile(nextPath);
    // This layout stores no line ids, so they are looked up in the layer as it is now.
    doc.PathToLineIds(nodes, &lineIds);
    return SelectRouteLines(doc, lineIds);
}
