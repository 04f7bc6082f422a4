#pragma once

// A small modeless dialog that shows the progress of a long computation run
// on the user-interface thread: a status line, a progress bar, a percentage
// and a Cancel button. The computation drives it: it sets the status and the
// position now and then and polls whether Cancel was pressed; each of these
// calls first lets the waiting window messages run, so the user can move the
// dialog and press Cancel meanwhile. While it is up, the dialog's owner (the
// main window unless a parent is given) is disabled, and it is enabled again
// when the dialog goes, on every way out.
//
// Dialog template 1308: 186 x 79 dialog units, "MS Sans Serif" 8 points,
// caption set at run time; status text 1307, percentage text 1305, progress
// bar 1306, Cancel (IDCANCEL, the default button).

#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CProgressCtrl.h"

inline constexpr UINT IDD_TASK_PROGRESS = 1308;
inline constexpr UINT IDC_TASK_PERCENT = 1305;
inline constexpr UINT IDC_TASK_PROGRESS = 1306;
inline constexpr UINT IDC_TASK_STATUS = 1307;
// The default caption, "Progress".
inline constexpr UINT IDS_TASK_PROGRESS_CAPTION = 61446;

class CTaskProgressDlg : public CDialog {
    DECLARE_DYNAMIC(CTaskProgressDlg)
public:
    // The caption's string id; 0 for the default "Progress".
    explicit CTaskProgressDlg(UINT nCaptionId = 0);
    ~CTaskProgressDlg() override;

    // Disables the safe owner of the parent (the main window for none) when
    // it is enabled, and makes the dialog; FALSE, with the owner enabled
    // again, when the dialog cannot be made.
    BOOL Create(CWnd* pParent = nullptr);

    void SetStatusText(LPCSTR lpszText);
    void SetProgressRange(int nLower, int nUpper);
    // The bar's previous step.
    int SetProgressStep(int nStep);
    // Each lets the waiting messages run first and shows the percentage of
    // the new position. SetProgressPos returns the previous position, as do
    // the other two.
    int SetProgressPos(int nPos);
    int OffsetProgressPos(int nPos);
    int StepProgress();
    // Lets the waiting messages run; TRUE when Cancel was pressed since the
    // last call (the flag is cleared).
    BOOL IsCancelRequested();

    // Enables the owner again when this dialog disabled it, then destroys
    // the window.
    BOOL DestroyWindow() override;

    CProgressCtrl m_progress;
    UINT m_nCaptionId;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 1;
    BOOL m_bCancel = FALSE;
    BOOL m_bOwnerDisabled = FALSE;
    CWnd* m_pOwnerWnd = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The Cancel button and Escape: the flag is set and the dialog stays up;
    // the computation decides when to stop.
    void OnCancel() override;

private:
    // The percentage label for a position: "37%"; set only when it changes.
    void UpdatePercent(int nPos);
};

// The integer percentage that the dialog shows for a position in a range:
// (position - lower) x 100 / (upper - lower), taken modulo 100 unless it is
// 100; 0 for a range without width.
int TaskProgressPercent(int position, int lower, int upper);
