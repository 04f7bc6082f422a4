#pragma once

// The library's application object: made when the library is loaded, which
// makes the print engine, and destroyed when it is unloaded, which closes
// it. It is not the program's application object (AfxGetApp stays the
// program's), because the platform keeps one of those per process.

class CPrintEngineApp {
public:
    CPrintEngineApp();
    ~CPrintEngineApp();
    CPrintEngineApp(const CPrintEngineApp&) = delete;
    CPrintEngineApp& operator=(const CPrintEngineApp&) = delete;
};
