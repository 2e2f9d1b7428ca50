/*
 * Keeps one process-wide list of weak references to hook entries. Each Registration holds the only
 * strong reference to its entry, so resetting or destroying it ends the hook. run() walks a copy
 * of the list, so a hook added during a run is not called until the next event, while one reset
 * during a run expires and is skipped.
 */
#include "kit/ui/pages/PageHooks.h"

#include <QList>

namespace kit {

namespace {

// The unit a Registration keeps alive, pairing the event a hook answers with the hook itself.
struct Entry {
    PageHooks::Event event;
    PageHooks::Hook hook;
};

QList<std::weak_ptr<Entry>> &entries()
{
    static QList<std::weak_ptr<Entry>> list;
    return list;
}

} // namespace

PageHooks::Registration &PageHooks::Registration::operator=(Registration &&other) noexcept
{
    // Without this guard, moving a registration into itself would reset it first and then move
    // from an empty pointer.
    if (this != &other) {
        reset();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

PageHooks::Registration::~Registration() { reset(); }

void PageHooks::Registration::reset()
{
    if (!entry_) return;
    // The registration stores the entry as shared_ptr<void>; this pointer is used only to find the
    // entry by address.
    auto *raw = static_cast<Entry *>(entry_.get());
    // One pass removes this entry together with any entries whose registrations have already gone.
    entries().removeIf([raw](const std::weak_ptr<Entry> &w) {
        auto e = w.lock();
        return !e || e.get() == raw;
    });
    entry_.reset();
}

PageHooks::Registration PageHooks::add(Event event, Hook hook)
{
    auto entry = std::make_shared<Entry>(Entry{event, std::move(hook)});
    entries().append(entry);
    return Registration(entry);
}

int PageHooks::count(Event event)
{
    int n = 0;
    for (const auto &w : entries())
        if (auto e = w.lock(); e && e->event == event) ++n;
    return n;
}

void PageHooks::run(Event event, Page &page)
{
    // Iterates a copy so that hooks appending or removing entries do not disturb this loop.
    const auto snapshot = entries();
    for (const auto &w : snapshot) {
        auto e = w.lock(); // keeps the hook alive while it runs, even if it removes itself
        if (e && e->event == event && e->hook) e->hook(page);
    }
}

} // namespace kit
