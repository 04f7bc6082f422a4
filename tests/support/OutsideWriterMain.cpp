// Another program writing an attribute database: runs one SQL text on the
// file without waiting for locks and exits with the engine's result code
// (0 when it committed, 5 when the file was busy). With "hold" after the SQL
// it stays inside the transaction the text began: it writes one byte to its
// output once the text ran, and commits when its input ends.
#include <sqlite3.h>

#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool hold = argc == 4 && std::strcmp(argv[3], "hold") == 0;
    if (argc != 3 && !hold)
        return 100;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, argv[2], nullptr, nullptr, nullptr);
    if (hold) {
        const char ready = rc == SQLITE_OK ? 'y' : 'n';
        if (::write(STDOUT_FILENO, &ready, 1) != 1)
            rc = SQLITE_ERROR;
        char ignored;
        while (::read(STDIN_FILENO, &ignored, 1) > 0) {
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc & 0xff;
}
