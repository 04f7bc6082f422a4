#pragma once

// What the framework passes down while it makes a frame and its view for a
// document: the view's class, the document, the template, and the frame.

#include "platform/base/CObject.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

class CCreateContext {
public:
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
