/*
 * Gathers the button bitmaps of several toolbar resources into one image list and finds a
 * command's picture in it. Loading appends a bitmap's images and records the index each command
 * got; drawing then works from that index alone. The first load creates the list and fixes the
 * image size that later resources must match.
 */
#include "platform/ui/framework/CBCGToolBarImages.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/winapi/imagedrawing.h"
#include "platform/ui/framework/toolbarresources.h"

CBCGToolBarImages::CBCGToolBarImages() = default;

BOOL CBCGToolBarImages::LoadToolBarResource(UINT uiResID)
{
    const ToolBarResource* resource = FindToolBarResource(uiResID);
    if (!resource || resource->width <= 0 || resource->height <= 0)
        return FALSE;
    if (m_loaded.count(uiResID))
        return TRUE;
    if (!m_images.GetSafeHandle()) {
        m_size = CSize(resource->width, resource->height);
        if (!m_images.Create(resource->width, resource->height, ILC_COLOR24 | ILC_MASK, 0, 16))
            return FALSE;
    } else if (m_size != CSize(resource->width, resource->height)) {
        return FALSE;
    }
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(uiResID))
        return FALSE;
    int first = m_images.Add(&bitmap, RGB(192, 192, 192));
    if (first < 0)
        return FALSE;
    int count = m_images.GetImageCount() - first;
    std::vector<UINT> commands = resource->Commands();
    // With 10 images in the list and a bitmap adding 4, the first four commands get 10 to 13 and a
    // fifth gets none. A command already mapped keeps its earlier image.
    for (std::size_t i = 0; i < commands.size() && static_cast<int>(i) < count; ++i)
        m_commands.emplace(commands[i], first + static_cast<int>(i));
    // Recorded only on success, so a failed load can be tried again.
    m_loaded.insert(uiResID);
    return TRUE;
}

int CBCGToolBarImages::GetCount() const
{
    return m_images.GetImageCount();
}

int CBCGToolBarImages::GetCommandImage(UINT uiCmd) const
{
    auto found = m_commands.find(uiCmd);
    return found == m_commands.end() ? -1 : found->second;
}

void CBCGToolBarImages::SetCommandImage(UINT uiCmd, int iImage)
{
    // A negative index makes the command imageless again; any other replaces its present image,
    // which a load does not.
    if (iImage < 0)
        m_commands.erase(uiCmd);
    else
        m_commands[uiCmd] = iImage;
}

BOOL CBCGToolBarImages::Draw(CDC* pDC, int x, int y, int iImage, BOOL bDisabled)
{
    if (iImage < 0 || iImage >= GetCount())
        return FALSE;
    if (bDisabled)
        return DrawDisabledImage(pDC, &m_images, iImage, CPoint(x, y));
    return m_images.Draw(pDC, iImage, CPoint(x, y), ILD_TRANSPARENT);
}
