// The desktop prompter: each icon and button set of a message becomes the
// message box the user sees, and what the user presses becomes the answer
// core code gets.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/qt/QtPrompter.h"

using namespace vanto;

namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString caption;
    QString text;
    QWidget* parent = nullptr;
};

// Asks the prompter while a timer plays the user: it notes the box that came
// up and presses `press` in it (NoButton: the Escape key).
Answer answerBox(QtPrompter& prompter, MessageIcon icon, MessageButtons buttons,
                 QMessageBox::StandardButton press, SeenBox& seen) {
    auto* user = new QTimer;
    user->setInterval(5);
    QObject::connect(user, &QTimer::timeout, user, [user, press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;  // not up yet
        }
        user->stop();
        seen = {box->icon(), box->standardButtons(), box->windowTitle(), box->text(), box->parentWidget()};
        if (press == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->button(press)->click();
        }
        user->deleteLater();
    });
    user->start();
    return prompter.message("Are you sure ?", "Exit VANTO", icon, buttons);
}

}  // namespace

class QtPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void iconsButtonsAndAnswers() {
        using B = QMessageBox;
        const struct {
            MessageIcon icon;
            MessageButtons buttons;
            QMessageBox::StandardButton press;
            QMessageBox::Icon shownIcon;
            QMessageBox::StandardButtons shownButtons;
            Answer answer;
        } cases[] = {
            {MessageIcon::None, MessageButtons::Ok, B::Ok, B::NoIcon, B::Ok, Answer::Ok},
            {MessageIcon::Exclamation, MessageButtons::Ok, B::NoButton, B::Warning, B::Ok, Answer::Ok},
            {MessageIcon::Stop, MessageButtons::OkCancel, B::Cancel, B::Critical, B::Ok | B::Cancel,
             Answer::Cancel},
            {MessageIcon::Information, MessageButtons::OkCancel, B::Ok, B::Information, B::Ok | B::Cancel,
             Answer::Ok},
            {MessageIcon::Question, MessageButtons::YesNo, B::No, B::Question, B::Yes | B::No, Answer::No},
            {MessageIcon::Question, MessageButtons::YesNoCancel, B::Yes, B::Question,
             B::Yes | B::No | B::Cancel, Answer::Yes},
            // Escape is Cancel wherever the box can be cancelled.
            {MessageIcon::Question, MessageButtons::YesNoCancel, B::NoButton, B::Question,
             B::Yes | B::No | B::Cancel, Answer::Cancel},
        };
        QtPrompter prompter;
        int row = 0;
        for (const auto& user : cases) {
            SeenBox seen;
            const Answer answer = answerBox(prompter, user.icon, user.buttons, user.press, seen);
            const QByteArray where = QByteArray::number(row++);
            QVERIFY2(seen.icon == user.shownIcon, where);
            QVERIFY2(seen.buttons == user.shownButtons, where);
            QVERIFY2(answer == user.answer, where);
            QCOMPARE(seen.caption, QString("Exit VANTO"));
            QCOMPARE(seen.text, QString("Are you sure ?"));
        }
    }

    void boxesBelongToTheOwner() {
        QWidget owner;
        owner.show();
        QtPrompter prompter(&owner);
        SeenBox seen;
        QCOMPARE(answerBox(prompter, MessageIcon::None, MessageButtons::Ok, QMessageBox::Ok, seen),
                 Answer::Ok);
        QCOMPARE(seen.parent, &owner);
    }

    // The save dialog offers the name the caller preset, whatever the filter:
    // "1.VDF" is not "1.vdf" here, and a splice's "NAME.IH" is no record name.
    void saveDialogKeepsThePresetName() {
        QTemporaryDir directory;
        QtPrompter prompter(nullptr);
        for (const char* name : {"1.VDF", "7.IH", "diary"}) {
            QString offered;
            auto* user = new QTimer;
            user->setInterval(5);
            QObject::connect(user, &QTimer::timeout, user, [user, &offered] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) {
                    return;  // not up yet
                }
                user->stop();
                offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                user->deleteLater();
            });
            user->start();
            const std::optional<std::string> path = prompter.saveFile(
                {"File Save As", {{"VANTO data", "*.vdf"}}, directory.path().toStdString(), name, true});
            QCOMPARE(offered, QString(name));
            QVERIFY(path.has_value());
            QCOMPARE(QString::fromStdString(*path), directory.path() + "/" + name);
        }
    }
};

QTEST_MAIN(QtPrompterTest)
#include "QtPrompterTest.moc"
