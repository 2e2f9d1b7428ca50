#pragma once

#include <QString>

#include <functional>

namespace kit {
class BarItem;
class Page;
} // namespace kit

// App-level helpers.
//
//   page->navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton([page] { page->goBack(); }));
//   if (kit::Page *current = ZQBiddingTools::getCurrentVC()) showOutcome(current);
class ZQBiddingTools {
public:
    ZQBiddingTools() = delete;

    // The integer value of a hexadecimal colour text ("FF6600" -> 16737792; 0 when it does
    // not scan). Callers split it into red (bits 16-23), green (8-15) and blue (0-7).
    static qint64 colorValueOfHexString(const QString &text);

    // A new left bar item with the image "btn_common_back" that runs `action` when tapped.
    // Main thread.
    static kit::BarItem *createCommonBackButton(std::function<void()> action);

    // The page that receives alerts and outcome pages: the visible page of the signed-in
    // root's main navigation, or null while nobody is signed in. The app shell, which owns
    // the root, installs the lookup; until then there is none. Main thread.
    static kit::Page *getCurrentVC();
    static void setCurrentPageProvider(std::function<kit::Page *()> provider);
};
