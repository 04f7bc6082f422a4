#pragma once

// The program with a copy of the delivered map of central Hanoi open in its
// window.

#include "MapWindowFixture.h"

#include "app/shell/CChildFrame.h"
#include "app/search/CFormSearch.h"

#include <filesystem>

class HanoiWindow : public MapWindowTest {
protected:
    void OpenHanoi()
    {
        std::filesystem::copy(std::filesystem::path(TOVRIN_SOURCE_DIR) / "maps" / "hanoi", m_dir.File("maps/hanoi"),
                              std::filesystem::copy_options::recursive);
        m_path = m_dir.File("maps/hanoi/hanoi.QLM");
        ASSERT_TRUE(Start());
        Reopen();
    }
    CFormSearch& Form() { return *Window()->GetSearchBar().GetFormSearch(); }
};
