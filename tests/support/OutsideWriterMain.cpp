// Another program writing an attribute database: runs one SQL text on the
// file without waiting for locks and exits with the engine's result code
// (0 when it committed, 5 when the file was busy).
#include <sqlite3.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 100;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, argv[2], nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc & 0xff;
}
