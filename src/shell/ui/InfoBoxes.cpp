/*
 * Paints the splash picture in code and builds the two information boxes, each closed by its Ok
 * button. The picture is drawn to whatever size is asked for, and SplashBox asks for its own size
 * on each paint, so the picture follows the window. AboutBox needs no painting of its own and
 * borrows a speed bar picture.
 */
#include "shell/ui/InfoBoxes.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/Commands.h"
#include "shell/ui/SpeedBitmaps.h"

namespace vanto::shell {

// Places are fractions of the size. At 520 by 340 the chart starts at x 41.6 and y 142.8 and is
// 436.8 wide and 142.8 high.
QPixmap splashBitmap(const QSize& size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0, 32, 96));
    sky.setColorAt(1, QColor(0, 96, 160));
    painter.fillRect(pixmap.rect(), sky);

    // A serial PEF chart: work days dip, rest days recover.
    const QRectF chart(size.width() * 0.08, size.height() * 0.42, size.width() * 0.84, size.height() * 0.42);
    // The alpha of 90 keeps these lines faint over the sky. Five lines make four equal bands, 35.7
    // pixels each for a chart 142.8 high.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 0; i <= 4; ++i) {
        const double y = chart.top() + chart.height() * i / 4;
        painter.drawLine(QPointF(chart.left(), y), QPointF(chart.right(), y));
    }
    // Fractions of the chart height measured down from its top, so a larger number is a lower
    // point: 0.30 lies near the top and 0.72 is the deepest dip.
    const double levels[] = {0.30, 0.35, 0.55, 0.62, 0.70, 0.40, 0.30, 0.28, 0.50, 0.60, 0.68,
                             0.72, 0.38, 0.30, 0.33, 0.52, 0.64, 0.69, 0.41, 0.31, 0.29};
    QPainterPath path;
    const int count = static_cast<int>(std::size(levels));
    // The 21 points span 20 steps, hence count - 1: the first lies on the left edge and the last
    // exactly on the right.
    for (int i = 0; i < count; ++i) {
        QPointF point(chart.left() + chart.width() * i / (count - 1),
                      chart.top() + chart.height() * levels[i]);
        // Without moveTo the curve would begin with a line from the pixmap's corner.
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    painter.setPen(QPen(QColor(255, 210, 80), 3));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(255, 255, 255), 2));
    painter.drawLine(chart.bottomLeft(), chart.bottomRight());
    painter.drawLine(chart.bottomLeft(), chart.topLeft());

    QFont title("Liberation Serif");
    // A height of 340 gives 56 pixels here and 18 for the subtitle. The lower bounds keep both
    // above zero, as a pixel size must be, when the picture is very small.
    title.setPixelSize(std::max(12, size.height() / 6));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, size.height() * 0.05, size.width(), size.height() * 0.22), Qt::AlignCenter,
                     "VANTO-Graph");
    QFont subtitle("Liberation Sans");
    subtitle.setPixelSize(std::max(9, size.height() / 18));
    painter.setFont(subtitle);
    painter.drawText(QRectF(0, size.height() * 0.26, size.width(), size.height() * 0.1), Qt::AlignCenter,
                     "Serial peak flow analysis for occupational asthma");
    return pixmap;
}

SplashBox::SplashBox(QWidget* parent) : QDialog(parent) {
    setObjectName("SPLASH");
    setWindowTitle("VANTO-Graph");
    setModal(true);
    auto* name = new QLineEdit("Work in progress", this);
    name->setObjectName("Name");
    name->setReadOnly(true);
    auto* institute = new QLineEdit(kInstituteLine, this);
    institute->setObjectName("Institute");
    institute->setReadOnly(true);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("id1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow("Name", name);
    form->addRow("Institute", institute);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(form, 1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    // The stretch takes the spare height and pushes the fields and the button to the bottom,
    // leaving the picture visible above them.
    layout->addStretch(1);
    layout->addLayout(bottom);
    resize(520, 340);
}

// The picture is drawn afresh each time, hence the wait cursor. Override cursors form a stack, so
// the restore must match the set.
void SplashBox::paintEvent(QPaintEvent*) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter(this);
    painter.drawPixmap(rect(), splashBitmap(size()));
    QApplication::restoreOverrideCursor();
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("GROUP");
    setWindowTitle("About VANTO-Graph");
    auto* picture = new QLabel(this);
    // Without an aspect mode the picture is stretched to exactly 40 by 40.
    picture->setPixmap(speedBitmap(frame::command::AnalysisReport).scaled(40, 40));
    auto* text = new QLabel(
        "<b>VANTO-Graph</b><br>Serial peak expiratory flow records in the investigation of "
        "occupational asthma.<br><br>Plotting, day interpretation and work-effect analysis of PEF "
        "records.<br><br>" +
            QString(kInstituteLine),
        this);
    // Without wrapping, each paragraph would be one long line and widen the box.
    text->setWordWrap(true);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("id1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(380, 200);
}

}  // namespace vanto::shell
