/*
 * Holds a title and a folder path that starts at the given folder until replaced.
 */
#include "platform/ui/winapi/FolderBrowser.h"

#include <utility>

IMPLEMENT_DYNAMIC(FolderBrowser, CObject)

FolderBrowser::FolderBrowser(std::string title, std::string startFolder)
    : m_title(std::move(title)), m_selected(std::move(startFolder))
{
}
