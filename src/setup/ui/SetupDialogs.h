#pragma once
// The installer's two dialogs, thin over setup::Installation: dialog 100
// asks for the target directory; the status dialog shows the file being
// copied while the copy runs one file per idle turn.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QLabel;
class QPushButton;
class QTimer;

namespace vanto::setup {

class Installation;

// COPY_DIALOG: "Source file :" / "Destination file :" with texts 101 and 102,
// and "Cancel " (id2), which stops the copy after the current file. exec()
// runs the copy and returns when it has ended.
class CopyDialog : public QDialog {
    Q_OBJECT
public:
    CopyDialog(Installation& installation, QWidget* parent = nullptr);
    ~CopyDialog() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kUndrawnStartMs = 500;

    void startCopying();
    void copyOne();

    Installation& m_installation;
    QLabel* m_source;
    QLabel* m_target;
    QTimer* m_idle;
    bool m_started = false;
};

// Dialog 100, "VANTO-Plot setup": the directory field (id103), "Continue"
// (id1, enabled while the field holds text) and "Exit" (id2). Continue runs
// the whole installation; `start` launches vgraph at the end.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    using StartFunction =
        std::function<void(const std::string&, const std::vector<std::string>&, const std::string&)>;
    SetupDialog(Installation& installation, const QString& defaultDirectory, StartFunction start,
                QWidget* parent = nullptr);

    // Whether Continue ran the installation to its end (complete or not).
    bool ran() const { return m_ran; }

private:
    void onContinue();

    Installation& m_installation;
    StartFunction m_start;
    QLineEdit* m_directory;
    QPushButton* m_continue;
    bool m_ran = false;
};

}  // namespace vanto::setup
