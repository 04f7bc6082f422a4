#pragma once

// The framework's reading of the command line: a file name to open, and the
// standard flags ("/nologo" or "-nologo" turns the splash screen off; "/p"
// prints, "/pt" prints to a printer; "/Embedding", "/Automation",
// "/Unregserver" and "/dde" are the shell's). The shell command that follows
// is FileOpen with a name, FileNew without one.

#include "platform/base/CString.h"
#include "platform/base/CObject.h"
#include "platform/base/wintypes.h"

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;

    // One argument; bFlag when it began with '/' or '-' (which is left out
    // of pszParam), bLast for the last argument.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
};
