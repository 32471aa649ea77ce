#pragma once
// The evaluation menu in the program: EvaluationCommands with a host that
// shows the Qt dialogs, the progress dialog with its Cancel button and the
// evaluation and search windows. The program makes one, a child of its
// frame, and hands it the evaluation commands.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "evaluation/EvaluationCommands.h"
#include "evaluation/ui/EvaluationWindows.h"

class QDialog;
class QProgressDialog;
class QWidget;

namespace vanto::evaluation {

// What the menu needs of the frame.
struct EvaluationMenuServices {
    Prompter* prompter = nullptr;  // required
    std::function<EvaluationEnvironment()> environment;
    std::function<void(const std::string&)> setStatusText;
    std::function<void(bool)> setBusy;
    std::function<void(QWidget*)> addChildWindow;  // into the window area
    std::function<std::vector<long>(int, const frame::BroadcastArg&)> broadcast;
};

class EvaluationMenu : public QObject, public EvaluationHost {
    Q_OBJECT
public:
    EvaluationMenu(QWidget* frame, EvaluationMenuServices services, const std::string& installed);
    ~EvaluationMenu() override;

    EvaluationCommands& commands() { return m_commands; }
    // The progress dialog while a run shows it.
    QProgressDialog* progressDialog() const { return m_progress.get(); }
    EvaluationWindow* evaluationWindow() const { return m_evaluationWindow; }

    Prompter& prompter() override { return *m_services.prompter; }
    EvaluationEnvironment environment() override;
    void setStatusText(const std::string& text) override;
    void setBusy(bool busy) override;
    void beginProgress(const std::string& caption, std::size_t total) override;
    bool updateProgress(std::size_t done, std::size_t total, const std::string& text) override;
    void endProgress() override;
    bool openEvaluationWindow() override;
    bool openSearchWindow(std::shared_ptr<SearchSession> session) override;
    std::vector<long> broadcast(int code, const frame::BroadcastArg& arg) override;
    void runMeasurementConfigurer(MeasurementConfigurer& configurer) override;
    void runNeuralSetup() override;
    bool runSelectionDialog(SearchCriteria& criteria) override;

    // Tests replace the modal dialogs: each gets the dialog before exec().
    std::function<void(QWidget* dialog)> beforeDialog;

private:
    int runDialog(QDialog& dialog);

    QWidget* m_frame;
    EvaluationMenuServices m_services;
    EvaluationCommands m_commands;
    std::unique_ptr<QProgressDialog> m_progress;
    QPointer<EvaluationWindow> m_evaluationWindow;
};

}  // namespace vanto::evaluation
