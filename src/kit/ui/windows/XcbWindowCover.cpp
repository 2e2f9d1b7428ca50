/*
 * Follows, on a connection of kit's own to Qt's X display, whether chosen windows are wholly
 * covered and whether a compositing manager owns the screen's _NET_WM_CM_S selection. make()
 * starts the connection on another thread, and follow() parks windows in waiting_ until
 * connected() finds the future ready. setUp() then reads the screen, follows the selection through
 * XFIXES where it can, and hooks the socket to takeIn(). startFollowing() selects each window's
 * visibility and structure events and reads its first state with coveredNow(). takeIn() drains the
 * event queue into followed_ and composited_, skipping notifications stamped before the request
 * whose answer they would contradict, and emits changed() when anything moved.
 */
#include "kit/ui/windows/XcbWindowCover.h"

#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"

#include <QPointer>
#include <QRegion>
#include <QSocketNotifier>

#include <xcb/xfixes.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace kit {

namespace {

// The three libxcb-xfixes functions used here, expanded once into FixesFunctions' members and once
// into the resolver in fixesFunctions().
#define KIT_XCB_XFIXES_FUNCTIONS(F)                                                                                    \
    F(xcb_xfixes_id)                                                                                                   \
    F(xcb_xfixes_query_version)                                                                                        \
    F(xcb_xfixes_select_selection_input)

// The X server's XFIXES extension, from libxcb-xfixes (which Qt's X11 platform has loaded too).
struct FixesFunctions {
    KIT_XCB_XFIXES_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

const FixesFunctions *fixesFunctions()
{
    // A function-local static, so the library is looked up once, on the first call, and shared
    // afterwards; setUp() treats a null table as a server without XFIXES.
    static const FunctionTable<FixesFunctions> table(
        "libxcb-xfixes.so.0",
        [](SystemLibrary &library, FixesFunctions &f) { KIT_XCB_XFIXES_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE) });
    return table.get(nullptr);
}

// Whether the X server's sequence `a` comes before `b` (they wrap).
bool before(unsigned int a, unsigned int b) { return int(a - b) < 0; }

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

} // namespace

// Null off X11, where there are no libxcb functions or no Qt connection, or where
// connectToQtDisplay() cannot start; otherwise the cover exists before its connection does.
std::unique_ptr<XcbWindowCover> XcbWindowCover::make()
{
    QString why;
    const xcb::Functions *x = xcb::functions(&why);
    if (!x || !xcb::qtConnection()) return nullptr;
    std::unique_ptr<XcbWindowCover> cover(new XcbWindowCover(*x));
    // Told on the main thread once the connection is there, to follow what waits for it.
    const QPointer<XcbWindowCover> self(cover.get());
    // The callback runs on the connecting thread, so it only posts to the main thread; the
    // QPointer makes a cover destroyed meanwhile skip connected().
    cover->connecting_ = xcb::connectToQtDisplay(&why, [self] {
        dispatchMain([self] {
            if (self) self->connected();
        });
    });
    if (!cover->connecting_.valid()) {
        debugLine(QStringLiteral("window: covered windows are not followed (%1)").arg(why));
        return nullptr;
    }
    return cover;
}

XcbWindowCover::XcbWindowCover(const xcb::Functions &x) : x_(x) {}

// A connection still in the future is handed to disconnectOnceMade(), so destruction does not wait
// for the connecting thread.
XcbWindowCover::~XcbWindowCover()
{
    if (c_)
        x_.xcb_disconnect(c_);
    else
        xcb::disconnectOnceMade(x_, connecting_);
}

void XcbWindowCover::follow(xcb_window_t window)
{
    // Duplicates and XCB_WINDOW_NONE are ignored; before the connection is ready windows wait in
    // waiting_, and once it has failed (broken_) they are dropped.
    if (window == XCB_WINDOW_NONE || followed_.contains(window) || waiting_.contains(window)) return;
    if (connected())
        startFollowing(window);
    else if (!broken_)
        waiting_.append(window);
}

// An unfollowed window reads as uncovered, since value() gives a default Followed.
bool XcbWindowCover::isCovered(xcb_window_t window) const { return followed_.value(window).covered; }

bool XcbWindowCover::composited() const
{
    if (!c_ || broken_) return false;
    // With XFIXES, composited_ is kept current by takeIn(); without it, each call costs a round
    // trip of up to kWaitMilliseconds, and no answer counts as not composited.
    if (selectionNotify_) return composited_;
    // Without XFIXES (a server from before it): asked each time.
    return compositorNow().value_or(false);
}

bool XcbWindowCover::connected()
{
    if (c_) return !broken_;
    // Polls the future with a zero timeout, never blocking the main thread.
    if (broken_ || !connecting_.valid() || connecting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const xcb::Connection made = connecting_.get();
    // Emptied so the result is taken once; c_ or broken_ decides every later call.
    connecting_ = {};
    if (!made.c) {
        broken_ = true;
        waiting_.clear();
        debugLine(QStringLiteral("window: covered windows are not followed (no connection)"));
        return false;
    }
    setUp(made);
    return true;
}

void XcbWindowCover::setUp(const xcb::Connection &made)
{
    c_ = made.c;
    xcb_screen_iterator_t screens = x_.xcb_setup_roots_iterator(x_.xcb_get_setup(c_));
    // Steps to the screen numbered made.screen; an index past the setup's list of screens leaves
    // the cover broken, with no root.
    for (int i = 0; i < made.screen && screens.rem; ++i) x_.xcb_screen_next(&screens);
    if (!screens.rem) {
        broken_ = true;
        waiting_.clear();
        debugLine(QStringLiteral("window: covered windows are not followed (no screen)"));
        return;
    }
    root_ = screens.data->root;
    screenWidth_ = screens.data->width_in_pixels;
    screenHeight_ = screens.data->height_in_pixels;

    // The compositor's selection, followed as it changes owner where the server has XFIXES. The
    // extension's answer is asked first, so that it is in once the atom's is.
    const QDeadlineTimer deadline(kWaitMilliseconds);
    const FixesFunctions *fixes = fixesFunctions();
    if (fixes) x_.xcb_prefetch_extension_data(c_, fixes->xcb_xfixes_id);
    // Screen 0 gives "_NET_WM_CM_S0", the selection a compositing manager of that screen owns.
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(made.screen);
    // Asked with only_if_exists 0, so the atom is made if missing and compositor_ is set whenever
    // the server answers in time.
    const unsigned int named = x_.xcb_intern_atom(c_, 0, uint16_t(selection.size()), selection.constData()).sequence;
    if (const auto atom = xcb::await<xcb_intern_atom_reply_t>(x_, c_, named, deadline)) {
        compositor_ = atom->atom;
        const xcb_query_extension_reply_t *extension =
            fixes ? x_.xcb_get_extension_data(c_, fixes->xcb_xfixes_id) : nullptr;
        // Without the extension selectionNotify_ stays 0, and composited() asks the owner each
        // time.
        if (extension && extension->present) {
            // The XFIXES protocol expects a client to state its version before its other requests.
            const unsigned int version =
                fixes->xcb_xfixes_query_version(c_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION).sequence;
            fixes->xcb_xfixes_select_selection_input(c_, root_, compositor_,
                                                     XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                         XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                         XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            // Asked after the selection is selected, so no change of owner falls between what is
            // read and what is later notified.
            const unsigned int owner = x_.xcb_get_selection_owner(c_, compositor_).sequence;
            const bool answered = xcb::await<xcb_xfixes_query_version_reply_t>(x_, c_, version, deadline) != nullptr;
            const auto current = xcb::await<xcb_get_selection_owner_reply_t>(x_, c_, owner, deadline);
            // If either answer missed the deadline, XFIXES is not relied on and composited() asks
            // each time.
            if (answered && current) {
                selectionNotify_ = uint8_t(extension->first_event + XCB_XFIXES_SELECTION_NOTIFY);
                composited_ = current->owner != XCB_WINDOW_NONE;
                // What was told before the owner was read is older than it.
                compositorSince_ = owner;
            }
        }
    }

    // A child of the cover, so it goes with it.
    notifier_ = new QSocketNotifier(x_.xcb_get_file_descriptor(c_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &XcbWindowCover::takeIn);
    // std::exchange leaves waiting_ empty, and the windows asked for before the connection was
    // there are followed now, in order.
    for (const xcb_window_t window : std::exchange(waiting_, {})) startFollowing(window);
    // What is known now is news to the owner.
    news_ = true;
    takeInLater();
}

void XcbWindowCover::startFollowing(xcb_window_t window)
{
    // This connection's own selection: no other client's mask (Qt's) touches it.
    const uint32_t events = XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // When composited, this request's sequence stays the window's since; otherwise coveredNow()
    // moves it later, to its first request.
    unsigned int since = x_.xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &events).sequence;
    // Sent at once rather than left in libxcb's buffer until another request goes out.
    x_.xcb_flush(c_);
    // Under a compositor the server holds no window covered, whatever is stacked above it.
    const std::optional<bool> covered = composited() ? std::optional<bool>(false) : coveredNow(window, &since);
    // A VisibilityNotify stamped before `since` describes a state older than the one read here,
    // and takeIn() skips it; an unanswered read counts as uncovered.
    followed_.insert(window, {covered.value_or(false), since});
    // Before it was followed, isCovered() already gave false, so only a covered start is news.
    if (covered.value_or(false)) news_ = true;
    takeInLater();
}

std::optional<bool> XcbWindowCover::coveredNow(xcb_window_t window, unsigned int *since) const
{
    const QDeadlineTimer deadline(kWaitMilliseconds);
    // All five requests go out before any reply is awaited, so they cost one round trip under one
    // deadline.
    const unsigned int attributesAsked = x_.xcb_get_window_attributes(c_, window).sequence;
    *since = attributesAsked;
    const unsigned int geometryAsked = x_.xcb_get_geometry(c_, window).sequence;
    const unsigned int placeAsked = x_.xcb_translate_coordinates(c_, window, root_, 0, 0).sequence;
    const unsigned int parentAsked = x_.xcb_query_tree(c_, window).sequence;
    const unsigned int stackAsked = x_.xcb_query_tree(c_, root_).sequence;
    const auto attributes = xcb::await<xcb_get_window_attributes_reply_t>(x_, c_, attributesAsked, deadline);
    const auto geometry = xcb::await<xcb_get_geometry_reply_t>(x_, c_, geometryAsked, deadline);
    const auto place = xcb::await<xcb_translate_coordinates_reply_t>(x_, c_, placeAsked, deadline);
    const auto tree = xcb::await<xcb_query_tree_reply_t>(x_, c_, parentAsked, deadline);
    const auto stack = xcb::await<xcb_query_tree_reply_t>(x_, c_, stackAsked, deadline);
    if (!attributes || !geometry || !place || !tree || !stack) return std::nullopt;
    // An unmapped window, or one with an unmapped ancestor, is not covered rather than unknown.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;

    // Its top-level among the root's children: its frame, under a window manager that frames.
    xcb_window_t top = window;
    xcb_window_t parent = tree->parent;
    // Climbs at most 16 levels, one round trip each under the same deadline; for window → frame →
    // root, one step makes the frame `top`.
    for (int depth = 0; parent != root_ && parent != XCB_WINDOW_NONE && depth < 16; ++depth) {
        top = parent;
        const auto up = xcb::await<xcb_query_tree_reply_t>(x_, c_, x_.xcb_query_tree(c_, parent).sequence, deadline);
        if (!up) return std::nullopt;
        parent = up->parent;
    }
    // A climb that ended on XCB_WINDOW_NONE or at the depth limit never reached the root.
    if (parent != root_) return std::nullopt;
    const xcb_window_t *children = x_.xcb_query_tree_children(stack.get());
    const int count = x_.xcb_query_tree_children_length(stack.get());
    // `at` left at count means `top` is not among the root's children.
    int at = count;
    for (int i = 0; i < count; ++i) {
        if (children[i] == top) at = i;
    }
    if (at == count) return std::nullopt;

    // What of it the screen would show, less every window drawn above it (the children after its
    // top-level, bottom to top): an input-only or unmapped one hides nothing.
    QRegion shown = QRegion(place->dst_x, place->dst_y, geometry->width, geometry->height) &
                    QRect(0, 0, screenWidth_, screenHeight_);
    // Both requests are sent for every window above before any is awaited, then their replies are
    // read in order.
    std::vector<std::pair<unsigned int, unsigned int>> above;
    for (int i = at + 1; i < count; ++i)
        above.emplace_back(x_.xcb_get_window_attributes(c_, children[i]).sequence,
                           x_.xcb_get_geometry(c_, children[i]).sequence);
    for (const auto &[attributesOf, geometryOf] : above) {
        const auto a = xcb::await<xcb_get_window_attributes_reply_t>(x_, c_, attributesOf, deadline);
        const auto g = xcb::await<xcb_get_geometry_reply_t>(x_, c_, geometryOf, deadline);
        // A reply missing once the deadline passed makes the answer unknown; one missing before
        // it, as for a window destroyed meanwhile, is skipped as hiding nothing.
        if (deadline.hasExpired() && (!a || !g)) return std::nullopt;
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) continue;
        // Geometry's x and y are the border's outer corner, so a 100×50 window with border 2 hides
        // 104×54 from there.
        shown -= QRegion(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    }
    // Covered only when nothing of its on-screen part remains, so a window lying wholly off screen
    // reads as covered.
    return shown.isEmpty();
}

std::optional<bool> XcbWindowCover::compositorNow() const
{
    // Nothing when setUp() got no atom for the selection.
    if (compositor_ == XCB_ATOM_NONE) return std::nullopt;
    const unsigned int asked = x_.xcb_get_selection_owner(c_, compositor_).sequence;
    const auto owner = xcb::await<xcb_get_selection_owner_reply_t>(x_, c_, asked, QDeadlineTimer(kWaitMilliseconds));
    if (!owner) return std::nullopt;
    return owner->owner != XCB_WINDOW_NONE;
}

void XcbWindowCover::takeIn()
{
    if (!c_ || broken_) return;
    // Taken up front, so news from setUp() or startFollowing() is emitted once, together with
    // whatever the events add.
    bool news = std::exchange(news_, false);
    // Takes only what libxcb has already queued or can read without waiting.
    while (xcb_generic_event_t *next = x_.xcb_poll_for_event(c_)) {
        const Event event(next, &std::free);
        // The high bit marks events sent by another client with SendEvent; masked, they count like
        // the server's own.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_VISIBILITY_NOTIFY) {
            const auto *visibility = reinterpret_cast<const xcb_visibility_notify_event_t *>(next);
            const auto it = followed_.find(visibility->window);
            // before() compares in wrapping arithmetic: a = 0xFFFFFFFE, b = 1 gives
            // int(0xFFFFFFFD) = -3, so a comes first even across the wrap.
            if (it == followed_.end() || before(event->full_sequence, it->since)) continue;
            // Only FULLY_OBSCURED counts; a partly covered window is uncovered here.
            const bool covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
            news = news || covered != it->covered;
            it->covered = covered;
        } else if (type == XCB_DESTROY_NOTIFY) {
            // The id is forgotten, so a later follow() of it starts afresh.
            followed_.remove(reinterpret_cast<const xcb_destroy_notify_event_t *>(next)->window);
        } else if (selectionNotify_ && type == selectionNotify_) {
            const auto *owner = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(next);
            // A notification older than the owner read in setUp() is already counted in
            // composited_.
            if (owner->selection != compositor_ || before(event->full_sequence, compositorSince_)) continue;
            // A window that goes or a client that ends takes its selection along.
            const bool composited =
                owner->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && owner->owner != XCB_WINDOW_NONE;
            news = news || composited != composited_;
            composited_ = composited;
        }
    }
    // Checked after draining, so events queued before the break still count.
    if (x_.xcb_connection_has_error(c_)) {
        // The server is gone (or the connection broke): nothing it told holds any more.
        broken_ = true;
        // Disabled so the dead socket no longer wakes takeIn().
        notifier_->setEnabled(false);
        followed_.clear();
        composited_ = false;
        news = true;
        debugLine(QStringLiteral("window: covered windows are not followed any more (the connection broke)"));
    }
    if (news) emit changed();
}

void XcbWindowCover::takeInLater()
{
    // One queued call at a time: calls made before it runs add nothing.
    if (takeInQueued_) return;
    takeInQueued_ = true;
    // Queued with the cover as context, so the call is dropped if the cover is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            takeInQueued_ = false;
            takeIn();
        },
        Qt::QueuedConnection);
}

} // namespace kit
