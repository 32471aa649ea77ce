#pragma once
// Running a vanto-patientdb command (the tests' way to fill and read the
// patient database beside the service).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vanto::testing {

// The command's output; "failed: " and its error output when it fails.
inline QString runPatientDatabase(const QStringList& arguments) {
    QProcess process;
    process.start(VANTO_PATIENTDB_PROGRAM, arguments);
    process.waitForFinished(10000);
    if (process.exitCode() != 0) {
        return "failed: " + QString::fromUtf8(process.readAllStandardError());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace vanto::testing
