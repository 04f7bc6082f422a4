#pragma once

// The folder browser as the modal hook hands it to a queued answer: the
// answer's callback picks the folder the user would (SHBrowseForFolder).

#include "platform/base/CObject.h"

#include <string>

class FolderBrowser : public CObject {
    DECLARE_DYNAMIC(FolderBrowser)
public:
    FolderBrowser(std::string title, std::string startFolder);

    const std::string& Title() const { return m_title; }
    // The folder that is selected: a path of this machine.
    void SetSelectedPath(const std::string& path) { m_selected = path; }
    const std::string& SelectedPath() const { return m_selected; }

private:
    std::string m_title;
    std::string m_selected;
};
