#pragma once

// The scrolling credits of the about box: a static control whose picture
// moves up one pixel per step of timer 100 while the next line of the
// credits text enters at the bottom, row by row. Lines follow each other at
// the distance of their own text height; after the last line the first
// comes again.
//
// A line's look is chosen by its last character, which is not drawn:
//   tab              top-level title   21 pixels, bold, red
//   line feed        group title       19 pixels, bold, yellow
//   carriage return  sub-group title   17 pixels, bold, cyan
//   "^"              bitmap line: the text before it names a bitmap
//                    resource, scrolled in centred over as many steps as it
//                    is high; a name without a bitmap scrolls in as an empty
//                    line of normal text
//   anything else    normal text       15 pixels, thin, white
// Texts are "Arial", centred on one line, with a transparent background, on
// black. During the first pass through the lines the drawing width grows to
// the widest line seen (at most the control's width), centred in the
// control; a background gradient (modes 1-4) spans that width.
//
// Step times by speed index 0-4: 70, 40, 20, 10 and 5 ms (index 2 at the
// start). While the timer runs, paint messages only validate: the steps
// draw. Without the timer the first paint fills the picture with the lines
// from the first one down.
//
// An optional background bitmap is tiled behind the text, aligned with the
// parent window's client area; the text background (light grey 0xC0C0C0
// with the transparency option on, the background colour otherwise) lets
// it through. Palettes are left out: the display has true colour.

#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CStatic.h"

class CCreditsCtrl : public CStatic {
    DECLARE_DYNAMIC(CCreditsCtrl)
public:
    enum ColorIndex { colorBackground, colorTopTitle, colorGroupTitle, colorSubGroupTitle, colorNormal };
    enum LineKind { topTitle, groupTitle, subGroupTitle, normalText, bitmapLine };

    // How one line of the credits is shown.
    struct LineLook {
        LineKind kind = normalText;
        CString text; // without its escape character; the bitmap's name for a bitmap line
        int height = 0;
        int weight = 0;
        COLORREF color = 0;
    };

    static constexpr UINT_PTR kTimerId = 100;

    CCreditsCtrl();
    ~CCreditsCtrl() override;

    // Splits the text at every delimiter into lines (an empty text between
    // two delimiters is an empty line; the part after the last delimiter is
    // a line too; an empty text has no lines); the next line is the first
    // and a new first pass begins.
    void SetCredits(LPCSTR lpszText, char delimiter);
    // The same with the text of a string resource.
    void SetCredits(UINT nIDText, char delimiter);
    // FALSE without lines; otherwise timer 100 starts with the step time of
    // the current speed on a fresh picture, from the first line.
    BOOL StartScrolling();
    // The timer stops and the picture is freed.
    void StopScrolling();

    // Index 0-4 (ColorIndex), 0-3 (top title to normal text), 0-3 (tab, line
    // feed, carriage return, bitmap), 0-4; other indexes change nothing. A
    // new step time of 0 keeps the one the speed has; a running timer takes
    // the new speed at once.
    void SetColor(int index, COLORREF color);
    void SetTextHeight(int index, int height);
    void SetEscape(int index, char escape);
    void SetSpeed(int index, int stepTime = 0);
    // 0 plain background; 1 dark to light, 2 light to dark, 3 light in the
    // middle, 4 dark in the middle, from left to right across the drawing
    // width, towards the background colour.
    void SetGradient(int mode);
    void SetTransparent(BOOL transparent = TRUE);
    // FALSE when the bitmap resource does not exist (no background then).
    BOOL SetBkImage(UINT nIDBitmap);

    LineLook GetLineLook(const CString& line) const;
    int GetLineCount() const { return m_lines.GetSize(); }
    const CString& GetLine(int i) const { return m_lines[i]; }
    // The line scrolling in; -1 before the first step.
    int GetCurrentLine() const { return m_nCurrentLine; }
    BOOL IsFirstPass() const { return m_bFirstPass; }
    BOOL IsScrolling() const { return m_nTimer != 0; }
    BOOL IsTransparent() const { return m_bTransparent; }
    int GetStepTime() const { return m_stepTimes[m_nSpeed]; }

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // One step of the scrolling.
    void Step();
    void BeginNextLine();
    void LoadLineBitmap();
    void ScrollPictureUp();
    void DrawCurrentRow();
    // Draws a line's text with its top at `top`, clipped to `clip`.
    void DrawLineText(const LineLook& look, int top, const CRect& clip);
    // The background of a strip of the picture: the colour or gradient, or
    // the key colour that lets a background bitmap through.
    void FillBackground(const CRect& strip);
    COLORREF TextBackgroundColor() const;
    int MeasureLine(const LineLook& look);
    CRect DrawingRect() const;

    BOOL MakeWorkPicture();
    void FreeWorkPicture();
    // Fills a new picture as a page, the lines from the first one down.
    void FillPage();
    // Copies the picture to the control, over the tiled background bitmap
    // when there is one.
    void ShowPicture(CDC* dc);
    void ShowOverBackground(CDC* dc);

    COLORREF m_colors[5];
    int m_heights[4];
    char m_escapes[4];
    int m_stepTimes[5];
    int m_nSpeed = 2;

    CStringArray m_lines;
    int m_nCurrentLine = -1;
    LineLook m_current;

    int m_nNextLine = 0;
    BOOL m_bFirstPass = TRUE;
    int m_nScrolledIn = 0;
    int m_nScrollStep = 1;
    int m_nLineHeight = 0;

    CBitmap m_workBitmap;
    CDC m_memDC;
    CBitmap* m_pOldWorkBitmap = nullptr;
    CSize m_pictureSize;

    CBitmap m_lineBitmap;
    int m_nLineBitmapWidth = 0;
    int m_nLineBitmapHeight = 0;
    BOOL m_bDrawingBitmap = FALSE;

    CBitmap m_bkBitmap;
    CSize m_bkTileSize;

    int m_nGradient = 0;
    BOOL m_bTransparent = FALSE;
    int m_nMaxWidth = 0;
    UINT_PTR m_nTimer = 0;
};
