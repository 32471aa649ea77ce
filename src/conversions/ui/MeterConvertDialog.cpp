/*
 * Builds the modal list from which a meter data format is picked and bundles it, with a question
 * for the year, into the callbacks of the conversion command. A choice travels as an integer in
 * the list item's user data: the constructor stores it, choose() casts it back and accepts the
 * dialog, and chooseImportFormat() reads it once exec() has returned Accepted. Cancelling either
 * question comes out as an empty optional.
 */
#include "conversions/ui/MeterConvertDialog.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QVBoxLayout>

namespace vanto::conversions {

MeterConvertDialog::MeterConvertDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("METER_CONVERT");
    setWindowTitle(kMeterConvertCaption);
    m_list = new QListWidget(this);
    m_list->setObjectName("id101");
    for (const ImportFormatInfo& info : importFormats()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(info.listText), m_list);
        // The format rides on its item, so choose() does not depend on row numbers or on the order
        // of the list.
        item->setData(Qt::UserRole, static_cast<int>(info.format));
    }
    m_ok = new QPushButton("Ok", this);
    m_ok->setObjectName("id1");
    m_ok->setEnabled(false);
    // A push button in a dialog is auto-default and would become the default on gaining focus;
    // switching that off keeps Enter with "Cancel".
    m_ok->setAutoDefault(false);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("id2");
    cancel->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // The list's focus marks a current entry without choosing it: only a
    // selected entry enables "Ok".
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    connect(m_ok, &QPushButton::clicked, this, &MeterConvertDialog::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MeterConvertDialog::choose() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Without a selection the dialog stays open, so accept() is reached here only after m_chosen
    // has been set.
    if (selected.isEmpty()) {
        return;
    }
    const QListWidgetItem* item = selected.front();
    m_chosen = static_cast<ImportFormat>(item->data(Qt::UserRole).toInt());
    accept();
}

std::optional<ImportFormat> chooseImportFormat(QWidget* owner) {
    MeterConvertDialog dialog(owner);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosen();
}

std::optional<int> askImportYear(QWidget* owner, int suggested) {
    bool ok = false;
    const int year =
        QInputDialog::getInt(owner, kMeterConvertCaption, "The file holds no year: year of its first reading",
                             suggested, 1900, 2099, 1, &ok);
    // The returned number cannot tell a cancelled question from an answered one; only the flag
    // does.
    if (!ok) {
        return std::nullopt;
    }
    return year;
}

ConvertFromSteps convertFromDialogs(QWidget* owner,
                                    std::function<std::optional<CalendarDate>()> askStartDate) {
    ConvertFromSteps steps;
    // The callbacks keep the bare owner pointer, so the steps must not be run after that widget is
    // gone.
    steps.chooseFormat = [owner] { return chooseImportFormat(owner); };
    steps.askStartDate = std::move(askStartDate);
    steps.askYear = [owner](int suggested) { return askImportYear(owner, suggested); };
    return steps;
}

}  // namespace vanto::conversions
