#pragma once

#include "ProgramRunner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace apptest {

// A fixture for tests of the real program against a sandbox of its own: `arguments` point a
// program at it, with a data folder in `dir`.
class SandboxedProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        const QString info = writeSandboxInfo(sandbox, dir);
        ASSERT_FALSE(info.isEmpty());
        arguments = {QStringLiteral("--sandbox-info"), info, QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data"))};
    }

    kit::test::SandboxProcess sandbox;
    QTemporaryDir dir;
    QStringList arguments;
    ProgramRunner runner;
};

} // namespace apptest
