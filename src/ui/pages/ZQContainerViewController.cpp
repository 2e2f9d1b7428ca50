/*
 * Passes the container's own appearance phases on to the children its subclass names, and switches
 * which child is shown. Each will-phase hook runs the page base first and then begins the listed
 * children's transitions; the matching did-phase hook runs the base and then ends them. So a
 * child's begin and end pair up only when childViewControllersWithAppearanceCallbackAutoForward()
 * names the same children at both steps. tellChildrenShown() works on every child page instead,
 * and begins and ends each one in a single pass.
 */
#include "ui/pages/ZQContainerViewController.h"

#include <QWidget>

ZQContainerViewController::ZQContainerViewController() = default;

ZQContainerViewController::~ZQContainerViewController() = default;

void ZQContainerViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    // This runs after the base has loaded and set up the view, so the children's views can be
    // placed into it.
    configChildViewControllers();
}

void ZQContainerViewController::beginForwarded(bool appearing, bool animated)
{
    // The list is asked again at each phase, and null entries are skipped.
    for (kit::Page *child : childViewControllersWithAppearanceCallbackAutoForward())
        if (child) child->beginAppearanceTransition(appearing, animated);
}

void ZQContainerViewController::endForwarded()
{
    for (kit::Page *child : childViewControllersWithAppearanceCallbackAutoForward())
        if (child) child->endAppearanceTransition();
}

void ZQContainerViewController::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    beginForwarded(true, animated);
}

void ZQContainerViewController::viewDidAppear(bool animated)
{
    ZQBaseViewController::viewDidAppear(animated);
    endForwarded();
}

void ZQContainerViewController::viewWillDisappear(bool animated)
{
    ZQBaseViewController::viewWillDisappear(animated);
    beginForwarded(false, animated);
}

void ZQContainerViewController::viewDidDisappear(bool animated)
{
    ZQBaseViewController::viewDidDisappear(animated);
    endForwarded();
}

void ZQContainerViewController::tellChildrenShown(kit::Page *shown, bool hideOthers)
{
    // This is a copy, so a child that leaves during its transition does not disturb the loop.
    const QList<kit::PagePtr> children = childPages(); // a child may leave meanwhile
    for (const kit::PagePtr &child : children) {
        const bool isShown = child.get() == shown;
        child->beginAppearanceTransition(isShown, true);
        // viewIfLoaded() never loads a view, so a child whose view is not loaded yet only gets the
        // transition calls.
        if (hideOthers)
            if (QWidget *v = child->viewIfLoaded()) v->setVisible(isShown);
        child->endAppearanceTransition();
    }
}
