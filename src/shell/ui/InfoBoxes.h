#pragma once
// The start-up splash box and the About box (GROUP).

#include <QDialog>
#include <QPixmap>

namespace vanto::shell {

// The splash bitmap (BITMAP_1), drawn for this program.
QPixmap splashBitmap(const QSize& size);

class SplashBox : public QDialog {
    Q_OBJECT
public:
    explicit SplashBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

inline constexpr const char* kInstituteLine = "Occupational Lung Disease Unit - VANTO project";

}  // namespace vanto::shell
