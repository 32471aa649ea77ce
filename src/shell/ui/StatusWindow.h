#pragma once
// The status line along the bottom of the frame: one line of bold text in a
// sunken frame, the default text when no hint or message is shown.

#include <QFont>
#include <QString>
#include <QWidget>

namespace vanto::shell {

class StatusWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatusWindow(QWidget* parent = nullptr);

    // At most 110 characters; an empty text shows the default text.
    QString text() const { return m_text; }
    QString defaultText() const { return m_defaultText; }
    // What the line shows now.
    QString shownText() const { return m_text.isEmpty() ? m_defaultText : m_text; }
    // Character height of the bold font + 8.
    int lineHeight() const { return m_height; }

    QSize sizeHint() const override { return {400, m_height}; }

public slots:
    void setStatusText(const QString& text);
    void clearStatusText() { setStatusText(QString()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_defaultText;
    QFont m_font;
    int m_height = 0;
};

}  // namespace vanto::shell
