/*
 * Lays out a row of picture buttons and turns clicks on them into commandChosen with the command
 * number. A SpeedButton paints itself and reports left presses and releases; the SpeedBar answers
 * these by showing or clearing the hint in the status window. Greying changes the painting alone,
 * so a greyed button still emits its command.
 */
#include "shell/ui/SpeedBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "frame/Commands.h"
#include "shell/HintTexts.h"
#include "shell/ui/SpeedBitmaps.h"
#include "shell/ui/StatusWindow.h"

namespace vanto::shell {

namespace {
const QColor kLightGrey(192, 192, 192);
}

SpeedButton::SpeedButton(int command, const QPixmap& bitmap, QWidget* parent)
    : QAbstractButton(parent), m_command(command), m_bitmap(bitmap) {
    setObjectName(QString("id%1").arg(command));
    setFixedSize(bitmap.size());
    // Without a focus policy, a click on the bar leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Pressed, the picture moves one pixel right and down and loses its
    // last two rows and columns; it is copied, never scaled.
    const int offset = isDown() && m_drawnEnabled ? 1 : 0;
    // For a 20 x 20 bitmap, a pressed button copies 18 x 18 pixels to positions 1 to 18, and the
    // grey fill shows as a one-pixel edge all round.
    const QRect source(0, 0, width() - 2 * offset, height() - 2 * offset);
    painter.fillRect(rect(), kLightGrey);
    if (m_drawnEnabled) {
        painter.drawPixmap(QPoint(offset, offset), m_bitmap, source);
    } else {
        painter.drawImage(QPoint(offset, offset), greyedBitmap(m_bitmap.toImage(), kLightGrey), source);
    }
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit pressedForHint(m_command);
    }
    QAbstractButton::mousePressEvent(event);
}

void SpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Sent before the base class emits clicked, so the hint is cleared first and a status text
        // set by the command is not wiped out.
        emit releasedForHint(m_command);
    }
    QAbstractButton::mouseReleaseEvent(event);
}

SpeedBar::SpeedBar(StatusWindow* statusLink, QWidget* parent) : QWidget(parent), m_statusLink(statusLink) {
    setObjectName("SpeedBar");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLightGrey);
    setPalette(palette);
    for (const SpeedBarSlot& slot : frameSpeedBarSlots()) {
        if (slot.command == 0) {
            addSpeedSeparator();
        } else {
            addSpeedButton(slot.command);
        }
    }
    // Greying looks the buttons up by command, so it has to follow the loop that adds them.
    for (int command : initiallyGreyedSpeedButtons()) {
        disableSpeedButton(command);
    }
}

void SpeedBar::addSpeedButton(int command) {
    const QPixmap bitmap = speedBitmap(command);
    // A command without a bitmap leaves no gap in the row, as m_nextX has not moved yet.
    if (bitmap.isNull()) {
        return;
    }
    auto* button = new SpeedButton(command, bitmap, this);
    button->move(m_nextX, 4);
    // With 20-pixel bitmaps the first button sits at x = 8 and the next position is 30; a
    // separator then makes it 38. The bar becomes 20 + 6 = 26 pixels high.
    m_nextX += bitmap.width() + 2;
    m_height = std::max(m_height, bitmap.height() + 6);
    // The hint shows beside the button too, not only on the status line; the
    // copy button, which has no hint of its own, says what it does.
    const std::string hint = hintText(command);
    button->setToolTip(QString::fromStdString(hint.empty() && command == frame::command::CopyPlot
                                                  ? std::string("Copy the plot to the clipboard")
                                                  : hint));
    setFixedHeight(m_height);
    connect(button, &SpeedButton::pressedForHint, this, [this](int number) {
        // m_statusLink is a QPointer and turns null if the status window is destroyed before the
        // bar.
        if (m_statusLink) {
            m_statusLink->setStatusText(QString::fromStdString(hintText(number)));
        }
    });
    connect(button, &SpeedButton::releasedForHint, this, [this](int) {
        if (m_statusLink) {
            m_statusLink->clearStatusText();
        }
    });
    connect(button, &QAbstractButton::clicked, this, [this, command] { emit commandChosen(command); });
    m_buttons.push_back(button);
}

SpeedButton* SpeedBar::button(int command) const {
    for (SpeedButton* button : m_buttons) {
        if (button->command() == command) {
            return button;
        }
    }
    return nullptr;
}

void SpeedBar::setButtonDrawnEnabled(int command, bool enabled) {
    if (SpeedButton* found = button(command)) {
        found->setDrawnEnabled(enabled);
        found->update();
    }
}

void SpeedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawLine(0, 1, width(), 1);
    painter.setPen(Qt::black);
    painter.drawLine(0, 2, width(), 2);
}

}  // namespace vanto::shell
