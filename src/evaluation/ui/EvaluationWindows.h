#pragma once
// The two windows of the evaluation runs in the frame's window area: the
// evaluation window ("[Evaluation]", mode 8) that the measurement run opens
// and that shows which record is measured, and the search window
// ("Searching[Search]", mode 11) that tests and writes each record the
// frame sends it during a selective search.

#include <QWidget>
#include <memory>
#include <string>

#include "evaluation/SelectiveSearch.h"
#include "frame/ChildWindow.h"

namespace vanto::evaluation {

class EvaluationWindow : public QWidget, public frame::ChildWindow {
    Q_OBJECT
public:
    explicit EvaluationWindow(QWidget* parent = nullptr);
    long onBroadcast(int, frame::BroadcastArg) override { return frame::broadcast::NotMe; }
    frame::ChildKind childKind() const override { return frame::ChildKind::Other; }
    void showProgress(const std::string& text);
    const std::string& progressText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_text;
};

class SearchWindow : public QWidget, public frame::ChildWindow {
    Q_OBJECT
public:
    explicit SearchWindow(std::shared_ptr<SearchSession> session, QWidget* parent = nullptr);
    // 52, 53, 54, 55 and 21 while its search is the current one.
    long onBroadcast(int code, frame::BroadcastArg arg) override;
    frame::ChildKind childKind() const override { return frame::ChildKind::Other; }
    SearchSession& session() { return *m_session; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<SearchSession> m_session;
};

}  // namespace vanto::evaluation
