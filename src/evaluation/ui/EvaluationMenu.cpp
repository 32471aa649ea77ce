/*
 * Serves the evaluation commands as their host, passing requests on to the frame's callbacks or
 * answering them with Qt dialogs. A callback that is not set is skipped or gives an empty answer,
 * whereas the prompter must be there. A run calls beginProgress, then updateProgress as it
 * advances, stopping when that returns false, and finally endProgress. The setup and selection
 * dialogs live on the stack and go through runDialog, so beforeDialog sees them before they block.
 */
#include "evaluation/ui/EvaluationMenu.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "evaluation/ui/EvaluationWindows.h"
#include "evaluation/ui/MeasurementConfigurerDialog.h"
#include "evaluation/ui/NeuralSetupDialog.h"
#include "evaluation/ui/SelectionDialog.h"

namespace vanto::evaluation {

// Members are built in the order they are declared: m_services is filled before m_commands
// receives *this, but m_progress and m_evaluationWindow are not built yet, so the commands'
// constructor must not reach for them.
EvaluationMenu::EvaluationMenu(QWidget* frame, EvaluationMenuServices services, const std::string& installed)
    : QObject(frame), m_frame(frame), m_services(std::move(services)), m_commands(*this, installed) {
    setObjectName("EvaluationMenu");
}

// Defined here because the header only declares QProgressDialog, and the unique_ptr needs the full
// type to delete it.
EvaluationMenu::~EvaluationMenu() = default;

EvaluationEnvironment EvaluationMenu::environment() {
    return m_services.environment ? m_services.environment() : EvaluationEnvironment{};
}

void EvaluationMenu::setStatusText(const std::string& text) {
    if (m_services.setStatusText) {
        m_services.setStatusText(text);
    }
}

void EvaluationMenu::setBusy(bool busy) {
    if (m_services.setBusy) {
        m_services.setBusy(busy);
    }
}

void EvaluationMenu::beginProgress(const std::string& caption, std::size_t total) {
    m_progress = std::make_unique<QProgressDialog>(QString::fromStdString(caption), "Cancel", 0,
                                                   static_cast<int>(total), m_frame);
    m_progress->setObjectName("progress");
    m_progress->setWindowTitle(QString::fromStdString(caption));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    // By default the dialog resets and hides itself when the value reaches the total; with both
    // switched off it stays up until endProgress.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setValue(0);
    m_progress->show();
    QCoreApplication::processEvents();
}

bool EvaluationMenu::updateProgress(std::size_t done, std::size_t, const std::string& text) {
    if (m_evaluationWindow) {
        m_evaluationWindow->showProgress(text);
    }
    // With no dialog there is no Cancel to press, so the run is told to go on.
    if (!m_progress) {
        return true;
    }
    m_progress->setValue(static_cast<int>(done));
    m_progress->setLabelText(QString::fromStdString(text));
    // The run goes on inside the command; the dialog's Cancel is seen here.
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
}

void EvaluationMenu::endProgress() {
    m_progress.reset();
}

bool EvaluationMenu::openEvaluationWindow() {
    if (!m_services.addChildWindow) {
        return false;
    }
    // Made without a parent and handed to the frame; the QPointer kept here does not own it and
    // turns null when the window is destroyed.
    auto* window = new EvaluationWindow;
    m_evaluationWindow = window;
    m_services.addChildWindow(window);
    return true;
}

bool EvaluationMenu::openSearchWindow(std::shared_ptr<SearchSession> session) {
    if (!m_services.addChildWindow) {
        return false;
    }
    m_services.addChildWindow(new SearchWindow(std::move(session)));
    return true;
}

std::vector<long> EvaluationMenu::broadcast(int code, const frame::BroadcastArg& arg) {
    return m_services.broadcast ? m_services.broadcast(code, arg) : std::vector<long>{};
}

int EvaluationMenu::runDialog(QDialog& dialog) {
    if (beforeDialog) {
        beforeDialog(&dialog);
    }
    return dialog.exec();
}

void EvaluationMenu::runMeasurementConfigurer(MeasurementConfigurer& configurer) {
    MeasurementConfigurerDialog dialog(configurer, environment().installed, prompter(), m_frame);
    runDialog(dialog);
}

void EvaluationMenu::runNeuralSetup() {
    NeuralSetupDialog dialog(environment().installed, prompter(), m_frame);
    runDialog(dialog);
}

bool EvaluationMenu::runSelectionDialog(SearchCriteria& criteria) {
    SelectionDialog dialog(criteria, m_frame);
    if (runDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    // Copied back only after acceptance, so a cancelled dialog leaves the caller's criteria as
    // they were.
    criteria = dialog.criteria();
    return true;
}

}  // namespace vanto::evaluation
