#pragma once

// The toolbar library's images: one strip of button images shared by all
// toolbars, filled from the toolbar resources as they are loaded (each
// resource's bitmap once), and the image of each command (the first
// resource that has a button for the command gives its image). Toolbar
// bitmaps have light grey (0xC0C0C0) where they are transparent.
//
// Kept: loading a toolbar resource's images, the command-to-image map,
// drawing an image normal or disabled (embossed).
// Left out: user-drawn images and their image file, large icons.

#include "platform/base/CSize.h"
#include "platform/ui/framework/CImageList.h"

#include <map>
#include <set>

class CDC;

class CBCGToolBarImages {
public:
    CBCGToolBarImages();
    CBCGToolBarImages(const CBCGToolBarImages&) = delete;
    CBCGToolBarImages& operator=(const CBCGToolBarImages&) = delete;

    // Adds the images of a toolbar resource (once per resource) and maps
    // its commands to them. FALSE when the resource or its bitmap is
    // missing or of another image size than the images loaded before.
    BOOL LoadToolBarResource(UINT uiResID);
    int GetCount() const;
    CSize GetImageSize() const { return m_size; }
    // -1 when the command has no image.
    int GetCommandImage(UINT uiCmd) const;
    void SetCommandImage(UINT uiCmd, int iImage);
    BOOL Draw(CDC* pDC, int x, int y, int iImage, BOOL bDisabled);
    CImageList& ImageList() { return m_images; }

private:
    CImageList m_images;
    CSize m_size{16, 15};
    std::map<UINT, int> m_commands;
    std::set<UINT> m_loaded;
};
