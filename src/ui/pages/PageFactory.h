#pragma once

#include <QString>

#include <functional>
#include <memory>

class ZQBaseViewController;
class ZQContext;

// Pages that one part of the app opens but a later subsystem builds: the my-orders page, the
// message lists, the user center, the grab lists, the detail pages … The opener names the page
// by the class name it carries; the subsystem that builds the page registers a factory for that
// name once at start-up, in its registration function. An opener never includes that
// subsystem's headers, so no include points sideways or upward.
//
//   // the my-orders subsystem, at start-up
//   PageFactory::add("ZQBiddingOrderCenterViewController",
//                    [](const std::shared_ptr<ZQContext> &) { return kit::make<ZQBiddingOrderCenterViewController>();
//                    });
//   // the root page
//   if (auto page = PageFactory::create("ZQBiddingOrderCenterViewController")) nav->pushPage(page, true);
//
// Detail pages are made by detail type (1 a bid, 2 an order) with a context, as the detail
// page factory of the detail subsystem does; that subsystem registers its factory here:
//
//   PageFactory::setDetailFactory([](qint64 type, const std::shared_ptr<ZQContext> &context) {
//       return ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(type, context);
//   });
//   auto detail = PageFactory::createDetail(1, context);   // null for an unknown type
//
// An unregistered name or a missing detail factory gives null (the opener opens nothing).
// Names are the fixed class names of the code, never text from a server. Registering a name
// again replaces its factory. Thread-safe;
// pages are made on the main thread.
class PageFactory {
public:
    using Factory = std::function<std::shared_ptr<ZQBaseViewController>(const std::shared_ptr<ZQContext> &)>;
    using DetailFactory =
        std::function<std::shared_ptr<ZQBaseViewController>(qint64 type, const std::shared_ptr<ZQContext> &)>;

    static void add(const QString &className, Factory factory);
    static bool contains(const QString &className);
    static std::shared_ptr<ZQBaseViewController> create(const QString &className,
                                                        const std::shared_ptr<ZQContext> &context = {});

    static void setDetailFactory(DetailFactory factory);
    static std::shared_ptr<ZQBaseViewController> createDetail(qint64 type, const std::shared_ptr<ZQContext> &context);

    // Forgets every registration (tests).
    static void clear();
};
