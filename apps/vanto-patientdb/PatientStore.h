#pragma once
// The patients and the saved-record notifications of the reference patient
// database, kept in one SQLite file.

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vanto::patientdb {

struct Patient {
    std::string identifier;
    std::string name;
    std::string born;  // dd/mm/yyyy, or empty
    std::string sex;   // "m", "f", or empty
    int height = 0;    // cm; 0 when unknown
    std::string occupation;
    std::string exposureNotes;
};

struct SavedRecord {
    std::string savedAt;  // UTC, "yyyy-mm-dd hh:mm:ss"
    std::string client;   // the bus name of the program that saved
};

class PatientStore {
public:
    // Opens the database, making the file, its folder and the tables on
    // first use; none with `error` set when that fails.
    static std::unique_ptr<PatientStore> open(const std::string& path, std::string& error);
    ~PatientStore();
    PatientStore(const PatientStore&) = delete;
    PatientStore& operator=(const PatientStore&) = delete;

    // False with `error` set when the identifier is taken or the write fails.
    bool add(const Patient& patient, std::string& error);
    // False when there was no such patient.
    bool remove(const std::string& identifier);
    std::optional<Patient> find(const std::string& identifier);
    std::vector<Patient> patients();

    bool addSavedRecord(const std::string& client);
    std::vector<SavedRecord> savedRecords();

private:
    explicit PatientStore(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

// $XDG_DATA_HOME/vanto/patients.sqlite, with ~/.local/share when unset.
std::string defaultDatabasePath();

}  // namespace vanto::patientdb
