#pragma once

#include "kit/core/Integration.h"

// What kit needs to know of this app: its name ("Belvix"), its data folder ("belvix", which
// also makes the environment variables BELVIX_HOME and BELVIX_RESOURCES) and the Chinese texts
// kit shows (network error descriptions, pull-down and load-more titles, the default dialog
// button).
//
//   int main(int argc, char **argv)
//   {
//       registerBelvixIntegration(); // first: paths and texts depend on it
//       QApplication app(argc, argv);
//       …
//
// Answers from any thread.
class BelvixIntegration final : public kit::Integration {
public:
    QString applicationName() const override;
    QString dataFolderName() const override;
    QString phrase(kit::Phrase phrase) const override;
};

// Installs BelvixIntegration as kit::Integration::shared(). The belvix program calls it first
// thing in main, before anything reads a file or shows a text (kit stops a program that asks
// before); test and benchmark programs above kit call it in their main. Calling it again
// changes nothing.
void registerBelvixIntegration();
