/*
 * Supplies the neutral behaviour that documents fall back on: fixed answers to the getters,
 * setters that ignore their arguments, and opening and saving that handle only the path and the
 * modified flag.
 */
#include "engine/documents/CScrollMapDoc.h"

IMPLEMENT_DYNCREATE(CScrollMapDoc, CDocument)

double CScrollMapDoc::GetMinX() { return 0.0; }
double CScrollMapDoc::GetMinY() { return 0.0; }
double CScrollMapDoc::GetMaxX() { return 1000.0; }
double CScrollMapDoc::GetMaxY() { return 1000.0; }

double CScrollMapDoc::GetExtentWidth() { return GetMaxX() - GetMinX(); }
double CScrollMapDoc::GetExtentHeight() { return GetMaxY() - GetMinY(); }

CDoubleRect CScrollMapDoc::GetExtent() { return CDoubleRect(GetMinX(), GetMinY(), GetMaxX(), GetMaxY()); }

void CScrollMapDoc::SetExtent(double, double, double, double) {}
void CScrollMapDoc::SetExtentRect(CDoubleRect) {}

BYTE CScrollMapDoc::GetUnitCode() { return 0; }
void CScrollMapDoc::SetUnitCode(BYTE) {}

CString CScrollMapDoc::GetLayerName() { return CString(); }
void CScrollMapDoc::SetLayerName(const CString&) {}

CString CScrollMapDoc::GetFilePath() { return GetPathName(); }

BOOL CScrollMapDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const BOOL opened = CDocument::OnOpenDocument(lpszPathName);
    // Reached only after a successful open, so a refused file does not give the document its name.
    if (opened)
        SetPathName(lpszPathName, FALSE);
    return opened;
}

BOOL CScrollMapDoc::OnSaveDocument(LPCTSTR)
{
    // An override that really writes should call this last, as CLayerDoc does, or a failed write
    // would leave changes unmarked.
    SetModifiedFlag(FALSE);
    return TRUE;
}
