#pragma once
// "File search criteria" (SELECTION) and its "Convert" choice
// (SELECTION_CONVERT) over the search criteria. Controls carry their
// resource numbers as object names ("check101", "radio102", "edit105", ...).

#include <QDialog>

#include "evaluation/SearchCriteria.h"

namespace vanto::evaluation {

class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    SelectionDialog(const SearchCriteria& criteria, QWidget* parent = nullptr);
    // The criteria as the controls hold them.
    SearchCriteria criteria() const;

private:
    SearchCriteria m_criteria;
};

class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    ConvertDialog(ConvertFormat format, QWidget* parent = nullptr);
    ConvertFormat format() const;
};

}  // namespace vanto::evaluation
