#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkCookie;
class QWidget;

namespace kit {

// The web engine lives in a module of its own (belvix_webengine.so), loaded the first time a
// web view is made: linking it into the program would load and relocate the engine's libraries
// at every start, before the first frame, for pages most sessions never open. The module holds
// only the engine's side of a web view (profile, page, settings); every decision (which
// navigation goes on, which certificate is trusted, which cookie is set) stays in kit::WebView.
// Both sides include this header; a module of another interface version is not used.
namespace webengine {

constexpr int kInterfaceVersion = 2;

// What the engine's view asks of kit::WebView.
struct Callbacks {
    // Whether a navigation may go on (`linkClicked`: a tapped link, or script of the main frame).
    std::function<bool(const QUrl &url, bool linkClicked, bool isMainFrame)> decideNavigation;
    // Whether a certificate the engine refused on its own is trusted after all (`chain`: the
    // server's first); `authorityInvalid` when the only fault is an unknown authority.
    std::function<bool(const QUrl &url, const QList<QSslCertificate> &chain, bool authorityInvalid)> trustCertificate;
    std::function<void(bool ok)> loadFinished;
    // The view has drawn a frame of its own (the first one and any later one).
    std::function<void()> frameDrawn;
};

// The engine's view, a widget of the module's making. Main thread only.
class EngineView {
public:
    virtual ~EngineView() = default;
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // Sets `cookie` for `origin` in the view's own profile.
    virtual void setCookie(const QNetworkCookie &cookie, const QUrl &origin) = 0;
    virtual void setBackground(const QColor &color) = 0;
};

// The module's entry points (extern "C", resolved by name).
//   int belvixWebEngineInterface(): kInterfaceVersion of the module's build;
//   EngineView *belvixCreateWebEngineView(const QList<QByteArray> &linkSchemes, Callbacks callbacks):
//     a new view, the link schemes registered with the engine on the first call.
using InterfaceFunction = int (*)();
using CreateFunction = EngineView *(*)(const QList<QByteArray> &linkSchemes, Callbacks callbacks);
inline constexpr const char *kInterfaceSymbol = "belvixWebEngineInterface";
inline constexpr const char *kCreateSymbol = "belvixCreateWebEngineView";

// The module's entry, loaded on the first call from the program's own folders only: the
// installed library folder beside the program's bin/ folder, or, for a program run from the
// build tree, the build's module folder. Null when it is missing or does not fit, with why in
// *error. Main thread only.
CreateFunction loadModule(QString *error);
// Tests: looks for `fileName` (a file name, no folder) in place of the module; empty restores.
void setModuleFileNameForTesting(const QString &fileName);

} // namespace webengine
} // namespace kit
