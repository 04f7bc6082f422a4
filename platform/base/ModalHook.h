#pragma once

// The one seam through which every modal message box and dialog passes, so
// that tests script what the user answers and no window waits for a person.
//
// A test queues answers: QueueMessageBoxAnswer(IDNO) makes the next message
// box return IDNO; QueueDialogAnswer(id, IDOK, fill) makes the next dialog
// with resource id `id` run `fill` on the dialog object (after its
// initialisation, so it can set controls or members) and then end with IDOK
// as if that button had been pressed. Every box and dialog shown is recorded
// with what it told the user and what it returned.
//
// Without a queued answer a box or dialog asks a person only when one can
// answer (IsInteractive: a widget application on a real display); under the
// offscreen platform of the tests, or without a widget application, a
// message box returns its default button at once.
//
// How the window layer's modal dialog uses it:
//     if (auto answer = ModalHook::TakeDialogAnswer(id)) {
//         if (answer->fill) answer->fill(dialog);  // then press answer->result
//     } else if (!ModalHook::IsInteractive()) {
//         // end at once with the dialog's default button
//     } else { /* run the dialog */ }
//     ModalHook::Record(...);

#include "platform/base/wintypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CObject;

// One message box or dialog as it was shown.
struct ModalRecord {
    enum Kind { messageBox, dialog };
    Kind kind = messageBox;
    std::string text;    // the message of a box
    std::string caption; // the title bar text
    UINT type = 0;       // a box's MB_ flags
    UINT dialogId = 0;   // a dialog's resource id
    bool hasOwner = false;
    HWND owner = nullptr; // the window a box belongs to
    int result = 0;
    bool scripted = false; // the result came from a queued answer
};

class ModalHook {
public:
    // Called on the dialog object (a CDialog-derived class) before its answer
    // is pressed.
    using DialogFiller = std::function<void(CObject& dialog)>;
    struct DialogAnswer {
        int result;
        DialogFiller fill;
    };

    // The next message box returns `result`.
    static void QueueMessageBoxAnswer(int result);
    // The next dialog with this resource id returns `result` after `fill`
    // has run on it. Answers for other ids wait for their own dialogs.
    static void QueueDialogAnswer(UINT dialogId, int result, DialogFiller fill = {});

    // For the boxes and dialogs: the queued answer that applies, removed from
    // the queue; nothing when none was queued.
    static std::optional<int> TakeMessageBoxAnswer();
    static std::optional<DialogAnswer> TakeDialogAnswer(UINT dialogId);
    // Whether an answer waits for a dialog with this resource id (it stays queued).
    static bool HasDialogAnswer(UINT dialogId);
    static void Record(ModalRecord record);

    // TRUE when a person can answer: a widget application on a platform other
    // than "offscreen" or "minimal".
    static bool IsInteractive();

    // What was shown, oldest first (the last 1000).
    static const std::vector<ModalRecord>& Shown();
    // The last one shown; nullptr when nothing was.
    static const ModalRecord* LastShown();
    // Answers queued and not yet taken.
    static std::size_t PendingAnswers();
    // Forgets the queued answers and what was shown.
    static void Reset();
};
