#pragma once

#include "foundation/network/OVDataSource.h"

// The captcha picture of a captcha key (tag 20): the accepted answer's data() holds the image
// bytes. Runs to its end even when its maker let go of it.
//
//   kit::make<ZQPassportValidateCodeDataSource>(manager)->passportValidateCode(key);
class ZQPassportValidateCodeDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkPassportValidCodeTag); }
    void createRequest() override;

    void passportValidateCode(const QString &vcodeKey);
};
