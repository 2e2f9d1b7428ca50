/*
 * Checks sandbox::parseMultipart on single-part bodies. The first test builds one body for each
 * Content-Disposition case and expects exactly one part with the listed name, file name, isFile
 * flag and data. The second test gives inputs that must be refused and expects an empty optional.
 */
#include "Multipart.h"

#include <gtest/gtest.h>

namespace {

// The sandbox's reader of multipart/form-data bodies: each part's name and file name come from
// their own parameters of the part's Content-Disposition, whatever the other one holds.
TEST(SandboxMultipart, ReadsEachDispositionParameterOnItsOwn)
{
    // Each row puts text that looks like another parameter ("name=", "filename=", "; ") inside
    // quoted values, swaps the parameter order, leaves a value unquoted, or adds a bare flag and
    // an upper-case parameter name.
    struct Case {
        const char *disposition;
        const char *name;
        const char *fileName; // null: a text part
    } cases[] = {
        {R"(form-data; name="image1"; filename="1.jpg")", "image1", "1.jpg"},
        {R"(form-data; name="afilename="; filename="f.png")", "afilename=", "f.png"},
        {R"(form-data; name="a; name=b"; filename="c; filename=d")", "a; name=b", "c; filename=d"},
        {R"(form-data; filename="x.jpg"; name="image2")", "image2", "x.jpg"},
        {R"(form-data; name="detail filename=")", "detail filename=", nullptr},
        {R"(form-data; name=plain)", "plain", nullptr},
        {R"(form-data; flag; NAME="upper")", "upper", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.disposition);
        // The CRLF before "--B--" belongs to the closing delimiter, so the part's data must come
        // out as "value" without it.
        const QByteArray body = QByteArray("--B\r\nContent-Disposition: ") + c.disposition + "\r\n\r\nvalue\r\n--B--\r\n";
        const auto parts = sandbox::parseMultipart("multipart/form-data; boundary=B", body);
        ASSERT_TRUE(parts.has_value());
        ASSERT_EQ(parts->size(), 1);
        EXPECT_EQ(parts->at(0).name, QString::fromUtf8(c.name));
        // A part counts as a file only when a filename parameter is present.
        EXPECT_EQ(parts->at(0).isFile, c.fileName != nullptr);
        EXPECT_EQ(parts->at(0).fileName, c.fileName ? QString::fromUtf8(c.fileName) : QString());
        EXPECT_EQ(parts->at(0).data, "value");
    }
}

TEST(SandboxMultipart, RefusesWhatIsNoMultipartBody)
{
    const QByteArray part = "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nv\r\n--B--\r\n";
    EXPECT_FALSE(sandbox::parseMultipart("application/x-www-form-urlencoded", part));
    EXPECT_FALSE(sandbox::parseMultipart("multipart/form-data", part));               // no boundary
    EXPECT_FALSE(sandbox::parseMultipart("multipart/form-data; boundary=\"\"", part)); // empty boundary
    // The first 40 bytes end inside "name" in the header line, so neither the header's end nor the
    // closing delimiter is ever reached.
    EXPECT_FALSE(sandbox::parseMultipart("multipart/form-data; boundary=B", part.left(40))); // cut short
    // Boundary C never occurs in the body.
    EXPECT_FALSE(sandbox::parseMultipart("multipart/form-data; boundary=C", part));    // another boundary
}

} // namespace
