// The lock file beside an open map: who holds a map is told, a stale lock
// is taken over, a map another program holds opens read-only or, when the
// user takes the lock over, for writing; the windows of this program share
// the lock, and Save As takes the lock of the map list it writes.
#include "app/mapfiles/MapLockFile.h"

#include "app/map/CMapListDoc.h"

#include "tests/app/MapLockFixture.h"

#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Each row puts one lock file beside the map and opens it. Where the program has to ask, the
// queued Cancel makes the open fail and the lock stays; otherwise the open goes through silently
// and the lock is replaced by this program's own.
TEST_F(MapLock, WhoHoldsTheMapDecidesWhetherTheOpenAsks)
{
    const MapLockFile::Holder self = MapLockFile::Self();
    const std::string host = self.host;
    // The parent serves as the other program: it surely runs while the test does, and its id is
    // not this process's.
    const unsigned long long parentStarted = ProcessStartTime(getppid());
    // A row below uses parentStarted - 1, which would wrap round to a huge number if the start
    // time were 0.
    ASSERT_GT(parentStarted, 0u);
    // The lines after the user's, as this machine writes them.
    const auto identity = [&](const std::string& boot, const std::string& space, unsigned long long started) {
        // Three lines in this order: boot, process-id namespace, start time. The values come from
        // Self(), so a row differs from this machine only in the part it changes on purpose.
        return boot + "\n" + space + "\n" + std::to_string(started) + "\n";
    };
    struct Case {
        const char* name;
        std::string lock; // empty: none
        bool asked;
    };
    // The large ids catch a number cut to 32 bits: 2^32 plus the parent's id would become the
    // running parent, and 2^32 itself would become 0. Twenty nines exceed 64 bits as well. The id
    // cut short reads "1", normally a running process, so only the missing line end gives it away.
    // A start time one less than the parent's means the id was used again. In another namespace or
    // boot an ended id proves nothing here, so those rows ask.
    for (const Case& c :
         {Case{"no lock", "", false}, Case{"a running program here", LockText(host, getppid()), true},
          Case{"a program on another machine", LockText(host + "-elsewhere", 4242), true},
          Case{"an ended program", LockText(host, EndedProcess()), false},
          Case{"a lock cut short", "TOVRIN-LOCK\n", false},
          Case{"a lock cut short in its process id", "TOVRIN-LOCK\n" + host + "\n1", false},
          Case{"a lock naming this program that it did not take", LockText(host, getpid()), false},
          Case{"a process id beyond 32 bits", LockText(host, (1L << 32) + getppid()), false},
          Case{"a process id of 2 to the 32", LockText(host, 1L << 32), false},
          Case{"a process id beyond any number", "TOVRIN-LOCK\n" + host + "\n99999999999999999999\nsomeone\n", false},
          Case{"a running program as it names itself",
               LockText(host, getppid(), identity(self.bootId, self.pidNamespace, parentStarted)), true},
          Case{"a running program's id taken by a later process",
               LockText(host, getppid(), identity(self.bootId, self.pidNamespace, parentStarted - 1)), false},
          Case{"an ended program's id in another namespace",
               LockText(host, EndedProcess(), identity(self.bootId, "pid:[1]", 0)), true},
          Case{"an ended program's id of another boot",
               LockText(host, EndedProcess(), identity("another boot", self.pidNamespace, 0)), true}}) {
        // A row that asks leaves its lock behind, so each row starts by clearing it; the row
        // without a lock depends on that.
        std::filesystem::remove(m_lock);
        if (!c.lock.empty())
            m_dir.Write("city.QLM-lock", c.lock);
        ModalHook::Reset();
        // Queued for rows that should not ask too: a question that comes up wrongly is answered
        // with Cancel, and the row fails on its checks instead of waiting.
        ModalHook::QueueMessageBoxAnswer(IDCANCEL);
        auto* doc = new CMapListDoc;
        EXPECT_EQ(doc->OpenMap(m_list.c_str(), 0), c.asked ? FALSE : TRUE) << c.name;
        if (c.asked) {
            // ASSERT, because the next line reads the first entry.
            ASSERT_EQ(ModalHook::Shown().size(), 1u) << c.name;
            const std::string said = ModalHook::Shown()[0].text;
            EXPECT_NE(said.find("open in another program (someone on"), std::string::npos) << said;
            EXPECT_EQ(TempDir::Read(m_lock), c.lock) << c.name << ": the holder's lock stays";
        } else {
            EXPECT_TRUE(ModalHook::Shown().empty()) << c.name;
            EXPECT_TRUE(NamesProcess(TempDir::Read(m_lock), getpid())) << c.name << ": the lock names this program";
        }
        doc->OnCloseDocument();
        // Closing removes only a lock this program took; after a refused open the other holder's
        // is still there.
        EXPECT_EQ(std::filesystem::exists(m_lock), c.asked) << c.name;
        ModalHook::Reset();
    }
}

TEST_F(MapLock, AMapHeldElsewhereOpensReadOnlyAndIsNotSaved)
{
    // The parent runs, so the lock counts as held and the open has to ask; the Yes queued below
    // picks read-only.
    const std::string lock = LockText(MapLockFile::Self().host, getppid());
    m_dir.Write("city.QLM-lock", lock);
    const std::string layer = TempDir::Read(m_dir.File("places.GLB"));
    ModalHook::QueueMessageBoxAnswer(IDYES);
    auto* doc = new CMapListDoc;
    ASSERT_TRUE(doc->OpenMap(m_list.c_str(), 0));
    GRAPHIC_OBJECT point;
    std::memset(&point, 0, sizeof point);
    point.record.wType = TYPE_POINT;
    // A read-only map still accepts the object in memory. That gives the save below something to
    // write, so the unchanged layer file shows that the save was refused and not merely empty.
    ASSERT_EQ(doc->AddObject(&point, FALSE), 1);
    EXPECT_NE(doc->AttributeRowsRefusal().str().find("read-only"), std::string::npos);
    ModalHook::Reset();
    // A null path means saving the map where it is.
    EXPECT_FALSE(doc->OnSaveDocument(nullptr));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("cannot be saved"), std::string::npos);
    EXPECT_EQ(TempDir::Read(m_dir.File("places.GLB")), layer);
    doc->OnCloseDocument();
    // A read-only open never owned the lock, so closing must leave it to its holder byte for byte.
    EXPECT_EQ(TempDir::Read(m_lock), lock);
}

// Two programs on one map that both got to edit it (here two documents; the
// lock file lets a program's own windows share a map): whichever saves
// second is asked before it writes over what the first saved.
TEST_F(MapLock, TheSecondWriterIsAskedBeforeItOverwrites)
{
    // Both orders are run, so the question must depend on who saved last and not on who opened
    // first.
    for (bool firstIsA : {true, false}) {
        // Puts the layer back before either document opens it, since the pass before has
        // overwritten it.
        ASSERT_TRUE(WriteLayerFile(m_dir.File("places.GLB"), {{10, 20}}, {}, {}, {}));
        auto* a = new CMapListDoc;
        auto* b = new CMapListDoc;
        ASSERT_TRUE(a->OpenMap(m_list.c_str(), 0));
        ASSERT_TRUE(b->OpenMap(m_list.c_str(), 0));
        for (CMapListDoc* doc : {a, b}) {
            GRAPHIC_OBJECT point;
            std::memset(&point, 0, sizeof point);
            point.record.wType = TYPE_POINT;
            // The two documents add points at different places, 1 and 2, so their saved layer
            // files differ and the comparison at the end can tell whose bytes are on disk.
            point.record.x1 = doc == a ? 1 : 2;
            ASSERT_EQ(doc->AddObject(&point, FALSE), 1);
        }
        CMapListDoc* first = firstIsA ? a : b;
        CMapListDoc* second = firstIsA ? b : a;
        ModalHook::Reset();
        ASSERT_TRUE(first->OnSaveDocument(nullptr)) << firstIsA;
        EXPECT_TRUE(ModalHook::Shown().empty()) << firstIsA;
        const std::string saved = TempDir::Read(m_dir.File("places.GLB"));

        // One No ends the save: exactly one question appears, and the layer file still holds what
        // the first document wrote.
        ModalHook::QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(second->OnSaveDocument(nullptr)) << firstIsA;
        ASSERT_EQ(ModalHook::Shown().size(), 1u) << firstIsA;
        EXPECT_EQ(ModalHook::Shown()[0].text,
                  m_list + " has been changed by another program since it was opened. Overwrite it?");
        EXPECT_TRUE(TempDir::Read(m_dir.File("places.GLB")) == saved) << firstIsA;
        // The refused changes still count as unsaved, which the second try below relies on.
        EXPECT_TRUE(second->IsModified());

        // Told to, it overwrites both files.
        ModalHook::Reset();
        // Two questions come this time, so two answers are queued; the first Yes does not cover
        // the second file.
        ModalHook::QueueMessageBoxAnswer(IDYES);
        ModalHook::QueueMessageBoxAnswer(IDYES);
        EXPECT_TRUE(second->OnSaveDocument(nullptr)) << firstIsA;
        EXPECT_EQ(ModalHook::Shown().size(), 2u) << firstIsA;
        EXPECT_FALSE(TempDir::Read(m_dir.File("places.GLB")) == saved) << firstIsA;
        a->OnCloseDocument();
        b->OnCloseDocument();
        ModalHook::Reset();
    }
}

TEST_F(MapLock, TheQuestionNamesTheLockItsHolderAndAgeAndLetsTheUserTakeTheMapBack)
{
    // The host is not this machine, so process 4242 cannot be looked up here and the lock must
    // count as held.
    const std::string lock = LockText("elsewhere", 4242);
    struct Case {
        const char* name;
        int answer;
        bool opened;
        bool readOnly;
    };
    for (const Case& c : {Case{"Yes opens it read-only", IDYES, true, true},
                          Case{"Cancel leaves it closed", IDCANCEL, false, false},
                          Case{"No opens it for writing", IDNO, true, false}}) {
        // Written anew in every pass, since taking the map over replaces it, and before the time
        // is set back, since writing makes the file's time the present.
        m_dir.Write("city.QLM-lock", lock);
        // Half an hour past the three, so that the program's clock, which is read
        // coarser than the file's, still says three.
        std::filesystem::last_write_time(m_lock, std::filesystem::file_time_type::clock::now() - std::chrono::hours(3) -
                                                     std::chrono::minutes(30));
        ModalHook::Reset();
        ModalHook::QueueMessageBoxAnswer(c.answer);
        auto* doc = new CMapListDoc;
        EXPECT_EQ(doc->OpenMap(m_list.c_str(), 0), c.opened ? TRUE : FALSE) << c.name;
        ASSERT_EQ(ModalHook::Shown().size(), 1u) << c.name;
        const ModalRecord& asked = ModalHook::Shown()[0];
        // The mask keeps only the bits for the set of buttons, so icon and default button may
        // change without failing this.
        EXPECT_EQ(asked.type & MB_TYPEMASK, MB_YESNOCANCEL);
        for (const std::string& part :
             {m_list + "\nThis map is open in another program (someone on elsewhere, process 4242).",
              "Its lock file " + m_lock + " was written 3 hours ago.", std::string("Open it read-only?"),
              std::string("No opens it for writing")})
            EXPECT_NE(asked.text.find(part), std::string::npos) << part << " in " << asked.text;
        if (c.opened) {
            // Whether the document is read-only is read from the reason it gives for refusing
            // changes to attribute rows.
            EXPECT_EQ(doc->AttributeRowsRefusal().str().find("read-only") != std::string::npos, c.readOnly) << c.name;
        }
        const bool takenOver = c.opened && !c.readOnly;
        EXPECT_EQ(NamesProcess(TempDir::Read(m_lock), getpid()), takenOver) << c.name;
        doc->OnCloseDocument();
        // A lock taken over is this program's own and goes with the close, leaving nothing to
        // read; in the other two cases the holder's text is unchanged.
        EXPECT_EQ(TempDir::Read(m_lock), takenOver ? "" : lock) << c.name;
    }
}

// Between the question and the answer another program took the map: its
// lock is not taken over unasked.
TEST_F(MapLock, OnlyTheLockTheUserWasShownIsTakenOver)
{
    // Works on MapLockFile directly, because the lock has to change between the question and the
    // answer, which OpenMap leaves no room for.
    m_dir.Write("city.QLM-lock", LockText("elsewhere", 4242));
    MapLockFile lock;
    MapLockFile::Holder shown;
    // The refused Take fills in the holder, here process 4242 on elsewhere; this is what a user
    // would be shown.
    ASSERT_FALSE(lock.Take(m_list, shown));
    std::filesystem::remove(m_lock);
    const std::string newer = LockText("third", 77);
    m_dir.Write("city.QLM-lock", newer);
    MapLockFile::Holder holder;
    // The third argument is the holder the caller agreed to displace. It says elsewhere, 4242
    // while the file now says third, 77, so Take refuses and reports the new holder, about whom
    // the user can be asked again.
    EXPECT_FALSE(lock.Take(m_list, holder, &shown));
    EXPECT_EQ(holder.host, "third");
    EXPECT_EQ(TempDir::Read(m_lock), newer);
    // A copy, because the next call takes holder as output and the agreed holder as input; one
    // object for both could change while it is being compared.
    const MapLockFile::Holder ended = holder;
    EXPECT_TRUE(lock.Take(m_list, holder, &ended));
    EXPECT_TRUE(NamesProcess(TempDir::Read(m_lock), getpid()));
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(m_lock));
}

TEST_F(MapLock, ALockThatCannotBeReplacedIsNamedInTheQuestion)
{
    // A folder stands where the lock file belongs: it cannot be read as a lock, nor can a file be
    // put in its place. It also has no holder, so the question names the path instead of a
    // program.
    std::filesystem::create_directory(m_lock);
    ModalHook::QueueMessageBoxAnswer(IDCANCEL);
    auto* doc = new CMapListDoc;
    EXPECT_FALSE(doc->OpenMap(m_list.c_str(), 0));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("The lock file " + m_lock + " of this map (written less than a minute "
                                              "ago) is no lock this program can read or replace."),
              std::string::npos)
        << ModalHook::Shown()[0].text;
    doc->OnCloseDocument();
    EXPECT_TRUE(std::filesystem::is_directory(m_lock));
}

// The second window of the map opens it through another path to the same
// folder, as a linked folder does, or through the same path.
TEST_F(MapLock, TheLockStaysWhileAnyWindowOfThisProgramHasTheMap)
{
    // The link lies in the folder it points to, so linked/city.QLM is the same file under another
    // spelling. Comparing the path strings would take the two windows for two maps.
    std::filesystem::create_directory_symlink(m_dir.Path(), m_dir.File("linked"));
    for (const std::string& second : {m_list, m_dir.File("linked/city.QLM")}) {
        auto* first = new CMapListDoc;
        auto* other = new CMapListDoc;
        ASSERT_TRUE(first->OpenMap(m_list.c_str(), 0));
        ASSERT_TRUE(other->OpenMap(second.c_str(), 0));
        EXPECT_TRUE(ModalHook::Shown().empty()) << second;
        first->OnCloseDocument();
        // The first window took the lock, yet its close must not remove it while the other still
        // has the map.
        EXPECT_TRUE(NamesProcess(TempDir::Read(m_lock), getpid())) << second;
        {
            // A real second process asks as well: the text of the lock shows only that the file is
            // there, while this shows that others still respect it.
            OtherProgram next(m_list, IDCANCEL);
            next.Go();
            EXPECT_EQ(next.Says(), OtherProgram::NotOpened) << second;
        }
        other->OnCloseDocument();
        EXPECT_FALSE(std::filesystem::exists(m_lock)) << second;
    }
}

// Save As into a map list that another program holds asks first: No writes
// nothing there, Yes takes its lock over. The map's own lock goes once the
// map is the new one.
TEST_F(MapLock, SaveAsIntoAMapListAnotherProgramHoldsAsksAndTakesItsLock)
{
    const std::string held = LockText("elsewhere", 4242);
    struct Case {
        const char* name;
        std::string lock; // the other map list's; empty: none
        int answer;
        bool saved;
    };
    // The free row queues Cancel, so a question that should not appear would stop the save and
    // fail the row.
    for (const Case& c : {Case{"held, No", held, IDNO, false}, Case{"held, Yes", held, IDYES, true},
                          Case{"free", "", IDCANCEL, true}}) {
        // Written anew each pass, with text no save would produce, so reading it back tells
        // whether the save reached the file.
        const std::string target = m_dir.Write("other.QLM", "the other program's map list");
        const std::string targetLock = MapLockFile::LockPathOf(target);
        std::filesystem::remove(targetLock);
        if (!c.lock.empty())
            m_dir.Write("other.QLM-lock", c.lock);
        auto* doc = new CMapListDoc;
        ASSERT_TRUE(doc->OpenMap(m_list.c_str(), 0));
        // Clears what the open may have shown, so the count below covers the save alone.
        ModalHook::Reset();
        ModalHook::QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(doc->OnSaveDocument(target.c_str()), c.saved ? TRUE : FALSE) << c.name;
        ASSERT_EQ(ModalHook::Shown().size(), c.lock.empty() ? 0u : 1u) << c.name;
        if (!c.lock.empty()) {
            const std::string said = ModalHook::Shown()[0].text;
            EXPECT_NE(said.find(target + "\nThis map list is open in another program (someone on elsewhere"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("Save over it?"), std::string::npos) << said;
        }
        EXPECT_EQ(TempDir::Read(target) == "the other program's map list", !c.saved) << c.name;
        EXPECT_EQ(NamesProcess(TempDir::Read(targetLock), getpid()), c.saved) << c.name;
        // After a save the document belongs to the new path and lets the old lock go; after a
        // refusal it is still the old map and must keep it.
        EXPECT_EQ(std::filesystem::exists(m_lock), !c.saved) << c.name << ": the map's own lock";
        if (!c.saved) {
            EXPECT_EQ(TempDir::Read(targetLock), c.lock) << c.name;
        }
        doc->OnCloseDocument();
        EXPECT_FALSE(std::filesystem::exists(m_lock)) << c.name;
        // Closing releases the lock that the save took. The one refused with No belongs to the
        // other program and remains.
        EXPECT_EQ(std::filesystem::exists(targetLock), !c.saved) << c.name;
    }
}

} // namespace
