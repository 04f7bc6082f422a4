/*
 * Packs a media kind and path into a fixed-size record, stores it as a byte array in a database
 * field and reads it back. Writing goes from the struct through a byte array into a safe array
 * held by a variant; reading checks type, size and magic before it hands anything out. Failures
 * are reported as -1.
 */
#include "app/search/mediablob.h"

#include "engine/stringutil.h"

#include "platform/base/CException.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/COleVariant.h"

#include <cstring>

int MediaBlobToBytes(const MEDIA_BLOB* blob, CByteArray* bytes)
{
    try {
        bytes->SetSize(sizeof(MEDIA_BLOB));
    } catch (CMemoryException&) {
        return -1;
    }
    std::memcpy(bytes->GetData(), blob, sizeof(MEDIA_BLOB));
    return 0;
}

int WriteMediaBlob(DWORD kind, const CString& path, CDaoRecordset* recordset, LPCTSTR fieldName)
{
    MEDIA_BLOB blob;
    // Clearing the whole struct keeps leftover stack bytes behind the two texts out of the
    // database.
    std::memset(&blob, 0, sizeof blob);
    SetFieldText(blob.szMagic, MEDIA_BLOB_MAGIC);
    blob.dwKind = kind;
    SetFieldText(blob.szPath, path.GetString());
    CByteArray bytes;
    if (MediaBlobToBytes(&blob, &bytes) != 0)
        return -1;

    COleVariant value;
    value.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.GetSize()));
    if (!value.parray)
        return -1;
    // The tag is set only once the array exists; from then on the variant owns the array and frees
    // it on every return.
    value.vt = VT_ARRAY | VT_UI1;
    void* data = nullptr;
    if (SafeArrayAccessData(value.parray, &data) != S_OK)
        return -1;
    std::memcpy(data, bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()));
    SafeArrayUnaccessData(value.parray);
    try {
        // This only sets the field: the caller must have begun the new record and must save it
        // afterwards.
        recordset->SetFieldValue(fieldName, value);
    } catch (CDaoException&) {
        return -1;
    } catch (CMemoryException&) {
        return -1;
    }
    return 0;
}

int ReadMediaBlob(DWORD* kind, CString* path, CDaoRecordset* recordset, LPCTSTR fieldName)
{
    MEDIA_BLOB blob;
    try {
        COleVariant value = recordset->GetFieldValue(fieldName);
        // The size is checked before the copy below; a longer array passes and its extra bytes are
        // ignored.
        if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray || value.parray->rgsabound[0].cElements < sizeof blob)
            return -1;
        void* data = nullptr;
        if (SafeArrayAccessData(value.parray, &data) != S_OK)
            return -1;
        std::memcpy(&blob, data, sizeof blob);
        SafeArrayUnaccessData(value.parray);
    } catch (CDaoException&) {
        return -1;
    } catch (CMemoryException&) {
        return -1;
    }
    // Compares 13 bytes, the 12 characters and their NUL, so a longer text that merely begins with
    // the magic is rejected.
    if (std::memcmp(blob.szMagic, MEDIA_BLOB_MAGIC, sizeof MEDIA_BLOB_MAGIC) != 0)
        return -1;
    *kind = blob.dwKind;
    *path = GetFieldText(blob.szPath);
    return 0;
}
