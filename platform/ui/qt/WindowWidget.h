#pragma once

// The Qt widget of one window. It turns Qt's events into the window's
// messages (through windowsystem) and paints by copying the window's
// persistent surface to the screen, with the border, the scroll bars and the
// caret drawn over it; the window's own painting (WM_PAINT) happens first
// when part of the window is invalid.

#include <QWidget>

struct HWND__;

class WindowWidget : public QWidget {
public:
    WindowWidget(HWND__* window, QWidget* parent, Qt::WindowFlags flags);
    ~WindowWidget() override;

    // The window, or nullptr once it is gone.
    HWND__* Window() const { return m_window; }
    // Called as the window is destroyed: the widget stays until Qt deletes
    // it and answers no more events.
    void Detach() { m_window = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    HWND__* m_window;
};
