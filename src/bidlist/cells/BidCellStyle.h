#pragma once

#include "kit/ui/Style.h"

#include <QColor>
#include <QString>

// The look of the grabbable-bid rows, in one place: every colour, font size, offset and picture
// the seven cells use. Offsets are in points; "card" is the white frame of a row.
namespace BidCellStyle {

// Colours.
inline const QColor band = kit::rgb(246, 247, 249);       // the list's grey, above and below each card
inline const QColor hairline = kit::rgb(233, 233, 233);   // lines across and down the card
inline const QColor detailText = kit::rgb(128, 128, 128); // times, details, captions, the struck fee
inline const QColor feeRed = kit::rgb(225, 47, 55);       // the fee and its caption
inline const QColor titleText = Qt::black;
inline const QColor buttonTitle = Qt::white;
inline const QColor card = Qt::white;

// Font sizes (the system font, regular).
constexpr double titleFont = 18;
constexpr double timeFont = 12;
constexpr double detailFont = 14;
constexpr double feeCaptionFont = 14;
constexpr double feeFont = 18;
// Between the fee and the struck former fee, which would otherwise read as one number.
constexpr double originFeeGap = 6;
constexpr double struckFeeFont = 14;

// The row: a 10-point band above and below, the card 10 inside the row's sides.
constexpr double bandHeight = 10;
constexpr double cardSide = 10;
constexpr double cardTop = 10;            // every card starts this far below its row's top
constexpr double lastCardBottomGap = -10; // the generic card of the last row ends 10 above the row's bottom

// The header: title and time on one line, a hairline under them.
constexpr double inset = 15;       // contents from the card's sides
constexpr double headerTop = 13;   // the title below the card's top
constexpr double titleHeight = 19; // the generic and investment titles
constexpr double titleToTime = 10; // the title is cut this far before the time
constexpr double timeRight = 10;   // the time's right edge inside the card
constexpr double timeWidth = 110;
constexpr double investTimeRight = 15;
constexpr double investTimeWidth = 105;
constexpr double headerBottom = 13; // title to hairline
constexpr double lineWidth = 0.5;

// Detail lines.
constexpr double detailTop = 21;           // the first line below the header's hairline
constexpr double individualDetailTop = 17; // the individual-registration card's first line
constexpr double lineGap = 15;             // between lines, and from the last line to the fee's hairline
constexpr double halfGap = 5;              // a left half ends this far before the card's centre
constexpr double leastAddressWidth = 60;   // the company row's agency address beside a long bookkeeping

// The fee row: caption, fee, struck fee and the grab button.
constexpr double feeTop = 20;    // below the fee row's hairline
constexpr double feeBottom = 20; // above the row's (card's) bottom
constexpr double feeCaptionWidth = 30;
constexpr double buttonWidth = 137;
constexpr double buttonHeight = 37.5;
constexpr double buttonRight = 15;
inline const QString feeCaption = QStringLiteral("费用");

// The state column of the investment and generic cards: a hairline down the card, 80 from its
// right edge, and a 50 × 50 icon in the column.
constexpr double columnWidth = 80;
constexpr double iconSize = 50;
constexpr double iconRight = 15;
constexpr double gridToColumn = 5; // the generic card's attribute grid ends this far before the line
constexpr double gridTop = 21;     // the grid below the header's hairline
constexpr double gridBottom = 21;  // and above the card's bottom
constexpr double investCaptionWidth = 70;
constexpr double investCaptionGap = 2; // caption to value
constexpr double keywordsTop = 17;     // the keywords below the budget's line
constexpr double keywordsToColumn = 10;
constexpr double investBottom = 21; // the keywords' caption above the card's bottom

// Texts.
inline const QString grabTitle = QStringLiteral("抢单");
inline const QString takenTitle = QStringLiteral("已抢完");
inline const QString investBudgetCaption = QStringLiteral("投资预算：");
inline const QString investKeywordsCaption = QStringLiteral("投资意向：");
inline const QString notFilled = QStringLiteral("未填写");

// Pictures.
inline const QString cardImage = QStringLiteral("myOder_frameView_icon");
inline const QString buttonNormal = QStringLiteral("normal_qiangdan_button");
inline const QString buttonPressed = QStringLiteral("press_qiangdan_button");
inline const QString buttonTaken = QStringLiteral("noclick_qiangdan_button");
inline const QString iconOpen = QStringLiteral("serviceState_canGrab_icon");
inline const QString iconTaken = QStringLiteral("serviceState_finishGrab_icon");

// The statistics event of a row's grab.
inline const QString grabEvent = QStringLiteral("ZQBidLPRobBtn");

} // namespace BidCellStyle
