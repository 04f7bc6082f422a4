#pragma once

// The program's own message loop and the window system it runs on, for the
// framework's application object (CWinApp::Run, AfxWinMain).
//
// Kept: the loop runs until WM_QUIT reaches it and calls the idle work when
// it is about to wait after a message that may have changed what that work
// shows: input (a mouse move only where the mouse was not) or a posted
// message. Painting and timers (an animation's tick, the caret's blink)
// change no command's state by themselves, and what a tick does that does
// comes as a posted message; so a program left alone does no idle work at
// all. A process that has a window system already (a test's) keeps it.
// Left out: the loop's exit code (the program's comes from ExitInstance).

#include <functional>
#include <memory>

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

// Dispatches the program's messages until WM_QUIT, with the idle work below.
// Returns at once when there is no window system.
void RunMessageLoop(const std::function<void()>& onIdle);

// While it lives, onIdle runs when the loop is about to wait and a message
// that counts (above) came since onIdle last ran.
class IdleWork {
public:
    explicit IdleWork(std::function<void()> onIdle);
    ~IdleWork();
    IdleWork(const IdleWork&) = delete;
    IdleWork& operator=(const IdleWork&) = delete;

private:
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;
};

// For the window layer: a posted message was handed out.
void NoteMessageForIdle();
