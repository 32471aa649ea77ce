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
    const QRect inset = rect().adjusted(4, 2, -4, -3);
    const int left = inset.left();
    const int top = inset.top();
    const int right = inset.right();
    const int bottom = inset.bottom();
    // Sunken frame: dark on the left and top, light on the right and bottom.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(left, bottom, left, top);
    painter.drawLine(left, top, right, top);
    painter.setPen(Qt::white);
    painter.drawLine(right, top, right, bottom);
    painter.drawLine(right, bottom, left, bottom);

    painter.setClipRect(inset.adjusted(0, 0, -2, 0));
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font);
    painter.drawText(QPoint(8, 3 + metrics.ascent()), shownText());
}

}  // namespace vanto::shell
