#include "platform/dao/JetFile.h"

#include "platform/dao/daodefs.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/jetsignature.h"

#include <mdbtools.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unordered_set>

namespace {

// MSysObjects flags: 0x80000002 marks the engine's own tables, 0x8 a table
// the user has hidden.
constexpr unsigned long kJetHiddenFlag = 0x8;

// A long value (memo or OLE) starts with 12 bytes in the row:
//
// OFFSET SIZE DESCRIPTION
//      0    4 length in bytes (low 30 bits) and where the bytes are (top 2):
//             0x80000000 in the row, after these 12 bytes;
//             0x40000000 in one row of another page, named at offset 4;
//             0 in a chain of rows, the first named at offset 4; each row of
//             the chain starts with the page and row of the next (0 ends it)
//      4    4 page (upper 24 bits) and row (low 8 bits)
//      8    4 unused
constexpr int kLongValueHeader = 12;
constexpr std::uint32_t kInRow = 0x80000000u;
constexpr std::uint32_t kOnePage = 0x40000000u;
constexpr std::uint32_t kLengthMask = 0x3FFFFFFFu;

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t U64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

const char* DeclaredType(const MdbColumn& column, int version, std::string& text)
{
    switch (column.col_type) {
    case MDB_BOOL: return "BIT";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SHORT";
    case MDB_LONGINT: return "LONG";
    case MDB_FLOAT: return "SINGLE";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_NUMERIC: return "DOUBLE";
    case MDB_MONEY: return "CURRENCY";
    case MDB_DATETIME: return "DATETIME";
    case MDB_MEMO: return "LONGTEXT";
    case MDB_BINARY:
    case MDB_OLE: return "LONGBINARY";
    case MDB_REPID: return "TEXT(38)";
    case MDB_TEXT: {
        // Jet 4 counts the size of a text column in bytes of UTF-16.
        const int characters = version == 4 ? column.col_size / 2 : column.col_size;
        text = "TEXT(" + std::to_string(characters < 1 ? 1 : characters > 255 ? 255 : characters) + ")";
        return text.c_str();
    }
    default: return nullptr;
    }
}

// The UTF-16 units of Jet 4 text, which may be kept compressed: after the
// mark FF FE, bytes stand for units of their own value until a 00 byte
// switches to whole units, and the next 00 back.
std::string Jet4Units(const unsigned char* p, std::size_t n)
{
    if (n < 2 || p[0] != 0xFF || p[1] != 0xFE)
        return std::string(reinterpret_cast<const char*>(p), n);
    std::string units;
    units.reserve(2 * n);
    bool compressed = true;
    for (std::size_t i = 2; i < n;) {
        if (p[i] == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            units += static_cast<char>(p[i++]);
            units += '\0';
        } else if (i + 1 < n) {
            units += static_cast<char>(p[i]);
            units += static_cast<char>(p[i + 1]);
            i += 2;
        } else {
            break;
        }
    }
    return units;
}

std::string GuidText(const unsigned char* p)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", U32(p),
                  p[4] | (p[5] << 8), p[6] | (p[7] << 8), p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
    return text;
}

// Whether libmdb can walk the table's map of its data pages without reading
// outside the map or the file:
//
// OFFSET SIZE DESCRIPTION (usage map, type 0)
//      0    1 0
//      1    4 the first page the bitmap stands for
//      5    n bitmap: bit i set when page first + i holds rows of the table
// OFFSET SIZE DESCRIPTION (usage map, type 1)
//      0    1 1
//      1  4*n pages that each hold a bitmap of (page size - 4) * 8 pages
//             after a 4-byte header; 0 for none
bool UsageMapHoldsTogether(const MdbTableDef& table, std::uintmax_t pageCount)
{
    const unsigned char* map = table.usage_map;
    if (!map || table.map_sz < 1)
        return false;
    if (map[0] == 0)
        return table.map_sz >= 5;
    if (map[0] != 1)
        return true; // libmdb then reads the pages one by one up to the end of the file
    for (std::size_t at = 1; at + 4 <= table.map_sz; at += 4)
        if (U32(map + at) >= pageCount)
            return false;
    return true;
}

// One object of the catalog, as ReadSystemObjects reads it.
struct CatalogObject {
    std::unique_ptr<MdbCatalogEntry> entry;
    unsigned long id = 0;
    unsigned long parent = 0; // the Id of the container that lists it
};

struct Catalog {
    std::vector<CatalogObject> objects;
    // The rows the catalog's definition counts: libmdb passes over a row it
    // cannot read without a word.
    unsigned long rowCount = 0;
};

// The Jet object types (MSysObjects.Type) of a table: a local one and the
// two kinds of linked ones.
bool IsTableType(int type)
{
    return type == MDB_TABLE || type == 4 || type == 6;
}

// The objects the file lists in its table MSysObjects (whose definition is
// page 2): name, type, first page, flags and container. libmdb's own catalog
// reader also decodes each object's property block, and a damaged block can
// keep it busy for hours; the program needs none of the properties. No
// objects when the table cannot be read.
Catalog ReadSystemObjects(MdbHandle* mdb, std::uintmax_t pageCount)
{
    Catalog catalog;
    auto& objects = catalog.objects;
    MdbCatalogEntry systemObjects{};
    systemObjects.mdb = mdb;
    systemObjects.object_type = MDB_TABLE;
    systemObjects.table_pg = 2;
    std::snprintf(systemObjects.object_name, sizeof systemObjects.object_name, "%s", "MSysObjects");
    MdbTableDef* table = mdb_read_table(&systemObjects);
    if (!table)
        return catalog;
    if (!UsageMapHoldsTogether(*table, pageCount)) {
        mdb_free_tabledef(table);
        return catalog;
    }
    catalog.rowCount = table->num_rows;
    // libmdb writes bound values with a limit of its bind size.
    std::vector<std::string> values(5, std::string(MDB_BIND_SIZE + 1, '\0'));
    const char* names[] = {"Id", "Name", "Type", "Flags", "ParentId"};
    bool bound = mdb_read_columns(table) != nullptr;
    for (int i = 0; bound && i < 5; ++i)
        bound = mdb_bind_column_by_name(table, const_cast<gchar*>(names[i]), values[i].data(), nullptr) != -1;
    if (bound) {
        mdb_set_bind_size(mdb, MDB_BIND_SIZE);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            CatalogObject object{std::make_unique<MdbCatalogEntry>(),
                                 static_cast<unsigned long>(std::atol(values[0].c_str())),
                                 static_cast<unsigned long>(std::atol(values[4].c_str()))};
            MdbCatalogEntry* entry = object.entry.get();
            entry->mdb = mdb;
            std::snprintf(entry->object_name, sizeof entry->object_name, "%s", values[1].c_str());
            entry->object_type = std::atoi(values[2].c_str()) & 0x7F;
            entry->table_pg = object.id & 0x00FFFFFF;
            entry->flags = static_cast<int>(std::atol(values[3].c_str()));
            objects.push_back(std::move(object));
        }
    }
    mdb_free_tabledef(table);
    return catalog;
}

// The Id of the catalog's container of tables ("Tables", of type 3); 0 when
// the catalog has none.
unsigned long TablesContainer(const Catalog& catalog)
{
    for (const CatalogObject& object : catalog.objects)
        if (object.entry->object_type == 3 && std::strcmp(object.entry->object_name, "Tables") == 0)
            return object.id;
    return 0;
}

// What keeps the catalog's rows from naming every table of the file; empty
// when nothing does. A table the conversion passed over without a word
// would be lost.
std::string CatalogDamage(const Catalog& catalog, const std::function<std::string(const char*)>& name)
{
    if (catalog.objects.size() < catalog.rowCount)
        return "its catalog (MSysObjects) holds " + std::to_string(catalog.rowCount) + " objects, but only " +
               std::to_string(catalog.objects.size()) + " can be read, so a table of the file may be lost";
    const unsigned long tables = TablesContainer(catalog);
    for (const CatalogObject& object : catalog.objects) {
        const MdbCatalogEntry& entry = *object.entry;
        // Jet names every object it lists.
        if (entry.object_name[0] == '\0')
            return "a row of its catalog (MSysObjects) is damaged: it names no object, and may be a table's";
        if (tables != 0 && object.parent == tables && !IsTableType(entry.object_type))
            return "the catalog row of table '" + name(entry.object_name) + "' is damaged (its type is not a table's)";
    }
    return std::string();
}

} // namespace

struct JetFile::Library {
    MdbHandle* mdb = nullptr;
    std::vector<std::unique_ptr<MdbCatalogEntry>> entries; // one per table of m_tables
    // libmdb gives names decoded into UTF-8; Jet 3 names through this page.
    std::optional<AnsiCodePage> jet3Names = AnsiCodePage::Load(AnsiCodePage::kDefault);
    std::uintmax_t pageCount = 0;

    ~Library()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

JetFile::JetFile(const std::string& path, const AnsiCodePage& codePage)
    : m_path(path), m_codePage(codePage), m_library(std::make_unique<Library>())
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        Fail("the file cannot be read");
    const int version = JetVersionByte(path);
    if (version < 0)
        Fail("the file is not a Jet database");
    if (version != MDB_VER_JET3 && version != MDB_VER_JET4)
        Fail("only Jet 3 (Access 97) and Jet 4 (Access 2000-2003) databases can be read");
    m_version = version == MDB_VER_JET3 ? 3 : 4;
    const std::uintmax_t pageSize = m_version == 3 ? 2048 : 4096;
    if (size < 2 * pageSize || size % pageSize != 0)
        Fail("the file is truncated (it ends inside a page)");
    m_library->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!m_library->mdb)
        Fail("the file is damaged (its first page cannot be read)");
    m_library->pageCount = size / pageSize;
    ReadCatalog();
}

JetFile::~JetFile() = default;

void JetFile::Fail(const std::string& reason) const
{
    const std::string text = "The Jet database '" + m_path + "' cannot be read: " + reason + ".";
    ThrowDaoError(daoerr::kBadFormat, CString(text.c_str()));
}

void JetFile::ReadCatalog()
{
    MdbHandle* mdb = m_library->mdb;
    Catalog catalog = ReadSystemObjects(mdb, m_library->pageCount);
    // Every Jet file lists at least its own system tables.
    if (catalog.objects.empty())
        Fail("the file is damaged (its catalog cannot be read)");
    const std::function<std::string(const char*)> name = [&](const char* utf8) {
        const AnsiCodePage& page = m_version == 3 && m_library->jet3Names ? *m_library->jet3Names : m_codePage;
        return page.FromUtf8(utf8);
    };
    if (const std::string damage = CatalogDamage(catalog, name); !damage.empty())
        Fail(damage);
    for (CatalogObject& object : catalog.objects) {
        MdbCatalogEntry* entry = object.entry.get();
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        // libmdb reads a page past the end of the file as whatever its
        // buffer held before.
        if (entry->table_pg == 0 || entry->table_pg >= m_library->pageCount)
            Fail("the definition of table '" + name(entry->object_name) + "' lies outside the file");
        MdbTableDef* definition = mdb_read_table(entry);
        if (!definition || !mdb_read_columns(definition)) {
            if (definition)
                mdb_free_tabledef(definition);
            Fail("the definition of table '" + name(entry->object_name) + "' is damaged");
        }
        JetTable table;
        table.name = name(entry->object_name);
        table.attributes = (static_cast<unsigned long>(entry->flags) & kJetHiddenFlag) ? dbHiddenObject : 0;
        table.rowCount = definition->num_rows;
        // Jet appends no table without a field; the target could not hold one.
        if (definition->num_cols == 0) {
            mdb_free_tabledef(definition);
            Fail("table '" + table.name + "' has no columns");
        }
        for (guint c = 0; c < definition->num_cols; ++c) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(definition->columns, c));
            std::string text;
            const char* declared = DeclaredType(*column, m_version, text);
            if (!declared) {
                // The column lives in the definition: the message is made
                // before the definition is freed.
                const std::string reason = "column '" + name(column->name) + "' of table '" + table.name +
                                           "' has a type (" + std::to_string(column->col_type) +
                                           ") the program cannot hold";
                mdb_free_tabledef(definition);
                Fail(reason);
            }
            JetColumn converted{name(column->name), column->col_type, declared};
            const bool twice = std::any_of(table.columns.begin(), table.columns.end(),
                                           [&](const JetColumn& c) { return SameName(c.name, converted.name); });
            if (converted.name.empty() || twice) {
                mdb_free_tabledef(definition);
                Fail("the definition of table '" + table.name + "' is damaged (its column names)");
            }
            table.columns.push_back(std::move(converted));
        }
        mdb_free_tabledef(definition);
        m_tables.push_back(std::move(table));
        m_library->entries.push_back(std::move(object.entry));
    }
}

namespace {

// Reads the rows of one table; the page being read is the handle's page
// buffer, long values are fetched through its second buffer.
class RowReader {
public:
    RowReader(MdbHandle* mdb, MdbTableDef* table, int version, const AnsiCodePage& codePage, std::uintmax_t fileSize)
        : m_mdb(mdb), m_table(table), m_version(version), m_codePage(codePage), m_fileSize(fileSize),
          m_fields(table->num_cols)
    {
    }

    // Rows in the order libmdb's own table scan visits them, deleted rows
    // left out. Returns the number of rows handed on.
    unsigned long ReadAll(const std::function<void(const std::vector<SqlValue>&)>& handle, std::string& error)
    {
        std::vector<SqlValue> values(m_table->num_cols);
        unsigned long count = 0;
        mdb_rewind_table(m_table);
        while (mdb_read_next_dpg(m_table)) {
            const int rows = mdb_get_int16(m_mdb->pg_buf, m_mdb->fmt->row_count_offset);
            for (int r = 0; r < rows; ++r) {
                if (!CrackRow(r))
                    continue;
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const MdbField& field = m_fields[i];
                    if (field.colnum < 0 || static_cast<guint>(field.colnum) >= m_table->num_cols) {
                        error = "a row names a column the table does not have";
                        return count;
                    }
                    const auto* column =
                        static_cast<const MdbColumn*>(g_ptr_array_index(m_table->columns, field.colnum));
                    if (!Decode(*column, field, values[static_cast<std::size_t>(field.colnum)], error))
                        return count;
                }
                handle(values);
                ++count;
            }
        }
        return count;
    }

private:
    // false for a row slot that holds no row (empty, out of the page, or
    // deleted), as libmdb's scan skips them.
    bool CrackRow(int r)
    {
        int start = 0;
        std::size_t size = 0;
        if (mdb_find_row(m_mdb, r, &start, &size) != 0 || size == 0 || (start & 0x4000))
            return false;
        return mdb_crack_row(m_table, start & 0x1FFF, size, m_fields.data()) >= 0;
    }

    const unsigned char* Bytes(const MdbField& field, int need, std::string& error) const
    {
        if (field.start < 0 || field.siz < need || field.start + field.siz > m_mdb->fmt->pg_size) {
            error = "a value lies outside its page";
            return nullptr;
        }
        return m_mdb->pg_buf + field.start;
    }

    std::string Text(const unsigned char* p, std::size_t n) const
    {
        if (m_version == 3)
            return std::string(reinterpret_cast<const char*>(p), n);
        return m_codePage.FromUtf16(Jet4Units(p, n));
    }

    // The bytes of a long value; false with `error` when its pages do not
    // hold together.
    bool LongValue(const MdbField& field, std::string& out, std::string& error)
    {
        const unsigned char* head = Bytes(field, kLongValueHeader, error);
        if (!head)
            return false;
        const std::uint32_t word = U32(head);
        const std::size_t length = word & kLengthMask;
        out.clear();
        if (word & kInRow) {
            const std::size_t inRow = static_cast<std::size_t>(field.siz - kLongValueHeader);
            out.assign(reinterpret_cast<const char*>(head + kLongValueHeader), std::min(inRow, length));
            return true;
        }
        // The bytes lie in rows of other pages of the file, each row once.
        if (length > m_fileSize) {
            error = "a long value is longer than the file";
            return false;
        }
        std::uint32_t next = U32(head + 4);
        const bool chained = !(word & kOnePage);
        std::unordered_set<std::uint32_t> visited;
        while (next != 0 && out.size() < length) {
            void* page = nullptr;
            int offset = 0;
            std::size_t size = 0;
            if (!visited.insert(next).second) {
                error = "a long value's chain runs in a circle";
                return false;
            }
            if (mdb_find_pg_row(m_mdb, static_cast<int>(next), &page, &offset, &size) != 0 || offset < 0 ||
                offset + size > static_cast<std::size_t>(m_mdb->fmt->pg_size)) {
                error = "a long value names a page that cannot be read";
                return false;
            }
            const unsigned char* p = static_cast<const unsigned char*>(page) + offset;
            if (chained) {
                if (size < 4) {
                    error = "a long value's chain is damaged";
                    return false;
                }
                next = U32(p);
                p += 4;
                size -= 4;
            } else {
                next = 0;
            }
            out.append(reinterpret_cast<const char*>(p), std::min(size, length - out.size()));
        }
        if (out.size() != length) {
            error = "a long value is shorter than its length says";
            return false;
        }
        return true;
    }

    bool Decode(const MdbColumn& column, const MdbField& field, SqlValue& value, std::string& error)
    {
        // A Yes/No value is kept in the row's null bits: set means Yes.
        if (column.col_type == MDB_BOOL) {
            value = SqlValue::Integer(field.is_null ? 0 : 1);
            return true;
        }
        if (field.is_null) {
            value = SqlValue::Null();
            return true;
        }
        const unsigned char* p = nullptr;
        auto fixed = [&](int size) { return (p = Bytes(field, size, error)) != nullptr; };
        switch (column.col_type) {
        case MDB_BYTE:
            if (!fixed(1))
                return false;
            value = SqlValue::Integer(p[0]);
            return true;
        case MDB_INT:
            if (!fixed(2))
                return false;
            value = SqlValue::Integer(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
            return true;
        case MDB_LONGINT:
            if (!fixed(4))
                return false;
            value = SqlValue::Integer(static_cast<std::int32_t>(U32(p)));
            return true;
        case MDB_FLOAT: {
            if (!fixed(4))
                return false;
            float f = 0;
            const std::uint32_t bits = U32(p);
            std::memcpy(&f, &bits, sizeof f);
            value = SqlValue::Real(f);
            return true;
        }
        case MDB_DOUBLE:
        case MDB_DATETIME: {
            if (!fixed(8))
                return false;
            double d = 0;
            const std::uint64_t bits = U64(p);
            std::memcpy(&d, &bits, sizeof d);
            value = SqlValue::Real(d);
            return true;
        }
        case MDB_MONEY:
            if (!fixed(8))
                return false;
            value = SqlValue::Real(static_cast<double>(static_cast<std::int64_t>(U64(p))) / 10000.0);
            return true;
        case MDB_NUMERIC: {
            if (!fixed(17))
                return false;
            char* text = mdb_numeric_to_string(m_mdb, field.start, column.col_scale, column.col_prec);
            value = SqlValue::Real(text ? std::strtod(text, nullptr) : 0.0);
            g_free(text);
            return true;
        }
        case MDB_REPID:
            if (!fixed(16))
                return false;
            value = SqlValue::Text(GuidText(p));
            return true;
        case MDB_TEXT:
            if (!fixed(0))
                return false;
            value = SqlValue::Text(Text(p, static_cast<std::size_t>(field.siz)));
            return true;
        case MDB_BINARY:
            if (!fixed(0))
                return false;
            value = SqlValue::Blob(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(field.siz)));
            return true;
        case MDB_MEMO:
        case MDB_OLE: {
            std::string bytes;
            if (!LongValue(field, bytes, error))
                return false;
            value = column.col_type == MDB_OLE
                        ? SqlValue::Blob(std::move(bytes))
                        : SqlValue::Text(Text(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
            return true;
        }
        default: error = "a column has a type the program cannot hold"; return false;
        }
    }

    MdbHandle* m_mdb;
    MdbTableDef* m_table;
    int m_version;
    const AnsiCodePage& m_codePage;
    std::uintmax_t m_fileSize;
    std::vector<MdbField> m_fields;
};

} // namespace

void JetFile::ReadRows(std::size_t index, const std::function<void(const std::vector<SqlValue>&)>& row)
{
    const JetTable& table = m_tables.at(index);
    MdbTableDef* definition = mdb_read_table(m_library->entries[index].get());
    if (!definition || !mdb_read_columns(definition) || definition->num_cols != table.columns.size() ||
        !UsageMapHoldsTogether(*definition, m_library->pageCount)) {
        if (definition)
            mdb_free_tabledef(definition);
        Fail("the definition of table '" + table.name + "' is damaged");
    }
    std::string error;
    unsigned long count = 0;
    try {
        const std::uintmax_t fileSize =
            m_library->pageCount * static_cast<std::uintmax_t>(m_library->mdb->fmt->pg_size);
        count = RowReader(m_library->mdb, definition, m_version, m_codePage, fileSize).ReadAll(row, error);
    } catch (...) {
        mdb_free_tabledef(definition);
        throw;
    }
    mdb_free_tabledef(definition);
    if (!error.empty())
        Fail("table '" + table.name + "' is damaged: " + error);
    // libmdb ends a scan quietly at a page it cannot read; the row count of
    // the table's definition tells a truncated or damaged file.
    if (count != table.rowCount)
        Fail("table '" + table.name + "' holds " + std::to_string(table.rowCount) + " rows, but only " +
             std::to_string(count) + " can be read");
}
