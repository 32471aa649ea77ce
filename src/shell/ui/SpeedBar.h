#pragma once
// The speed bar along the top of the frame: a row of picture buttons that
// send the frame the same commands as the menu. A greyed button is only drawn
// greyed; it still sends its command and the frame's handler decides.

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "shell/SpeedBarLayout.h"

namespace vanto::shell {

class StatusWindow;

class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    SpeedButton(int command, const QPixmap& bitmap, QWidget* parent);

    int command() const { return m_command; }
    // The drawing state: true drawn normally, false greyed.
    bool drawnEnabled() const { return m_drawnEnabled; }
    void setDrawnEnabled(bool enabled) { m_drawnEnabled = enabled; }

signals:
    // Left button down and up: the speed bar shows and clears the hint.
    void pressedForHint(int command);
    void releasedForHint(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_command;
    QPixmap m_bitmap;
    bool m_drawnEnabled = true;
};

class SpeedBar : public QWidget {
    Q_OBJECT
public:
    // Builds the frame's buttons: 99 | 102 103 | 702 504 | 402 107 150 105 |
    // 109, with 504, 402, 107, 105 and 150 greyed.
    explicit SpeedBar(StatusWindow* statusLink, QWidget* parent = nullptr);

    // Adds a button for the command when its bitmap exists.
    void addSpeedButton(int command);
    void addSpeedSeparator() { m_nextX += 8; }
    void enableSpeedButton(int command) { setButtonDrawnEnabled(command, true); }
    void disableSpeedButton(int command) { setButtonDrawnEnabled(command, false); }

    SpeedButton* button(int command) const;
    const std::vector<SpeedButton*>& buttons() const { return m_buttons; }
    int barHeight() const { return m_height; }
    QSize sizeHint() const override { return {400, m_height}; }

signals:
    // A button was clicked: the frame runs the command.
    void commandChosen(int command);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setButtonDrawnEnabled(int command, bool enabled);

    QPointer<StatusWindow> m_statusLink;
    std::vector<SpeedButton*> m_buttons;
    int m_nextX = 8;
    int m_height = 0;
};

}  // namespace vanto::shell
