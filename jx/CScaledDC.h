#pragma once

// The device context the preview draws pages on: it takes origins in list
// units and scales them to the on-screen page itself, so that page drawing
// (which gives viewport origins in list units when previewing) lands each
// object where printing would put it, only smaller.
//
// The scale is the smaller of viewport extent / window extent on the two
// axes, as the isotropic mapping makes it. Origins are scaled and then moved
// by the base origin: the top-left corner of the page's cell on the screen.

#include "platform/base/CPoint.h"
#include "platform/base/CSize.h"
#include "platform/gdi/framework/CDC.h"

class CScaledDC : public CDC {
public:
    // (trunc(x * scale + 0.5), trunc(y * scale + 0.5)) plus the base origin.
    CPoint SetViewportOrg(int x, int y) override;
    // Sets and remembers the extent; the scale becomes the smaller ratio of
    // it to the window extent.
    CSize SetViewportExt(int x, int y) override;
    CSize SetWindowExt(int x, int y) override;
    using CDC::SetViewportExt;
    using CDC::SetViewportOrg;
    using CDC::SetWindowExt;

    // Stores the base origin and puts the viewport origin there, unscaled.
    void SetBaseViewportOrg(int x, int y);

    double GetScale() const { return m_dScale; }
    CPoint GetBaseViewportOrg() const { return m_ptBase; }

private:
    double m_dScale = 1.0;
    CPoint m_ptBase;
    CSize m_sizeWindowExt{1, 1};
    CSize m_sizeViewportExt{1, 1};
};
