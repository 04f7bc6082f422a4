#pragma once

// The program's own message loop and the window system it runs on, for the
// framework's application object (CWinApp::Run, AfxWinMain).
//
// Kept: the loop runs until WM_QUIT reaches it and calls the idle work each
// time it is about to wait for messages; a process that has a window system
// already (a test's) keeps it.
// Left out: the loop's exit code (the program's comes from ExitInstance).

#include <functional>

// Starts the window system for the program when the process has none, and
// ends what it started when it goes. argc and argv must outlive it.
class WindowSystemScope {
public:
    WindowSystemScope(int& argc, char** argv);
    ~WindowSystemScope();
    WindowSystemScope(const WindowSystemScope&) = delete;
    WindowSystemScope& operator=(const WindowSystemScope&) = delete;

private:
    bool m_started = false;
};

// Dispatches the program's messages until WM_QUIT; onIdle runs whenever the
// queue is empty and the loop is about to wait. Returns at once when there
// is no window system.
void RunMessageLoop(const std::function<void()>& onIdle);
