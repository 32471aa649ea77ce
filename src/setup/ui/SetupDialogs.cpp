/*
 * Puts two dialogs over one shared Installation, which does the actual work. SetupDialog takes the
 * directory and, on Continue, runs begin, openList, the copy and finish in one call. In between,
 * CopyDialog runs its own event loop, where a zero timer copies one file per turn so that Cancel
 * and repaints get through. The Installation is held by reference and must outlive both dialogs.
 */
#include "setup/ui/SetupDialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "setup/Installation.h"
#include "setup/SetupTexts.h"

namespace vanto::setup {

CopyDialog::CopyDialog(Installation& installation, QWidget* parent)
    : QDialog(parent), m_installation(installation) {
    setObjectName("COPY_DIALOG");
    setWindowTitle(kStatusCaption);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Source file :", this), 0, 0);
    m_source = new QLabel(this);
    m_source->setObjectName("id101");
    m_source->setMinimumWidth(360);
    grid->addWidget(m_source, 0, 1);
    grid->addWidget(new QLabel("Destination file :", this), 1, 0);
    m_target = new QLabel(this);
    m_target->setObjectName("id102");
    grid->addWidget(m_target, 1, 1);
    auto* cancel = new QPushButton("Cancel ", this);
    cancel->setObjectName("id2");
    grid->addWidget(cancel, 2, 0, 1, 2, Qt::AlignHCenter);
    // Only asks the installation to stop; the dialog itself closes in copyOne, once copyNext
    // reports that no more follows.
    connect(cancel, &QPushButton::clicked, this, [this] { m_installation.cancel(); });
    // The paths show before the file is copied; a long copy shows what it copies.
    m_installation.setFileObserver([this](const std::string& source, const std::string& target) {
        m_source->setText(QString::fromStdString(source));
        m_target->setText(QString::fromStdString(target));
        // The copy blocks the event loop, so a normal update would be drawn only after the file is
        // done; repaint draws the new paths at once.
        repaint();
    });

    // A zero timer fires when no other event waits: one file per idle turn.
    // It starts once the dialog has been drawn, since the first file may take
    // seconds; a dialog the window system never shows starts a little later.
    m_idle = new QTimer(this);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &CopyDialog::copyOne);
    // The fallback for a dialog that gets no paint event; whichever of this and paintEvent comes
    // first starts the copy.
    QTimer::singleShot(kUndrawnStartMs, this, &CopyDialog::startCopying);
}

void CopyDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Called on every paint, including those forced by repaint, so startCopying must tolerate
    // repeated calls.
    startCopying();
}

void CopyDialog::startCopying() {
    // Keeps a later paint or the late single shot from restarting a timer that copyOne has already
    // stopped.
    if (!m_started) {
        m_started = true;
        m_idle->start();
    }
}

CopyDialog::~CopyDialog() {
    // The observer captures this dialog and its labels, while the installation lives on; left in
    // place, it would be called on a destroyed object.
    m_installation.setFileObserver({});
}

void CopyDialog::copyOne() {
    const bool more = m_installation.copyNext();
    // The timer stops before the dialog closes, so copyNext is not called again after it has
    // returned false.
    if (!more) {
        m_idle->stop();
        accept();
    }
}

SetupDialog::SetupDialog(Installation& installation, const QString& defaultDirectory, StartFunction start,
                         QWidget* parent)
    : QDialog(parent), m_installation(installation), m_start(std::move(start)) {
    setObjectName("DDEWindow");
    setWindowTitle(kDialogCaption);
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName("id207");
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    intro->addWidget(icon);
    auto* text = new QLabel(kIntroText, this);
    text->setWordWrap(true);
    intro->addWidget(text, 1);
    layout->addLayout(intro);

    layout->addWidget(new QLabel(kDirectoryLabel, this));
    m_directory = new QLineEdit(defaultDirectory, this);
    m_directory->setObjectName("id103");
    m_directory->setMinimumWidth(320);
    layout->addWidget(m_directory);

    auto* buttons = new QHBoxLayout;
    m_continue = new QPushButton("Continue", this);
    m_continue->setObjectName("id1");
    m_continue->setDefault(true);
    auto* exit = new QPushButton("Exit", this);
    exit->setObjectName("id2");
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(exit);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_directory, &QLineEdit::textChanged, this,
            [this](const QString& typed) { m_continue->setEnabled(!typed.isEmpty()); });
    // textChanged reports later edits only, so the button's state for the initial text is set here
    // by hand.
    m_continue->setEnabled(!m_directory->text().isEmpty());
    connect(m_continue, &QPushButton::clicked, this, &SetupDialog::onContinue);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void SetupDialog::onContinue() {
    if (m_directory->text().isEmpty()) {
        return;  // Enter in an empty field: Continue is disabled
    }
    if (!m_installation.begin(m_directory->text().toStdString())) {
        return;  // "Invalid directory": the dialog stays
    }
    hide();
    if (m_installation.openList()) {
        // The block destroys the status dialog, and with it the file observer, before finish runs.
        CopyDialog status(m_installation);
        status.exec();
    }
    // Also reached when the list could not be opened, so finish covers the incomplete case too.
    m_installation.finish(m_start);
    // Stays false after Exit or a refused directory, which lets the caller tell a user who left
    // from an installation that fell short.
    m_ran = true;
    accept();
}

}  // namespace vanto::setup
