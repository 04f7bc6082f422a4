/*
 * Reads a Jet statement by backtracking and builds the matching SQL pieces and parameters. Each
 * clause method reads its part and calls a continuation with the position behind it; the chain
 * ends in End, which resolves the names against the database. A false result travels back up the
 * chain, each method takes back what it added to the shared reading, and Name tries the next
 * possible closing bracket. The first reading that resolves becomes the query. If none does, Run
 * throws a syntax error or the first name error met.
 */
#include "platform/dao/JetQuery.h"

#include "platform/dao/daoerror.h"
#include "platform/dao/sqltext.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

namespace {

// A statement that can be read in very many ways is refused rather than
// explored to the end.
constexpr int kParseBudget = 100000;

// One term of the WHERE clause. For a ? the literal already holds a copy of the given value, so
// Resolve treats both kinds alike.
struct Condition {
    std::string field;
    std::string op; // "=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE"
    SqlValue literal;
    bool given = false; // a ? taking the next given value
};

struct Order {
    std::string field;
    bool descending = false;
};

// The statement as read, names not yet resolved.
struct Reading {
    // When set, `fields` stays empty and Resolve lists the columns of the table instead.
    bool allFields = false;
    std::vector<std::string> fields;
    std::string table;
    std::vector<Condition> conditions;
    std::vector<Order> orders;
};

// Takes an unsigned char because plain char may be signed, which would make the test for 0x80 and
// above fail; callers cast first.
bool IsNameChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// These words can be names only inside brackets: [Order] is a field, a plain Order is not.
bool IsKeyword(std::string_view word)
{
    for (const char* k : {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "LIKE", "ORDER", "BY", "ASC", "DESC"})
        if (SameName(word, k))
            return true;
    return false;
}

class Parser {
public:
    // The text and the values are held by reference, not copied, so both must outlive the parser.
    Parser(sqlite3* db, std::string_view text, const std::vector<SqlValue>& values)
        : m_db(db), m_text(text), m_values(values)
    {
    }

    JetQuery Run();

private:
    using Next = std::function<bool(std::size_t)>;
    using NameNext = std::function<bool(const std::string&, std::size_t)>;

    std::size_t Skip(std::size_t p) const;
    // Position after `word` at p (after spaces), or npos.
    std::size_t Keyword(std::size_t p, const char* word) const;
    bool Spend();

    // In the methods that take `next`, and in Statement, true means that the whole statement was
    // read and its names exist, not just that this part fitted.
    bool Statement(std::size_t p);
    bool Name(std::size_t p, const NameNext& next);
    bool FieldList(std::size_t p, const Next& next);
    bool Where(std::size_t p, const Next& next);
    bool Conditions(std::size_t p, const Next& next);
    bool OrderBy(std::size_t p, const Next& next);
    bool OrderList(std::size_t p, const Next& next);
    // Takes no continuation because a literal can be read in one way only; `after` is set only on
    // success.
    std::optional<SqlValue> Literal(std::size_t p, std::size_t& after, bool textOnly) const;
    // The given values that the ? read so far have taken.
    std::size_t GivenTaken() const;
    bool End(std::size_t p);

    // true when every name of the reading exists; the query is built then.
    bool Resolve();
    // The pointer leads into m_tables and stays valid while other tables are added, since a map
    // doesn't move its entries.
    const TableSchema* Table(const std::string& name);

    sqlite3* m_db;
    std::string_view m_text;
    const std::vector<SqlValue>& m_values;
    // Shared by all the clause methods and used like a stack: whatever a failed attempt pushed is
    // popped before the next attempt.
    Reading m_reading;
    int m_budget = kParseBudget;
    // Set once a reading got through the grammar, which lets Run tell an unknown name from bad
    // syntax.
    bool m_sawReading = false;
    CString m_resolveError;
    LONG m_resolveCode = daoerr::kTableNotFound;
    // Missing tables are remembered too, as empty entries, so backtracking doesn't ask the
    // database again for the same name.
    std::map<std::string, std::optional<TableSchema>> m_tables;
    JetQuery m_query;
};

std::size_t Parser::Skip(std::size_t p) const
{
    while (p < m_text.size() && IsSpace(m_text[p]))
        ++p;
    return p;
}

std::size_t Parser::Keyword(std::size_t p, const char* word) const
{
    p = Skip(p);
    std::size_t n = std::char_traits<char>::length(word);
    if (p + n > m_text.size() || !SameName(m_text.substr(p, n), word))
        return std::string_view::npos;
    // The word must end here, so "ORDERS" is not taken for ORDER; a bracket may follow directly,
    // as in "FROM[T]".
    if (p + n < m_text.size() && IsNameChar(static_cast<unsigned char>(m_text[p + n])))
        return std::string_view::npos;
    return p + n;
}

// Called once for each attempt to read a name. It throws rather than returning false, because
// false would only send the parser on to the next reading.
bool Parser::Spend()
{
    if (--m_budget > 0)
        return true;
    ThrowDaoError(daoerr::kSyntax, "The statement is too complex to read.");
}

bool Parser::Name(std::size_t p, const NameNext& next)
{
    Spend();
    p = Skip(p);
    if (p >= m_text.size())
        return false;
    if (m_text[p] == '[') {
        // Every closing bracket may end the name; take them in turn.
        for (std::size_t close = m_text.find(']', p + 1); close != std::string_view::npos;
             close = m_text.find(']', close + 1)) {
            // The shortest name comes first. For "[a]b] FROM T" the name "a" is tried, the rest
            // "b] FROM T" doesn't fit, and the next bracket gives "a]b". An empty name is passed
            // over.
            if (close > p + 1 && next(std::string(m_text.substr(p + 1, close - p - 1)), close + 1))
                return true;
        }
        return false;
    }
    // A plain word has just one reading, so the continuation is called at most once.
    std::size_t end = p;
    while (end < m_text.size() && IsNameChar(static_cast<unsigned char>(m_text[end])))
        ++end;
    std::string word(m_text.substr(p, end - p));
    if (word.empty() || IsKeyword(word) || (word[0] >= '0' && word[0] <= '9'))
        return false;
    return next(word, end);
}

bool Parser::FieldList(std::size_t p, const Next& next)
{
    return Name(p, [&](const std::string& field, std::size_t q) {
        // The field must be in the reading before the rest is read, because Resolve runs inside
        // that call. If the rest fails, the pop restores the list for the next try of the name.
        m_reading.fields.push_back(field);
        q = Skip(q);
        bool done = (q < m_text.size() && m_text[q] == ',') ? FieldList(q + 1, next) : next(q);
        if (!done)
            m_reading.fields.pop_back();
        return done;
    });
}

bool Parser::Statement(std::size_t p)
{
    p = Keyword(p, "SELECT");
    if (p == std::string_view::npos)
        return false;
    auto fromTable = [&](std::size_t q) {
        q = Keyword(q, "FROM");
        if (q == std::string_view::npos)
            return false;
        return Name(q, [&](const std::string& table, std::size_t r) {
            // Simply overwritten by each attempt, so it needs no undoing.
            m_reading.table = table;
            return Where(r, [&](std::size_t s) { return OrderBy(s, [&](std::size_t t) { return End(t); }); });
        });
    };
    std::size_t star = Skip(p);
    if (star < m_text.size() && m_text[star] == '*') {
        m_reading.allFields = true;
        return fromTable(star + 1);
    }
    m_reading.allFields = false;
    return FieldList(p, fromTable);
}

bool Parser::Where(std::size_t p, const Next& next)
{
    std::size_t q = Keyword(p, "WHERE");
    // Without a WHERE the position is passed on unchanged; text that belongs to no clause is
    // refused later by End.
    if (q == std::string_view::npos)
        return next(p);
    return Conditions(q, next);
}

bool Parser::Conditions(std::size_t p, const Next& next)
{
    return Name(p, [&](const std::string& field, std::size_t q) {
        Condition c{field, "", {}};
        std::size_t after = std::string_view::npos;
        bool textOnly = false;
        q = Skip(q);
        // NOT is accepted only before LIKE; otherwise `after` stays npos and the condition fails
        // below.
        if (std::size_t k = Keyword(q, "NOT"); k != std::string_view::npos) {
            after = Keyword(k, "LIKE");
            c.op = "NOT LIKE";
            textOnly = true;
        } else if (std::size_t l = Keyword(q, "LIKE"); l != std::string_view::npos) {
            after = l;
            c.op = "LIKE";
            textOnly = true;
        } else {
            // The two-character operators come first. With "<" ahead of "<=", the condition "a <=
            // 5" would leave "= 5" to be read as a literal, and fail.
            for (const char* op : {"<=", ">=", "<>", "=", "<", ">"}) {
                std::string_view o(op);
                if (m_text.substr(q, o.size()) == o) {
                    c.op = op;
                    after = q + o.size();
                    break;
                }
            }
        }
        if (after == std::string_view::npos)
            return false;
        std::size_t end = 0;
        std::size_t mark = Skip(after);
        if (mark < m_text.size() && m_text[mark] == '?') {
            // The conditions already in the reading tell which value is next: with one ? taken
            // before, this one gets m_values[1]. This condition must not be pushed until the value
            // is fetched.
            if (GivenTaken() >= m_values.size())
                return false;
            c.literal = m_values[GivenTaken()];
            c.given = true;
            end = mark + 1;
        } else {
            std::optional<SqlValue> literal = Literal(after, end, textOnly);
            if (!literal)
                return false;
            c.literal = std::move(*literal);
        }
        m_reading.conditions.push_back(std::move(c));
        bool done = false;
        // After AND another condition has to follow.
        if (std::size_t a = Keyword(end, "AND"); a != std::string_view::npos)
            done = Conditions(a, next);
        else
            done = next(end);
        if (!done)
            m_reading.conditions.pop_back();
        return done;
    });
}

bool Parser::OrderBy(std::size_t p, const Next& next)
{
    std::size_t q = Keyword(p, "ORDER");
    if (q == std::string_view::npos)
        return next(p);
    // ORDER commits to the clause, so a missing BY fails the reading.
    q = Keyword(q, "BY");
    if (q == std::string_view::npos)
        return false;
    return OrderList(q, next);
}

bool Parser::OrderList(std::size_t p, const Next& next)
{
    return Name(p, [&](const std::string& field, std::size_t q) {
        Order o{field, false};
        // The direction belongs to the field just read: in "[a] DESC, [b]" only a is descending.
        if (std::size_t d = Keyword(q, "DESC"); d != std::string_view::npos) {
            o.descending = true;
            q = d;
        } else if (std::size_t a = Keyword(q, "ASC"); a != std::string_view::npos) {
            q = a;
        }
        m_reading.orders.push_back(o);
        q = Skip(q);
        bool done = (q < m_text.size() && m_text[q] == ',') ? OrderList(q + 1, next) : next(q);
        if (!done)
            m_reading.orders.pop_back();
        return done;
    });
}

// Reads quoted text or a number at p and returns nothing if neither is there. With `textOnly`, as
// after LIKE, a number is refused.
std::optional<SqlValue> Parser::Literal(std::size_t p, std::size_t& after, bool textOnly) const
{
    p = Skip(p);
    if (p >= m_text.size())
        return std::nullopt;
    char quote = m_text[p];
    if (quote == '\'' || quote == '"') {
        std::string value;
        for (std::size_t i = p + 1; i < m_text.size(); ++i) {
            if (m_text[i] != quote) {
                value += m_text[i];
            } else if (i + 1 < m_text.size() && m_text[i + 1] == quote) {
                value += quote;
                ++i;
            } else {
                after = i + 1;
                return SqlValue::Text(std::move(value));
            }
        }
        return std::nullopt; // unclosed
    }
    if (textOnly)
        return std::nullopt;
    std::size_t i = p;
    if (m_text[i] == '+' || m_text[i] == '-')
        ++i;
    std::size_t digits = i;
    while (i < m_text.size() && m_text[i] >= '0' && m_text[i] <= '9')
        ++i;
    bool whole = true;
    if (i < m_text.size() && m_text[i] == '.') {
        whole = false;
        ++i;
        while (i < m_text.size() && m_text[i] >= '0' && m_text[i] <= '9')
            ++i;
    }
    // At least one digit is needed beside the point: "5." and ".5" pass, while "." and a lone sign
    // don't.
    if (i == digits || (i == digits + 1 && !whole))
        return std::nullopt;
    if (i < m_text.size() && (m_text[i] == 'e' || m_text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < m_text.size() && (m_text[e] == '+' || m_text[e] == '-'))
            ++e;
        std::size_t expDigits = e;
        while (e < m_text.size() && m_text[e] >= '0' && m_text[e] <= '9')
            ++e;
        // An exponent mark without digits, as in "1e", refuses the whole literal.
        if (e == expDigits)
            return std::nullopt;
        whole = false;
        i = e;
    }
    // A number must not run into a word, so "12abc" is refused instead of being read as 12.
    if (i < m_text.size() && IsNameChar(static_cast<unsigned char>(m_text[i])))
        return std::nullopt;
    std::string number(m_text.substr(p, i - p));
    after = i;
    if (whole) {
        // strtoll reports overflow through errno but doesn't clear it on success, hence the reset.
        // A whole number too large for 64 bits, such as 9223372036854775808, becomes a real below.
        errno = 0;
        long long v = std::strtoll(number.c_str(), nullptr, 10);
        if (errno == 0)
            return SqlValue::Integer(v);
    }
    return SqlValue::Real(std::strtod(number.c_str(), nullptr));
}

// Counted afresh each time instead of kept in a counter, so it stays right when backtracking pops
// conditions.
std::size_t Parser::GivenTaken() const
{
    return static_cast<std::size_t>(
        std::count_if(m_reading.conditions.begin(), m_reading.conditions.end(), [](const Condition& c) { return c.given; }));
}

bool Parser::End(std::size_t p)
{
    p = Skip(p);
    if (p < m_text.size() && m_text[p] == ';')
        p = Skip(p + 1);
    // Nothing may follow the one optional semicolon, and every given value must have found its ?;
    // two values with a single ? fail here.
    if (p != m_text.size() || GivenTaken() != m_values.size())
        return false;
    // Set before the names are looked up, so that a failure in Resolve is reported as a missing
    // name and not as a syntax error.
    m_sawReading = true;
    return Resolve();
}

const TableSchema* Parser::Table(const std::string& name)
{
    auto it = m_tables.find(name);
    if (it == m_tables.end()) {
        TableSchema schema;
        std::optional<TableSchema> loaded;
        if (schema.Load(m_db, name))
            loaded = std::move(schema);
        it = m_tables.emplace(name, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Looks up the names of the reading and builds the query in a local, moving it to m_query only
// when everything was found. Returning false makes the parser go on to another reading.
bool Parser::Resolve()
{
    const TableSchema* table = Table(m_reading.table);
    if (!table) {
        // Only the first failure is kept. Later readings join brackets in less likely ways, and
        // their names would make a confusing message.
        if (m_resolveError.IsEmpty())
            m_resolveError = CString("The table '") + m_reading.table.c_str() + "' does not exist.";
        return false;
    }
    JetQuery query;
    query.table = *table;
    auto column = [&](const std::string& name) {
        // A negative index means that the column is unknown; each caller below then gives up the
        // reading.
        int c = table->FindColumn(name);
        if (c < 0 && m_resolveError.IsEmpty()) {
            m_resolveCode = daoerr::kItemNotFound;
            m_resolveError = CString("The field '") + name.c_str() + "' is not in table '" + table->Name().c_str() + "'.";
        }
        return c;
    };
    auto quoted = [&](int c) { return QuoteIdentifier(table->Columns()[static_cast<std::size_t>(c)].name); };

    if (m_reading.allFields) {
        for (std::size_t i = 0; i < table->Columns().size(); ++i)
            query.fields.push_back(static_cast<int>(i));
    }
    for (const std::string& f : m_reading.fields) {
        int c = column(f);
        if (c < 0)
            return false;
        query.fields.push_back(c);
    }
    for (const Condition& cond : m_reading.conditions) {
        int c = column(cond.field);
        if (c < 0)
            return false;
        std::string term;
        // The pattern is the first argument and the column the second. NOT binds tighter than AND,
        // so it negates this term alone. Both jetlike and the JETTEXT collation must be registered
        // on the connection that runs the SQL.
        if (cond.op == "LIKE" || cond.op == "NOT LIKE")
            term = std::string(cond.op == "LIKE" ? "" : "NOT ") + "jetlike(?, " + quoted(c) + ")";
        else if (cond.literal.type == SqlValue::Type::Text)
            term = quoted(c) + " " + cond.op + " ? COLLATE JETTEXT";
        else
            term = quoted(c) + " " + cond.op + " ?";
        // Term and parameter are added together, so the nth ? of the condition belongs to the nth
        // parameter. Two conditions, on a number and a text, give two terms joined by AND and two
        // parameters in the same order.
        query.where += (query.where.empty() ? "" : " AND ") + term;
        query.parameters.push_back(cond.literal);
    }
    for (const Order& o : m_reading.orders) {
        int c = column(o.field);
        if (c < 0)
            return false;
        // Terms keep the order of the statement, as the first one sorts before the others.
        query.orderBy += (query.orderBy.empty() ? "" : ", ") + quoted(c) + " COLLATE JETTEXT" +
                         (o.descending ? " DESC" : "");
    }
    m_query = std::move(query);
    return true;
}

JetQuery Parser::Run()
{
    if (Keyword(0, "SELECT") == std::string_view::npos) {
        // A bare table name: all its fields and rows, and no place for a value.
        if (!m_values.empty())
            ThrowDaoError(daoerr::kSyntax, "A table name takes no values.");
        std::string name(m_text);
        // The name is tried with its brackets first, so a table whose real name includes them
        // wins; only then are they taken off.
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']' && !Table(name))
            name = name.substr(1, name.size() - 2);
        const TableSchema* table = Table(name);
        if (!table)
            ThrowDaoError(daoerr::kTableNotFound, CString("The table '") + name.c_str() + "' does not exist.");
        JetQuery query;
        query.table = *table;
        for (std::size_t i = 0; i < table->Columns().size(); ++i)
            query.fields.push_back(static_cast<int>(i));
        return query;
    }
    if (Statement(0))
        return std::move(m_query);
    // No reading reached the end of the text, so the grammar is at fault and not a name.
    if (!m_sawReading)
        ThrowDaoError(daoerr::kSyntax, CString("The statement is not one the program can run: ") +
                                           std::string(m_text).c_str());
    ThrowDaoError(m_resolveCode, m_resolveError);
}

} // namespace

// The parser lives only for this call, and the query returned holds its own copies of schema and
// values.
JetQuery TranslateJetQuery(sqlite3* db, std::string_view statement, const std::vector<SqlValue>& values)
{
    return Parser(db, statement, values).Run();
}
