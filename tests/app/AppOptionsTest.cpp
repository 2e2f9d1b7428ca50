/*
 * Table-driven checks of AppOptions::parse: each case gives the arguments after the program name
 * and the expected action, data directory and sandbox info. A second test checks that the help
 * text names every option and environment variable.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
    const char *name;
    QStringList arguments; // after the program name
    AppOptions::Action action;
    QString dataDir;
    QString sandboxInfo;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const OptionsCase &c, std::ostream *os) { *os << c.name; }

class ProgramOptions : public ::testing::TestWithParam<OptionsCase> {};

} // namespace

TEST_P(ProgramOptions, Parse)
{
    const OptionsCase c = GetParam();
    // The program name is put in front, so the cases list only the real arguments.
    const AppOptions options = AppOptions::parse(QStringList{"belvix"} + c.arguments);
    EXPECT_EQ(options.action, c.action) << options.error.toStdString();
    EXPECT_EQ(options.dataDir, c.dataDir);
    EXPECT_EQ(options.sandboxInfo, c.sandboxInfo);
    // An error text is expected exactly when the action is Fail, and never otherwise.
    EXPECT_EQ(options.error.isEmpty(), c.action != AppOptions::Fail);
}

// The name lambda turns each case's name into the test's suffix, e.g.
// ProgramOptions.Parse/ShortHelp. ShortHelp shows that help wins over a later --data-dir, leaving
// dataDir empty. Both covers the separate and "=" forms and a value with a space. EmptyValue shows
// that an "=" with nothing after it fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOptions,
    ::testing::Values(OptionsCase{"None", {}, AppOptions::Run, {}, {}},
                      OptionsCase{"Help", {"--help"}, AppOptions::ShowHelp, {}, {}},
                      OptionsCase{"ShortHelp", {"-h", "--data-dir", "/d"}, AppOptions::ShowHelp, {}, {}},
                      OptionsCase{"Version", {"--version"}, AppOptions::ShowVersion, {}, {}},
                      OptionsCase{"Both", {"--data-dir", "/tmp/b x", "--sandbox-info=/tmp/s.json"}, AppOptions::Run,
                                  "/tmp/b x", "/tmp/s.json"},
                      OptionsCase{"Unknown", {"--bogus"}, AppOptions::Fail, {}, {}},
                      OptionsCase{"MissingValue", {"--data-dir"}, AppOptions::Fail, {}, {}},
                      OptionsCase{"EmptyValue", {"--sandbox-info="}, AppOptions::Fail, {}, {}},
                      OptionsCase{"Positional", {"extra"}, AppOptions::Fail, {}, {}}),
    [](const ::testing::TestParamInfo<OptionsCase> &info) { return info.param.name; });

TEST(ProgramHelp, ListsEveryOption)
{
    const QString help = AppOptions::helpText();
    // Environment variables are checked next to the flags, so help must mention them as well.
    for (const char *option : {"--help", "--version", "--data-dir", "--sandbox-info", "BELVIX_SANDBOX_INFO", "BELVIX_HOME", "BELVIX_RESOURCES"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}
