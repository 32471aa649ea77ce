#pragma once
// What the service reads from its clients and what it sends back, apart
// from the bus: the table request inside an execute command, the patient's
// row, and the checks of the command line's fields.

#include <optional>
#include <string>

#include "PatientStore.h"

namespace vanto::patientdb {

// The identifier of "[command(tbl(01,ID))]", or none for any other text. An
// identifier holding a bracket or a control character is refused: the whole
// text must be this one request and nothing after it.
std::optional<std::string> parseTableRequest(const std::string& command);

// The row a Data signal carries: the fields as UTF-8 separated by tabs,
// identifier, name, date of birth, sex, height (empty when unknown),
// occupation, exposure notes.
std::string patientRow(const Patient& patient);

// Why a field cannot be stored, or none when it can.
std::optional<std::string> identifierProblem(const std::string& identifier);
std::optional<std::string> textProblem(const std::string& what, const std::string& text,
                                       std::size_t maxLength);
// dd/mm/yyyy of a real day.
bool validBirthDate(const std::string& text);

}  // namespace vanto::patientdb
