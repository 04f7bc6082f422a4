/*
 * Puts a white bitmap in a memory DC and attaches a GdiRecorder to the DeviceContext behind its
 * handle. The queries look that recorder up again on each call and give an empty result when there
 * is none.
 */
#include "tests/support/RecordingDC.h"

#include "platform/gdi/qt/DeviceContext.h"

RecordingDC::RecordingDC(int width, int height)
{
    Attach(::CreateCompatibleDC(nullptr));
    m_bitmap = ::CreateCompatibleBitmap(m_hDC, width, height);
    // The previous bitmap is kept so the destructor can select it back before it deletes this one.
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap);
    ::PatBlt(m_hDC, 0, 0, width, height, WHITENESS);
    // Attached after the white fill, so the recorded calls begin with the test's own.
    if (DeviceContext* dc = DeviceContext::From(m_hDC))
        dc->SetRecorder(std::make_unique<GdiRecorder>());
}

RecordingDC::~RecordingDC()
{
    if (DeviceContext* dc = DeviceContext::From(m_hDC)) {
        dc->SetRecorder(nullptr);
        ::SelectObject(m_hDC, m_oldBitmap);
    }
    ::DeleteObject(m_bitmap);
}

const std::vector<GdiCall>& RecordingDC::Calls() const
{
    // Static, so the returned reference stays valid without a recorder.
    static const std::vector<GdiCall> none;
    DeviceContext* dc = DeviceContext::From(m_hDC);
    return dc && dc->Recorder() ? dc->Recorder()->Calls() : none;
}

std::vector<std::string> RecordingDC::Lines() const
{
    DeviceContext* dc = DeviceContext::From(m_hDC);
    return dc && dc->Recorder() ? dc->Recorder()->Lines() : std::vector<std::string>{};
}

std::vector<GdiCall> RecordingDC::CallsOf(const std::string& name) const
{
    DeviceContext* dc = DeviceContext::From(m_hDC);
    return dc && dc->Recorder() ? dc->Recorder()->CallsOf(name) : std::vector<GdiCall>{};
}

void RecordingDC::ClearCalls()
{
    if (DeviceContext* dc = DeviceContext::From(m_hDC))
        if (dc->Recorder())
            dc->Recorder()->Clear();
}
