#pragma once

#include "kit/core/Error.h"
#include "kit/core/WeakRef.h"

namespace kit {

// Hears how one utterance of a SpeechEngine goes. Held weakly: a listener that is destroyed
// hears nothing more.
//
//   class Announcer : public kit::SpeechListener {
//       void speechBegan() override { speaking_ = true; }
//       void speechCompleted(const kit::Error &) override { speaking_ = false; next(); }
//   };
//
// For each utterance speechBegan comes at most once and always before speechCompleted, which
// comes exactly once: when the text was spoken (no error), when it was stopped or replaced by
// the next one (kSpeechErrorDomain, SpeechInterrupted) or when the engine failed
// (SpeechFailed). Both run on the main thread.
class SpeechListener : public Referable {
public:
    virtual void speechBegan() {}
    virtual void speechCompleted(const Error &error) { (void)error; }
};

} // namespace kit
