#pragma once

#include "foundation/network/OVDataSource.h"

// The captcha picture of a captcha key (tag 20), from the account server (answers count only
// with a 2xx status): image bytes that decode are accepted and data() holds them; a dictionary
// {"code", "msg"} fails with that code and text (or "未知错误"), and anything else (no body,
// JSON of another shape, bytes that are no picture) fails with code 0 and "未知错误", all
// leaving data() as it was. Never cached. Runs to its end even when its maker let go of it.
//
//   kit::make<ZQPassportValidateCodeDataSource>(manager)->passportValidateCode(key);
class ZQPassportValidateCodeDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkPassportValidCodeTag); }
    void createRequest() override;
    kit::Error parseServerData(const QVariant &body) override;
    bool mayCacheAnswers() const override { return false; }

    void passportValidateCode(const QString &vcodeKey);
};
