// How every part of the program reports to the user: the fatal consistency
// check, the modal message boxes and the one program-wide progress bar.
// None of these functions throws or returns an error.
//
// The fatal check guards conditions that must never fail (an index inside
// its list, a positive reference count, a non-null object). A failed check
// shows " Unexpected Error in (File: f Line: n). " with the support request
// in a Warning box, asks the application to quit, pauses and then ends the
// process: the caller never continues past a failed check. Input read from
// files never reaches it.
//
// Tests install a fatal-check hook (SetFatalCheckHook) that throws a
// test-only exception, so that a failed check inside a test becomes a
// catchable failure instead of the end of the test run.
#pragma once

#include <QString>

namespace Tandrel {

void CheckUnexpectedError(bool ok, const char* file, unsigned line);

// The report of a failed check at file and line, as the Warning box shows it.
QString FatalErrorReport(const char* file, unsigned line);
// Warning box with the text, quit request, pause, end of the process.
[[noreturn]] void ShowFatalErrorAndQuit(const QString& text);

// Called with the report in place of the box and the end of the process.
// The hook must not return (it throws or jumps away); if it does, the
// process still ends. Null removes it.
using FatalCheckHook = void (*)(const QString& report);
void SetFatalCheckHook(FatalCheckHook hook);

// The address named in the support request: the "SupportEmail" key of the
// "preference" settings, written with its default on first use.
QString SupportEmailAddress();

// The kinds of message box (the type argument) and their button codes.
enum MessageBoxType {
    MessageBoxInformation = 0,
    MessageBoxWarning = 1,
    MessageBoxYesNo = 2,
    MessageBoxYesNoCancel = 3
};
enum MessageBoxResult { MessageBoxOk = 0, MessageBoxYes = 0, MessageBoxNo = 1, MessageBoxCancel = 2 };

// A modal Information box; always 0.
int ShowMessage(const QString& text);
// A modal box of the given kind: 0 for Ok or Yes, 1 for No, 2 for Cancel.
// A Yes/No box closed without a button gives 1, a Yes/No/Cancel box 2.
int ShowMessageBox(const QString& text, int type);

// Shows the global progress bar centred below the middle of its parent (or
// owner) after a reset, or resets and hides it. Showing does nothing before
// start-up has given the bar its owner.
void ShowProgressBar(bool show);
// Label and percentage on the global bar: "label - 40%".
void SetProgress(const QString& label, int percent);
// Percentage with the label last given (cleared by every reset).
void SetProgressValue(int percent);

} // namespace Tandrel

#define TD_CHECK(condition) ::Tandrel::CheckUnexpectedError(static_cast<bool>(condition), __FILE__, __LINE__)
