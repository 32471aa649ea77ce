#pragma once
// The controls the evaluation dialogs build, each named by its kind and
// number ("button3", "edit112", "radio101") so that the dialogs and their
// tests find them again.

#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace vanto::evaluation {

template <class Widget>
Widget* numbered(Widget* widget, const char* kind, int number) {
    widget->setObjectName(QString("%1%2").arg(kind).arg(number));
    return widget;
}

// A push button that Return does not press.
inline QPushButton* dialogButton(const QString& text, int number, QWidget* parent) {
    auto* made = numbered(new QPushButton(text, parent), "button", number);
    made->setAutoDefault(false);
    return made;
}

// An edit for whole numbers from `low` to `high`, at most `length`
// characters, `width` pixels wide at the most.
inline QLineEdit* wholeNumberEdit(int number, int low, int high, int length, int width, QWidget* parent) {
    auto* edit = numbered(new QLineEdit(parent), "edit", number);
    edit->setValidator(new QIntValidator(low, high, edit));
    edit->setMaxLength(length);
    edit->setMaximumWidth(width);
    return edit;
}

// The right-aligned "Ok" (button1, the default) and "Cancel" (button2) row
// that accepts or rejects `dialog`.
inline QHBoxLayout* okCancelRow(QDialog* dialog) {
    auto* row = new QHBoxLayout;
    auto* ok = numbered(new QPushButton("Ok", dialog), "button", 1);
    auto* cancel = numbered(new QPushButton("Cancel", dialog), "button", 2);
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

}  // namespace vanto::evaluation
