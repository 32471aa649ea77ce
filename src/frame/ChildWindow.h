#pragma once
// The child broadcast: the frame sends a function code with an argument to
// every child window in turn, and each answers. Every window that lives in
// the frame's window area (plot, record entry, report, evaluation and search
// windows) implements ChildWindow.
//
// Answers: NotMe (-1) when the window does nothing with the code; Yes (-99)
// for the record queries 6, 19 and 20 when the window shows the record; 9 for
// code 9 when the window edits the record. For code 30 a plot window in a
// max/min/mean view answers 30 and writes its record into the RecordRequest.
//
// Codes and what their BroadcastArg carries:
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
//   22 number = -1              the spare toggle (command 322)
//   26 as received              a child's request, sent on to every child
//   28 number = 0               print
//   30 RecordRequest            give me your record if you show a max/min/mean view
//   33 number = 0               print preview on/off
//   52 neural input configuration (may be null)   start of a selective search
//   53 path = output base path  where the search run writes its data files
//   54, 55 path = record file   test and convert this record (55 with scores)
//   56 neural input configuration                  score with this net
// Only the active plot window acts on codes 1-4, 28 and 33; the record
// queries are answered by every record window.

#include <string>
#include <variant>

namespace vanto {
struct PefRecord;
// Defined by the neural-net library; the frame only passes it on.
struct NeuralInputConfiguration;
}  // namespace vanto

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
inline constexpr int SpareToggle = 22;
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

// Code 30: the window that shows a max/min/mean view writes its record here.
struct RecordRequest {
    PefRecord* record = nullptr;
};

// The argument of a broadcast: one of the kinds above. The sender owns what a
// pointer points to for the length of the broadcast. An accessor of another
// kind answers -1 or null, so a window that tests for the wrong kind does
// nothing.
class BroadcastArg {
public:
    BroadcastArg() = default;  // the number -1
    static BroadcastArg withNumber(long number) { return BroadcastArg(number); }
    static BroadcastArg withRecord(PefRecord* record) { return BroadcastArg(record); }
    static BroadcastArg withPath(std::string path) { return BroadcastArg(std::move(path)); }
    static BroadcastArg withNeuralConfiguration(const NeuralInputConfiguration* configuration) {
        return BroadcastArg(configuration);
    }
    static BroadcastArg withRecordRequest(RecordRequest& request) { return BroadcastArg(&request); }

    // A command number, 0 or -1; -1 when the argument is of another kind.
    long number() const {
        const long* held = std::get_if<long>(&m_value);
        return held ? *held : -1;
    }
    PefRecord* record() const { return pointer<PefRecord*>(); }
    const std::string* path() const { return std::get_if<std::string>(&m_value); }
    const NeuralInputConfiguration* neuralConfiguration() const {
        return pointer<const NeuralInputConfiguration*>();
    }
    RecordRequest* recordRequest() const { return pointer<RecordRequest*>(); }

private:
    using Value =
        std::variant<long, PefRecord*, std::string, const NeuralInputConfiguration*, RecordRequest*>;
    template <typename Held>
    explicit BroadcastArg(Held value) : m_value(std::move(value)) {}
    template <typename Pointer>
    Pointer pointer() const {
        const Pointer* held = std::get_if<Pointer>(&m_value);
        return held ? *held : nullptr;
    }

    Value m_value = -1L;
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
