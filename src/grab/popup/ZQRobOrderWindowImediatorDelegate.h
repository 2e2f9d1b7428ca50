#pragma once

#include <QtGlobal>

// What a pop-up card asks of the pop-up (ZQRobOrderWindowImediator), its data source.
//
//   card->setDatasource(mediator);                 // held weakly
//   const qint64 shown = datasource->countDown();   // once a second
//
// Main thread only.
class ZQRobOrderWindowImediatorDelegate {
public:
    virtual ~ZQRobOrderWindowImediatorDelegate() = default;
    // Goes on to the next pending bid (or closes the pop-up when none waits).
    virtual void prepareToShow() = 0;
    // The same at the merchant's asking (his tap on the next button).
    virtual void prepareToShowAskedFor() { prepareToShow(); }
    // Mutes or unmutes the voice.
    virtual void trigleSpeech() = 0;
    // One step of the countdown; the value to show.
    virtual qint64 countDown() = 0;
};
