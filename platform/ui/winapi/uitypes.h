/*
 * Gives the window layer its shared vocabulary: typed numbers that travel in message parameters,
 * style words and flag arguments, and the plain records that messages and calls point to. Flags
 * are joined with | and tested with &, while codes are compared whole. The same number recurs in
 * different groups, so a constant has a meaning just within the parameter it belongs to. The code
 * that runs is two inline helpers, which pack a resource number into a name pointer and recognise
 * one again.
 */
#pragma once

// The constants and records of the window system that the system's windows,
// documents and views use: window messages and their flags, window and class
// styles, scroll-bar codes, hit-test codes, virtual keys, standard cursor
// names and the framework's command ids. All are real constants with the
// values of 32-bit Windows and the framework, never macros.
//
// Kept: what the map views, frames, documents and the application call.
// The messages and styles of dialogs and controls are in dialogtypes.h and
// commctrl.h.

#include "platform/base/wintypes.h"
#include "platform/gdi/winapi/wingdi.h"

// ---- Window messages --------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
// Turning drawing back on does not repaint what changed meanwhile in Win32; the caller invalidates
// the window afterwards.
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
// The buffer size in wParam counts the terminating zero, while WM_GETTEXTLENGTH answers without
// it: a text of length 5 needs a buffer of 6.
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
// Not a message: this and ICON_BIG are the wParam of WM_GETICON and WM_SETICON, hence their other
// type.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
// When the keyboard asks for the menu, Win32 passes -1, -1 as the position, so a handler has to
// choose a place itself before it shows a menu.
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window gets, after its children are gone; state tied to the handle can be
// released here, but not used afterwards.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
// The non-client mouse messages are the client ones less 0x160: 0x0201 - 0x160 = 0x00A1 for the
// left button. Their wParam holds a hit-test code instead of MK_ flags, and their point is in
// screen coordinates, so a client handler cannot be reused unchanged.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// The messages of keys pressed with Alt are the plain ones plus 4: 0x0100 becomes 0x0104, 0x0102
// becomes 0x0106. A handler of WM_KEYDOWN alone therefore misses Alt combinations and F10.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
// A typed character as its UTF-32 code point (sent here only for characters
// that Windows-1252 lacks, which WM_CHAR cannot carry).
inline constexpr UINT WM_UNICHAR = 0x0109;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
// Three numbers for a button, in the order down, up, double click, so the same event of the next
// button is 3 higher: left down 0x0201, right down 0x0204, middle down 0x0207.
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Unlike the button and move messages, its point is in screen coordinates and has to be converted
// before it is compared with client positions. The turn is a signed value in the high word of
// wParam.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_USER = 0x0400;
// The numbers from here to 0xBFFF are for the application, but WM_REFLECT_BASE lies inside them: a
// reflected WM_NOTIFY is 0xBC00 + 0x004E = 0xBC4E. Private messages should stay below WM_APP +
// 0x3C00, and registered ones start at 0xC000.
inline constexpr UINT WM_APP = 0x8000;

// The framework's private messages.
inline constexpr UINT WM_SIZEPARENT = 0x0361;
// This group lies below WM_USER (0x0400), so messages that a control numbers from WM_USER upwards
// cannot collide with it.
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr UINT WM_RECALCPARENT = 0x0368;
// Notifications reflected back to the control that sent them.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// ---- Mouse key flags (wParam of mouse messages) ----------------------------
inline constexpr UINT MK_LBUTTON = 0x0001;
// Several can be set at once, so test with & and not ==: a left drag with Ctrl held gives 0x0001 |
// 0x0008 = 0x0009.
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// ---- WM_SIZE types ---------------------------------------------------------
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// ---- WM_ACTIVATE states ----------------------------------------------------
inline constexpr UINT WA_INACTIVE = 0;
inline constexpr UINT WA_ACTIVE = 1;
// Both active states are nonzero, so a test against WA_INACTIVE is enough unless the click
// matters. The state is the low word of wParam; the high word tells whether the window is
// minimized.
inline constexpr UINT WA_CLICKACTIVE = 2;

// ---- WM_MOUSEACTIVATE results ----------------------------------------------
inline constexpr int MA_ACTIVATE = 1;
inline constexpr int MA_ACTIVATEANDEAT = 2;
inline constexpr int MA_NOACTIVATE = 3;
inline constexpr int MA_NOACTIVATEANDEAT = 4;

// ---- Window styles ---------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and cannot be found with &. A window is overlapped when neither this bit nor
// WS_CHILD is set.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000). A window with just a border also
// gives a nonzero result with &, so compare the masked value with WS_CAPTION itself.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. The bit is read by
// the kind of window: grouping and tabbing for a dialog's controls, caption buttons for a frame.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Adds up to 0x00CF0000. WS_VISIBLE is not among the bits, so a window made with this style alone
// stays hidden until it is shown.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
inline constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended styles live in a word of their own (dwExStyle, GWL_EXSTYLE) and their numbers overlap
// the plain ones: WS_EX_LAYERED equals WS_SYSMENU. Passing one in the wrong word sets an unrelated
// style without a complaint.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;

// The framework's frame style: the document's title is added to the caption.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00040000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00080000;

// ---- Class styles ----------------------------------------------------------
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// Win32 sends double-click messages just to windows whose class has this style; others get a
// second button-down in their place.
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;

// CreateWindow's "choose for me" position and size.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ---- ShowWindow commands ---------------------------------------------------
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
// The same value as SW_SHOWNORMAL, as SW_MAXIMIZE is that of SW_SHOWMAXIMIZED; a switch that lists
// both names of a pair does not compile.
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// ---- SetWindowPos flags and z-order handles --------------------------------
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO... bits suppress an effect, so flags of 0 move, size, restack and activate at once.
// Refreshing a frame after a style change takes SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
// SWP_FRAMECHANGED = 0x0027.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// ---- Scroll bars -----------------------------------------------------------
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// Vertical and horizontal names share their numbers, and the message (WM_VSCROLL or WM_HSCROLL)
// tells the direction. One switch can serve both bars, but it can hold just one name of a pair.
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
// Sent repeatedly during a drag, while SB_THUMBPOSITION comes at its end. The position in the
// message has 16 bits: 70000 would arrive as 4464. Longer ranges read nTrackPos through
// SIF_TRACKPOS instead.
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_RIGHT = 7;
inline constexpr UINT SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
// Equals 0x0017. SIF_DISABLENOSCROLL is left out because it is an instruction for setting (disable
// the bar instead of hiding it), not a field to fetch.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// The bits name what is disabled, which is why enabling both arrows is 0.
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// ---- Hit-test codes (WM_NCHITTEST, WM_SETCURSOR) ---------------------------
inline constexpr int HTERROR = -2;
// Negative, so the type is int. Taken from the low word of WM_SETCURSOR's lParam it reads 65535
// and has to be cast to a signed 16-bit value before the comparison.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTMENU = 5;
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
// The sizing edges and corners run without a gap from 10 to 17 (HTBOTTOMRIGHT), so one range test
// finds them; HTBORDER, 18, is a border that does not size.
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTBORDER = 18;
inline constexpr int HTCLOSE = 20;

// ---- Redraw flags ----------------------------------------------------------
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
// Paints before the call returns; with RDW_INVALIDATE alone the area waits for a later WM_PAINT.
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;

// ---- GetWindow relations ---------------------------------------------------
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
// An owner is not a parent: this relation joins top-level windows, whereas the four values before
// it walk through siblings and GW_CHILD goes down to the first child.
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// ---- System metrics --------------------------------------------------------
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The thickness of a vertical bar is its width and that of a horizontal bar its height
// (SM_CYHSCROLL). SM_CYVSCROLL and SM_CXHSCROLL are the lengths of the arrow buttons, easily
// confused with them.
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;

// ---- Virtual keys ----------------------------------------------------------
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_ADD = 0x6B;      // the keypad's +
inline constexpr UINT VK_SUBTRACT = 0x6D; // the keypad's -
// The function keys are consecutive, so key n is VK_F1 + n - 1: F5 is 0x70 + 4 = 0x74.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
// A different key from VK_ADD, just as VK_OEM_MINUS differs from VK_SUBTRACT; a shortcut meant for
// both plus keys has to test both codes.
inline constexpr UINT VK_OEM_PLUS = 0xBB;  // the key of = and +
inline constexpr UINT VK_OEM_MINUS = 0xBD; // the key of - and _

// ---- Standard cursors, named by resource numbers as the platform names them -
// LoadCursor(NULL, IDC_ARROW) takes these in place of a resource name.
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(32512);
// These pointers hold a number, not the address of a text, so reading through one is invalid. They
// are const and not constexpr because reinterpret_cast is not allowed in a constant expression.
inline const LPCSTR IDC_IBEAM = reinterpret_cast<LPCSTR>(32513);
inline const LPCSTR IDC_WAIT = reinterpret_cast<LPCSTR>(32514);
inline const LPCSTR IDC_CROSS = reinterpret_cast<LPCSTR>(32515);
inline const LPCSTR IDC_UPARROW = reinterpret_cast<LPCSTR>(32516);
inline const LPCSTR IDC_SIZENWSE = reinterpret_cast<LPCSTR>(32642);
inline const LPCSTR IDC_SIZENESW = reinterpret_cast<LPCSTR>(32643);
inline const LPCSTR IDC_SIZEWE = reinterpret_cast<LPCSTR>(32644);
inline const LPCSTR IDC_SIZENS = reinterpret_cast<LPCSTR>(32645);
inline const LPCSTR IDC_SIZEALL = reinterpret_cast<LPCSTR>(32646);
inline const LPCSTR IDC_NO = reinterpret_cast<LPCSTR>(32648);
inline const LPCSTR IDC_HAND = reinterpret_cast<LPCSTR>(32649);
inline const LPCSTR IDC_APPSTARTING = reinterpret_cast<LPCSTR>(32650);

// A resource named by number, as the platform passes it where a name is wanted.
inline LPCSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xffff)); }
// True when nothing is set above the low 16 bits: 32512 >> 16 is 0, whereas the address of a real
// string lies higher. NULL passes too, as number 0, so a caller that treats it differently tests
// for it first. Check this before using a name as text.
inline BOOL IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// ---- The framework's command codes -----------------------------------------
// Passed to OnCmdMsg as the code of a command or its user-interface update.
inline constexpr int CN_COMMAND = 0;
// Negative to stay apart from notification codes such as a button's click, which is 0 like
// CN_COMMAND; that equality lets a button and a menu item reach the same handler.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// ---- The framework's standard command ids ----------------------------------
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
// The end of the range is included: 0xE110 to 0xE11F makes 16 ids. An entry's index is its id less
// ID_FILE_MRU_FILE1, so 0xE112 is index 2, the third file.
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
// Equal to ID_VIEW_TOOLBAR on purpose of the framework's scheme: the command that toggles a bar
// carries the bar's window id, so the bar can be looked up by the command id. The status bar's
// pair works alike, and changing one number alone breaks the link.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// Included in the range, which leaves 256 ids for panes.
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT AFX_IDS_UNTITLED = 0xF000;

// The framework's document failure and prompt messages (string resources).
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF103;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102;
inline constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 0xF108;
inline constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 0xF109;

// ---- Records ---------------------------------------------------------------
// None of these is stored in a file; SCROLLINFO is given its byte size by
// callers (cbSize), so its size is checked. PAINTSTRUCT comes with the
// device contexts (platform/gdi/winapi/wingdi.h).

// A queued or posted message, as PreTranslateMessage sees it.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Milliseconds in 32 bits, which wrap after about 49.7 days; subtract two times as unsigned
    // values instead of comparing them directly.
    DWORD time;
    // The pointer in screen coordinates, whereas a client mouse message has client coordinates in
    // lParam.
    POINT pt;
};

// Carries a scroll bar's state both ways. fMask selects the fields that count in a call; the
// others are ignored when setting and left alone when fetching, so they must not be read
// afterwards.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    // The page shortens the reachable range: the highest position is nMax - nPage + 1, so 0 to 99
    // with a page of 10 ends at 90. With a page of 0 the position reaches nMax.
    UINT nPage;
    int nPos;
    int nTrackPos;
};
// Seven fields of 4 bytes. Without pointers among them, the size is the same in 32-bit and 64-bit
// builds.
static_assert(sizeof(SCROLLINFO) == 28);

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this holds the control id instead of a menu.
    HMENU hMenu;
    HWND hwndParent;
    // Size and position stand in the reverse of the usual argument order (cy, cx, y, x), so
    // filling the record by position with x first would swap them.
    int cy;
    int cx;
    int y;
    int x;
    // Signed, unlike the WS_ constants: a style with WS_POPUP is negative here. Tests with & still
    // work, but comparisons and right shifts need a cast to DWORD.
    LONG style;
    LPCSTR lpszName;
    // Can be a number packed into the pointer, so test it with IS_INTRESOURCE before reading it as
    // text.
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Travels with WM_WINDOWPOSCHANGING, whose handler may alter the fields to correct a move, and
// with WM_WINDOWPOSCHANGED, when the change is done.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    // Decides which fields count: with SWP_NOMOVE set x and y mean nothing, with SWP_NOSIZE cx and
    // cy, and with SWP_NOZORDER hwndInsertAfter.
    UINT flags;
};

// The common head of WM_NOTIFY's records. Larger ones begin with it, so a handler reads code first
// and then casts the pointer to the record that belongs to that code.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    // Common codes are negative numbers kept unsigned: -2 is stored as 0xFFFFFFFE, so compare with
    // a UINT constant.
    UINT code;
};


// Comes already filled with defaults in WM_GETMINMAXINFO, so a handler changes just the limits it
// cares about. Win32 can send it before WM_CREATE, when the window's own data may not exist yet.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    // Limits the whole window, frame included; a minimum meant for the client area has to have the
    // frame's size added.
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

using LPINT = int*;
using HDWP = void*;
using LPMSG = MSG*;
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;
using LPCREATESTRUCT = CREATESTRUCT*;
using LPWINDOWPOS = WINDOWPOS*;
using LPNMHDR = NMHDR*;

// The framework's iteration handle over documents, views and templates: an
// opaque value that GetFirst...Position gives and GetNext... advances; null
// at the end.
struct POSITION__;
using POSITION = POSITION__*;

// A timer procedure: window, WM_TIMER, timer id, tick count.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
