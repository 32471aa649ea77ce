#pragma once
// The child broadcast: the frame sends a function code with an argument to
// every child window in turn, and each answers. Every window that lives in
// the frame's window area (plot, record entry, report, evaluation and search
// windows) implements ChildWindow.
//
// Answers: NotMe (-1) when the window does nothing with the code; Yes (-99)
// for the record queries 6, 19 and 20 when the window shows the record; 9 for
// code 9 when the window edits the record. For code 30 a plot window in a
// max/min/mean view answers 30 and writes its record to *arg.recordReply.
//
// Codes and their argument (BroadcastArg):
//   1  number = a view or conversion command (301-318, 500-505, 506 analysis,
//      507 short report)        plot windows of the active view
//   2  number = 0               copy the plot to the clipboard
//   3  number = -1              save the shown record under a new name
//   4  number = -1              save the shown record
//   6  record                   do you show this record?
//   9  record                   are you editing this record?
//   18, 24 number = -1          delete / insert an interpreted day (day editor)
//   19 record                   do you show it in a solar-day max/min/mean view?
//                               (the window also comes to the top)
//   20 record                   do you show it in an interpreted max/min/mean view?
//   21 number = -1              release derived data before the record is closed
//   22 number = -1              command 322
//   26 as received              a child's request, sent on to every child
//   28 number = 0               print
//   30 number = -1, recordReply give me your record if you show a max/min/mean view
//   33 number = 0               print preview on/off
//   52 object = neural input configuration or null    start of a selective search
//   53 path = output base path  where the search run writes its data files
//   54, 55 path = record file   test and convert this record (55 with scores)
//   56 object = a loaded neural net                    score with this net
// Only the active plot window acts on codes 1-4, 28 and 33; the record
// queries are answered by every record window.

#include <string>

namespace vanto {
struct PefRecord;
}

namespace vanto::frame {

namespace broadcast {
inline constexpr int ApplyCommand = 1;
inline constexpr int CopyPlot = 2;
inline constexpr int SaveAs = 3;
inline constexpr int Save = 4;
inline constexpr int ShowsRecord = 6;
inline constexpr int EditsRecord = 9;
inline constexpr int DeleteInterpretedDay = 18;
inline constexpr int ShowsRecordSolar = 19;
inline constexpr int ShowsRecordInterpreted = 20;
inline constexpr int ReleaseDerivedData = 21;
inline constexpr int Command322 = 22;
inline constexpr int InsertInterpretedDay = 24;
inline constexpr int Rebroadcast = 26;
inline constexpr int Print = 28;
inline constexpr int MaxMinMeanRecord = 30;
inline constexpr int PrintPreview = 33;
inline constexpr int SearchStart = 52;
inline constexpr int SearchOutput = 53;
inline constexpr int SearchTest = 54;
inline constexpr int SearchConvert = 55;
inline constexpr int ScoreWithNet = 56;

inline constexpr long NotMe = -1;
inline constexpr long Yes = -99;
inline constexpr long Editing = 9;
}  // namespace broadcast

struct BroadcastArg {
    long number = -1;                   // a command number, 0 or -1
    PefRecord* record = nullptr;        // codes 6, 9, 19, 20
    std::string path;                   // codes 53, 54, 55
    const void* object = nullptr;       // codes 52 and 56; the sender owns it
    PefRecord** recordReply = nullptr;  // code 30

    static BroadcastArg withNumber(long number) {
        return BroadcastArg{number, nullptr, {}, nullptr, nullptr};
    }
    static BroadcastArg withRecord(PefRecord* record) {
        return BroadcastArg{-1, record, {}, nullptr, nullptr};
    }
};

enum class ChildKind {
    Other,              // report, evaluation and search windows
    PlotWindow,         // the record plot window
    RecordEntryWindow,  // the hand-entry grid
};

class ChildWindow {
public:
    virtual ~ChildWindow() = default;
    virtual long onBroadcast(int code, BroadcastArg arg) = 0;
    // Plot and record entry windows count as open record windows: while one
    // is open no record may be deleted with "Delete All".
    virtual ChildKind childKind() const = 0;
};

}  // namespace vanto::frame
