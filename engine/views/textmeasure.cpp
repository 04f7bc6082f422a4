/*
 * Selects a temporary font into the given context, or into a display context made for the call,
 * measures there and puts the earlier font back.
 */
#include "engine/views/textmeasure.h"

#include "engine/stringutil.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"

SIZE MeasureTextInFont(CDC* dc, const LOGFONT& font, const char* text)
{
    SIZE size{0, 0};
    CDC display;
    if (!dc) {
        if (!display.CreateDC("Display", nullptr, nullptr, nullptr))
            return size;
        dc = &display;
    }
    CFont created;
    CFont* previous = nullptr;
    const bool made = created.CreateFontIndirect(&font) != FALSE;
    if (made)
        previous = dc->SelectObject(&created);
    GetMultiLineTextExtent(dc, text, &size);
    if (made)
        dc->SelectObject(previous);
    // Deleted only once it is out of the context, as GDI requires.
    created.DeleteObject();
    if (dc == &display)
        display.DeleteDC();
    return size;
}
