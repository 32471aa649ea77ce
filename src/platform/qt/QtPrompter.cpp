/*
 * Puts questions to the user through Qt message boxes and file dialogs over m_owner, and turns the
 * results into the program's own answers and strings. Each call except the beep waits until its
 * dialog is closed. Opening and saving share the helpers for filters, start path and result, so
 * that in both a cancelled dialog gives no value instead of an empty path.
 */
#include "platform/qt/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace vanto {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QStringList filterList(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& filter : filters) {
        list << fileDialogFilter(filter);
    }
    return list;
}

QString initialPath(const FileDialogRequest& request) {
    QString directory = QString::fromStdString(request.initialDirectory);
    QString name = QString::fromStdString(request.initialName);
    // A wildcard start name only chooses the filter; the dialog starts in the directory.
    if (name.isEmpty() || name.contains('*') || name.contains('?')) {
        return directory;
    }
    // An absolute name stands by itself. Otherwise "/data" and "a.vdf" give "/data/a.vdf".
    if (directory.isEmpty() || name.startsWith('/')) {
        return name;
    }
    return directory + "/" + name;
}

std::optional<std::string> chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

QString fileDialogFilter(const FileFilter& filter) {
    QString pattern = QString::fromStdString(filter.pattern);
    QStringList patterns{pattern};
    // Adds the other spellings for file systems that tell case apart: "*.vdf" becomes "(*.vdf
    // *.VDF)", "*.Vdf" gets all three forms, and "*.*" stays alone since it has no letters.
    if (pattern.toUpper() != pattern) {
        patterns << pattern.toUpper();
    }
    if (pattern.toLower() != pattern) {
        patterns << pattern.toLower();
    }
    return QString::fromStdString(filter.description) + " (" + patterns.join(' ') + ")";
}

Answer QtPrompter::message(const std::string& text, const std::string& caption, MessageIcon icon,
                           MessageButtons buttons) {
    QMessageBox box(boxIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, m_owner);
    switch (buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // exec runs an event loop of its own, so timers and repaints of the application go on while
    // the box is open.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            // Escape or the close button: an OK-only box is simply dismissed.
            return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

void QtPrompter::beep() {
    QApplication::beep();
}

std::optional<std::string> QtPrompter::openFile(const FileDialogRequest& request) {
    QStringList filters = filterList(request.filters);
    // Preselects the first filter; without filters the dialog gets an empty selection.
    QString selected = filters.isEmpty() ? QString() : filters.front();
    QFileDialog::Options options;
    // Qt expects the filters as one string parted by ";;", and returns an empty path on cancel.
    QString path = QFileDialog::getOpenFileName(m_owner, QString::fromStdString(request.title),
                                                initialPath(request), filters.join(";;"), &selected, options);
    return chosen(path);
}

std::optional<std::string> QtPrompter::saveFile(const FileDialogRequest& request) {
    // A dialog of our own rather than the static call, which fits the preset
    // name's extension to the filter: "1.VDF" came back as "1.vdf", another
    // file on this system, and "NAME.IH" as "NAME.vdf". A name chosen after
    // the filter stays as the caller gave it.
    QFileDialog dialog(m_owner, QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (request.mustExist) {
        // The caller asks its own question before overwriting.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = filterList(request.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    const QString start = initialPath(request);
    // initialPath returns the bare directory when there is no usable name, and then the dialog
    // just opens there. Otherwise selectFile takes the path with its name, which appears as the
    // preset.
    if (start == QString::fromStdString(request.initialDirectory)) {
        dialog.setDirectory(start);
    } else {
        dialog.selectFile(start);
    }
    // The result must be checked before the selection is read, since the dialog could still report
    // the preset name after a cancel.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // value(0) yields an empty string for an empty list, where indexing would go out of range;
    // chosen turns that into no value.
    return chosen(dialog.selectedFiles().value(0));
}

}  // namespace vanto
