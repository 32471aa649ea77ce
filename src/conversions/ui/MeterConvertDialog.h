#pragma once
// "Convert From Meter Data Format" (METER_CONVERT): the list of import
// formats (control 101), "Ok" (1), enabled once an entry is chosen, and the
// default "Cancel" (2). A double click on an entry chooses it too.

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <optional>

#include "conversions/ConvertFromCommand.h"
#include "conversions/MeterImport.h"

namespace vanto::conversions {

class MeterConvertDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeterConvertDialog(QWidget* parent = nullptr);
    // The chosen format after "Ok" or a double click.
    std::optional<ImportFormat> chosen() const { return m_chosen; }

private:
    void choose();

    QListWidget* m_list;
    QPushButton* m_ok;
    std::optional<ImportFormat> m_chosen;
};

// Runs the dialog modally over `owner`; nullopt when cancelled.
std::optional<ImportFormat> chooseImportFormat(QWidget* owner);

// The year of a DSS file's readings, preset to the suggestion; nullopt when cancelled.
std::optional<int> askImportYear(QWidget* owner, int suggested);

// The steps of "Convert From..." with these dialogs; the start date comes
// from the frame's "Enter Start Date".
ConvertFromSteps convertFromDialogs(QWidget* owner,
                                    std::function<std::optional<CalendarDate>()> askStartDate);

}  // namespace vanto::conversions
