#pragma once

#include <QtGlobal>

// The kind of a server call, kept by each data source as its networkTag. Delegates that serve
// several data sources branch on it; the envelope parse treats the two account-server tags
// apart. 4 and 17 are each shared by two calls whose delegates never meet; 16 is unused.
enum OVNetworkTag : qint64 {
    EZQNetworkInitAppTag = 1,
    EZQNetworkRefreshTag = 2,
    EZQNetworkLoadMoreTag = 3,
    EZQNetworkRobOrderTag = 4, // also the log upload
    EZQNetworkLoginTag = 5,
    EZQNetworkLogoutTag = 6,
    EZQNetworkGetValidateCodeTag = 7,
    EZQNetworkValidateTag = 8,
    EZQNetworkUpdatePhoneTag = 9,
    EZQNetworkUserInfoTag = 10,
    EZQNetworkSavePushTokenTag = 11,
    EZQNetworkUpdateAppTag = 12,
    EZQNetworkCancelOrderTag = 13,
    EZQNetworkSubmitCancelTag = 14,
    EZQNetworkAddEvidenceTag = 15,
    EZQNetworkCallPhoneTag = 17, // also the foreground report
    EZQNetworkPushCountTag = 18,
    EZQNetworkLoginPassportTag = 19,
    EZQNetworkPassportValidCodeTag = 20,
};
