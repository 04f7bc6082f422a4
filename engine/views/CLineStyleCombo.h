#pragma once

// An owner-drawn combo box for choosing a line style: the five plain pen
// styles 0 to 4, then the styles of the loaded line-style library as -1,
// -2, ... Each item's data is its style number, and each item shows a black
// sample line drawn in its style through the line-style library.

#include "platform/ui/framework/CComboBox.h"

class CLineStyleCombo : public CComboBox {
public:
    // Adds the plain styles, then one item per style of the loaded library.
    void FillStyles();
    // Adds one item whose data is the style number; its index.
    int AddStyle(int style);
    // The index of the item holding the style number; -1 when there is none.
    int FindStyle(int style) const;

    void MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct) override;
    int CompareItem(COMPAREITEMSTRUCT* lpCompareItemStruct) override;
    void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) override;

    // Every item is this many pixels high.
    static constexpr UINT ItemHeight = 20;
};
