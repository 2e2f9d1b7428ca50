#pragma once

#include "kit/web/WebView.h"
#include "support/ProcessEvents.h"

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace kit::test {

// Waits for real I/O of the web engine (a separate process): the view's `loads`-th finished
// load, and the result of a script. Deadlines are safety nets, not delays.
//
//   ASSERT_TRUE(kit::test::waitForLoad(web, 1));
//   EXPECT_EQ(kit::test::runScript(web, "document.title").toString(), "帮助");
// The engine's page behind `view` (null without the engine). Programs that include this header
// link Qt WebEngine themselves; the app loads it as a module.
inline QWebEnginePage *enginePage(const kit::WebView *view)
{
    auto *engine = view ? qobject_cast<QWebEngineView *>(view->engineView()) : nullptr;
    return engine ? engine->page() : nullptr;
}

// Asks the view, as the engine does before a navigation of the main frame, whether it may go
// on (a tapped link, or any other navigation): at once, without a page or a script.
inline bool askNavigation(const kit::WebView *view, const QUrl &url, bool linkClicked)
{
    // The engine's own question is protected; a pointer to it is not.
    struct Asking : QWebEnginePage {
        using QWebEnginePage::acceptNavigationRequest;
    };
    QWebEnginePage *page = enginePage(view);
    const auto type = linkClicked ? QWebEnginePage::NavigationTypeLinkClicked : QWebEnginePage::NavigationTypeTyped;
    return page && (page->*&Asking::acceptNavigationRequest)(url, type, true);
}

// Waits until the view has started its engine (it does on a later turn than the view's making).
inline bool waitForEngine(const kit::WebView *view, int deadlineMs = 30000)
{
    return view && waitFor([&] { return view->hasStartedEngine(); }, deadlineMs);
}

inline bool waitForLoad(kit::WebView *view, int loads = 1, int deadlineMs = 30000)
{
    return view && waitFor([&] { return view->finishedLoads() >= loads; }, deadlineMs);
}

inline QVariant runScript(kit::WebView *view, const QString &script, int deadlineMs = 15000)
{
    QWebEnginePage *page = enginePage(view);
    if (!page) return {};
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant &v) { *result = v; });
    waitFor([&] { return result->has_value(); }, deadlineMs);
    return result->value_or(QVariant());
}

// Waits until `script` gives true in the page (the page's own navigation or form submit ends).
inline bool waitForScript(kit::WebView *view, const QString &script, int deadlineMs = 30000)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        if (runScript(view, script, 5000).toBool()) return true;
        waitFor([] { return false; }, 50);
    }
    return false;
}

} // namespace kit::test
