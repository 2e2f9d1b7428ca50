/*
 * Registers a factory under the page's name that builds the notice web page from a context's
 * values. A null context gives empty values, so the page opens with an empty link and shows its
 * not-found state.
 */
#include "messages/notice/MessageWebPages.h"

#include "messages/notice/ZQBidH5ViewController.h"

#include "ui/pages/PageFactory.h"

#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"

void registerMessageWebPages()
{
    PageFactory::add(QStringLiteral("ZQBidH5ViewController"), [](const std::shared_ptr<ZQContext> &context) {
        const QVariantMap values = context ? context->contextDic() : QVariantMap();
        auto page = kit::make<ZQBidH5ViewController>(values.value(QStringLiteral("requestUrl")).toString());
        // A missing "h5title" gives an empty title, which viewDidLoad() replaces with the default
        // title.
        page->setH5title(values.value(QStringLiteral("h5title")).toString());
        return page;
    });
}
