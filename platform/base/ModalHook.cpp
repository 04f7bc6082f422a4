/*
 * Holds prepared answers for message boxes and dialogs, and a record of those shown, in one shared
 * state. Answers are queued beforehand and each is handed out once; an empty optional tells the
 * caller that none is waiting. The state has no lock.
 */
#include "platform/base/ModalHook.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <deque>

namespace {

struct QueuedDialog {
    UINT dialogId;
    ModalHook::DialogAnswer answer;
};

struct ModalState {
    std::deque<int> boxAnswers;
    std::deque<QueuedDialog> dialogAnswers;
    std::vector<ModalRecord> shown;
};

// Beyond this many, Record drops the oldest entry.
constexpr std::size_t kMaxRecords = 1000;

// Created on first use, so it does not depend on the order in which other statics are initialized.
ModalState& State()
{
    static ModalState state;
    return state;
}

} // namespace

void ModalHook::QueueMessageBoxAnswer(int result)
{
    State().boxAnswers.push_back(result);
}

void ModalHook::QueueDialogAnswer(UINT dialogId, int result, DialogFiller fill)
{
    State().dialogAnswers.push_back({dialogId, {result, std::move(fill)}});
}

std::optional<int> ModalHook::TakeMessageBoxAnswer()
{
    std::deque<int>& q = State().boxAnswers;
    if (q.empty())
        return std::nullopt;
    int result = q.front();
    q.pop_front();
    return result;
}

// Takes the oldest answer for this id and leaves the others in order: with 101, 102, 101 queued,
// asking for 102 removes the middle one.
std::optional<ModalHook::DialogAnswer> ModalHook::TakeDialogAnswer(UINT dialogId)
{
    std::deque<QueuedDialog>& q = State().dialogAnswers;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->dialogId == dialogId) {
            DialogAnswer answer = std::move(it->answer);
            q.erase(it);
            return answer;
        }
    }
    return std::nullopt;
}

bool ModalHook::HasDialogAnswer(UINT dialogId)
{
    const std::deque<QueuedDialog>& q = State().dialogAnswers;
    return std::any_of(q.begin(), q.end(), [dialogId](const QueuedDialog& d) { return d.dialogId == dialogId; });
}

void ModalHook::Record(ModalRecord record)
{
    std::vector<ModalRecord>& shown = State().shown;
    if (shown.size() >= kMaxRecords)
        shown.erase(shown.begin());
    shown.push_back(std::move(record));
}

bool ModalHook::IsInteractive()
{
    // A missing application or one without widgets ends here, before the platform name is asked
    // for.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

// The reference stays usable, but pointers to its elements, such as the one from LastShown, do not
// outlast the next Record or Reset.
const std::vector<ModalRecord>& ModalHook::Shown()
{
    return State().shown;
}

const ModalRecord* ModalHook::LastShown()
{
    const std::vector<ModalRecord>& shown = State().shown;
    return shown.empty() ? nullptr : &shown.back();
}

std::size_t ModalHook::PendingAnswers()
{
    return State().boxAnswers.size() + State().dialogAnswers.size();
}

void ModalHook::Reset()
{
    State() = ModalState{};
}
