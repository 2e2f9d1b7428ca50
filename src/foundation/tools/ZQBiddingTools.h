#pragma once

#include <QString>

// App-level helpers. The page and window helpers join this class with the page bases.
class ZQBiddingTools {
public:
    ZQBiddingTools() = delete;

    // The integer value of a hexadecimal colour text ("FF6600" -> 16737792; 0 when it does
    // not scan). Callers split it into red (bits 16-23), green (8-15) and blue (0-7).
    static qint64 colorValueOfHexString(const QString &text);
};
