#pragma once
// The print preview state of a record plot window and its printing: the ten
// preview controls (page label, "<" and ">", the orientation switch, the P:
// and D: labels with their "-" and "+"), the orientation kept between
// previews, the page count for the printer's sheet, and the print run
// through the platform's print dialog (the system's printers, and "Print to
// PDF" always). Max/min/mean windows preview and print their max/min/mean
// pages, Intra-Day windows their Intra-Day pages.

#include <QObject>
#include <QPointer>
#include <functional>

#include "frame/GlobalOptions.h"
#include "graphics/Canvas.h"
#include "plot/PlotWindowModel.h"

class QLabel;
class QPrinter;
class QPushButton;
class QWidget;

namespace vanto {
class Prompter;
}

namespace vanto::plot {

inline constexpr const char* kNoPrinterSettingsMessage = "Unable to obtain printer settings";

class PlotPrintPreview : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        Prompter* prompter = nullptr;
        frame::GlobalOptions* options = nullptr;  // the program's; null: the window's own defaults
        // The print dialog; null shows QPrintDialog. False: cancelled.
        std::function<bool(QPrinter& printer)> choosePrinter;
        std::function<void()> redraw;
        // Leaving the preview: the window's resize handling and a redraw.
        std::function<void()> left;
        // Entering it: the window maximised.
        std::function<void()> entered;
    };

    PlotPrintPreview(QWidget& window, PlotWindowModel& model, Hooks hooks);

    // At the window's opening: portrait exactly when the default printer is.
    void takeOrientationFromDefaultPrinter();

    bool active() const { return m_active; }
    bool portrait() const { return m_portrait; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    // The kind of page shown: the mode the window had before the preview.
    ViewMode pageKind() const;

    // Broadcast request 33: in or out of the preview. `argument` 1 keeps the
    // orientation the window holds; 0 takes the printer's.
    void request(int argument);
    // Broadcast request 28: prints the pages the window's view calls for.
    void print();
    // The preview's paint.
    void paint(Canvas& canvas, Size client);

    void previousPage();
    void nextPage();
    void switchOrientation();
    void changePanels(int step);
    void changeDays(int step);

private:
    bool enter(int argument);  // false: the preview did not open
    void leave();
    void reopen(bool keepOrientation, int argument);
    void showPage();
    frame::GlobalOptions& options();

    QWidget& m_window;
    PlotWindowModel& m_model;
    Hooks m_hooks;
    frame::GlobalOptions m_ownOptions;
    bool m_active = false;
    bool m_portrait = false;
    bool m_keepOrientation = true;
    Size m_sheet{2970, 2100};  // 0.1 mm
    int m_currentPage = 1;
    int m_pageCount = 0;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_orientation = nullptr;
    QLabel* m_panelsLabel = nullptr;
    QPushButton* m_fewerPanels = nullptr;
    QPushButton* m_morePanels = nullptr;
    QLabel* m_daysLabel = nullptr;
    QPushButton* m_fewerDays = nullptr;
    QPushButton* m_moreDays = nullptr;
};

}  // namespace vanto::plot
