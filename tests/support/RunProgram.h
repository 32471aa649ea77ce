#pragma once
// Runs an outside tool on files a test wrote (pdfinfo, pdftotext, ...) and
// returns what it printed; a non-zero exit fails the test.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vanto::testing {

inline QString runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace vanto::testing
