/*
 * Times each utterance by counting its non-blank characters and ends it on a timer.
 */
#include "kit/speech/SilentSpeechBackend.h"

namespace kit {

double SilentSpeechBackend::durationOf(const QString &text)
{
    qsizetype characters = 0;
    // "a b c" counts 3 characters, giving 0.75 seconds.
    for (const QChar c : text) characters += !c.isSpace();
    return kSecondsPerCharacter * double(characters);
}

void SilentSpeechBackend::say(quint64 id, const QString &text)
{
    timer_.start(durationOf(text), [this, id] {
        if (auto finished = reports_.finished) finished(id, {}); // a copy: the reports may change inside
    });
    if (auto began = reports_.began) began(id);
}

} // namespace kit
