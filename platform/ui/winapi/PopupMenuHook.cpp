/*
 * Keeps a first-in, first-out queue of menu choices and a capped history of menu snapshots, both
 * in one static state shared by the whole process. Choices are queued ahead and taken one by one,
 * while snapshots are appended as they are recorded. Reset empties both.
 */
#include "platform/ui/winapi/PopupMenuHook.h"

#include "platform/ui/winapi/menuapi.h"

#include <deque>

namespace {

struct HookState {
    std::deque<UINT> choices;
    std::vector<MenuSnapshot> shown;
};

HookState& S()
{
    static HookState state;
    return state;
}

const MenuSnapshot::Item* FindIn(const std::vector<MenuSnapshot::Item>& items, UINT id)
{
    for (const MenuSnapshot::Item& item : items) {
        // A popup item is never returned itself, even when its id matches; only the items below it
        // are searched, depth first.
        if (item.flags & MF_POPUP) {
            if (const MenuSnapshot::Item* found = FindIn(item.items, id))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

const MenuSnapshot::Item* MenuSnapshot::Find(UINT id) const
{
    return FindIn(items, id);
}

std::vector<CString> MenuSnapshot::Texts() const
{
    std::vector<CString> texts;
    for (const Item& item : items)
        texts.push_back((item.flags & MF_SEPARATOR) ? CString("-") : item.text);
    return texts;
}

void PopupMenuHook::QueueChoice(UINT id)
{
    S().choices.push_back(id);
}

std::optional<UINT> PopupMenuHook::TakeChoice()
{
    // No value means nothing was queued, which differs from a queued 0, a dismissal.
    if (S().choices.empty())
        return std::nullopt;
    UINT id = S().choices.front();
    S().choices.pop_front();
    return id;
}

std::size_t PopupMenuHook::PendingChoices()
{
    return S().choices.size();
}

void PopupMenuHook::Record(MenuSnapshot snapshot)
{
    std::vector<MenuSnapshot>& shown = S().shown;
    shown.push_back(std::move(snapshot));
    // The 201st snapshot pushes out the oldest, so a pointer from LastShown holds only until the
    // next Record or Reset.
    if (shown.size() > 200)
        shown.erase(shown.begin());
}

const std::vector<MenuSnapshot>& PopupMenuHook::Shown()
{
    return S().shown;
}

const MenuSnapshot* PopupMenuHook::LastShown()
{
    return S().shown.empty() ? nullptr : &S().shown.back();
}

void PopupMenuHook::Reset()
{
    CloseOpenPopups();
    S().choices.clear();
    S().shown.clear();
}
