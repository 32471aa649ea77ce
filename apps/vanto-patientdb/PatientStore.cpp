/*
 * Keeps patients and saved-record entries in SQLite through one connection that a PatientStore
 * owns from open to its destructor. open prepares the folder, the connection and the tables in
 * that order, and hands out a store only when all of them succeeded. Each query method makes a
 * local Statement, binds its values, steps it and copies the results out before the statement is
 * finalized. The methods share nothing but the connection, so they can be called in any order.
 */
#include "PatientStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace vanto::patientdb {

namespace {

// This runs at each open and changes nothing where the tables exist. A column added here therefore
// does not reach a database file that already has the table.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS patients ("
    " identifier TEXT PRIMARY KEY NOT NULL,"
    " name TEXT NOT NULL,"
    " born TEXT NOT NULL DEFAULT '',"
    " sex TEXT NOT NULL DEFAULT '',"
    " height INTEGER NOT NULL DEFAULT 0,"
    " occupation TEXT NOT NULL DEFAULT '',"
    " exposure_notes TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS saved_records ("
    " id INTEGER PRIMARY KEY,"
    " saved_at TEXT NOT NULL,"
    " client TEXT NOT NULL);";

// One prepared statement, finalized when it goes out of scope. Every value
// is bound, never pasted into the SQL text.
class Statement {
public:
    // A failed prepare leaves m_statement null, and step then gives SQLITE_ERROR, so a caller
    // learns of bad SQL from the result of step.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    // A copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    // Parameter indexes start at 1, while the column numbers of text and integer start at 0.
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go before the statement
    // runs.
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, int value) { sqlite3_bind_int(m_statement, index, value); }
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    // SQLite's pointer is good only until the next step or the finalize, so the value is copied
    // into a string. An SQL NULL becomes an empty string.
    std::string text(int column) const {
        const unsigned char* value = sqlite3_column_text(m_statement, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Fields are filled by position: the order here, in kPatientColumns and in the Patient struct has
// to stay the same.
Patient patientFrom(const Statement& row) {
    return Patient{row.text(0),    row.text(1), row.text(2), row.text(3),
                   row.integer(4), row.text(5), row.text(6)};
}

const char* const kPatientColumns = "identifier, name, born, sex, height, occupation, exposure_notes";

}  // namespace

std::unique_ptr<PatientStore> PatientStore::open(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    // This is asked before SQLite gets the path, since the open below creates a file that is not
    // there. The answer decides later whether the permissions are set.
    const bool isNew = !fs::exists(file);
    std::error_code ec;
    if (isNew && file.has_parent_path() && !fs::exists(file.parent_path())) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot make " + file.parent_path().string() + ": " + ec.message();
            return nullptr;
        }
        // Patient data: the folder we made is the user's own.
        fs::permissions(file.parent_path(), fs::perms::owner_all, ec);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails; it carries the error text and
        // still has to be closed. Closing a null handle does nothing.
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection, so the early return below closes it through the
    // destructor. The constructor is private, which rules out make_unique.
    std::unique_ptr<PatientStore> store(new PatientStore(db));
    // The service and the command line may use the file at the same time.
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot use " + path + ": " + (message ? message : "unknown error");
        sqlite3_free(message);
        return nullptr;
    }
    // A file that was there before keeps the permissions it had.
    if (isNew) {
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    }
    return store;
}

// The connection closes only when no statement is left on it, which holds because each Statement
// is local to one method.
PatientStore::~PatientStore() {
    sqlite3_close(m_db);
}

bool PatientStore::add(const Patient& patient, std::string& error) {
    Statement insert(m_db,
                     "INSERT INTO patients (identifier, name, born, sex, height, occupation, exposure_notes)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, patient.identifier);
    insert.bind(2, patient.name);
    insert.bind(3, patient.born);
    insert.bind(4, patient.sex);
    insert.bind(5, patient.height);
    insert.bind(6, patient.occupation);
    insert.bind(7, patient.exposureNotes);
    const int result = insert.step();
    if (result == SQLITE_DONE) {
        return true;
    }
    // The primary key itself detects a taken identifier during the insert, so no lookup is needed
    // first and two programs adding the same one cannot both succeed.
    error = result == SQLITE_CONSTRAINT ? "patient " + patient.identifier + " already exists"
                                        : sqlite3_errmsg(m_db);
    return false;
}

bool PatientStore::remove(const std::string& identifier) {
    Statement erase(m_db, "DELETE FROM patients WHERE identifier = ?1");
    erase.bind(1, identifier);
    // A delete that matches no row also ends in SQLITE_DONE, so the change count tells whether a
    // patient was there.
    return erase.step() == SQLITE_DONE && sqlite3_changes(m_db) > 0;
}

std::optional<Patient> PatientStore::find(const std::string& identifier) {
    Statement query(
        m_db, (std::string("SELECT ") + kPatientColumns + " FROM patients WHERE identifier = ?1").c_str());
    query.bind(1, identifier);
    // The identifier is the primary key, so there is one row at most and a single step is enough.
    if (query.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return patientFrom(query);
}

std::vector<Patient> PatientStore::patients() {
    std::vector<Patient> result;
    // The joined SQL text is a temporary that lives until the constructor returns, which is long
    // enough because the statement is compiled there.
    Statement query(
        m_db, (std::string("SELECT ") + kPatientColumns + " FROM patients ORDER BY identifier").c_str());
    while (query.step() == SQLITE_ROW) {
        result.push_back(patientFrom(query));
    }
    return result;
}

bool PatientStore::addSavedRecord(const std::string& client) {
    Statement insert(m_db, "INSERT INTO saved_records (saved_at, client) VALUES (datetime('now'), ?1)");
    insert.bind(1, client);
    return insert.step() == SQLITE_DONE;
}

std::vector<SavedRecord> PatientStore::savedRecords() {
    std::vector<SavedRecord> result;
    // Times have a resolution of one second, so rows are ordered by the id SQLite assigns on
    // insert and not by saved_at.
    Statement query(m_db, "SELECT saved_at, client FROM saved_records ORDER BY id");
    while (query.step() == SQLITE_ROW) {
        result.push_back(SavedRecord{query.text(0), query.text(1)});
    }
    return result;
}

std::string defaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    // An empty variable counts as unset; otherwise the path would start at the root folder.
    if (dataHome && *dataHome) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.local/share";
    }
    return base + "/vanto/patients.sqlite";
}

}  // namespace vanto::patientdb
