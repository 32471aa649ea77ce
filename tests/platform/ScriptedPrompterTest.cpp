/*
 * Checks the test double that stands in for message boxes and file dialogs. Answers are queued
 * beforehand with the expect calls, each prompt takes the next one of its own kind, and each call
 * is recorded in `calls`. A prompt without a fitting answer throws std::logic_error.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vanto {
namespace {

using Kind = ScriptedPrompter::CallKind;

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEveryCall) {
    ScriptedPrompter prompter;
    prompter.expectMessages({Answer::Yes, Answer::Cancel});
    prompter.expectOpenFile("/records/1.VDF");
    prompter.expectSaveFile(std::nullopt);

    EXPECT_EQ(prompter.message("Save changes?", "VANTO", MessageIcon::Question, MessageButtons::YesNoCancel),
              Answer::Yes);
    prompter.beep();
    FileDialogRequest request;
    request.title = "Open";
    request.filters = {{"VANTO (*.VDF)", "*.vdf"}};
    EXPECT_EQ(prompter.openFile(request), "/records/1.VDF");
    // The Cancel and the save answer are still waiting.
    EXPECT_FALSE(prompter.allAnswersUsed());
    EXPECT_EQ(prompter.message("Really?", "Caption", MessageIcon::Stop, MessageButtons::OkCancel),
              Answer::Cancel);
    // A queued nullopt is an answer like any other, so this call returns it instead of throwing.
    EXPECT_EQ(prompter.saveFile(FileDialogRequest{}), std::nullopt);
    EXPECT_TRUE(prompter.allAnswersUsed());

    // Two messages, one beep, one open and one save; the beep needs no queued answer but is
    // recorded too.
    ASSERT_EQ(prompter.calls.size(), 5u);
    EXPECT_EQ(prompter.calls[0].caption, "VANTO");
    EXPECT_EQ(prompter.calls[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.calls[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter.calls[1].kind, Kind::Beep);
    EXPECT_EQ(prompter.calls[2].request.filters.at(0).pattern, "*.vdf");
    EXPECT_EQ(prompter.messageTexts(), (std::vector<std::string>{"Save changes?", "Really?"}));
    EXPECT_EQ(prompter.count(Kind::Message), 2u);
    EXPECT_EQ(prompter.count(Kind::SaveFile), 1u);
}

TEST(ScriptedPrompter, UnexpectedCallsThrowAfterBeingRecorded) {
    ScriptedPrompter prompter;
    EXPECT_THROW(prompter.message("Surprise", "VANTO", MessageIcon::Exclamation), std::logic_error);
    EXPECT_THROW(prompter.openFile(FileDialogRequest{}), std::logic_error);
    EXPECT_THROW(prompter.saveFile(FileDialogRequest{}), std::logic_error);
    prompter.expectOpenFile("/a.VDF");
    // The waiting open answer must not serve a save request.
    EXPECT_THROW(prompter.saveFile(FileDialogRequest{}), std::logic_error) << "queues are kept apart";

    // An answer the box does not offer means the code asked another question.
    prompter.expectMessage(Answer::Yes);
    EXPECT_THROW(prompter.message("File not found", "VANTO", MessageIcon::Exclamation, MessageButtons::Ok),
                 std::logic_error);
    EXPECT_EQ(prompter.messageTexts(), (std::vector<std::string>{"Surprise", "File not found"}));
    // Three calls with nothing queued, the save with only an open answer waiting, and the message
    // whose answer has no button: all five threw, and all five are recorded.
    EXPECT_EQ(prompter.calls.size(), 5u);
}

}  // namespace
}  // namespace vanto
