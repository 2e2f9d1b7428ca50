/*
 * Keeps one process-wide registry, made on first use, that holds page factories by class name plus
 * a single detail factory. Every read and write takes the same mutex. Lookups copy the factory
 * under the lock and call it after releasing it. That way a factory can create or register other
 * pages without blocking on the mutex it would otherwise still hold.
 */
#include "ui/pages/PageFactory.h"

#include "ui/pages/ZQBaseViewController.h"

#include <QHash>
#include <QMutex>

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, PageFactory::Factory> pages;
    PageFactory::DetailFactory detail;
};

Registry &registry()
{
    // A function-local static is initialised once, on the first call, even when threads race to
    // make that call.
    static Registry r;
    return r;
}

} // namespace

void PageFactory::add(const QString &className, Factory factory)
{
    QMutexLocker lock(&registry().mutex);
    // A null factory unregisters the name instead of storing an empty entry, so contains() then
    // answers false.
    if (factory) registry().pages.insert(className, std::move(factory));
    else registry().pages.remove(className);
}

bool PageFactory::contains(const QString &className)
{
    QMutexLocker lock(&registry().mutex);
    return registry().pages.contains(className);
}

std::shared_ptr<ZQBaseViewController> PageFactory::create(const QString &className,
                                                          const std::shared_ptr<ZQContext> &context)
{
    Factory factory;
    {
        QMutexLocker lock(&registry().mutex);
        // value() gives an empty Factory for an unknown name, which makes create() return null.
        factory = registry().pages.value(className);
    }
    return factory ? factory(context) : nullptr; // made outside the lock: a page may open others
}

void PageFactory::setDetailFactory(DetailFactory factory)
{
    QMutexLocker lock(&registry().mutex);
    registry().detail = std::move(factory);
}

std::shared_ptr<ZQBaseViewController> PageFactory::createDetail(qint64 type, const std::shared_ptr<ZQContext> &context)
{
    DetailFactory factory;
    {
        QMutexLocker lock(&registry().mutex);
        // The detail factory is copied under the lock and called after it, for the same reason as
        // in create().
        factory = registry().detail;
    }
    return factory ? factory(type, context) : nullptr;
}

void PageFactory::clear()
{
    QMutexLocker lock(&registry().mutex);
    registry().pages.clear();
    // Resets the detail factory as well, so createDetail() returns null until setDetailFactory()
    // runs again.
    registry().detail = nullptr;
}
