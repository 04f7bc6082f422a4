#pragma once

// The program started as a user starts it, for the tests of the
// application object and the main frame: a fresh application object, the
// user's configuration folder (the settings store and "Tovrin.ini") in a
// folder of the test's own, a command line, and CTovrinApp::InitInstance;
// the end closes the main window as the user does and runs ExitInstance.
//
// Maps are small ones written by the fixtures: a vector layer of places
// (attribute table "places") and a road graph (table "streets") that the
// map's ".ini" names.

#include "app/shell/CMainFrame.h"
#include "app/shell/CTovrinApp.h"

#include "platform/ui/framework/CCmdUI.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
class CTovrinDoc;
class CView;

// The layers of a fixture map.
enum : int { PLACES_LAYER = 0, GRAPH_LAYER = 1 };

// What a command's update handler made of it.
struct CommandState : CCmdUI {
    bool enabled = true;
    int check = 0;
    bool radio = false;
    bool handled = false;
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { check = nCheck; }
    void SetRadio(BOOL bOn) override { radio = bOn != FALSE; }
    void SetText(const char*) override {}
};
// The command's state along the frame's route, as the idle update finds it.
CommandState StateOf(CFrameWnd* frame, UINT id);

class TovrinAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "Tovrin.ini" in the user's configuration folder.
    void WriteSettings(const std::string& text);
    // Settings whose map folder is the test's "maps" folder and whose
    // system-library folder holds the delivered line-style library.
    void WriteDefaultSettings();
    // A fixture map "<folder>/<name>.QLM" under the test's "maps" folder;
    // its path.
    std::string WriteMap(const std::string& folder, const std::string& name);

    // Starts the program with the arguments (the splash is off unless the
    // test asks for it); InitInstance's answer. A start that fails destroys
    // its main window as the framework does, unless the test keeps it to
    // look at.
    BOOL Start(const std::vector<std::string>& args = {"/nologo"}, bool keepFailedStart = false);
    // Closes the main window and ends the program; ExitInstance's answer.
    int Stop();
    // Stop, then a new start with the same configuration.
    BOOL Restart(const std::vector<std::string>& args = {"/nologo"});

    CMainFrame* Frame() const;
    // The idle-time updates of the bars.
    void Idle();
    CTovrinDoc* Open(const std::string& path);
    static CView* ViewOf(CTovrinDoc* doc);
    int OpenDocumentCount() const;

    TempDir m_dir;
    std::unique_ptr<CTovrinApp> m_app;
    bool m_running = false;
};
