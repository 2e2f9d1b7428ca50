#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QVariantMap>

// Base of the archived settings objects. A subclass loads its fields in initSubObjects(),
// lists them in theDictionary(), writes them with saveSetting(), and offers the static
// settingFilePath() and resumeSetting().
class ZQBaseSetting : public ZQBaseModel {
public:
    // The fields as a dictionary under the subclass's keys.
    virtual QVariantMap theDictionary() const { return {}; }
    // Writes theDictionary() into the store; true when the subclass saves at all.
    virtual bool saveSetting() { return false; }
};
