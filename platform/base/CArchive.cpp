/*
 * Moves typed values between memory and a CFile through one buffer, in a byte order that does not
 * depend on the machine. The typed operators turn a value into bytes and pass them to Write, or
 * fetch them with ReadExact, which sits on Read and turns a short read into an exception. When
 * storing, m_cur counts the bytes waiting to be written; when loading, the bytes from m_cur up to
 * m_max are read ahead but not yet handed out. While the archive is attached, the file's own
 * position therefore differs from the archive's until Flush or Close brings them together.
 */
#include "platform/base/CArchive.h"

#include "platform/base/CFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Bytes a string read grows by at a time, so a damaged length in a short
// file ends in endOfFile instead of a huge allocation.
constexpr std::size_t kStringStep = 65536;

template <class T>
void PutLittleEndian(BYTE* p, T v)
{
    // The lowest byte goes first whatever the machine's order: the WORD 0x1234 becomes 34 12.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<BYTE>(static_cast<std::uint64_t>(v) >> (8 * i));
}

template <class T>
T GetLittleEndian(const BYTE* p)
{
    std::uint64_t v = 0;
    // Each byte is widened to 64 bits before the shift, since an 8-byte value needs shifts of up
    // to 56.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_buf(static_cast<std::size_t>(std::max(nBufSize, 128)))
{
    // The name is copied because the exceptions carry it and m_pFile becomes null on Close or
    // Abort.
    if (pFile)
        m_strFileName = pFile->GetFilePath().str();
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete a storing archive drops its pending bytes, and a loading one leaves
    // the file where reading ahead took it. The Abort below also clears up after a Close that
    // threw.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException&) {
            // A destructor cannot report; writers that care call Close.
        }
    }
    Abort();
}

void CArchive::ThrowArchive(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName.c_str());
}

void CArchive::CheckStoring()
{
    if (!IsStoring())
        ThrowArchive(CArchiveException::readOnly);
}

void CArchive::CheckLoading()
{
    if (!IsLoading())
        ThrowArchive(CArchiveException::writeOnly);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        // The file is touched only when the buffer is used up, so bytes already read ahead are
        // handed out first and order is kept. A short refill does not end the loop; only a refill
        // of 0 bytes does.
        if (m_cur == m_max) {
            // Large reads go straight to the file; small ones refill the buffer.
            if (nMax - done >= m_buf.size())
                return done + m_pFile->Read(out + done, nMax - done);
            m_cur = 0;
            m_max = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
            if (m_max == 0)
                break;
        }
        std::size_t n = std::min<std::size_t>(m_max - m_cur, nMax - done);
        std::memcpy(out + done, m_buf.data() + m_cur, n);
        m_cur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExact(void* p, UINT n)
{
    if (Read(p, n) != n)
        ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    // A block at least as large as the buffer bypasses it, but what is waiting must go out first
    // or the bytes would land out of order. A smaller block that does not fit beside the pending
    // bytes fits once Flush has reset m_cur to 0.
    if (nMax >= m_buf.size()) {
        Flush();
        m_pFile->Write(in, nMax);
        return;
    }
    if (m_cur + nMax > m_buf.size())
        Flush();
    std::memcpy(m_buf.data() + m_cur, in, nMax);
    m_cur += nMax;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsLoading()) {
        // The step back covers the unread bytes only: with 4096 read ahead and 10 consumed, the
        // file moves back 4086.
        if (m_max != m_cur)
            m_pFile->Seek(-static_cast<LONG>(m_max - m_cur), CFile::current);
        m_cur = m_max = 0;
        return;
    }
    if (m_cur > 0) {
        UINT n = static_cast<UINT>(m_cur);
        m_cur = 0; // a failed write does not leave the bytes to be written twice
        m_pFile->Write(m_buf.data(), n);
    }
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_cur = m_max = 0;
    m_pFile = nullptr;
}

CArchive& CArchive::operator<<(BYTE by)
{
    Write(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w)
{
    BYTE b[2];
    PutLittleEndian(b, w);
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(LONG l)
{
    // The bit pattern is kept, so -1 is stored as FF FF FF FF and the matching load casts it back.
    return *this << static_cast<DWORD>(l);
}

CArchive& CArchive::operator<<(DWORD dw)
{
    BYTE b[4];
    PutLittleEndian(b, dw);
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    // Copying the bytes keeps the exact bit pattern; a cast would convert the number and lose its
    // fraction.
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return *this << static_cast<DWORD>(bits);
}

CArchive& CArchive::operator<<(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    BYTE b[8];
    PutLittleEndian(b, bits);
    Write(b, 8);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by)
{
    ReadExact(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    BYTE b[2];
    ReadExact(b, 2);
    w = GetLittleEndian<WORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(LONG& l)
{
    DWORD dw;
    *this >> dw;
    l = static_cast<LONG>(dw);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw)
{
    BYTE b[4];
    ReadExact(b, 4);
    dw = GetLittleEndian<DWORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits;
    *this >> bits;
    std::memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    BYTE b[8];
    ReadExact(b, 8);
    std::uint64_t bits = GetLittleEndian<std::uint64_t>(b);
    std::memcpy(&d, &bits, 8);
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    BYTE by;
    *this >> by;
    ch = static_cast<char>(by);
    return *this;
}

CArchive& CArchive::operator>>(short& w)
{
    WORD v;
    *this >> v;
    w = static_cast<short>(v);
    return *this;
}

void CArchive::WriteStringValue(const CString& s)
{
    std::size_t n = static_cast<std::size_t>(s.GetLength());
    // FF in the first byte announces a longer prefix, so 254 is the largest one-byte length; 300
    // is stored as FF 2C 01. The WORD form stops at 0xFFFD because ReadLengthPrefix takes FFFE as
    // the wide-string mark and FFFF as the step to a DWORD.
    if (n < 255) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
    }
    Write(s.GetString(), static_cast<UINT>(n));
}

// The length after the first prefix byte of FF; SIZE_MAX marks a wide string.
std::size_t CArchive::ReadLengthPrefix()
{
    BYTE by;
    *this >> by;
    if (by < 0xFF)
        return by;
    WORD w;
    *this >> w;
    if (w == 0xFFFE)
        return SIZE_MAX;
    if (w < 0xFFFF)
        return w;
    DWORD dw;
    *this >> dw;
    if (dw < 0xFFFFFFFF)
        return dw;
    BYTE b[8];
    ReadExact(b, 8);
    std::uint64_t len = GetLittleEndian<std::uint64_t>(b);
    if (len > static_cast<std::uint64_t>(INT_MAX))
        ThrowArchive(CArchiveException::genericException);
    return static_cast<std::size_t>(len);
}

CString CArchive::ReadStringValue()
{
    std::size_t len = ReadLengthPrefix();
    bool wide = len == SIZE_MAX;
    if (wide) {
        // The mark carries no length itself; the real count follows as a second prefix, and a
        // second mark there is refused.
        len = ReadLengthPrefix();
        if (len == SIZE_MAX)
            ThrowArchive(CArchiveException::genericException);
    }
    std::size_t bytes = wide ? len * 2 : len;
    if (bytes > static_cast<std::size_t>(INT_MAX))
        ThrowArchive(CArchiveException::genericException);
    std::string raw;
    // The string grows only as data arrives, and ReadExact throws at the first piece the file
    // cannot fill.
    while (raw.size() < bytes) {
        std::size_t piece = std::min(kStringStep, bytes - raw.size());
        std::size_t at = raw.size();
        raw.resize(at + piece);
        ReadExact(raw.data() + at, static_cast<UINT>(piece));
    }
    if (!wide)
        return CString(std::move(raw));
    std::string narrow(len, '?');
    for (std::size_t i = 0; i < len; ++i) {
        // Units are low byte first: 41 00 gives 0x41 and is kept as 'A', while AC 20 gives 0x20AC,
        // too large for a byte, so the prefilled '?' stays.
        unsigned unit = static_cast<BYTE>(raw[2 * i]) | (static_cast<unsigned>(static_cast<BYTE>(raw[2 * i + 1])) << 8);
        if (unit < 0x100)
            narrow[i] = static_cast<char>(unit);
    }
    return CString(std::move(narrow));
}

CArchive& operator<<(CArchive& ar, const CString& s)
{
    ar.WriteStringValue(s);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s)
{
    s = ar.ReadStringValue();
    return ar;
}
