// vanto-patientdb: a small patient database that vgraph's database link can
// talk to, for clinics without a database program of their own.

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PatientService.h"
#include "PatientStore.h"
#include "ServiceCommand.h"

namespace {

using vanto::patientdb::Patient;
using vanto::patientdb::PatientStore;

const char* const kUsage =
    "usage: vanto-patientdb serve [--db FILE]\n"
    "       vanto-patientdb add ID NAME [--born dd/mm/yyyy] [--sex m|f] [--height CM]\n"
    "                           [--occupation TEXT] [--exposure TEXT] [--db FILE]\n"
    "       vanto-patientdb list [--db FILE]\n"
    "       vanto-patientdb remove ID [--db FILE]\n"
    "       vanto-patientdb saved [--db FILE]\n"
    "The database is $XDG_DATA_HOME/vanto/patients.sqlite unless --db names another file.\n";

int fail(const std::string& message) {
    std::cerr << "vanto-patientdb: " << message << '\n';
    return 1;
}

struct Arguments {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::string error;

    // The first occurrence wins when an option is given twice. The pointer refers into this object
    // and is null when the option was not given.
    const std::string* option(const std::string& name) const {
        for (const auto& [key, value] : options) {
            if (key == name) {
                return &value;
            }
        }
        return nullptr;
    }
};

// Splits the words after the subcommand into positional words and option pairs. Parsing goes on
// after an error and keeps the last message, so the caller has to test error before it uses the
// rest.
Arguments parseArguments(int argc, char** argv, const std::vector<std::string>& known) {
    Arguments result;
    // Words 0 and 1 are the program and the subcommand.
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // Only two dashes mark an option, so a word such as "-5" is positional.
        if (word.rfind("--", 0) != 0) {
            result.positional.push_back(word);
            continue;
        }
        if (std::find(known.begin(), known.end(), word) == known.end()) {
            result.error = "unknown option " + word;
        } else if (i + 1 >= argc) {
            result.error = word + " needs a value";
        } else {
            // The next word is taken as the value whatever it looks like, even when it begins with
            // two dashes, and the increment keeps the loop from reading it again.
            result.options.emplace_back(word, argv[++i]);
        }
    }
    return result;
}

std::unique_ptr<PatientStore> openStore(const Arguments& arguments, std::string& error) {
    const std::string* db = arguments.option("--db");
    return PatientStore::open(db ? *db : vanto::patientdb::defaultDatabasePath(), error);
}

// Checks each field before anything is written, so a refused field leaves the patients table as it
// was. Options that were not given keep the defaults of Patient.
int addPatient(PatientStore& store, const Arguments& arguments) {
    if (arguments.positional.size() != 2) {
        return fail("add needs an identifier and a name");
    }
    Patient patient;
    patient.identifier = arguments.positional[0];
    patient.name = arguments.positional[1];
    if (auto problem = vanto::patientdb::identifierProblem(patient.identifier)) {
        return fail(*problem);
    }
    if (patient.name.empty()) {
        return fail("the name is empty");
    }
    if (auto problem = vanto::patientdb::textProblem("the name", patient.name, 29)) {
        return fail(*problem);
    }
    if (const std::string* born = arguments.option("--born")) {
        if (!vanto::patientdb::validBirthDate(*born)) {
            return fail("--born takes a date dd/mm/yyyy");
        }
        patient.born = *born;
    }
    if (const std::string* sex = arguments.option("--sex")) {
        if (*sex != "m" && *sex != "f") {
            return fail("--sex takes m or f");
        }
        patient.sex = *sex;
    }
    if (const std::string* height = arguments.option("--height")) {
        // At most three digits reach stoi, so it can neither throw nor overflow. Anything else
        // becomes 0 and falls to the range test: "170" is stored as 170, while "1.7" and "0170"
        // are refused. Without the option the height stays 0, which means unknown.
        const bool digits = !height->empty() && height->size() <= 3 &&
                            height->find_first_not_of("0123456789") == std::string::npos;
        patient.height = digits ? std::stoi(*height) : 0;
        if (patient.height < 30 || patient.height > 272) {
            return fail("--height takes centimetres from 30 to 272");
        }
    }
    // Each tuple holds the option, the field it fills and the longest text allowed. The field is a
    // pointer so that the loop writes into patient itself. Cutting off the two dashes gives
    // messages such as "occupation is longer than 80 characters".
    for (const auto& [option, field, limit] : {std::tuple{"--occupation", &patient.occupation, 80},
                                               std::tuple{"--exposure", &patient.exposureNotes, 255}}) {
        if (const std::string* text = arguments.option(option)) {
            if (auto problem = vanto::patientdb::textProblem(std::string(option).substr(2), *text, limit)) {
                return fail(*problem);
            }
            *field = *text;
        }
    }
    std::string error;
    if (!store.add(patient, error)) {
        return fail(error);
    }
    return 0;
}

// Stop signals end the event loop through a pipe, so that the clients are
// told before the service goes.
int stopPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions. write is one of them and Qt's quit
// is not, so the handler just sends a byte and the event loop does the rest.
void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

// Runs the service until a stop signal comes. The application object has to exist before the
// notifier and the bus connection, and it is destroyed after them because it is declared first.
int serve(int argc, char** argv, PatientStore& store) {
    QCoreApplication application(argc, argv);
    // The sockets are made before the handlers are installed, because the handler writes to
    // stopPipe[1].
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) != 0) {
        return fail("cannot set up the stop signal");
    }
    // A signal that comes before exec is not lost: its byte waits in the socket, and the notifier
    // fires as soon as the loop runs.
    QSocketNotifier stopNotifier(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    vanto::patientdb::PatientService service(store, QDBusConnection::sessionBus());
    QString error;
    if (!service.start(error)) {
        return fail(error.toStdString());
    }
    const int result = QCoreApplication::exec();
    // This comes after the loop has ended but while the connection and the store still exist, so
    // the clients can still be told.
    service.stop();
    std::cout << "stopped" << std::endl;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The argument count is tested first because argv[1] is null without a subcommand. A bare call
    // prints the usage too but returns 1, while asking for help returns 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        std::cout << kUsage;
        return argc < 2 ? 1 : 0;
    }
    const std::string command = argv[1];
    // Only add knows the field options; with another subcommand, "--born" is reported as unknown.
    const std::vector<std::string> known =
        command == "add"
            ? std::vector<std::string>{"--db", "--born", "--sex", "--height", "--occupation", "--exposure"}
            : std::vector<std::string>{"--db"};
    const Arguments arguments = parseArguments(argc, argv, known);
    if (!arguments.error.empty()) {
        return fail(arguments.error);
    }
    // remove takes one word, and serve, list and saved take none. add is left out of the test
    // below because addPatient checks its own two words and has its own message.
    const std::size_t expected = command == "add" ? 2 : command == "remove" ? 1 : 0;
    if (command != "add" && arguments.positional.size() != expected) {
        return fail(command + (expected ? " needs one identifier" : " takes no further words"));
    }
    if (command != "serve" && command != "add" && command != "list" && command != "remove" &&
        command != "saved") {
        std::cerr << kUsage;
        return 1;
    }
    std::string error;
    // The store is opened only after the command line has passed the checks above, so a mistyped
    // subcommand creates no file. Listing with a path that does not exist yet creates an empty
    // database and prints nothing.
    const std::unique_ptr<PatientStore> store = openStore(arguments, error);
    if (!store) {
        return fail(error);
    }
    if (command == "serve") {
        // The store is lent by reference and outlives the service, since main holds it until it
        // returns.
        return serve(argc, argv, *store);
    }
    if (command == "add") {
        return addPatient(*store, arguments);
    }
    if (command == "remove") {
        if (!store->remove(arguments.positional[0])) {
            return fail("no patient " + arguments.positional[0]);
        }
        return 0;
    }
    if (command == "list") {
        for (const Patient& patient : store->patients()) {
            std::cout << vanto::patientdb::patientRow(patient) << '\n';
        }
        return 0;
    }
    // Only saved is left here, as the other subcommands have returned.
    for (const vanto::patientdb::SavedRecord& saved : store->savedRecords()) {
        std::cout << saved.savedAt << '\t' << saved.client << '\n';
    }
    return 0;
}
