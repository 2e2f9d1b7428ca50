/*
 * Tests a linear constraint solver for layout: Variables combine into Expressions and Constraints
 * with a relation and a priority, which a Solver accepts or refuses one at a time, and edit
 * variables take suggested values later. Every check builds constraints over Variables or
 * LayoutFrames, calls updateVariables to write the current solution into the variables, and reads
 * them with value(). Known answers check hand-worked layouts and priority rules. Other tests check
 * that removing a constraint restores the earlier answer, that a refused required constraint
 * leaves every value exactly as before, and how handles are tracked. Seeded random scenarios
 * compare incremental answers with solves built from scratch.
 */
#include "kit/ui/solver/Solver.h"
#include "support/LayoutFrame.h"

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

using namespace kit::solver;

namespace {

using Frame = kit::test::LayoutFrame;

using Expectations = std::vector<std::pair<Variable, double>>;

// A refused constraint fails the test at the point it was added, not later at a wrong value.
void add(Solver &solver, const Constraint &c)
{
    EXPECT_TRUE(solver.addConstraint(c));
}

void expectValues(Solver &solver, const Expectations &expected)
{
    // Values are read only after updateVariables has written them, and each is compared within
    // 1e-9.
    solver.updateVariables();
    for (const auto &[variable, value] : expected)
        EXPECT_NEAR(variable.value(), value, 1e-9) << variable.name().toStdString();
}

std::vector<double> valuesOf(const std::vector<Variable> &vars)
{
    std::vector<double> out;
    for (const Variable &v : vars) out.push_back(v.value());
    return out;
}

// build adds a row's constraints to the solver it is given and returns the values they must
// produce; each row gets a new solver.
struct KnownAnswer {
    const char *name;
    std::function<Expectations(Solver &)> build;
};

const KnownAnswer knownAnswers[] = {
    {"three equal views in a row with margins and spacing",
     [](Solver &s) {
         Variable superWidth("superWidth");
         Frame a, b, c;
         add(s, superWidth == 375);
         add(s, a.left == 16);
         add(s, b.left == a.right() + 8);
         add(s, c.left == b.right() + 8);
         add(s, c.right() == superWidth - 16);
         // Worked: 375 - 16 - 16 - 8 - 8 = 327 shared by three equal widths is 109 each; b.left =
         // 16 + 109 + 8 = 133 and c.left = 133 + 117 = 250. The three ways of writing equal widths
         // (with + 0, as a bare comparison, and through Constraint's constructor) must all bind
         // alike.
         add(s, b.width == a.width + 0);
         add(s, Constraint(c.width, Relation::Equal, a.width));
         return Expectations{{a.width, 109}, {b.width, 109}, {c.width, 109},
                             {a.left, 16}, {b.left, 133}, {c.left, 250}};
     }},
    {"centred in both directions",
     [](Solver &s) {
         Frame super, v;
         add(s, super.left == 0);
         add(s, super.top == 0);
         add(s, super.width == 375);
         add(s, super.height == 667);
         add(s, v.width == 100);
         add(s, v.height == 44);
         add(s, v.centerX() == super.centerX());
         add(s, v.centerY() == super.centerY());
         // v.left = (375 - 100) / 2 = 137.5 and v.top = (667 - 44) / 2 = 311.5.
         return Expectations{{v.left, 137.5}, {v.top, 311.5}};
     }},
    {"a high width preference gives way to a required maximum",
     [](Solver &s) {
         Variable w("w");
         add(s, (w == 300) | Priority::High);
         add(s, w <= 200);
         // The required bound caps the High preference of 300, so w is 200.
         return Expectations{{w, 200}};
     }},
    {"one high constraint outweighs any number of low ones",
     [](Solver &s) {
         Variable w("w");
         add(s, (w == 100) | Priority::High);
         for (int i = 0; i < 5; ++i) add(s, (w == 0) | Priority::Low); // 5 * 250 > 750
         // w stays at 100: a lower level is weighed only among answers that are equally good at
         // the higher levels, however many lower constraints there are.
         return Expectations{{w, 100}};
     }},
    {"lower priorities decide within what higher ones leave",
     [](Solver &s) {
         Variable w("w"), x("x");
         add(s, (w >= 100) | Priority::High);
         add(s, (w == 50) | Priority::Low);
         add(s, (w == 120) | Priority::FittingSize);
         add(s, (x <= 300) | Priority::High);
         add(s, (x == 320) | Priority::Low);
         // w: High w >= 100 rules out the Low 50, which then picks the nearest allowed point, 100,
         // and FittingSize 120 would pull w further from 50, which Low outranks. x: High x <= 300
         // caps the Low 320 at 300.
         return Expectations{{w, 100}, {x, 300}};
     }},
    {"inequalities bound what preferences ask for",
     [](Solver &s) {
         Variable w("w"), x("x"), y("y");
         add(s, w >= 44);
         add(s, (w == 20) | Priority::Low);
         add(s, x >= 10);
         add(s, x <= 30);
         add(s, (x == 50) | Priority::Low);
         add(s, y >= x + 5);
         add(s, (y <= 0) | Priority::Low); // pulls y down to the bound x sets
         // w: required w >= 44 beats the Low 20. x: required to lie in [10, 30], so Low 50 gives
         // 30. y: required to be at least x + 5 = 35, and Low y <= 0 pulls it down to exactly 35.
         return Expectations{{w, 44}, {x, 30}, {y, 35}};
     }},
    {"multipliers",
     [](Solver &s) {
         Variable superWidth("superWidth");
         Frame v;
         add(s, superWidth == 375);
         add(s, v.width == 0.5 * superWidth + 10);
         add(s, 2 * v.height == v.width);
         add(s, v.left == (superWidth - v.width) / 2);
         // width = 0.5 * 375 + 10 = 197.5, height = 197.5 / 2 = 98.75, left = (375 - 197.5) / 2 =
         // 88.75.
         return Expectations{{v.width, 197.5}, {v.height, 98.75}, {v.left, 88.75}};
     }},
    {"redundant required equalities that agree are accepted",
     [](Solver &s) {
         Variable w("w"), h("h");
         add(s, w == 100);
         add(s, w == 100);
         add(s, w + h == 150);
         add(s, h == 50);
         add(s, 2 * w - 2 * h >= 100);
         // The two w == 100 agree, h = 150 - 100 = 50 matches h == 50, and 2 * 100 - 2 * 50 = 100
         // meets >= 100 exactly; none of these may be refused as a conflict.
         return Expectations{{w, 100}, {h, 50}};
     }},
    {"cells of one width stacked on a page, a preference giving way in each",
     [](Solver &s) {
         // Many rows share the width: each answer must come out as for a cell alone.
         Variable width("width");
         add(s, width == 320);
         Expectations expected;
         Variable above("pageTop");
         add(s, above == 64);
         // top holds the previous cell's bottom as an expression, so each cell is chained to the
         // one above it.
         Expression top = above;
         for (int i = 0; i < 12; ++i) {
             Frame cell, title, badge;
             add(s, cell.left == 0);
             add(s, cell.top == top);
             add(s, cell.width == width + 0);
             add(s, title.left == cell.left + 16);
             add(s, badge.right() == cell.right() - 16);
             add(s, badge.width == 40 + 4 * i);
             add(s, title.right() <= badge.left - 8);
             add(s, (title.width == 260) | Priority::Low);
             add(s, title.top == cell.top + 10);
             add(s, title.height == 20);
             add(s, cell.bottom() == title.bottom() + 10 + i);
             top = cell.bottom();
             // The title ends 8 before a badge 40 + 4i wide, so the room is 320 - 16 - 16 - 8 -
             // (40 + 4i); for row 0 that is min(260, 240) = 240, and the Low 260 gives way in
             // every row.
             const double titleWidth = std::min(260.0, 320.0 - 16 - 16 - 8 - (40 + 4 * i));
             // Row i is 40 + i tall (10 + 20 + 10 + i), so its top is 64 plus 40i plus 0 + 1 + ...
             // + (i - 1); for row 3 that is 64 + 120 + 3 = 187.
             const double cellTop = 64 + 40.0 * i + i * (i - 1) / 2.0;
             expected.insert(expected.end(), {{title.width, titleWidth}, {badge.left, 320 - 16 - 40 - 4 * i},
                                              {cell.top, cellTop}, {cell.height, 40.0 + i}});
         }
         return expected;
     }},
    {"an equality on a bound already reached still binds",
     [](Solver &s) {
         Variable x("x"), y("y");
         add(s, x >= 0);
         add(s, y >= x);
         add(s, x == 0); // holds already, but must keep x there from now on
         add(s, y - x == 0);
         add(s, (x == 50) | Priority::Low);
         add(s, (y == 70) | Priority::High);
         // The required equalities pin x and y at 0, although x >= 0 and y >= x already allowed 0;
         // neither Low x == 50 nor High y == 70 may move them.
         return Expectations{{x, 0}, {y, 0}};
     }},
};

} // namespace

TEST(LayoutSolver, KnownAnswers)
{
    for (const KnownAnswer &row : knownAnswers) {
        SCOPED_TRACE(row.name);
        Solver solver;
        const Expectations expected = row.build(solver);
        expectValues(solver, expected);
    }
}

TEST(LayoutSolver, SuggestedContainerWidthMovesDependants)
{
    // A list cell: title on the left at its preferred width if it fits, a badge pinned right,
    // a centred divider half as wide as the cell.
    Solver solver;
    Variable cellWidth("cellWidth");
    Frame title, badge, divider;
    add(solver, title.left == 16);
    add(solver, (title.width == 280) | Priority::Low);
    add(solver, title.right() <= badge.left - 8);
    add(solver, badge.width == 30);
    add(solver, badge.right() == cellWidth - 16);
    add(solver, divider.width == 0.5 * cellWidth);
    add(solver, divider.centerX() == cellWidth / 2);
    // The cell's width becomes editable at High, so each suggested value below is pursued unless a
    // required constraint forbids it.
    ASSERT_TRUE(solver.addEditVariable(cellWidth, Priority::High));

    ASSERT_TRUE(solver.suggestValue(cellWidth, 375));
    const Expectations wide{{cellWidth, 375}, {title.width, 280}, {badge.left, 329},
                            {divider.left, 93.75}, {divider.width, 187.5}};
    // At 375: badge.left = 375 - 16 - 30 = 329, the title may reach 329 - 8 - 16 = 305 so it keeps
    // 280, the divider is 187.5 wide and starts at 187.5 - 93.75 = 93.75.
    expectValues(solver, wide);

    ASSERT_TRUE(solver.suggestValue(cellWidth, 320));
    // At 320: badge.left = 274, the title's room is 274 - 8 - 16 = 250 < 280, and the divider is
    // 160 wide at 160 - 80 = 80.
    expectValues(solver, {{cellWidth, 320}, {title.width, 250}, {badge.left, 274},
                          {divider.left, 80}, {divider.width, 160}});

    ASSERT_TRUE(solver.suggestValue(cellWidth, 375));
    expectValues(solver, wide);

    // Without the edit variable the width is free again: the required layout still holds and
    // the title gets its preferred width back.
    ASSERT_TRUE(solver.removeEditVariable(cellWidth));
    // Once removed, cellWidth is no longer an edit variable, so a suggestion is refused.
    EXPECT_FALSE(solver.suggestValue(cellWidth, 320));
    // cellWidth now has no fixed value, so only the relations between the views are checked; the
    // cell can grow, so the title gets back its 280.
    solver.updateVariables();
    EXPECT_NEAR(badge.left.value() + 30, cellWidth.value() - 16, 1e-9);
    EXPECT_NEAR(title.width.value(), 280, 1e-9);
    EXPECT_GE(badge.left.value() - 8 + 1e-9, title.left.value() + title.width.value());
}

TEST(LayoutSolver, EditVariableStartsAtItsSolvedValueAndKeepsItsPriority)
{
    Solver solver;
    Variable v("v"), w("w"), x("x");
    add(solver, (v == 10) | Priority::FittingSize);
    add(solver, (v <= 80) | Priority::High);
    add(solver, w == x + 10);
    add(solver, x == 40);
    // Starting at 0 instead would pull v there, Low outranking FittingSize.
    ASSERT_TRUE(solver.addEditVariable(v, Priority::Low));
    ASSERT_TRUE(solver.addEditVariable(w, Priority::Low));
    // w = x + 10 = 50, since x is required to be 40.
    expectValues(solver, {{v, 10}, {w, 50}});

    ASSERT_TRUE(solver.suggestValue(v, 500)); // the high bound wins over the low edit
    ASSERT_TRUE(solver.suggestValue(w, 500)); // required x == 40 fixes w
    expectValues(solver, {{v, 80}, {w, 50}, {x, 40}});
    ASSERT_TRUE(solver.suggestValue(v, 20));
    // Inside v <= 80 the Low edit outranks FittingSize v == 10, so the suggested 20 is taken.
    expectValues(solver, {{v, 20}});
}

// make builds one extra constraint over the row's frame, to add and then remove.
struct Removal {
    const char *name;
    std::function<Constraint(const Frame &)> make;
};

TEST(LayoutSolver, RemovingAConstraintRestoresTheEarlierAnswer)
{
    // Baseline: left 20 (FittingSize) and width 200 (Low). Each extra moves something: width 100,
    // width 120, left 100 (the Low width outranks FittingSize left), left 40, width 250, and left
    // 16 (Low left <= 10 stopped by required left >= 16).
    const Removal removals[] = {
        {"required equality", [](const Frame &f) { return f.width == 100; }},
        {"required inequality", [](const Frame &f) { return f.width <= 120; }},
        {"required inequality on a sum", [](const Frame &f) { return f.left + f.width >= 300; }},
        {"high equality", [](const Frame &f) { return (f.left == 40) | Priority::High; }},
        {"high inequality", [](const Frame &f) { return (f.width >= 250) | Priority::High; }},
        {"low inequality", [](const Frame &f) { return (f.left <= 10) | Priority::Low; }},
    };
    for (const Removal &row : removals) {
        SCOPED_TRACE(row.name);
        Solver solver;
        Variable superWidth("superWidth");
        Frame f{};
        add(solver, superWidth == 375);
        add(solver, f.left >= 16);
        add(solver, f.right() <= superWidth - 16);
        add(solver, (f.width == 200) | Priority::Low);
        add(solver, (f.left == 20) | Priority::FittingSize);
        solver.updateVariables();
        const std::vector<Variable> vars{f.left, f.width, superWidth};
        const std::vector<double> before = valuesOf(vars);

        const Constraint extra = row.make(f);
        add(solver, extra);
        solver.updateVariables();
        // This checks that the extra changes the answer, so restoring it below proves something.
        EXPECT_NE(valuesOf(vars), before);

        EXPECT_TRUE(solver.removeConstraint(extra));
        EXPECT_FALSE(solver.hasConstraint(extra));
        solver.updateVariables();
        // After removal, every value is back to its earlier answer within 1e-9.
        for (size_t i = 0; i < vars.size(); ++i) EXPECT_NEAR(vars[i].value(), before[i], 1e-9);
    }
}

TEST(LayoutSolver, EitherCopyOfARedundantEqualityKeepsItInForce)
{
    for (bool removeFirst : {true, false}) {
        SCOPED_TRACE(removeFirst ? "first removed" : "second removed");
        Solver solver;
        Variable w("w"), x("x");
        const Constraint first = (w == 100);
        const Constraint second = (w == 100);
        add(solver, first);
        add(solver, x >= w + 5);
        add(solver, second);
        add(solver, (w == 50) | Priority::Low);
        add(solver, (x == 0) | Priority::Low);
        expectValues(solver, {{w, 100}, {x, 105}});

        EXPECT_TRUE(solver.removeConstraint(removeFirst ? first : second));
        expectValues(solver, {{w, 100}, {x, 105}});
        EXPECT_TRUE(solver.removeConstraint(removeFirst ? second : first));
        // With both copies gone, the Low w == 50 takes over, and x >= w + 5 with Low x == 0 gives
        // x = 55.
        expectValues(solver, {{w, 50}, {x, 55}});
    }
}

TEST(LayoutSolver, ConflictingRequiredConstraintIsRefusedWithoutChange)
{
    Solver solver;
    Variable x("x"), y("y"), z("z"), w("w");
    add(solver, x >= 0);
    add(solver, y >= x + 10);
    add(solver, z >= y + 10);
    add(solver, (x == 5) | Priority::Low);
    const Constraint zPreference = (z == 0) | Priority::High;
    add(solver, zPreference);
    add(solver, w == 100);
    ASSERT_TRUE(solver.addEditVariable(y, Priority::FittingSize));
    ASSERT_TRUE(solver.suggestValue(y, 18));
    solver.updateVariables();
    const std::vector<Variable> vars{x, y, z, w};
    const std::vector<double> before = valuesOf(vars);
    // High z == 0 keeps z as small as z >= y + 10 >= x + 20 allows, so x = 0, y = 10, z = 20; Low
    // x == 5 and the FittingSize suggestion of 18 both give way.
    EXPECT_EQ(before, (std::vector<double>{0, 10, 20, 100}));

    const Constraint conflicts[] = {
        w == 200,                                  // direct contradiction
        z <= 15,                                   // only through the chain of inequalities
        x + z == 10,                               // equality that needs a search to refute
        Constraint(Expression(-1), Relation::GreaterOrEqual),  // no variables at all
        w == std::numeric_limits<double>::quiet_NaN(),         // not a number
        Constraint(w, Relation::Equal, std::numeric_limits<double>::infinity(), Priority::Low),
    };
    for (const Constraint &c : conflicts) {
        EXPECT_FALSE(solver.addConstraint(c));
        EXPECT_FALSE(solver.hasConstraint(c));
        // Still the six constraints added above; the edit variable is not among them.
        EXPECT_EQ(solver.constraintCount(), 6);
        solver.updateVariables();
        // Compared exactly, not within a tolerance, since a refusal must leave every value
        // unchanged.
        EXPECT_EQ(valuesOf(vars), before); // exactly: the tableau is untouched
    }

    // Still usable. Without the high preference, x == 5 (low) needs y >= 15, which outranks
    // the suggested 14 (fitting size); z <= 25 then leaves z exactly 25.
    add(solver, z <= 25);
    EXPECT_TRUE(solver.removeConstraint(zPreference));
    ASSERT_TRUE(solver.suggestValue(y, 14));
    expectValues(solver, {{x, 5}, {y, 15}, {z, 25}});
    const Constraint limit = (z <= 30);
    add(solver, limit);
    EXPECT_TRUE(solver.removeConstraint(limit));
    // 6 + (z <= 25) - zPreference = 6, and limit was added and removed again.
    EXPECT_EQ(solver.constraintCount(), 6);
}

TEST(LayoutSolver, HandlesAndBookkeeping)
{
    Solver solver;
    Variable a("a"), b("b");
    const Constraint c = (a == b + 10);
    EXPECT_TRUE(solver.addConstraint(c));
    // A constraint is tracked by its handle: the same handle is refused twice, a copy of it counts
    // as present, and one built alike is a different constraint.
    EXPECT_FALSE(solver.addConstraint(c)); // same handle twice
    const Constraint copy = c;
    EXPECT_TRUE(solver.hasConstraint(copy));
    EXPECT_TRUE(solver.addConstraint(a == b + 10)); // built alike: another constraint
    EXPECT_EQ(solver.constraintCount(), 2);
    // Removing a constraint that was never added fails.
    EXPECT_FALSE(solver.removeConstraint(a >= 0));

    // suggestValue works only on edit variables, an edit variable may not be Required, and a
    // second add of the same variable fails.
    EXPECT_FALSE(solver.suggestValue(a, 1));
    EXPECT_FALSE(solver.addEditVariable(a, Priority::Required));
    EXPECT_TRUE(solver.addEditVariable(a, Priority::High));
    EXPECT_FALSE(solver.addEditVariable(a, Priority::Low));
    EXPECT_TRUE(solver.hasEditVariable(a));
    // An infinite suggestion is refused.
    EXPECT_FALSE(solver.suggestValue(a, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(solver.constraintCount(), 2); // edit variables are not counted
    EXPECT_TRUE(solver.suggestValue(a, 30));
    // a = 30 as suggested, and b = a - 10 = 20.
    expectValues(solver, {{a, 30}, {b, 20}});
    EXPECT_FALSE(solver.removeEditVariable(b));

    // reset drops every constraint and edit variable; it does not touch values already written.
    solver.reset();
    EXPECT_EQ(solver.constraintCount(), 0);
    EXPECT_FALSE(solver.hasConstraint(c));
    EXPECT_FALSE(solver.hasEditVariable(a));
    EXPECT_EQ(a.value(), 30); // values stay as last written
    EXPECT_TRUE(solver.addConstraint(c));
    EXPECT_TRUE(solver.addConstraint(b == 1));
    // After reset the old handle can be added again: b = 1 gives a = 1 + 10 = 11.
    expectValues(solver, {{a, 11}});
}

TEST(LayoutSolver, ExpressionsAndConstraintHandles)
{
    Variable a("a"), b("b");
    EXPECT_EQ(a, Variable(a));
    // Variables compare by identity: a copy equals the original, but a new variable with the same
    // name does not, and hashing collapses only true copies.
    EXPECT_FALSE(a == Variable("a"));
    EXPECT_EQ((std::unordered_set<Variable>{a, a, b}).size(), 2u);

    // Written out: ((a + b - a) * 2 + 3) / 0.5 - 1 = 4a + 4b - 4a + 6 - 1; terms() keeps a, b and
    // a as written, while reduced() merges the a terms to zero, drops them, and leaves 4b + 5.
    const Expression e = ((a + b - a) * 2 + 3) / 0.5 - 1;
    EXPECT_EQ(e.terms().size(), 3); // as written
    const Expression r = e.reduced();
    ASSERT_EQ(r.terms().size(), 1);
    EXPECT_EQ(r.terms().front().variable, b);
    EXPECT_EQ(r.terms().front().coefficient, 4);
    EXPECT_EQ(r.constant(), 5);

    const Constraint c = (a + 1 >= b);
    EXPECT_EQ(c.relation(), Relation::GreaterOrEqual);
    EXPECT_TRUE(c.isRequired());
    // | returns a new constraint with the given priority; the original stays Required and is not
    // equal to it.
    const Constraint high = c | Priority::High;
    EXPECT_EQ(high.priority(), Priority::High);
    EXPECT_EQ(c.priority(), Priority::Required);
    EXPECT_FALSE(high == c);
    EXPECT_EQ(high.expression().constant(), 1);
    // The priority passed in is limited: 5000 comes back as Required and 0 as 1.
    EXPECT_EQ((c | 5000).priority(), Priority::Required);
    EXPECT_EQ((c | 0).priority(), 1);
}

namespace {

// Violation of each priority below Required, summed; at the optimum these totals are unique,
// whichever of several equally good answers a solver settles on.
QMap<double, double> violations(const std::vector<Constraint> &constraints)
{
    // Keyed by priority; the map is ordered, so the totals can be compared level by level.
    QMap<double, double> out;
    for (const Constraint &c : constraints) {
        // The expression's value is compared with zero: an equality is off by |e|, >= by how far e
        // is below zero, and <= by how far it is above.
        const double e = c.expression().value();
        double v = 0;
        switch (c.relation()) {
        case Relation::Equal: v = std::abs(e); break;
        case Relation::GreaterOrEqual: v = std::max(0.0, -e); break;
        case Relation::LessOrEqual: v = std::max(0.0, e); break;
        }
        if (c.isRequired())
            EXPECT_LT(v, 1e-6) << "required constraint violated";
        else
            out[c.priority()] += v;
    }
    return out;
}

// Random constraints over a few variables, added, removed and edited in a fixed pseudo-random
// order. After every step the incremental answer must match the optimum of a solver built from
// scratch with the constraints left. Returns every value seen, to compare runs.
std::vector<double> randomScenario(unsigned seed)
{
    std::mt19937 rng(seed);
    // pick(n) draws from 0 to n - 1 using the seeded generator, so a seed always gives the same
    // steps.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<Variable> vars;
    for (int i = 0; i < 6; ++i) vars.emplace_back(QStringLiteral("v%1").arg(i));
    // Required appears twice among five, so about two in five new constraints are required.
    const double priorities[] = {Priority::Required, Priority::Required, Priority::High, Priority::Low,
                                 Priority::FittingSize};
    const Relation relations[] = {Relation::Equal, Relation::LessOrEqual, Relation::GreaterOrEqual};

    Solver solver;
    std::vector<Constraint> live;
    // v0 becomes an edit variable on first use; edit is its suggested value as a constraint.
    std::optional<Constraint> edit;
    double editValue = 0;
    std::vector<double> seen;
    for (int step = 0; step < 80; ++step) {
        // Codes 0 to 5 add a constraint; 6 and 7 remove one when any are live; all other cases,
        // including 6 or 7 with nothing live, suggest a value for v0.
        const int op = pick(10);
        if (op < 6) {
            // The constant lies in [-100, 100], with 1 to 3 terms whose coefficients are multiples
            // of 1/6 from -2 to 2.
            Expression e(pick(201) - 100);
            for (int t = 0; t < 1 + pick(3); ++t) e += ((pick(25) - 12) / 6.0) * vars[size_t(pick(6))];
            const Constraint c(e, relations[pick(3)], {}, priorities[pick(5)]);
            // A refused constraint is not tracked, so live holds exactly the constraints in the
            // solver.
            if (solver.addConstraint(c)) live.push_back(c);
        } else if (op < 8 && !live.empty()) {
            const size_t i = size_t(pick(int(live.size())));
            EXPECT_TRUE(solver.removeConstraint(live[i]));
            live.erase(live.begin() + long(i));
        } else {
            const double value = pick(401) - 200;
            if (!edit) {
                EXPECT_TRUE(solver.addEditVariable(vars[0], Priority::Low));
            }
            EXPECT_TRUE(solver.suggestValue(vars[0], value));
            // The suggestion is also recorded as a Low equality, so it counts toward the Low
            // violation total like any other constraint.
            edit = Constraint(vars[0], Relation::Equal, value, Priority::Low);
            editValue = value;
        }

        solver.updateVariables();
        std::vector<Constraint> all = live;
        if (edit) all.push_back(*edit);
        const QMap<double, double> incremental = violations(all);
        for (const Variable &v : vars) seen.push_back(v.value());

        // fresh writes its answer into the same Variables, so violations(all) after its update
        // measures the scratch solve; the incremental totals were read before.
        Solver fresh;
        for (const Constraint &c : live) EXPECT_TRUE(fresh.addConstraint(c));
        if (edit) {
            EXPECT_TRUE(fresh.addEditVariable(vars[0], Priority::Low));
            EXPECT_TRUE(fresh.suggestValue(vars[0], editValue));
        }
        fresh.updateVariables();
        const QMap<double, double> scratch = violations(all);
        // The two solves may pick different points, so only the totals per priority are compared,
        // with a tolerance relative to the size of the total.
        for (double p : scratch.keys())
            EXPECT_NEAR(incremental.value(p), scratch.value(p), 1e-6 * std::max(1.0, scratch.value(p)))
                << "step " << step << " priority " << p;
        // Stopping at the first failure keeps one wrong step from flooding the output with
        // follow-on failures.
        if (::testing::Test::HasFailure()) break;
    }
    return seen;
}

} // namespace

TEST(LayoutSolver, IncrementalAnswersMatchASolveFromScratchAndRepeatExactly)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        const std::vector<double> first = randomScenario(seed);
        // A second run with the same seed must produce the very same values, with no tolerance.
        EXPECT_EQ(randomScenario(seed), first);
    }
}

TEST(LayoutSolver, StackedCellsFollowEveryChangeToTheirChain)
{
    // Four cells stacked one under another, each as tall as its floor, a label inside each, all
    // as wide as the page: every cell's top reads the rows of the cells above it.
    Solver solver;
    Variable pageWidth("pageWidth");
    Frame cells[4], labels[4];
    std::vector<Constraint> links, floors;
    for (int i = 0; i < 4; ++i) {
        Frame &c = cells[i];
        links.push_back(i == 0 ? c.top == 0 : c.top == cells[i - 1].bottom() + 0);
        floors.push_back(c.height >= 10.0 * (i + 1));
        add(solver, links.back());
        add(solver, floors.back());
        add(solver, (c.height == 0) | Priority::FittingSize);
        add(solver, c.left == 0);
        add(solver, c.width == pageWidth + 0);
        add(solver, labels[i].top == c.top + 4);
        add(solver, labels[i].left == c.left + 10);
        add(solver, labels[i].right() <= c.right() - 10);
        add(solver, (labels[i].width == 300) | Priority::Low);
    }
    ASSERT_TRUE(solver.addEditVariable(pageWidth, Priority::High));
    ASSERT_TRUE(solver.suggestValue(pageWidth, 375));
    auto expectTops = [&](const std::vector<double> &tops, double labelWidth) {
        solver.updateVariables();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(cells[i].top.value(), tops[size_t(i)], 1e-9);
            EXPECT_NEAR(labels[i].top.value(), tops[size_t(i)] + 4, 1e-9);
            EXPECT_NEAR(labels[i].width.value(), labelWidth, 1e-9);
        }
    };
    // Each cell's FittingSize height 0 gives way only to its floor, so heights are 10, 20, 30, 40
    // and tops are 0, 10, 30, 60; labels keep 300 within 375 - 20 = 355.
    expectTops({0, 10, 30, 60}, 300);

    // A link in the middle of the chain replaced: the third cell now sits 5 under the first.
    EXPECT_TRUE(solver.removeConstraint(links[2]));
    links[2] = cells[2].top == cells[0].bottom() + 5;
    add(solver, links[2]);
    // The third cell's top = first cell's bottom + 5 = 15, so the fourth cell's top = 15 + 30 =
    // 45.
    expectTops({0, 10, 15, 45}, 300);

    // A required constraint the chain contradicts is refused and changes nothing.
    solver.updateVariables();
    const std::vector<Variable> vars{cells[3].top, labels[3].top, cells[2].height, labels[1].width};
    const std::vector<double> before = valuesOf(vars);
    // Both are impossible: the fourth cell's top is at least 10 + 5 + 30 = 45, so it cannot be 0,
    // and its label's top is at least 49, above 0 + 40.
    EXPECT_FALSE(solver.addConstraint(cells[3].top == 0));
    EXPECT_FALSE(solver.addConstraint(labels[3].top <= cells[0].top + 40));
    solver.updateVariables();
    EXPECT_EQ(valuesOf(vars), before);

    // The first cell loses its floor (and so its height): everything under it moves up.
    EXPECT_TRUE(solver.removeConstraint(floors[0]));
    // The first cell's height falls to 0, so the tops become 0, 0, 0 + 5 = 5 and 5 + 30 = 35.
    expectTops({0, 0, 5, 35}, 300);

    // Narrower page: the labels give way; wider again: they get their width back.
    ASSERT_TRUE(solver.suggestValue(pageWidth, 200));
    // The labels shrink to 200 - 10 - 10 = 180.
    expectTops({0, 0, 5, 35}, 180);
    ASSERT_TRUE(solver.suggestValue(pageWidth, 375));
    expectTops({0, 0, 5, 35}, 300);

    // The top of the chain removed: the cells keep their places relative to one another.
    EXPECT_TRUE(solver.removeConstraint(links[0]));
    add(solver, cells[0].top == 100);
    // The other links still hold, so the whole chain shifts by 100.
    expectTops({100, 100, 105, 135}, 300);
}

TEST(LayoutSolver, RefusedConstraintsLeaveAPageOfCellsAsItWas)
{
    // Cells stacked on a page, all as wide as the page, whose width is free until an edit
    // variable comes last: each cell's search walks through the cells above at rows of 0, and so
    // can the search that finds a constraint impossible. A refused constraint must leave all of
    // that as it found it, and later changes must still give what a solver built from the
    // constraints left gives.
    Variable pageWidth("pageWidth");
    std::vector<Frame> cells(4), labels(4), badges(4);
    std::vector<Constraint> page;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Frame &c = cells[i], &label = labels[i], &badge = badges[i];
        // Each cell is at least 8 + 20 + 8 = 36 tall and its FittingSize height 0 keeps it at
        // exactly 36, so the fourth cell's top is 3 * 36 = 108.
        page.insert(page.end(), {
            i == 0 ? c.top == 0 : c.top == cells[i - 1].bottom() + 0, c.left == 0, c.width == pageWidth + 0,
            (c.height == 0) | Priority::FittingSize, label.left == c.left + 16, label.top == c.top + 8,
            label.height == 20, label.right() <= badge.left - 8, (label.width == 200) | Priority::Low,
            badge.right() == c.right() - 12, badge.width == 40, badge.top == label.top + 0,
            badge.height == 20, c.bottom() >= label.bottom() + 8,
        });
    }
    std::vector<Variable> vars{pageWidth};
    for (size_t i = 0; i < cells.size(); ++i)
        for (const Frame *f : {&cells[i], &labels[i], &badges[i]})
            vars.insert(vars.end(), {f->left, f->top, f->width, f->height});
    // Both solvers make pageWidth an edit variable at High the first time a width is suggested to
    // them.
    const auto suggestWidth = [&](Solver &s, double width) {
        if (!s.hasEditVariable(pageWidth)) {
            ASSERT_TRUE(s.addEditVariable(pageWidth, Priority::High));
        }
        ASSERT_TRUE(s.suggestValue(pageWidth, width));
    };
    // The values are read from the solver under test first, because the fresh solver then writes
    // its own answer into the same Variables.
    const auto expectAsBuiltAfresh = [&](Solver &s, double width) {
        s.updateVariables();
        const std::vector<double> got = valuesOf(vars);
        Solver fresh;
        for (const Constraint &c : page) add(fresh, c);
        suggestWidth(fresh, width);
        fresh.updateVariables();
        const std::vector<double> want = valuesOf(vars);
        for (size_t i = 0; i < vars.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    };

    Solver solver;
    for (const Constraint &c : page) add(solver, c);
    for (bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "width suggested" : "width free");
        if (edited) suggestWidth(solver, 375);
        solver.updateVariables();
        EXPECT_NEAR(labels[3].width.value(), 200, 1e-9);
        EXPECT_NEAR(cells[3].top.value(), 3 * 36.0, 1e-9);
        const std::vector<double> before = valuesOf(vars);
        for (const Constraint &c : {labels[3].right() >= cells[1].right() + 1,
                                    labels[2].width >= cells[0].width + 0, cells[3].top <= cells[2].top + 1}) {
            EXPECT_FALSE(solver.addConstraint(c));
            solver.updateVariables();
            EXPECT_EQ(valuesOf(vars), before);
        }
    }

    suggestWidth(solver, 250); // the labels give way
    expectAsBuiltAfresh(solver, 250);
    // 250 - 16 - 8 - 40 - 12 = 174.
    EXPECT_NEAR(labels[0].width.value(), 250 - 16 - 8 - 40 - 12, 1e-9);
    // Each cell adds 14 constraints with its top link first, so index 14 is the second cell's
    // link.
    EXPECT_TRUE(solver.removeConstraint(page[14])); // the second cell's link to the first
    page.erase(page.begin() + 14);
    const Constraint moved = cells[1].top == 100;
    add(solver, moved);
    // page keeps the same constraints as the solver, so the fresh solver built from it can be
    // compared.
    page.push_back(moved);
    expectAsBuiltAfresh(solver, 250);
}
