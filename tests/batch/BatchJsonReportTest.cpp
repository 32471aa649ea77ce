// vanto batch: JSON that a JSON reader takes, and the PDF report of every
// record that was analysed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "BatchCollection.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::TempDirectory;

// Runs the batch command over the sample collection and checks its JSON and its PDF reports from
// the outside. The first test parses the output with Qt, so malformed JSON fails there before
// single values are compared; the second looks for a PDF per analysed record. Both expect status
// 2, because two of the five records in the collection have an invalid header.
TEST(BatchJson, ReadsBackAsOneObjectPerRecord) {
    TempDirectory tree;
    testing::makeCollection(tree);
    const Outcome outcome = testing::runBatch({tree.path(), "--format", "json"});
    ASSERT_EQ(outcome.status, 2) << outcome.err;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray rows = document.array();
    // notes.txt gets no row, and rows follow path order, so index 0 is site1/1.VDF, 1 is
    // site1/2.vdf and 2 is site1/bad.VDF.
    ASSERT_EQ(rows.size(), 5);
    const QJsonObject good = rows[0].toObject();
    EXPECT_EQ(good.size(), 23);
    EXPECT_EQ(good["path"].toString().toStdString(), tree / "site1/1.VDF");
    EXPECT_EQ(good["patient"].toString(), "EXAMPLE 1");
    EXPECT_EQ(good["days"].toInt(), 56);
    EXPECT_DOUBLE_EQ(good["work_effect_index"].toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(good["abc"].toDouble(), 56.27);
    EXPECT_TRUE(good["error"].isNull());
    const QJsonObject bad = rows[2].toObject();
    EXPECT_TRUE(bad["days"].isNull());
    EXPECT_TRUE(bad["error"].toString().endsWith("Invalid header"));
    EXPECT_EQ(rows[1].toObject()["interpretation"].toString(), ".DID");
    EXPECT_TRUE(rows[1].toObject()["abc"].isNull());  // n/a: no work days
}

TEST(BatchReports, EveryAnalysedRecordGetsItsPdfNamedAfterIt) {
    TempDirectory tree;
    testing::makeCollection(tree, "records/");
    const Outcome outcome = testing::runBatch({tree / "records", "--reports", tree / "reports", "-j", "4"});
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    // 3.VD1 is listed although its saved interpretation is damaged: it is analysed automatically
    // instead. The full record name stays in front of .pdf, extension and letter case included.
    for (const char* name : {"site1/1.VDF.pdf", "site1/2.vdf.pdf", "site2/3.VD1.pdf"}) {
        const std::string pdf = testing::readBytes(tree / ("reports/" + std::string(name)));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name;
    }
    EXPECT_FALSE(tree.exists("reports/site1/bad.VDF.pdf"));
    EXPECT_FALSE(tree.exists("reports/site2/empty.VD1.pdf"));
    // Without --reports the rows are the same.
    EXPECT_EQ(testing::runBatch({tree / "records"}).out, outcome.out);
}

}  // namespace
}  // namespace vanto
