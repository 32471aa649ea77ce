#include "shell/ui/StatusWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "shell/StatusText.h"

namespace vanto::shell {

StatusWindow::StatusWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("StatusWindow");
    m_font = QApplication::font();
    m_font.setWeight(QFont::Bold);
    m_height = QFontMetrics(m_font).height() + 8;
    m_defaultText = QString::fromStdString(defaultStatusText());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    setFixedHeight(m_height);
}

void StatusWindow::setStatusText(const QString& text) {
    m_text = text.left(110);
    update();
}

void StatusWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window's own border; the frame places the strip so that only its
    // top line shows, above the text.
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);

    // Inside the border, in the coordinates of the area it encloses.
    painter.translate(1, 1);
    const int clientWidth = width() - 2;
    const int clientHeight = height() - 2;
    const int left = 4;
    const int top = 2;
    const int right = clientWidth - 4;
    const int bottom = clientHeight - 3;
    // Sunken frame: dark on the left and top, light on the right and bottom.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(left, bottom, left, top);
    painter.drawLine(left, top, right - 1, top);
    painter.setPen(Qt::white);
    painter.drawLine(right, top, right, bottom - 1);
    painter.drawLine(right, bottom, left + 1, bottom);

    painter.setClipRect(QRect(left, top, right - 2 - left, bottom - top));
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font);
    painter.drawText(QPoint(8, 3 + metrics.ascent()), shownText());
}

}  // namespace vanto::shell
