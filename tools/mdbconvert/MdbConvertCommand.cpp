/*
 * Runs the command line of the database converter: the arguments are parsed into a Command, which
 * is handed to ConvertJetDatabase together with a callback that prints progress. Results and
 * progress go to `out`, usage and errors to `err`. The return value is 0 after a conversion, 1
 * when the conversion threw a CDaoException and 2 when the arguments were not understood.
 */
#include "tools/mdbconvert/MdbConvertCommand.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/JetConversion.h"

#include <cstdlib>
#include <optional>

namespace {

// Tables from this many rows on show how far their copy has come.
constexpr unsigned long kLargeTable = 10000;

struct Command {
    std::string source;
    std::string target;
    int codePage = AnsiCodePage::kDefault;
};

std::optional<int> CodePageNumber(const std::string& text)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number from 1 to 65535: "1252" passes, "1252x" stops at the x and
    // is refused. A number too large for long comes back from strtol as its limit, which the range
    // test refuses too.
    if (text.empty() || *end != '\0' || n <= 0 || n > 65535)
        return std::nullopt;
    return static_cast<int>(n);
}

std::optional<Command> Parse(const std::vector<std::string>& arguments)
{
    Command command;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // As the last argument, with no value after it, the option falls through to the next
        // branch and is refused as unknown. When it is repeated, the last value counts.
        if (arguments[i] == "--code-page" && i + 1 < arguments.size()) {
            const std::optional<int> number = CodePageNumber(arguments[++i]);
            if (!number)
                return std::nullopt;
            command.codePage = *number;
        } else if (arguments[i].starts_with("-")) {
            return std::nullopt;
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (files.empty() || files.size() > 2)
        return std::nullopt;
    command.source = files[0];
    command.target = files.size() == 2 ? files[1] : ConvertedDatabasePath(files[0]);
    return command;
}

void Usage(std::ostream& err)
{
    err << "usage: tovrin-mdbconvert [--code-page N] SOURCE.mdb [TARGET.db]\n"
           "  Converts the Jet database SOURCE.mdb into the program's database format.\n"
           "  TARGET.db  the new database (default: SOURCE with the extension .db); it must not exist\n"
           "  --code-page N  the ANSI code page of the Jet 4 file's texts (default 1252)\n";
}

void ShowProgress(const JetConversionProgress& p, std::ostream& out)
{
    // With >= a table without rows, 0 of 0, is done at once and still gets its closing line. A
    // table below kLargeTable prints nothing until then.
    const bool done = p.rowsDone >= p.rowCount;
    if (p.rowCount >= kLargeTable && !done)
        out << "\r" << p.table << ": " << p.rowsDone << " of " << p.rowCount << " rows" << std::flush;
    else if (done)
        out << (p.rowCount >= kLargeTable ? "\r" : "") << p.table << ": " << p.rowsDone << " rows\n";
}

} // namespace

int RunMdbConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const std::optional<Command> command = Parse(arguments);
    if (!command) {
        Usage(err);
        return 2;
    }
    JetConversionOptions options;
    options.codePage = command->codePage;
    options.progress = [&](const JetConversionProgress& p) { ShowProgress(p, out); };
    try {
        ConvertJetDatabase(command->source, command->target, options);
    } catch (const CDaoException& e) {
        err << "tovrin-mdbconvert: " << e.GetErrorText() << "\n";
        return 1;
    }
    out << "Converted " << command->source << " into " << command->target << "\n";
    return 0;
}
