#include "jx/CPrintEngineApp.h"

#include "jx/jx.h"
#include "jx/jxresources.h"

CPrintEngineApp::CPrintEngineApp()
{
    RegisterJxResources();
    JX_ResetEngine();
}

CPrintEngineApp::~CPrintEngineApp() { JX_CloseEngine(); }

namespace {

// The one object of the library; internal, so that the program's own
// application object of the same name does not take its place.
CPrintEngineApp theApp;

}  // namespace
