#pragma once

// A memory DC for tests that records every GDI call made on it, with its
// arguments and the drawing state (GdiRecorder), and also draws, so a test
// can check both the calls and the pixels. Its bitmap starts white.

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/qt/GdiRecorder.h"

class RecordingDC : public CDC {
public:
    explicit RecordingDC(int width = 640, int height = 480);
    ~RecordingDC() override;

    const std::vector<GdiCall>& Calls() const;
    std::vector<std::string> Lines() const;
    std::vector<GdiCall> CallsOf(const std::string& name) const;
    void ClearCalls();

private:
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};
