/*
 * Saves and restores a bar's placement as named integers through callbacks, so the storage is the
 * caller's choice. Both functions must use the same key names, or a saved value will not be found
 * again.
 */
#include "platform/ui/framework/barstate.h"

void WriteBarPlacement(const BarPlacement& p, const BarValueWriter& write)
{
    write("Visible", p.visible ? 1 : 0);
    write("Floating", p.floating ? 1 : 0);
    write("Horz", p.horz ? 1 : 0);
    write("DockBarID", static_cast<int>(p.dockBarID));
    write("Row", p.row);
    write("Pos", p.pos);
    write("FloatX", p.floatPoint.x);
    write("FloatY", p.floatPoint.y);
    write("MRUDockBarID", static_cast<int>(p.mruDockBarID));
    write("MRURow", p.mruRow);
    write("MRUPos", p.mruPos);
}

BOOL ReadBarPlacement(BarPlacement& placement, const BarValueReader& read)
{
    // Values are gathered in a local copy, so a missing required key returns FALSE with the
    // caller's placement unchanged.
    BarPlacement p;
    int visible = 0, floating = 0, horz = 0, dockBar = 0, mruDockBar = 0;
    if (!read("Visible", visible) || !read("Floating", floating) || !read("Horz", horz) ||
        !read("DockBarID", dockBar) || !read("Row", p.row) || !read("Pos", p.pos) || !read("FloatX", p.floatPoint.x) ||
        !read("FloatY", p.floatPoint.y))
        return FALSE;
    // The last docked place may be missing; the bar then has none.
    if (read("MRUDockBarID", mruDockBar)) {
        // These results are not checked: a missing row or position does not fail the read.
        read("MRURow", p.mruRow);
        read("MRUPos", p.mruPos);
    }
    p.visible = visible != 0;
    p.floating = floating != 0;
    p.horz = horz != 0;
    // Undoes the cast to int made when writing.
    p.dockBarID = static_cast<UINT>(dockBar);
    p.mruDockBarID = static_cast<UINT>(mruDockBar);
    placement = p;
    return TRUE;
}
