/*
 * An edit control that ends itself and reports to its owner once, with true for Enter or loss of
 * focus and false for Escape.
 */
#include "platform/ui/framework/labeleditor.h"

#include "platform/ui/framework/CEdit.h"

#include <utility>

namespace {

class LabelEdit : public CEdit {
public:
    explicit LabelEdit(LabelEditLink owner) : m_owner(std::move(owner)) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && *m_owner) {
                TakeOwner()->FinishLabelEdit(wParam == VK_RETURN);
                return 0;
            }
            break;
        case WM_CHAR:
            // Swallows the character that follows the key already handled.
            if (wParam == '\r' || wParam == 27)
                return 0;
            break;
        case WM_KILLFOCUS:
            if (*m_owner) {
                LabelEditOwner* owner = TakeOwner();
                // The base handler runs first, as the owner may destroy this edit; afterwards only
                // locals are used.
                LRESULT result = CWnd::WindowProc(message, wParam, lParam);
                owner->FinishLabelEdit(true);
                return result;
            }
            break;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    LabelEditOwner* TakeOwner()
    {
        // Cleared before the owner is called, so a focus loss caused by the finishing itself finds
        // no owner and doesn't report again.
        return std::exchange(*m_owner, nullptr);
    }

    LabelEditLink m_owner;
};

} // namespace

CEdit* NewLabelEditor(LabelEditLink owner)
{
    return new LabelEdit(std::move(owner));
}
