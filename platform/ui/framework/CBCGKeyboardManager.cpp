/*
 * Gathers the accelerator tables of a frame and of the application's multi-document templates, and
 * saves, restores or searches them. Tables builds that list anew for each call, so a template
 * added later is included the next time. SaveState and LoadState share one byte layout and the
 * value names made by ValueName, so a change to either must be made on both sides. Loading writes
 * into the existing table handles and does not create new ones.
 */
#include "platform/ui/framework/CBCGKeyboardManager.h"

#include "platform/base/SettingsStore.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/framework/StateBytes.h"
#include "platform/ui/winapi/accelerators.h"

IMPLEMENT_DYNAMIC(CBCGKeyboardManager, CObject)

CBCGKeyboardManager* g_pKeyboardManager = nullptr;

namespace {

CString ValueName(UINT id)
{
    CString name;
    name.Format("Accel-%u", id);
    return name;
}

// Falls back to the main window, but only if it really is a CFrameWnd; otherwise the result is
// null and Tables lists just the templates' tables.
CFrameWnd* FrameOrMain(CFrameWnd* frame)
{
    if (frame)
        return frame;
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main) : nullptr;
}

} // namespace

CBCGKeyboardManager::CBCGKeyboardManager()
{
    g_pKeyboardManager = this;
}

CBCGKeyboardManager::~CBCGKeyboardManager()
{
    if (g_pKeyboardManager == this)
        g_pKeyboardManager = nullptr;
}

std::vector<std::pair<UINT, HACCEL>> CBCGKeyboardManager::Tables(CFrameWnd* pFrame)
{
    std::vector<std::pair<UINT, HACCEL>> tables;
    // The frame's table comes first, so FindDefaultAccelerator prefers its keys over those of a
    // template.
    if (pFrame && pFrame->m_hAccelTable)
        tables.emplace_back(pFrame->m_nIDHelp, pFrame->m_hAccelTable);
    if (CWinApp* app = AfxGetApp()) {
        POSITION pos = app->GetFirstDocTemplatePosition();
        while (pos) {
            CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
            // Only CMultiDocTemplate is cast to here for its table, so the runtime class check
            // must come before the static_cast.
            if (docTemplate && docTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
                auto* multi = static_cast<CMultiDocTemplate*>(docTemplate);
                if (multi->m_hAccelTable)
                    tables.emplace_back(multi->m_nIDResource, multi->m_hAccelTable);
            }
        }
    }
    return tables;
}

BOOL CBCGKeyboardManager::SaveState(LPCSTR lpszProfileName, CFrameWnd* pDefaultFrame)
{
    SettingsStore& store = SettingsStore::Get();
    CString key = lpszProfileName ? lpszProfileName : "";
    BOOL ok = TRUE;
    for (const auto& [id, table] : Tables(FrameOrMain(pDefaultFrame))) {
        // With a null buffer CopyAcceleratorTable returns the number of entries, which sizes the
        // vector for the second call.
        int count = ::CopyAcceleratorTable(table, nullptr, 0);
        std::vector<ACCEL> entries(static_cast<std::size_t>(count));
        ::CopyAcceleratorTable(table, entries.data(), count);
        StateWriter out;
        // Two entries take 14 bytes: 4 for the count, then twice 1 + 2 + 2.
        out.U32(static_cast<DWORD>(count));
        for (const ACCEL& entry : entries) {
            out.U8(entry.fVirt);
            out.U16(entry.key);
            out.U16(entry.cmd);
        }
        ok = store.SetBinary(key, ValueName(id), out.Bytes().data(), static_cast<UINT>(out.Bytes().size())) && ok;
    }
    return ok;
}

BOOL CBCGKeyboardManager::LoadState(LPCSTR lpszProfileName, CFrameWnd* pDefaultFrame)
{
    SettingsStore& store = SettingsStore::Get();
    CString key = lpszProfileName ? lpszProfileName : "";
    if (!store.KeyExists(key))
        return FALSE;
    constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
    for (const auto& [id, table] : Tables(FrameOrMain(pDefaultFrame))) {
        std::vector<BYTE> bytes;
        if (!store.GetBinary(key, ValueName(id), bytes))
            continue;
        StateReader in(bytes);
        // The 5 is the size of one saved entry: one byte of flags and two each for key and
        // command.
        std::size_t count = in.Count(1024, 5);
        std::vector<ACCEL> entries;
        for (std::size_t i = 0; i < count && in.Ok(); ++i) {
            ACCEL entry{};
            entry.fVirt = in.U8();
            entry.key = in.U16();
            entry.cmd = in.U16();
            // An unknown flag fails the reader, which ends the loop and also blocks the update
            // below, so the entry still pushed here never reaches the table.
            if (entry.fVirt & ~kKnownFlags)
                in.Fail();
            entries.push_back(entry);
        }
        // All or nothing: the live table changes only when every byte was read without error and
        // there is at least one entry. An empty saved list leaves the table as it is.
        if (in.Ok() && in.AtEnd() && !entries.empty())
            SetAcceleratorTableEntries(table, entries.data(), static_cast<int>(entries.size()));
    }
    return TRUE;
}

BOOL CBCGKeyboardManager::FindDefaultAccelerator(UINT uiCmd, CString& str, CFrameWnd* pWndFrame)
{
    for (const auto& [id, table] : Tables(FrameOrMain(pWndFrame))) {
        int count = ::CopyAcceleratorTable(table, nullptr, 0);
        std::vector<ACCEL> entries(static_cast<std::size_t>(count));
        ::CopyAcceleratorTable(table, entries.data(), count);
        for (const ACCEL& entry : entries)
            if (entry.cmd == uiCmd) {
                str = AcceleratorText(entry);
                return TRUE;
            }
    }
    return FALSE;
}
