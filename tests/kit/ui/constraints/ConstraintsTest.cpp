#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/View.h"

#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

using kit::ConstraintMaker;

namespace {

struct Root {
    kit::View root;
    Root(double w = 375, double h = 667) { root.setFrame({0, 0, w, h}); }
    kit::View *view()
    {
        auto *v = new kit::View;
        root.addSubview(v);
        return v;
    }
};

// A view whose layoutSubviews() runs a test's hook.
struct HookedView : kit::View {
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        if (onLayout) onLayout();
    }
};

} // namespace

TEST(Constraints, ChainOfViewsFillsTheRowAndFollowsTheRootWidth)
{
    Root r(300, 100);
    kit::View *a = r.view(), *b = r.view(), *c = r.view();
    kit::makeConstraints(a, [&](ConstraintMaker &m) {
        m.left().equalTo(&r.root).offset(10);
        m.top().equalTo(&r.root).offset(10);
        m.size().equalTo(QSizeF(50, 20));
    });
    kit::makeConstraints(b, [&](ConstraintMaker &m) {
        m.left().equalTo(kit::rightOf(a)).offset(5);
        m.top().equalTo(a);
        m.height().equalTo(a);
        m.width().equalTo(a).multipliedBy(2);
    });
    kit::makeConstraints(c, [&](ConstraintMaker &m) {
        m.left().equalTo(kit::rightOf(b)).offset(5);
        m.right().equalTo(&r.root).offset(-10);
        m.top().equalTo(kit::bottomOf(b)).offset(2);
        m.height().equalTo(kit::heightOf(b)).dividedBy(2);
    });
    kit::layoutIfNeeded(&r.root);
    EXPECT_EQ(a->frame(), QRectF(10, 10, 50, 20));
    EXPECT_EQ(b->frame(), QRectF(65, 10, 100, 20));
    EXPECT_EQ(c->frame(), QRectF(170, 32, 120, 10));

    // A new root width reaches the chain's stretching end.
    r.root.setFrame({0, 0, 400, 100});
    kit::layoutIfNeeded(&r.root);
    EXPECT_EQ(c->frame(), QRectF(170, 32, 220, 10));
}

TEST(Constraints, CentringAndEdgeInsetsAndNestedViews)
{
    Root r(375, 667);
    kit::View *card = r.view();
    kit::makeConstraints(card, [&](ConstraintMaker &m) { m.edges().equalTo(&r.root).insets({45, 10, 20, 10}); });
    auto *dot = new kit::View;
    card->addSubview(dot);
    kit::makeConstraints(dot, [&](ConstraintMaker &m) {
        m.center().equalTo(card);
        m.size().equalTo(QSizeF(30, 30));
    });
    auto *offCentre = new kit::View;
    card->addSubview(offCentre);
    kit::makeConstraints(offCentre, [&](ConstraintMaker &m) {
        m.center().equalTo(QPointF(10, -20));
        m.width().equalTo(10);
        m.height().equalTo(kit::widthOf(offCentre));
    });
    kit::layoutIfNeeded(&r.root);
    EXPECT_EQ(card->frame(), QRectF(10, 45, 355, 602));
    EXPECT_EQ(dot->frame(), QRectF(162.5, 286, 30, 30));          // in the card's coordinates
    // The card's centre (177.5, 301) moved by (10, -20).
    EXPECT_EQ(offCentre->frame(), QRectF(182.5, 276, 10, 10));

    // Update changes the constant of the matching constraint instead of adding another.
    const auto before = kit::constraintsOf(card).size();
    kit::updateConstraints(card, [&](ConstraintMaker &m) { m.top().equalTo(&r.root).offset(0); });
    kit::layoutIfNeeded(&r.root);
    EXPECT_EQ(kit::constraintsOf(card).size(), before);
    EXPECT_EQ(card->frame(), QRectF(10, 0, 355, 647));
}

TEST(Constraints, LowerPrioritiesGiveWay)
{
    Root r(200, 100);
    kit::View *a = r.view(), *b = r.view();
    kit::ConstraintRef preferred;
    kit::makeConstraints(a, [&](ConstraintMaker &m) {
        m.left().top().equalTo(&r.root);
        m.height().equalTo(10);
        preferred = m.width().equalTo(150).priorityLow().constraint();
        m.width().greaterThanOrEqualTo(40);
    });
    kit::makeConstraints(b, [&](ConstraintMaker &m) {
        m.left().equalTo(kit::rightOf(a)).offset(10);
        m.right().lessThanOrEqualTo(&r.root);
        m.top().height().equalTo(a);
        m.width().equalTo(100).priorityHigh();
    });
    kit::layoutIfNeeded(&r.root);
    // 150 + 10 + 100 does not fit in 200: the low preference gives way to the high one.
    EXPECT_EQ(a->frame().width(), 90);
    EXPECT_EQ(b->frame(), QRectF(100, 0, 100, 10));

    // Raising the preference above the other makes the other give way instead.
    preferred->setPriority(900);
    kit::layoutIfNeeded(&r.root);
    EXPECT_EQ(a->frame().width(), 150);
    EXPECT_EQ(b->frame().width(), 40);

    // The required minimum holds even against a required-looking wish of lower priority.
    preferred->setConstant(10);
    kit::layoutIfNeeded(&r.root);
    EXPECT_EQ(a->frame().width(), 40);
}

TEST(Constraints, IntrinsicSizesHugAndResistCompression)
{
    Root r(200, 100);
    auto *caption = new kit::Label("标题");
    auto *value = new kit::Label("a value long enough to be squeezed by its neighbour");
    r.root.addSubview(caption);
    r.root.addSubview(value);
    caption->setFontSize(14);
    value->setFontSize(14);
    kit::makeConstraints(caption, [&](ConstraintMaker &m) {
        m.left().top().equalTo(&r.root);
    });
    kit::makeConstraints(value, [&](ConstraintMaker &m) {
        m.left().equalTo(kit::rightOf(caption)).offset(8);
        m.right().lessThanOrEqualTo(&r.root);
        m.centerY().equalTo(caption);
    });
    // The caption keeps its text width: the value gives way first.
    value->setContentCompressionResistancePriority(kit::Axis::Horizontal, 700);
    kit::layoutIfNeeded(&r.root);
    const QSizeF captionSize = caption->intrinsicContentSize();
    EXPECT_EQ(caption->frame().size(), captionSize);
    EXPECT_EQ(value->frame().left(), captionSize.width() + 8);
    EXPECT_EQ(value->frame().right(), 200);
    EXPECT_EQ(value->frame().height(), value->intrinsicContentSize().height());
}

TEST(Constraints, FittingHeightOfAWrappingLabel)
{
    kit::View content;
    content.setFrame({0, 0, 320, 44});
    auto *label = new kit::Label;
    content.addSubview(label);
    label->setFontSize(15);
    label->setNumberOfLines(0);
    label->setText(QString("这是一段很长的说明文字，").repeated(8));
    kit::makeConstraints(label, [&](ConstraintMaker &m) { m.edges().equalTo(&content).insets({10, 15, 10, 15}); });

    const double line = label->sizeThatFits({0, 0}).height();
    const QSizeF wide = kit::fittingSize(&content, 320);
    const QSizeF narrow = kit::fittingSize(&content, 160);
    // The label adopts the width the constraints give it and wraps there.
    EXPECT_EQ(label->preferredMaxLayoutWidth(), 130);
    EXPECT_GT(wide.height(), 20 + 2 * line);
    EXPECT_GT(narrow.height(), wide.height() + line);
    EXPECT_EQ(narrow.height(), 20 + label->sizeThatFits({130, 0}).height());
    EXPECT_EQ(wide.width(), 320);
    // Measuring leaves the root's own frame alone.
    EXPECT_EQ(content.frame(), QRectF(0, 0, 320, 44));
}

TEST(Constraints, RemadeConstraintsOfAHiddenViewCollapseACell)
{
    // A cell: a photo above a title; rows without a photo hide it and remake its constraints.
    kit::View content;
    content.setFrame({0, 0, 300, 10});
    auto *photo = new kit::View;
    auto *title = new kit::Label("订单标题");
    content.addSubview(photo);
    content.addSubview(title);
    title->setFontSize(16);
    auto photoConstraints = [&](double height) {
        kit::remakeConstraints(photo, [&](ConstraintMaker &m) {
            m.top().left().equalTo(&content).offset(10);
            m.width().equalTo(height);
            m.height().equalTo(height);
        });
    };
    photoConstraints(60);
    kit::makeConstraints(title, [&](ConstraintMaker &m) {
        m.top().equalTo(kit::bottomOf(photo)).offset(10);
        m.left().equalTo(&content).offset(10);
        m.bottom().equalTo(&content).offset(-10);
    });
    const double titleHeight = title->intrinsicContentSize().height();
    EXPECT_EQ(kit::fittingSize(&content, 300).height(), 10 + 60 + 10 + titleHeight + 10);

    photo->setHidden(true);
    photoConstraints(0);
    EXPECT_EQ(kit::constraintsOf(photo).size(), 4);
    EXPECT_EQ(kit::fittingSize(&content, 300).height(), 10 + 0 + 10 + titleHeight + 10);
    content.setFrame({0, 0, 300, 10 + 10 + titleHeight + 10});
    kit::layoutIfNeeded(&content);
    EXPECT_EQ(title->frame().top(), 20);

    // Shown again with a photo, the cell grows back.
    photo->setHidden(false);
    photoConstraints(60);
    EXPECT_EQ(kit::fittingSize(&content, 300).height(), 10 + 60 + 10 + titleHeight + 10);
}

TEST(Constraints, PassesRunAtTheNextTurnOfTheEventLoopAndAfterRemoval)
{
    Root r(100, 100);
    kit::View *a = r.view();
    auto made = kit::makeConstraints(a, [&](ConstraintMaker &m) {
        m.edges().equalTo(&r.root).insets({1, 2, 3, 4});
    });
    EXPECT_TRUE(kit::isConstraintDriven(a));
    kit::test::drainEvents();
    EXPECT_EQ(a->frame(), QRectF(2, 1, 94, 96));
    made.first()->setConstant(11);
    kit::test::drainEvents();
    EXPECT_EQ(a->frame(), QRectF(2, 11, 94, 86));

    // Without constraints the view keeps the frame code gives it.
    kit::removeConstraints(a);
    EXPECT_FALSE(kit::isConstraintDriven(a));
    a->setFrame({5, 5, 5, 5});
    r.root.setFrame({0, 0, 200, 200});
    kit::test::drainEvents();
    EXPECT_EQ(a->frame(), QRectF(5, 5, 5, 5));
}

TEST(Constraints, AnimatedRelayoutHandsTheFramesToTheAnimator)
{
    Root r(100, 100);
    kit::View *a = r.view();
    auto top = kit::makeConstraints(a, [&](ConstraintMaker &m) {
        m.left().right().equalTo(&r.root);
        m.top().equalTo(&r.root);
        m.height().equalTo(10);
    }).at(2);
    kit::layoutIfNeeded(&r.root);

    // With animations off (the tests' default) the frames jump and the completion runs at once.
    top->setConstant(45);
    bool done = false;
    kit::animateLayout(&r.root, 0.2, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(a->frame().top(), 45);

    // On: the animation module moves the view over the duration.
    {
        kit::test::ManualTime time;
        kit::test::AnimationFactor animated(1.0);
        top->setConstant(5);
        done = false;
        kit::animateLayout(&r.root, 0.2, [&] { done = true; });
        time.advance(0.1);
        EXPECT_GT(a->frame().top(), 5);
        EXPECT_LT(a->frame().top(), 45);
        EXPECT_FALSE(done);
        time.advance(0.15);
        EXPECT_TRUE(done);
        EXPECT_EQ(a->frame(), QRectF(0, 5, 100, 10));
    }

    QList<kit::FrameChange> seen;
    double seenDuration = 0;
    std::function<void()> finish;
    kit::setLayoutAnimator([&](const QList<kit::FrameChange> &changes, double duration, std::function<void()> d) {
        seen = changes;
        seenDuration = duration;
        finish = std::move(d);
    });
    top->setConstant(0);
    done = false;
    kit::animateLayout(&r.root, 0.2, [&] { done = true; });
    kit::setLayoutAnimator(nullptr);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].view, a);
    EXPECT_EQ(seen[0].from, QRectF(0, 5, 100, 10));
    EXPECT_EQ(seen[0].to, QRectF(0, 0, 100, 10));
    EXPECT_EQ(seenDuration, 0.2);
    EXPECT_FALSE(done);
    kit::setFrame(a, seen[0].to); // what the animator does over time
    finish();
    EXPECT_TRUE(done);
}

// Whichever of two sibling views is laid out first deletes the other: the other is never laid
// out afterwards, whether the first layout comes from a pending resize or from a pass that
// resizes both.
TEST(Constraints, AViewDeletedByAnotherViewsLayoutIsNotLaidOut)
{
    for (const bool duringPass : {false, true}) {
        SCOPED_TRACE(duringPass ? "during a pass" : "delivering pending resizes");
        Root r(100, 100);
        QPointer<HookedView> a = new HookedView, b = new HookedView;
        r.root.addSubview(a);
        r.root.addSubview(b);
        for (HookedView *v : {a.data(), b.data()})
            kit::makeConstraints(v, [&](ConstraintMaker &m) { m.edges().equalTo(&r.root); });
        if (duringPass) {
            kit::layoutIfNeeded(&r.root);
            r.root.setFrame({0, 0, 200, 200});
        }
        int layoutsOfA = 0, layoutsOfB = 0;
        a->onLayout = [&] { ++layoutsOfA; delete b.data(); };
        b->onLayout = [&] { ++layoutsOfB; delete a.data(); };
        kit::layoutIfNeeded(&r.root);
        ASSERT_NE(a.isNull(), b.isNull());
        EXPECT_EQ(a ? layoutsOfB : layoutsOfA, 0);
    }
}

// A view made and filled on its own is the root of its subviews' layout until it is placed by
// constraints in a parent: from then on the parent's pass places it and its subviews. Whether
// the view or its subviews got their constraints first makes no difference, to the frames or to
// how often the view is told to lay out.
TEST(Constraints, AViewPlacedInItsParentsLayoutIsNoRootOfItsOwnAnyMore)
{
    struct Outcome {
        QRectF card, dot;
        int layouts = 0;
    };
    const auto build = [](bool subviewsFirst) {
        Outcome out;
        Root r(200, 100);
        auto *card = new HookedView;
        auto *dot = new kit::View(card);
        const auto fillCard = [&] {
            kit::makeConstraints(dot, [&](ConstraintMaker &m) {
                m.left().top().equalTo(card).offset(5);
                m.right().equalTo(card).offset(-5);
                m.height().equalTo(10);
            });
        };
        const auto placeCard = [&] {
            r.root.addSubview(card);
            kit::makeConstraints(card, [&](ConstraintMaker &m) { m.edges().equalTo(&r.root).insets({20, 10, 20, 10}); });
        };
        card->onLayout = [&] { ++out.layouts; };
        if (subviewsFirst) {
            fillCard();
            placeCard();
        } else {
            placeCard();
            fillCard();
        }
        kit::layoutIfNeeded(&r.root);
        out.card = card->frame();
        out.dot = dot->frame();
        return out;
    };
    const Outcome placedFirst = build(false);
    EXPECT_EQ(placedFirst.card, QRectF(10, 20, 180, 60));
    EXPECT_EQ(placedFirst.dot, QRectF(5, 5, 170, 10));
    const Outcome filledFirst = build(true);
    EXPECT_EQ(filledFirst.card, placedFirst.card);
    EXPECT_EQ(filledFirst.dot, placedFirst.dot);
    EXPECT_EQ(filledFirst.layouts, placedFirst.layouts);
}

// A root hidden on purpose shows nothing: its pending pass waits until it is shown, or until it
// (or a view inside it) is laid out by name; a pass of its parent, or the next turn's passes, do
// not run it. So a card that is replaced (its constraints taken away, hidden, deleted later) costs
// no pass on its way out.
TEST(Constraints, AHiddenRootIsLaidOutWhenShownOrAskedFor)
{
    for (const char *how : {"shown", "laid out by name", "a view inside laid out"}) {
        SCOPED_TRACE(how);
        Root r(200, 100);
        r.root.show();
        auto *card = new HookedView;
        r.root.addSubview(card);
        card->setFrame({0, 0, 100, 50});
        auto *dot = new kit::View;
        card->addSubview(dot);
        int layouts = 0;
        card->onLayout = [&] { ++layouts; };
        card->hide();
        const QRectF unplaced = dot->frame();
        kit::makeConstraints(dot, [&](ConstraintMaker &m) { m.edges().equalTo(card).insets({5, 5, 5, 5}); });
        kit::layoutIfNeeded(&r.root);
        kit::test::drainEvents();
        EXPECT_EQ(layouts, 0);
        EXPECT_EQ(dot->frame(), unplaced);

        if (std::string(how) == "shown") card->show();
        else if (std::string(how) == "laid out by name") kit::layoutIfNeeded(card);
        else kit::layoutIfNeeded(dot);
        EXPECT_EQ(dot->frame(), QRectF(5, 5, 90, 40));
        EXPECT_EQ(layouts, 1);
    }
}

TEST(Constraints, ConstraintsChangedTogetherAreSolvedTogether)
{
    // Each new value alone contradicts the other's old one: a pass takes both as they are now.
    Root r(300, 100);
    kit::View *v = r.view();
    kit::ConstraintRef width, widest;
    kit::makeConstraints(v, [&](ConstraintMaker &m) {
        m.left().top().equalTo(&r.root);
        m.height().equalTo(20);
        width = m.width().equalTo(100).constraint();
        widest = m.width().lessThanOrEqualTo(150).constraint();
    });
    kit::layoutIfNeeded(&r.root);
    ASSERT_EQ(v->frame().width(), 100);
    for (const auto &[wide, most] : {std::pair{200.0, 250.0}, std::pair{60.0, 80.0}}) {
        width->setConstant(wide);
        widest->setConstant(most);
        kit::layoutIfNeeded(&r.root);
        EXPECT_EQ(v->frame().width(), wide);
    }
    // Remade constraints likewise, whichever old ones the new ones take the place of.
    kit::View *w = r.view();
    for (const double each : {40.0, 90.0, 30.0}) {
        for (kit::View *view : {v, w})
            kit::remakeConstraints(view, [&](ConstraintMaker &m) {
                m.top().equalTo(&r.root);
                m.left().equalTo(&r.root).offset(view == v ? 0 : each + 10);
                m.size().equalTo(QSizeF(each, 20));
            });
        kit::layoutIfNeeded(&r.root);
        EXPECT_EQ(v->frame(), QRectF(0, 0, each, 20));
        EXPECT_EQ(w->frame(), QRectF(each + 10, 0, each, 20));
    }
}

TEST(Constraints, AViewResizedWhileAPassMovesViewsLaysItselfOutAfterIt)
{
    // A view that follows another's size by hand (a list's footer follows its list): resized in
    // the middle of a pass, it lays out its own subviews at its new size all the same.
    Root r(300, 100);
    r.root.show();
    kit::View *list = r.view();
    kit::makeConstraints(list, [&](ConstraintMaker &m) { m.edges().equalTo(&r.root); });
    kit::layoutIfNeeded(&r.root);
    auto *footer = new HookedView;
    r.root.addSubview(footer);
    QList<double> laidOutWidths;
    footer->onLayout = [&] { laidOutWidths << footer->bounds().width(); };
    struct Follower : QObject {
        kit::View *list, *footer;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) footer->setFrame({0, 0, list->bounds().width(), 44});
            return false;
        }
    } follower;
    follower.list = list;
    follower.footer = footer;
    list->installEventFilter(&follower);
    for (const double width : {800.0, 1280.0}) {
        laidOutWidths.clear();
        r.root.setFrame({0, 0, width, 100});
        kit::layoutIfNeeded(&r.root);
        EXPECT_EQ(footer->bounds().width(), width);
        EXPECT_EQ(laidOutWidths, QList<double>{width}) << "once, at the new width";
    }
}
