#pragma once
// The printed Intra-Day pages: each page holds P panels one above the other,
// each panel D consecutive calendar days of the record against clock time,
// with work periods hatched by shift, sleep outlined, every reading joined
// and circled, and the predicted PEF at 100, 75, 50 and 25 per cent. Laid
// out in 0.1 mm with y growing downward. The same drawing serves the
// window's print preview, the printer, PDF files and `vanto print`.

#include "frame/GlobalOptions.h"
#include "graphics/Canvas.h"
#include "plot/SeriesStyles.h"
#include "records/PefRecord.h"

namespace vanto {

// Panels of D days from midnight of the first event's date until the last
// event is on one; 0 without events.
int intraDayPanelCount(const PefRecord& record, int daysPerPanel);
// Pages of P panels for those panels.
int IntraDayPageCount(const PefRecord& record, int panelsPerPage, int daysPerPanel);

struct IntraDayPageInput {
    const PefRecord* record = nullptr;
    frame::DayPrintSettings day;
    frame::MmmPrintSettings margins;       // margins and font face
    const SeriesStyles* styles = nullptr;  // the preview's hatch colours; null: the start values
};

// Draws page `page` (from 1) filling a device of `device` pixels that stands
// for the whole sheet of `pageSize` 0.1 mm; `preview` draws the screen's
// colours and thin readings pen, otherwise black hatches and a pen of 3.
void DrawIntraDayPage(Canvas& canvas, Size device, Size pageSize, bool preview, int page,
                      const IntraDayPageInput& input);

// The preview: the client filled light grey and the page, white on a black
// shadow, fitted into it at equal scales, 40 pixels from the left.
void drawIntraDayPreview(Canvas& canvas, Size client, Size pageSize, int page,
                         const IntraDayPageInput& input);

// The print run of Intra-Day pages as the platform's printing asks for it:
// how many pages, the range to print, whether a page is left, and drawing
// the current page on the printer's surface, which moves on to the next.
class IntraDayPrintout {
public:
    explicit IntraDayPrintout(const IntraDayPageInput& input) : m_input(input) {}

    static constexpr const char* kTitle = "vanto";
    int pageCount() const {
        return m_input.record
                   ? IntraDayPageCount(*m_input.record, m_input.day.panelsPerPage, m_input.day.daysPerPanel)
                   : 0;
    }
    // The start of the document: pages `first` to `last` (from 1).
    void beginDocument(int first, int last) {
        m_currentPage = first;
        m_lastPage = last;
    }
    bool hasNextPage() const { return m_currentPage <= m_lastPage; }
    int currentPage() const { return m_currentPage; }
    void printPage(Canvas& canvas, Size device, Size sheet) {
        DrawIntraDayPage(canvas, device, sheet, false, m_currentPage, m_input);
        ++m_currentPage;
    }

private:
    IntraDayPageInput m_input;  // the record is not owned
    int m_currentPage = 1;
    int m_lastPage = 0;
};

}  // namespace vanto
