#pragma once

#include "kit/core/Service.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// What every log upload says about the device and the merchant. Each field is worked out on
// its first use and kept for the life of the process: a later change of network, user or
// phone number does not change what is reported. Device facts come from kit::DeviceInfo.
//
//   QVariantMap common = ZQLogCommonInfo::sharedInstance()->getCurrentCommonInfoDic();
//   // {"ca": "appstore", "cb": "12", "cc": "iOS", "ce": "750*1334", "ch": "iPhone",
//   //  "ci": "WIFI", "ck": "-", "cl": "iPhone Simulator", "cm": "<UUID>", "cn": "13800138000"}
//
// The process's instance is a kit::Service: sharedInstance() is shared(); replace(nullptr)
// forgets it (a new process run). Main thread (the upload is sent from there; the network
// type, the phone number and the device identifier are read from main-thread objects).
class ZQLogCommonInfo : public kit::Service<ZQLogCommonInfo> {
public:
    static std::shared_ptr<ZQLogCommonInfo> sharedInstance() { return shared(); }

    // A new dictionary on every call, every value a text.
    QVariantMap getCurrentCommonInfoDic();

    QString logCommDownLoadSource();   // "ca"
    QString logCommOperationVersion(); // "cb": the system's version text
    QString logCommOperationName();    // "cc"
    QString logCommDeviceResolution(); // "ce": "<width>*<height>" of the main screen in pixels
    QString logCommPhoneType();        // "ch"
    QString logCommNetworkType();      // "ci": "WIFI", "2G", "3G", "4G" or "WWAN"
    QString logCommMacAddress();       // "ck"
    QString logCommDeviceType();       // "cl"
    QString logCommUDID();             // "cm"
    QString logCommUserPhoneNum();     // "cn": "-" when there is none

private:
    static QString kept(std::optional<QString> &field, QString (*make)());

    std::optional<QString> operationVersion_, deviceResolution_, networkType_, macAddress_, deviceType_, udid_, phone_;
};

template <>
std::shared_ptr<ZQLogCommonInfo> kit::Service<ZQLogCommonInfo>::makeDefault();
