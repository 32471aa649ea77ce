/*
 * Paints the state of a run as plain text and, for a search, turns the frame's broadcasts into
 * calls on a shared SearchSession. The evaluation window keeps the last text it was given; the
 * search window keeps no results of its own and reads the session's counts at every paint.
 * Broadcasts that do not apply are answered with NotMe, handled ones with 0.
 */
#include "evaluation/ui/EvaluationWindows.h"

#include <QPainter>

#include "platform/Files.h"

namespace vanto::evaluation {

EvaluationWindow::EvaluationWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle("[Evaluation]");
    setObjectName("EvaluationWindow");
    setMinimumSize(360, 120);
}

void EvaluationWindow::showProgress(const std::string& text) {
    m_text = text;
    // This only schedules a repaint; the text appears once events are processed, which a running
    // command has to see to.
    update();
}

void EvaluationWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(m_text));
}

SearchWindow::SearchWindow(std::shared_ptr<SearchSession> session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)) {
    setWindowTitle(QString::fromStdString(std::string("Searching[") + kSearchWindowName + "]"));
    setObjectName("SearchWindow");
    setMinimumSize(360, 120);
}

long SearchWindow::onBroadcast(int code, frame::BroadcastArg arg) {
    // Checked before the code is looked at, so a window left over from an earlier search declines
    // even a release.
    if (m_session->retired()) {
        return frame::broadcast::NotMe;
    }
    switch (code) {
        case frame::broadcast::SearchStart:
            m_session->start(arg.neuralConfiguration());
            return 0;
        case frame::broadcast::SearchOutput:
            if (const std::string* base = arg.path()) {
                m_session->setOutputBase(*base);
                return 0;
            }
            return frame::broadcast::NotMe;
        case frame::broadcast::SearchTest:
        case frame::broadcast::SearchConvert:
            if (const std::string* path = arg.path()) {
                // Both codes test the record; the flag is true for SearchConvert alone. The
                // repaint follows because the counts and the last result may have changed.
                m_session->testRecord(*path, code == frame::broadcast::SearchConvert);
                update();
                return 0;
            }
            return frame::broadcast::NotMe;
        case frame::broadcast::ReleaseDerivedData:
            m_session->release();
            return 0;
        default:
            return frame::broadcast::NotMe;
    }
}

void SearchWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const SearchSession& session = *m_session;
    // The session holds the number the next complex will get, counted from 1, so a next number of
    // 8 is shown as 7 written.
    QString text = QString("%1 of %2 records passed, %3 complexes written")
                       .arg(session.recordsPassed())
                       .arg(session.recordsTested())
                       .arg(session.nextComplexNumber() - 1);
    if (!session.lastPath().empty()) {
        text += "\n" + QString::fromStdString(files::fileNameOf(session.lastPath())) +
                (session.lastResult().passed
                     ? " passed"
                     : QString(" failed: ") + QString::fromStdString(session.lastResult().reason));
    }
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace vanto::evaluation
