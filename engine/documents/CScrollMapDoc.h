#pragma once

// The root of every document of the program: what a map view needs of its
// document (extent in map units, unit, name, file path), as virtual
// operations with neutral defaults. The layer document answers them from its
// header, and every document below it (the map list included) keeps those
// answers.
//
// Opening only records the path (the framework's open step checks that the
// file can be read); saving writes nothing. Layer documents of a map have no
// window; nothing here needs one.

#include "engine/geometry/CDoubleRect.h"

#include "platform/base/CString.h"
#include "platform/ui/framework/CDocument.h"

class CScrollMapDoc : public CDocument {
    DECLARE_DYNCREATE(CScrollMapDoc)
public:
    CScrollMapDoc() = default;
    ~CScrollMapDoc() override = default;

    // The extent; 0..1000 in both axes here.
    virtual double GetMinX();
    virtual double GetMinY();
    virtual double GetMaxX();
    virtual double GetMaxY();
    // Through the virtual getters.
    virtual double GetExtentWidth();
    virtual double GetExtentHeight();
    virtual CDoubleRect GetExtent();
    // Nothing here.
    virtual void SetExtent(double minX, double minY, double maxX, double maxY);
    virtual void SetExtentRect(CDoubleRect rect);
    // Unit code of the map units (units.h); 0 here.
    virtual BYTE GetUnitCode();
    virtual void SetUnitCode(BYTE unitCode);
    // Empty here.
    virtual CString GetLayerName();
    virtual void SetLayerName(const CString& name);
    // A copy of the document's path name.
    virtual CString GetFilePath();

    // The framework's open step, then the path becomes the document's path
    // name without joining the recent-file list.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Writes nothing; the document is no longer modified.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
};
