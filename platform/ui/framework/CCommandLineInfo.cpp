/*
 * Collects the command line one argument at a time: flags set the shell command or the run mode,
 * and other arguments fill the file and printer names in order. What depends on several arguments
 * is settled at the one marked last, so ParseParam must be called with bLast once, at the end.
 */
#include "platform/ui/framework/CCommandLineInfo.h"

#include <strings.h>

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    // Only the untouched default gives way: a name alone opens the file, while "/p" with a name
    // stays FilePrint.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    if (bLast)
        m_bShowSplash = m_bShowSplash && !m_bRunEmbedded && !m_bRunAutomated;
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    // Case does not matter, and an unknown flag is passed over.
    if (strcasecmp(pszParam, "pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (strcasecmp(pszParam, "p") == 0)
        m_nShellCommand = FilePrint;
    else if (strcasecmp(pszParam, "Unregister") == 0 || strcasecmp(pszParam, "Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (strcasecmp(pszParam, "dde") == 0)
        m_nShellCommand = FileDDE;
    else if (strcasecmp(pszParam, "Embedding") == 0)
        m_bRunEmbedded = TRUE;
    else if (strcasecmp(pszParam, "Automation") == 0)
        m_bRunAutomated = TRUE;
    else if (strcasecmp(pszParam, "nologo") == 0)
        m_bShowSplash = FALSE;
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    // The file name comes first; a print-to command names the printer,
    // driver and port after it.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}
