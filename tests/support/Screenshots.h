#pragma once

#include "kit/ui/Screenshot.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace kit::test {

// Saves the final state of a widget test as <BELVIX_SCREENSHOT_DIR>/<Suite>.<Test>[-tag].png when
// that variable is set; does nothing otherwise. Call at the end of a widget test.
inline void screenshotIfAsked(QWidget *widget, const QString &tag = QString())
{
    const QString dir = qEnvironmentVariable("BELVIX_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget) return;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = info ? QString("%1.%2").arg(info->test_suite_name(), info->name()) : QString("widget");
    if (!tag.isEmpty()) name += u'-' + tag;
    kit::ui::saveScreenshot(widget, QDir(dir).filePath(name + ".png"));
}

} // namespace kit::test
