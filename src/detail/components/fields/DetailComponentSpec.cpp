/*
 * Builds, once, the fixed table of detail components. For each stem it holds the model's key map
 * from incoming keys to model properties and the ordered value labels its card shows. Small
 * helpers make a field from a property and a caption, then change its outlet name, line count or
 * empty-value marking. Shared fields are built once and copied into each stem that lists them.
 * all() builds the table on first use and keeps it for the program's life; named() looks a stem up
 * in it and gives an empty spec when the stem is missing.
 */
#include "detail/components/fields/DetailComponentSpec.h"

namespace {
namespace specs {

using Mode = kit::LineBreakMode;

// Fields by their usual wording; members change what differs.
DetailField field(const char *property, const char *caption, int lines = 0)
{
    DetailField f;
    f.property = QString::fromLatin1(property);
    f.label = f.property + QStringLiteral("Label");
    // Captions are UTF-8 source text, so fromUtf8 keeps the Chinese characters; property and label
    // names are plain ASCII and read as Latin-1.
    f.caption = QString::fromUtf8(caption);
    f.lines = lines;
    return f;
}
// Takes and returns a copy, so the field passed in stays unchanged for any other stem that uses
// it.
DetailField unfilled(DetailField f)
{
    f.unfilledWhenEmpty = true;
    return f;
}
// Only the outlet name changes; the property stays. decorateWay shows in "decorateTypeLabel", so
// captionLabel() turns its caption label into "decorateTypeFrontLabel".
DetailField shownIn(DetailField f, const char *label)
{
    f.label = QString::fromLatin1(label);
    return f;
}

// Entries keep the given order. A null property means the key and the property share one name:
// {"budget", nullptr} maps budget to budget, and {"space", "houseSquare"} maps space to
// houseSquare.
ZQDetailModel::KeyMap keys(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    ZQDetailModel::KeyMap map;
    for (const auto &[key, property] : pairs)
        map.append({QString::fromLatin1(key), QString::fromLatin1(property ? property : key)});
    return map;
}

// Reached only through all(), which calls it once. Stems must stay unique, because named() returns
// the first match.
QList<DetailComponentSpec> build()
{
    QList<DetailComponentSpec> all;
    // Appends a spec and returns a reference to the stored copy, so the caller can set further
    // members, as the franchise supplement does. Use that reference before the next add, because
    // appending may move the list's storage.
    auto add = [&all](const char *stem, ZQDetailModel::KeyMap map, QList<DetailField> fields) -> DetailComponentSpec & {
        DetailComponentSpec spec;
        spec.stem = QString::fromLatin1(stem);
        spec.keyMap = std::move(map);
        spec.fields = std::move(fields);
        all.append(std::move(spec));
        return all.last();
    };
    // location1 keeps the area to one line on every decoration form and on the plain decoration
    // order detail.
    const DetailField location1 = field("location", "所在区域", 1);
    const DetailField budget = field("budget", "装修预算");
    const DetailField houseSquare = field("houseSquare", "房屋面积");
    const DetailField measure = field("measureHouseTime", "量房时间");
    const DetailField decorateTime = field("decorateTime", "装修时间");
    // Read into property decorateWay but shown in the label the plain form names decorateType.
    // This lets the project and part forms use the plain card's outlet for the way row.
    const DetailField decorateWay = shownIn(field("decorateWay", "装修方式"), "decorateTypeLabel");
    // Business scope, special requests and the detail address are the fields marked to show the
    // unfilled text instead of a blank value.
    const DetailField business = unfilled(field("business", "经营业务"));
    const DetailField special = unfilled(field("specialRequest", "特殊要求"));
    const DetailField address = unfilled(field("detailAddress", "详细地址"));
    // The bid page cuts a long list of parts at its tail where the card limits it; the order
    // page wraps it whole.
    DetailField reconsProjectCut = field("reconsProject", "改造项目");
    reconsProjectCut.lineBreak = Mode::TruncateTail;
    // Serves both the franchise common information and, with special requests appended, the
    // franchise order detail.
    const QList<DetailField> joinInvest = {field("consultCategory", "咨询类别"), field("budget", "投资预算"),
                                           field("investKeywords", "关键词"),    field("investIndusty", "投资行业"),
                                           field("investCity", "投资城市"),      field("jobIndusty", "从事行业"),
                                           field("jobTitle", "职位"),            field("jobExperience", "工作经验"),
                                           field("shopExperience", "开店经验")};
    // The last entry, the start day, is set to one line here; the order detail copies this list
    // and changes that copy.
    const QList<DetailField> babySitter = {field("serviceType", "服务类型"), field("employTime", "雇用时间"),
                                           field("age", "年龄要求"),         field("experience", "经验要求"),
                                           field("budget", "薪资预算"),      field("location", "服务区域", 1),
                                           field("startTime", "起始日", 1)};
    // Has no service-time row. The cleaning order detail uses this list, matching its key map
    // without serveTime, while the common information spells out its own list with serveTime.
    const QList<DetailField> washClean = {field("serviceType", "服务类型"), field("cleanSpace", "清洁面积"),
                                          field("budget", "服务预算"),      field("needTools", "清洁工具"),
                                          field("age", "年龄要求"),         field("location", "服务区域", 1)};

    // --- the bid detail's common information ---
    add("ZQBiddingCommonInfo",
        keys({{"name", "title"}, {"decoraType", "houseType"}, {"space", "houseSquare"}, {"budget", nullptr},
              {"type", "decorateType"}, {"measureTime", "measureHouseTime"}, {"decorateTime", nullptr}, {"location", nullptr}}),
        {field("houseType", "房屋户型"), houseSquare, budget, field("decorateType", "装修方式"), measure, decorateTime, location1});
    // Keeps decoraType under its own name and adds houseType as a separate key, where the plain
    // form maps decoraType onto houseType. The card therefore shows both a layout row and a
    // house-kind row.
    add("ZQBidDecoraProCommonInfo",
        keys({{"name", "title"}, {"decoraType", nullptr}, {"houseType", nullptr}, {"space", "houseSquare"}, {"budget", nullptr},
              {"type", "decorateWay"}, {"measureTime", "measureHouseTime"}, {"decorateTime", nullptr}, {"location", nullptr}}),
        {field("decoraType", "房屋户型"), field("houseType", "房屋类型"), houseSquare, budget, decorateWay, measure, decorateTime,
         location1});
    // Puts the tail-cut reconsProject row where the project form has the house kind.
    add("ZQBidDecoraPartCommonInfo",
        keys({{"name", "title"}, {"decoraType", nullptr}, {"reconsProject", nullptr}, {"space", "houseSquare"},
              {"budget", nullptr}, {"type", "decorateWay"}, {"measureTime", "measureHouseTime"}, {"decorateTime", nullptr},
              {"location", nullptr}}),
        {field("decoraType", "房屋户型"), reconsProjectCut, houseSquare, budget, decorateWay, measure, decorateTime, location1});
    // The incoming registerLocation lands in property location, so the area row uses the plain
    // locationLabel outlet.
    add("ZQBiddingPCRCommonInfo",
        keys({{"title", nullptr}, {"registerType", nullptr}, {"registerTime", nullptr}, {"business", nullptr},
              {"registerLocation", "location"}}),
        {field("registerType", "注册类型"), field("registerTime", "注册时间"), field("location", "注册区域"), business});
    // Unlike the individual form, keeps registerLocation by name, and shows isProxyLocation
    // through property proxyAddress.
    add("ZQBiddingICRCommonInfo",
        keys({{"title", nullptr}, {"registerType", nullptr}, {"registerTime", nullptr}, {"registerLocation", nullptr},
              {"isProxyLocation", "proxyAddress"}, {"proxyTally", nullptr}, {"business", nullptr}, {"industry", nullptr}}),
        {field("registerType", "注册类型"), field("registerTime", "注册时间"), field("registerLocation", "注册区域"),
         field("proxyAddress", "代理地址"), field("proxyTally", "代理记账"), business, field("industry", "所属行业")});
    // The franchise common information reads title directly, as both registration forms do. The
    // other common-information stems read it from name.
    add("ZQBidJoinInvestCommonInfo",
        keys({{"title", nullptr}, {"consultCategory", nullptr}, {"budget", nullptr}, {"investKeywords", nullptr},
              {"investIndusty", nullptr}, {"investCity", nullptr}, {"jobIndusty", nullptr}, {"jobTitle", nullptr},
              {"jobExperience", nullptr}, {"shopExperience", nullptr}}),
        joinInvest);
    add("ZQBidBabySitterCommonInfo",
        keys({{"name", "title"}, {"serviceType", nullptr}, {"employTime", nullptr}, {"age", nullptr}, {"experience", nullptr},
              {"budget", nullptr}, {"location", nullptr}, {"startTime", nullptr}}),
        babySitter);
    add("ZQBidWashCleanCommonInfo",
        keys({{"name", "title"}, {"serviceType", nullptr}, {"cleanSpace", nullptr}, {"budget", nullptr}, {"needTools", nullptr},
              {"serveTime", nullptr}, {"location", nullptr}, {"age", nullptr}}),
        {field("serviceType", "服务类型"), field("cleanSpace", "清洁面积"), field("budget", "服务预算"),
         field("needTools", "清洁工具"), field("serveTime", "服务时间"), field("age", "年龄要求"), field("location", "服务区域", 1)});

    // --- the order page's order details ---
    add("ZQBiddingOrderDetail",
        keys({{"name", "title"}, {"decoraType", "houseType"}, {"space", "houseSquare"}, {"budget", nullptr},
              {"type", "decorateType"}, {"measureTime", "measureHouseTime"}, {"decorateTime", nullptr}, {"location", nullptr},
              {"detailAddress", nullptr}, {"special", "specialRequest"}}),
        {field("houseType", "房屋户型"), houseSquare, budget, field("decorateType", "装修方式"), measure, decorateTime, location1,
         address, special});
    add("ZQBidDecoraProOrderDetail",
        keys({{"name", "title"}, {"decoraType", nullptr}, {"houseType", nullptr}, {"space", "houseSquare"}, {"budget", nullptr},
              {"type", "decorateWay"}, {"measureTime", "measureHouseTime"}, {"decorateTime", nullptr}, {"location", nullptr},
              {"special", "specialRequest"}, {"detailAddress", nullptr}}),
        {field("decoraType", "房屋户型"), field("houseType", "房屋类型"), houseSquare, budget, decorateWay, measure, decorateTime,
         location1, address, special});
    add("ZQBidDecoraPartOrderDetail",
        keys({{"name", "title"}, {"decoraType", nullptr}, {"reconsProject", nullptr}, {"space", "houseSquare"},
              {"budget", nullptr}, {"type", "decorateWay"}, {"measureTime", "measureHouseTime"}, {"decorateTime", nullptr},
              {"location", nullptr}, {"special", "specialRequest"}, {"detailAddress", nullptr}}),
        {field("decoraType", "房屋户型"), field("reconsProject", "改造项目"), houseSquare, budget, decorateWay, measure, decorateTime, location1, address, special});
    // The order page reads the title from name, where the bid page's registration forms read
    // title.
    add("ZQBiddingPCROrderDetail",
        keys({{"name", "title"}, {"registerType", nullptr}, {"registerTime", nullptr}, {"business", nullptr},
              {"registerLocation", "location"}, {"special", "specialRequest"}}),
        {field("registerType", "注册类型"), field("registerTime", "注册时间"), field("location", "注册区域"), business, special});
    add("ZQBiddingICROrderDetail",
        keys({{"name", "title"}, {"registerType", nullptr}, {"registerTime", nullptr}, {"proxyTally", nullptr},
              {"isProxyLocation", "proxyAddress"}, {"registerLocation", nullptr}, {"business", nullptr}, {"industry", nullptr},
              {"special", "specialRequest"}}),
        {field("registerType", "注册类型"), field("registerTime", "注册时间"), field("registerLocation", "注册区域"),
         field("proxyAddress", "代理地址"), field("proxyTally", "代理记账"), business, field("industry", "所属行业"), special});
    // The same nine franchise rows, followed by special requests.
    add("ZQBidJoinInvestOrderDetail",
        keys({{"name", "title"}, {"consultCategory", nullptr}, {"budget", nullptr}, {"investKeywords", nullptr},
              {"investIndusty", nullptr}, {"investCity", nullptr}, {"jobIndusty", nullptr}, {"jobTitle", nullptr},
              {"jobExperience", nullptr}, {"shopExperience", nullptr}, {"special", "specialRequest"}}),
        joinInvest + QList<DetailField>{special});
    add("ZQBidBabySitterOrderDetail",
        keys({{"name", "title"}, {"serviceType", nullptr}, {"employTime", nullptr}, {"age", nullptr}, {"experience", nullptr},
              {"budget", nullptr}, {"location", nullptr}, {"detailAddress", nullptr}, {"startTime", nullptr},
              {"special", "specialRequest"}}),
        [&] {
            // A copy, so the bid page's babySitter list keeps its one-line start day.
            QList<DetailField> fields = babySitter;
            fields.last().lines = 0; // the start day is set to one line on the bid page only
            // The detail address and special requests follow the start day.
            return fields + QList<DetailField>{address, special};
        }());
    add("ZQBidWashCleanOrderDetail",
        keys({{"name", "title"}, {"serviceType", nullptr}, {"cleanSpace", nullptr}, {"needTools", nullptr}, {"age", nullptr},
              {"budget", nullptr}, {"location", nullptr}, {"detailAddress", nullptr}, {"special", "specialRequest"}}),
        washClean + QList<DetailField>{address, special});

    // --- the bid detail's supplement and time and fee ---
    add("ZQBiddingSummplymentInfo", keys({{"name", "title"}, {"special", "specialRequest"}}), {});
    // The only spec that sets resetClearsTexts to false. It is set on the reference add returns,
    // before any further append.
    add("ZQBidJoinInvestSummplymentInfo", keys({{"name", "title"}, {"special", "specialRequest"}}), {special})
        .resetClearsTexts = false;
    // publishTime arrives as postTime and orderFee as price. The card shows the publish time
    // first, then the fee.
    add("ZQBiddingTimeAndFee", keys({{"name", "title"}, {"publishTime", "postTime"}, {"orderFee", "price"}}),
        {field("postTime", "发布时间"), field("price", "抢单费用")});

    // --- the order page's service type and price (key maps only) ---
    add("ZQBiddingServiceType",
        keys({{"name", "title"}, {"leftTime", nullptr}, {"clientPhone", "phoneNum"}, {"customerName", nullptr}}), {});
    // orderFee maps to price, as in time-and-fee, and refundState lands in cancelOrderState.
    add("ZQBiddingBidPrice",
        keys({{"orderNum", nullptr}, {"orderFee", "price"}, {"originalFee", "originalPrice"}, {"refundState", "cancelOrderState"}}),
        {});
    // Twenty-one specs in all: eight common-information stems, eight order-detail stems, three
    // supplement stems and two service stems.
    return all;
}

} // namespace specs
} // namespace

// Drops a trailing "Label" (five characters) and appends "FrontLabel". A label without that suffix
// simply gains it, and an empty label gives "FrontLabel".
QString DetailField::captionLabel() const
{
    QString name = label;
    if (name.endsWith(QStringLiteral("Label"))) name.chop(5);
    return name + QStringLiteral("FrontLabel");
}

const QList<DetailComponentSpec> &DetailComponentSpec::all()
{
    // Built on the first call. C++ initialises a function-local static once, even when several
    // threads make the first call together, and the returned reference stays valid for the
    // program's life.
    static const QList<DetailComponentSpec> table = specs::build();
    return table;
}

const DetailComponentSpec &DetailComponentSpec::named(const QString &stem)
{
    // A linear search over the 21 specs; the first spec with an equal stem wins.
    for (const DetailComponentSpec &spec : all())
        if (spec.stem == stem) return spec;
    // An unknown or empty stem gets this shared empty spec: no key map, no fields, and
    // resetClearsTexts true. It lives as long as the program, so callers may keep the reference.
    static const DetailComponentSpec none;
    return none;
}
