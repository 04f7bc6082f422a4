#pragma once

// The map view that turns mouse and keyboard input into navigation and
// edits: zoom to a dragged rectangle, pan by dragging, select a point or a
// text, add a point or a text, move the selection (or copies of it), rotate
// a text by dragging around it, delete the selection. One tool mode word
// decides what a press, a drag, a release, a right click and a typed
// character do; the selection and all feedback are drawn over the back
// buffer without drawing the layers again.
//
// The tool mode word has four parts, tested with masks:
//     navigation 0x0000f  1 zoom rectangle, 2 zoom-out rectangle, 3 pan;
//                         switched on over any other tool
//     select     0x000f0  0x10 select, 0x20 box select, 0x40 no tool
//     add        0x1ff00  0x10000 add point ... 0x10700 add text
//     edit       0x8ff00  0x80000 ... 0x80300 vertex edit, 0x80400 move,
//                         0x80500 rotate; move and rotate keep the select
//                         part under them, so that ending them returns to
//                         the select tool when they were entered from it.
// The add and edit masks share bits; their value ranges do not overlap.
//
// The document is the map or a single layer. Object-store operations go to
// the document (a map answers them for its current layer). Where the current
// layer itself is meant (the live text rotation, the move feedback of texts,
// the point and text counts of the delete command, reading the new point's
// id), the view asks the map for it through MapLayerSource; a document that
// is a layer is its own current layer.
//
// The selection list holds deep copies of the objects picked with the select
// tool, at most 10; the move and rotate tools work on its first object and
// stay off while it is empty (a selection made elsewhere in the program
// does not reach the list).

#include "engine/geometry/CDoubleRect.h"
#include "engine/views/CMapPrintView.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include "platform/base/CString.h"
#include "platform/gdi/framework/CRgn.h"

#include <vector>

class CBlockArchive;
class CCmdUI;
class CDC;
class CEditLayerDoc;
class MapLayerSource;

// Commands of the navigation and edit tools.
inline constexpr UINT ID_ZOOM_IN_RECT = 32854;
inline constexpr UINT ID_MOVE_MAP = 32855;
inline constexpr UINT ID_SELECT_POINT_OR_TEXT = 32935;
inline constexpr UINT ID_ADD_POINT = 32936;
inline constexpr UINT ID_ADD_TEXT = 32937;
inline constexpr UINT ID_MOVE_POINT_OR_TEXT = 32938;
inline constexpr UINT ID_ROTATE_TEXT = 32939;
inline constexpr UINT ID_DELETE_POINT_OR_TEXT = 32940;

// Parts and values of the tool mode word.
inline constexpr DWORD TOOL_NAVIGATION_MASK = 0x0000f;
inline constexpr DWORD TOOL_ZOOM_RECT = 0x00001;
inline constexpr DWORD TOOL_ZOOM_OUT_RECT = 0x00002;
inline constexpr DWORD TOOL_PAN = 0x00003;
inline constexpr DWORD TOOL_SELECT_MASK = 0x000f0;
inline constexpr DWORD TOOL_SELECT = 0x00010;
inline constexpr DWORD TOOL_BOX_SELECT = 0x00020;
inline constexpr DWORD TOOL_NONE = 0x00040;
inline constexpr DWORD TOOL_ADD_MASK = 0x1ff00;
inline constexpr DWORD TOOL_ADD_POINT = 0x10000;
inline constexpr DWORD TOOL_ADD_TEXT = 0x10700;
inline constexpr DWORD TOOL_EDIT_MASK = 0x8ff00;
inline constexpr DWORD TOOL_VERTEX_EDIT = 0x80000;
inline constexpr DWORD TOOL_VERTEX_EDIT_LAST = 0x80300;
inline constexpr DWORD TOOL_MOVE = 0x80400;
inline constexpr DWORD TOOL_ROTATE = 0x80500;

// The selection list holds no more objects than this.
inline constexpr int SELECTION_LIST_LIMIT = 10;

// The command prompts into the program's string table (ids the program has
// registered itself are kept), the tool cursors' images and the point data
// dialog's template.
void RegisterEditViewResources();

class CEditLayerView : public CMapPrintView {
    DECLARE_DYNCREATE(CEditLayerView)
public:
    ~CEditLayerView() override;

    // The view's document as a layer store (a map is one too).
    CEditLayerDoc* GetDocument() const;
    // The map of the document; nullptr when the document is a plain layer.
    MapLayerSource* GetMapLayerSource() const;
    // The current layer's own document: the map's layer at its current
    // index, or the document itself when it is a layer. nullptr when the map
    // has no current vector layer.
    CEditLayerDoc* GetCurrentLayerDoc() const;

    // ---- virtual operations, in slot order -----------------------------------

    // Frees and zeroes the object under construction, gives it the type
    // (unless 0) and a fresh data block; the next add-tool click starts it.
    virtual int BeginNewObject(WORD type);
    // First point of the object under construction (a point also gets its
    // marker drawn at once).
    virtual int StartObjectAt(double x, double y);
    // Next vertex of a vertex-list object, drawn as rubber band feedback.
    virtual int AddVertexAt(double x, double y);
    // An add-tool click: modifier 0 plain, 1 Ctrl (onto the nearest object
    // of the current layer), 2 Shift.
    virtual void PlaceObjectPoint(double x, double y, int modifier);
    // Starts typing a text at a map point.
    virtual void BeginTextAt(CDC* pDC, double x, double y);
    // The rubber rectangle from the press point to the current point, in
    // NOT: drawing it twice erases it.
    virtual void DrawDragRect();
    // Zooms to a client rectangle (a drag right to left zooms out), or by 2
    // about a click (a rectangle of at most 2 % of the client size).
    virtual void ZoomToRect(int x1, int y1, int x2, int y2, BOOL zoomIn);
    // Shifts the world window by map units and draws the map there.
    virtual void PanBy(double dx, double dy);
    // Shows the map shifted by map units from the back buffer, white where
    // it has left; the world window stays.
    virtual void PreviewPan(double dx, double dy);
    // Moves the selection, or adds moved copies with new ids.
    virtual void CommitMove(double dx, double dy, BOOL copy);
    // Rotates the selection about (cx, cy); the last argument is not read.
    virtual void CommitRotate(double angle, double cx, double cy, int unused);
    // TRUE when the document has a selected object.
    virtual BOOL HasSelection();
    // The document's selection archived; storing with bDelete deletes it.
    virtual void SerializeSelection(CBlockArchive& archive, BOOL bDelete);
    // A layer's selected objects that the selection list does not hold, in
    // the style, over what is drawn.
    virtual void DrawSelectedObjects(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style);
    // Sets the tool's state up after a mode change.
    virtual void PrepareToolMode();
    // Ends every edit in progress and leaves the move or rotate sub-mode.
    virtual void CancelEdit();
    // Sets the mode word and its cursor.
    virtual void SetToolMode(DWORD mode);
    // Frees the work object and every object of the selection list.
    virtual void ClearSelectionList();
    // The object under construction, the selection list and the document's
    // layer state archived; loading with "OBJECT" in the options replaces
    // the selection list.
    virtual void SerializeEditState(CBlockArchive& archive, const CString& options);

    // ---- framework overrides ---------------------------------------------------

    void OnInitialUpdate() override;
    // Paints through a client DC: the back buffer, the highlights, the object
    // under construction, the move or rotate outline and the typed text.
    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- operations of the tools ---------------------------------------------------

    // Commits what is being added (a typed text, a point) or vertex-edited;
    // the store's result, 0 when nothing was committed.
    int FinishObject();
    // One typed character for the add-text tool (from the application
    // view's WM_CHAR: a Windows-1252 byte). A text in a "VNI-" face stores
    // the character's VNI bytes, and Backspace takes off a whole letter.
    void OnTextChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A typed character that Windows-1252 lacks (WM_UNICHAR), which only a
    // text in a "VNI-" face can hold.
    void OnTextUnicodeChar(char32_t c);
    void DrawTypedText(CDC* pDC);
    void PlaceTextCaret(CDC* pDC);
    bool TypingVni() const;
    // The bytes of the last typed letter: one, or in VNI the base letter and
    // the mark bytes after it.
    int LastLetterLength() const;
    // Writes every listed object back; -1 at the first failure, else 1.
    int StoreSelectionList(CEditLayerDoc* pDoc);
    // UpdateScrollBars, then SyncScrollPositions.
    void UpdateScrollState();

    // The selection list.
    void ToggleSelection(GRAPHIC_OBJECT* object);
    BOOL IsInSelectionList(DWORD id) const;
    // TRUE when the selection list holds what the current layer has selected,
    // the objects the move and rotate tools work on: a list made here goes
    // stale when another part of the program changes the layer's selection.
    BOOL HasListedSelection();

    // The remembered layer: stored from and made current in the map.
    void SaveActiveLayer();
    void RestoreActiveLayer();
    // Makes the map's road-graph layer current (nothing without one).
    void ActivateTopologyLayer();

    // The tool that a left click on the map uses, by its tool mode value: the
    // navigation tool while one is on, else the add, move or rotate tool,
    // else the select part; 0 while another tool of the view takes the
    // clicks. The button of exactly that tool shows pressed.
    DWORD ToolInUse();
    // TRUE while a tool of a derived view takes the left clicks instead of
    // the edit tools; never here.
    virtual BOOL OtherToolTakesClicks() { return FALSE; }

    // Recomputes the current cursor from the mode word, or takes the given one
    // as current and restore cursor.
    void UpdateToolCursor(HCURSOR cursor);
    // TRUE, with the id, when the current layer's first selected object is a point.
    BOOL GetSelectedPointId(DWORD& id);
    // The current layer's selected points and texts, in selection order: the
    // only objects "Delete point or text" deletes.
    std::vector<DWORD> SelectedPointAndTextIds();
    // The map layer that a text typed now goes into: the vector layer an
    // edit command makes current, unless it is a road graph (whose clicks go
    // to the route tools); then the first other vector layer that holds
    // texts, else the first other vector layer. -1 when there is none; 0 for
    // a view of a plain layer.
    short TextLayerIndex();
    // The attribute rows of the deleted points among `ids`; "Data could not
    // be deleted." when one of them stays.
    void DeleteAttributeRows(const std::vector<DWORD>& ids);
    // Translated or rotated copy of an object over the back buffer; each
    // ignores a call made while it runs. No tool uses them.
    void DrawMovedCopy(GRAPHIC_OBJECT* object, double dx, double dy);
    void DrawRotatedCopy(GRAPHIC_OBJECT* object, double angle, double cx, double cy);

    // ---- state -------------------------------------------------------------------------

    DWORD m_dwToolMode = TOOL_SELECT;
    CPoint m_ptPress{0, 0};
    CPoint m_ptCurrent{0, 0};
    BOOL m_bCaptured = FALSE;
    GRAPHIC_OBJECT m_newObject;       // the point or text being added
    BOOL m_bFirstPointPending = TRUE; // the next add-tool click starts it
    BOOL m_bInProgress = FALSE;       // it has been started
    GraphicObjectArray m_selectionList;
    GRAPHIC_OBJECT m_workObject; // outline that move and rotate drag
    double m_dCentreX = 0.0;     // centre of the work object, pivot of a rotation
    double m_dCentreY = 0.0;
    double m_dStartAngle = 0.0; // rotate tool angles in degrees
    double m_dCurrentAngle = 0.0;
    OBJECT_STYLE m_highlightStyle;
    OBJECT_STYLE m_newObjectStyle; // for objects that the route view adds
    HPEN m_hRubberBandPen = nullptr;
    HCURSOR m_hCurrentCursor = nullptr; // shown over the client area
    HCURSOR m_hRestoreCursor = nullptr; // the active tool's, back when navigation ends
    HCURSOR m_hDefaultCursor = nullptr; // for modes without their own
    CString m_strTypedText;
    TEXT_HEADER m_typingHeader;
    CRgn m_feedbackRegion; // last inverted as move or rotate feedback
    CPoint m_ptGrabOffset{0, 0};
    CPoint m_ptGrabPoint{0, 0};
    short m_nRememberedLayer = -1; // -1: none remembered yet
    BOOL m_bTextLayerMissing = FALSE; // "Add text" is off for want of a layer

protected:
    CEditLayerView();

    // Message handlers.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    // Commands and their update handlers.
    void OnZoomInRect();
    void OnMoveMap();
    void OnSelectPointOrText();
    void OnAddPoint();
    void OnAddText();
    void OnMovePointOrText();
    void OnRotateText();
    void OnDeletePointOrText();
    // The select tool without going back to the remembered layer, and its
    // update handler; no command is bound to them.
    void OnSelectTool();
    void OnUpdateSelectTool(CCmdUI* pCmdUI);
    void OnUpdateZoomInRect(CCmdUI* pCmdUI);
    void OnUpdateMoveMap(CCmdUI* pCmdUI);
    void OnUpdateSelectPointOrText(CCmdUI* pCmdUI);
    void OnUpdateAddPoint(CCmdUI* pCmdUI);
    void OnUpdateAddText(CCmdUI* pCmdUI);
    void OnUpdateMovePointOrText(CCmdUI* pCmdUI);
    void OnUpdateRotateText(CCmdUI* pCmdUI);
    void OnUpdateDeletePointOrText(CCmdUI* pCmdUI);

    // The parts of a press, a drag and a release.
    void SelectClick(double x, double y);
    void FinishBoxSelect(UINT nFlags, CPoint point);
    void ReleaseAddTool();
    // Takes back a point just added whose attribute row could not be: a
    // place is never kept without its row.
    void WithdrawPoint(CEditLayerDoc* layer, DWORD id);
    void ReleaseMove(UINT nFlags, CPoint point);
    void ReleaseRotate();
    void TrackEditDrag(UINT nFlags, CPoint point);

    // Move and rotate feedback.
    void BuildWorkObject();
    void StoreGrabOffset(CPoint point);
    void ShowMoveRegion();
    void BuildPointMoveRegion();
    void BuildTextMoveRegion();
    void TrackMoveDrag(CPoint point);
    void TrackTextMoveDrag(CPoint point);
    void RotateTextLive(GRAPHIC_OBJECT* copy, double angle, double cx, double cy);
    // The region covered by the glyphs of the current layer's text with this
    // id, drawn into a path; FALSE (and the region left alone) when the text
    // cannot be read or draws nothing.
    BOOL TextGlyphRegion(DWORD id, CRgn* region);
    // Inverts `region` XOR the feedback region, clipped to it, with the
    // brush (the DC's own brush when none), and makes `region` the feedback
    // region.
    void InvertFeedbackChange(CRgn* region, HBRUSH brush);

    // The passes of DrawSelectedObjects.
    void DrawSelectedRegions(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style);
    void DrawSelectedLines(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style);
    void DrawSelectedPoints(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style);
    void DrawSelectedTexts(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style);

    // Map position of a client point.
    double MapX(int x) { return x / GetScale() + m_rcWorld.left; }
    double MapY(int y) { return y / GetScale() + m_rcWorld.top; }
    // The cursor of a mode value: a tool cursor, the arrow, or the default.
    HCURSOR CursorOfMode(DWORD mode);

    DECLARE_MESSAGE_MAP()
};
