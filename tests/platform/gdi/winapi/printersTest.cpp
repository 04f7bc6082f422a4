#include "platform/gdi/winapi/printers.h"

#include "platform/base/globalmem.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/printing.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The home folder of a user who has no documents folder yet, for the
// test's time.
class NewHome {
public:
    NewHome() : m_home(Get("HOME")), m_config(Get("XDG_CONFIG_HOME"))
    {
        ::setenv("HOME", m_dir.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.File(".config").c_str(), 1);
    }
    ~NewHome()
    {
        Put("HOME", m_home);
        Put("XDG_CONFIG_HOME", m_config);
    }
    const std::string& Path() const { return m_dir.Path(); }
    std::string File(const std::string& name) const { return m_dir.File(name); }
    void Write(const std::string& name) const { m_dir.Write(name, ""); }

private:
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempDir m_dir;
    std::optional<std::string> m_home;
    std::optional<std::string> m_config;
};

std::string FolderOf(const std::string& file) { return std::filesystem::path(file).parent_path().string(); }

// The machine's PDF printer writes into the documents folder, made when
// the first document needs it, or into the home folder when no such folder
// can be made; a PDF printer with a file of its own keeps it.
TEST(PdfPrinterFile, TheDocumentsFolderMadeWhenMissingOrElseTheHomeFolder)
{
    NewHome home;
    UseSystemPrinters();
    CDC dc;
    HGLOBAL names = CreateDevNames({"winspool", kPdfPrinterName, "", false});
    ASSERT_TRUE(dc.Attach(AfxCreateDC(names, 0)));
    ASSERT_GT(dc.StartDoc("map"), 0);
    dc.StartPage();
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();
    GlobalFree(names);
    EXPECT_EQ(FolderOf(DefaultPdfFile()), home.File("Documents"));
    EXPECT_TRUE(std::filesystem::exists(DefaultPdfFile()));

    // A file in the folder's place.
    std::filesystem::remove_all(home.File("Documents"));
    home.Write("Documents");
    EXPECT_EQ(FolderOf(DefaultPdfFile()), home.Path());

    PrinterDescription own;
    own.name = "Own PDF";
    EXPECT_EQ(PrinterPort(own), DefaultPdfFile());
    own.port = home.File("chosen.pdf");
    EXPECT_EQ(PrinterPort(own), home.File("chosen.pdf"));
}

} // namespace
