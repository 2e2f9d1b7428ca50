#pragma once

#include <functional>
#include <memory>

namespace kit {

class Page;

// Process-wide callbacks run for every page after its base viewDidAppear() and after its base
// viewWillDisappear() (a page whose override does not call the base reports nothing), in the
// order they were added. Page statistics use them:
//
//   static auto appeared = kit::PageHooks::add(kit::PageHooks::DidAppear,
//       [](kit::Page &page) { statistics.pageStarted(page.pageClassName()); });
//
// A hook lasts as long as its Registration. Main thread only; a hook may add or remove hooks
// (the change applies from the next event).
class PageHooks {
public:
    enum Event { DidAppear, WillDisappear };
    using Hook = std::function<void(Page &page)>;

    class Registration {
    public:
        Registration() = default;
        Registration(Registration &&) noexcept = default;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
        ~Registration();
        void reset();
        bool isActive() const { return bool(entry_); }

    private:
        friend class PageHooks;
        explicit Registration(std::shared_ptr<void> entry) : entry_(std::move(entry)) {}
        std::shared_ptr<void> entry_;
    };

    [[nodiscard]] static Registration add(Event event, Hook hook);
    static int count(Event event);

    // Called by Page's base implementations.
    static void run(Event event, Page &page);
};

} // namespace kit
