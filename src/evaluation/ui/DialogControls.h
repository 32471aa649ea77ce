#pragma once
// The controls the evaluation dialogs build, each named by its kind and
// number ("button3", "edit112", "radio101") so that the dialogs and their
// tests find them again.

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

}  // namespace vanto::evaluation
