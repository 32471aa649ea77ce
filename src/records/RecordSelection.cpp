/*
 * Opens record files into the active list and turns the user's choice from that list into a record
 * pointer. OpenRecordFile reserves a record first, loads into it and then either keeps it or takes
 * it out again. SelectRecord runs the dialog through a callback and returns a record only for an
 * accepted Ok; deletions are carried out on the spot and give null. Window state and user
 * interface are reached only through the context, whose optional callbacks are tested before use,
 * whereas runDialog must be set.
 */
#include "records/RecordSelection.h"

#include "platform/Prompter.h"
#include "records/RecordFile.h"

namespace vanto {

OpenRecordResult OpenRecordFile(bool ask, int sourceFilter, const std::string& path,
                                OpenRecordContext& context) {
    OpenRecordResult result;
    // No record means the list is full. This is settled before the hourglass goes on, so the early
    // return has nothing to switch off.
    PefRecord* record = context.records.CreateRecord();
    if (!record) {
        context.prompter.message(
            "Maximum no. of active PEFRs reached, try to delete records you don't need anymore", "Open",
            MessageIcon::Exclamation);
        return result;
    }
    if (context.busy) {
        context.busy(true);
    }
    FreeEvents(*record);
    if (!ask) {
        // LoadRecordFile has no path parameter; without the dialog, the record itself carries the
        // path to it.
        record->filePath = path;
    }
    LoadContext load{context.prompter, context.lastDirectory, context.askStartDate};
    result.loaded = LoadRecordFile(*record, ask, load);
    // Copied now because the record may be deleted below, and the caller still needs the source to
    // recognise a cancelled dialog.
    result.source = record->source;

    const bool sourcePasses = sourceFilter == kAnySource || sourceFilter == record->source;
    // With the hand-entered filter, source 1 must have loaded without errors, while source 0 is
    // kept even if loading failed. Under kAnySource, source 0 gets no such exception and needs a
    // successful load.
    const bool handEnteredUnspecified = sourceFilter == kHandEnteredSources && record->source == 0;
    if ((result.loaded && sourcePasses) || handEnteredUnspecified) {
        record->title = recordCaption(*record);
        if (context.recordAccepted) {
            context.recordAccepted();
        }
        result.record = record;
    } else {
        // A rejected record would otherwise keep occupying a place in the limited list.
        // result.record stays null, which makes the result test false.
        context.records.deleteRecord(record);
    }
    if (context.busy) {
        context.busy(false);
    }
    return result;
}

PefRecord* SelectRecord(SelectPurpose purpose, SelectContext& context) {
    if (context.records.IsListEmpty()) {
        context.prompter.message("No records opened", "", MessageIcon::Exclamation);
        return nullptr;
    }
    // The position that comes back is used unchanged with RecordAt and DeleteRecordAt, so the
    // dialog must return an index into these titles in the order given.
    SelectChoice choice = context.runDialog(context.records.RecordTitles());
    switch (choice.action) {
        case SelectChoice::Action::Ok: {
            PefRecord* record = context.records.RecordAt(choice.position);
            if (!record || IsChainEmpty(*record)) {
                return nullptr;
            }
            // Only the query matching the purpose is made, so Plain passes both tests. A query
            // that is not set counts as "no".
            if (purpose == SelectPurpose::ForEditing && context.isEdited && context.isEdited(*record)) {
                context.prompter.message("Record already being edited", "", MessageIcon::Exclamation);
                return nullptr;
            }
            if (purpose == SelectPurpose::ForShowing && context.isShown && context.isShown(*record)) {
                context.prompter.message("Record already being used", "", MessageIcon::Exclamation);
                return nullptr;
            }
            return record;
        }
        case SelectChoice::Action::Delete: {
            PefRecord* record = context.records.RecordAt(choice.position);
            if (!record) {
                return nullptr;
            }
            // Checked whatever the purpose, since deleting a displayed record would take it away
            // from under its window.
            if (context.isShown && context.isShown(*record)) {
                context.prompter.beep();
                context.prompter.message("Record is being used in a window", "", MessageIcon::Exclamation);
                return nullptr;
            }
            // `record` must not be used after this call. listEmptied follows only when the last
            // record has gone.
            context.records.DeleteRecordAt(choice.position);
            if (context.records.IsListEmpty() && context.listEmptied) {
                context.listEmptied();
            }
            return nullptr;
        }
        case SelectChoice::Action::DeleteAll:
            // Any open record window blocks the whole operation, so it never deletes just some of
            // the records.
            if (context.anyRecordWindowOpen && context.anyRecordWindowOpen()) {
                context.prompter.message("Close all child windows first", "", MessageIcon::Exclamation);
                return nullptr;
            }
            context.records.DeleteAllRecords();
            if (context.listEmptied) {
                context.listEmptied();
            }
            return nullptr;
        case SelectChoice::Action::Cancel:
            return nullptr;
    }
    return nullptr;
}

}  // namespace vanto
