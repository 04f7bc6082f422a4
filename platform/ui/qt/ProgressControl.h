#pragma once

// The progress bar (PROGRESS_CLASS, "msctls_progress32").
//
// Kept, with Win32's rules: the 16-bit and 32-bit ranges (default 0 to
// 100), PBM_SETPOS and PBM_DELTAPOS keeping the position inside the range,
// PBM_SETSTEP (default 10), PBM_STEPIT starting over from the beginning when
// it passes the end; each answers the previous value. Vertical bars.
// Left out: the bar's colours, marquee bars.

#include "platform/ui/qt/ControlWindow.h"

class QProgressBar;

class ProgressControl : public ControlWindow {
public:
    explicit ProgressControl(HWND hwnd);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void SetRange(int low, int high);
    void SetPos(long long position);
    void Show();

    QProgressBar* m_bar = nullptr;
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
};
