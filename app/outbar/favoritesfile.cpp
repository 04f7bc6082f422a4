/*
 * Loads and saves a map's favourites through the framework's archive classes. Both directions hand
 * each record to its own Serialize, so the count in front is the only part of the layout handled
 * here. Exceptions from the archive or file stop at these functions and become a result code or
 * FALSE, with an optional reason text.
 */
#include "app/outbar/favoritesfile.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/winpath.h"

namespace {

// A record with two empty strings: two u32 and two one-byte lengths.
constexpr DWORD kSmallestRecord = 10;

} // namespace

FavoritesFileRead ReadFavoritesFile(const CString& path, CArray<CFavoriteRecord>& records, CString* reason)
{
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite))
        return FavoritesFileRead::cannotOpen;
    auto damaged = [&](const CString& why) {
        if (reason)
            *reason = why;
        return FavoritesFileRead::damaged;
    };
    try {
        const DWORD length = file.GetLength();
        // This check also keeps length - 4 below from wrapping round, as DWORD is unsigned.
        if (length < 4)
            return damaged("it is too short to hold its count of favourites");
        CArchive ar(&file, CArchive::load);
        DWORD count = 0;
        ar >> count;
        // A file of 24 bytes has room for (24 - 4) / 10 = 2 records, so a count of 3 is refused.
        if (count > (length - 4) / kSmallestRecord) {
            CString why;
            why.Format("it counts %lu favourites but has room for at most %lu", static_cast<unsigned long>(count),
                       static_cast<unsigned long>((length - 4) / kSmallestRecord));
            return damaged(why);
        }
        // An exception part-way leaves only this local list half filled.
        CArray<CFavoriteRecord> read;
        for (DWORD i = 0; i < count; ++i) {
            CFavoriteRecord record;
            record.Serialize(ar);
            read.Add(record);
        }
        ar.Close();
        records.RemoveAll();
        for (int i = 0; i < read.GetSize(); ++i)
            records.Add(read[i]);
    } catch (CArchiveException&) {
        return damaged("it ends inside a favourite");
    } catch (CFileException& e) {
        return damaged(e.GetErrorText().c_str());
    } catch (CMemoryException&) {
        return damaged("it holds more than memory can take");
    }
    return FavoritesFileRead::read;
}

BOOL WriteFavoritesFile(const CString& path, const CArray<CFavoriteRecord>& records, CString* reason)
{
    SafeFileWriter file;
    CFileException error;
    auto failed = [&](const CFileException& e) {
        if (reason) {
            // The copy lets the caller's path replace whatever file name the exception carried.
            CFileException named = e;
            named.m_strFileName = DisplayPath(path.str());
            *reason = named.GetErrorText().c_str();
        }
        return FALSE;
    };
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite, &error))
        return failed(error);
    try {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(records.GetSize());
        for (int i = 0; i < records.GetSize(); ++i) {
            // Serialize also loads, so it cannot run on a const element; a copy is stored instead.
            CFavoriteRecord record = records[i];
            record.Serialize(ar);
        }
        // The archive closes first because it still has buffered bytes to pass to the file.
        ar.Close();
        file.Close();
    } catch (CFileException& e) {
        file.Abort();
        return failed(e);
    } catch (CException&) {
        file.Abort();
        return failed(CFileException(CFileException::generic));
    }
    return TRUE;
}
