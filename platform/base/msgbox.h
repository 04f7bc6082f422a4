#pragma once

// Message boxes: the Win32 MessageBox and the framework's AfxMessageBox, with
// the button, icon and default-button flags and the ID results (which modal
// dialogs return too). Each box goes through ModalHook: a queued answer is
// returned at once, every box is recorded, and a box that no person can
// answer returns its default button. Otherwise it is a modal QMessageBox with
// the Windows button texts ("OK", "Cancel", "&Yes", "&No"...), the Windows
// icon and default button; Escape and the close button give Cancel, or OK for
// a box with only OK, and do nothing in a box without either.
//
// Kept: the six button sets, four icons, three default buttons; a caption of
// nullptr is "Error" for MessageBox (as Win32) and the application title for
// AfxMessageBox, which also adds the framework's icon when none is given
// (exclamation for OK and OK/Cancel, question for Yes/No and Yes/No/Cancel).
// The framework's window box (CWnd::MessageBox) passes GetAppTitle() for a
// caption of nullptr, as the framework does.
// Texts are 8-bit Windows-1252.
// Left out: help buttons and help ids, system-modal and task-modal behaviour.

#include "platform/base/wintypes.h"

class QWidget;

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;

inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;

inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;

inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_MODEMASK = 0x00003000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a box and returns the button chosen. `owner` only tells whether the
// box has an owner window (and parents the Qt box, see SetMessageBoxWindows).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The framework's application box: owned by the window the window layer
// names (the dialog the user works in, else the main window), captioned
// with the application title.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same with the text of a string resource (an empty text when it has none).
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = 0xFFFFFFFF);

// The button that a box of this type gives when Enter is pressed at once.
int DefaultMessageBoxButton(UINT type);

// Set by the window layer: the widget of a window (to parent a box) and the
// owner of a box that names none (AfxMessageBox's). Either may be nullptr.
// The hooks set before come back, for a caller that puts them back.
struct MessageBoxWindows {
    QWidget* (*widgetOf)(HWND) = nullptr;
    HWND (*ownerOfUnowned)() = nullptr;
};
MessageBoxWindows SetMessageBoxWindows(QWidget* (*widgetOf)(HWND), HWND (*ownerOfUnowned)());
