#pragma once

// The framework's archive: a buffered stream of little-endian values over a
// CFile, either storing or loading. Files that the system writes through an
// archive (favourites, layer states) keep the framework's byte layout:
//
//   value            bytes
//   BYTE, char       1
//   WORD, short      2, little-endian
//   LONG, DWORD      4, little-endian (int and UINT are the same types here)
//   float, double    4 and 8, IEEE little-endian
//   CString          length prefix, then the bytes (no terminator):
//                      length < 255:        1 byte
//                      length < 0xFFFE:     FF, then the length as WORD
//                      otherwise:           FF FF FF, then the length as DWORD
//
// A loaded prefix FF FE (a string written by a wide-character program) is
// followed by a second prefix counting 16-bit characters; they are read and
// kept as bytes, '?' for those beyond one byte. Seven FF bytes are
// followed by a 64-bit length (refused beyond what a CString holds).
//
// Kept: IsStoring/IsLoading, raw Read (fewer bytes at the end) and Write,
// Flush (a loading archive gives the bytes it read ahead back to the file, so
// the file position is where the archive stopped), Close, Abort, GetFile.
// A value that cannot be read whole throws CArchiveException::endOfFile;
// reading a storing archive or writing a loading one throws writeOnly or
// readOnly; errors of the file pass through as CFileException.
// Left out: object serialization with class records (WriteObject,
// ReadObject, schemas), WriteCount/ReadCount, text lines, and the caller's
// buffer (the archive always uses its own of the size asked for).

#include "platform/base/CException.h"
#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <vector>

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive unless bNoFlushOnDelete is set; errors are lost
    // here, so writers call Close themselves.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_cur == m_max; }
    CFile* GetFile() const { return m_pFile; }

    // The bytes read: nMax, or fewer at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Stores the buffered bytes; a loading archive seeks the file back over
    // the bytes it read ahead.
    void Flush();
    // Flush, then the archive is detached from its file (the file stays open).
    void Close();
    // Detaches without writing what is buffered.
    void Abort();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(short w) { return *this << static_cast<WORD>(w); }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(short& w);

    // The framework's string layout (above).
    void WriteStringValue(const CString& s);
    CString ReadStringValue();

private:
    void CheckStoring();
    void CheckLoading();
    // Reads exactly n bytes or throws endOfFile.
    void ReadExact(void* p, UINT n);
    [[noreturn]] void ThrowArchive(int cause) const;
    std::size_t ReadLengthPrefix();

    CFile* m_pFile;
    UINT m_nMode;
    std::string m_strFileName;
    std::vector<BYTE> m_buf;
    std::size_t m_cur = 0; // next byte to read or write
    std::size_t m_max = 0; // end of the bytes read ahead (loading)
};

CArchive& operator<<(CArchive& ar, const CString& s);
CArchive& operator>>(CArchive& ar, CString& s);
