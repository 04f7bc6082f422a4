#pragma once

// The recent-file list in a menu: the framework keeps one placeholder item
// (ID_FILE_MRU_FILE1, "Recent File") in the File menu, and each time the
// menu opens the placeholder's update puts the listed files there, one item
// per file ("&1 Hanoi.QLM", "&2 ..."), with the commands ID_FILE_MRU_FILE1
// onwards. An empty list shows the placeholder again, greyed.

class CCmdUI;
class CRecentFileList;

// Runs in the update of ID_FILE_MRU_FILE1 with the menu being opened.
void UpdateRecentFileMenu(CRecentFileList& list, CCmdUI* pCmdUI);
