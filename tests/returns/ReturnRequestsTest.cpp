/*
 * Tests the three return calls (submitting an application, fetching its information, adding
 * evidence) against a sandbox server process, checking what the server recorded, the verdict, each
 * error answer, and the calls refused before sending. Each helper of the ReturnRequests fixture
 * builds a RecordingDelegate owned by a shared_ptr and hands the data source only a weak pointer
 * to it. It starts the call, drops its own handle on the data source, then waits for the delegate
 * and returns a copy of it. Tests first create an order with newOrder, then read the server's side
 * back through returnOf and requestsTo, both from ReturnsSandbox.
 */
#include "returns/ReturnsFixture.h"

#include "returns/requests/ReturnCalls.h"
#include "returns/requests/ZQBidAddEvidenceDataSource.h"
#include "returns/requests/ZQBidCancelOrderDataSource.h"
#include "returns/requests/ZQBidCancelSubmitDataSource.h"

#include "foundation/account/ZQBiddingUserHistory.h"
#include "kit/core/Values.h"
#include "kit/net/HttpCall.h"
#include "kit/net/NetError.h"

#include <QFile>

// The three return calls through the sandbox: what the server receives (fields, pictures), the
// verdicts, each error answer, and the calls refused before they are sent.
namespace returnstest {
namespace {

class ReturnRequests : public ReturnsSandbox {
protected:
    // Sends an application for `orderId` with `model` and waits for the answer.
    RecordingDelegate submit(const QString &orderId, const std::shared_ptr<ZQBidMediaModel> &model,
                             ReturnCalls::Outcome expected = ReturnCalls::Sent)
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto ds = kit::make<ZQBidCancelSubmitDataSource>(std::weak_ptr<OVDataSourceDelegate>(delegate));
        // The description goes in already percent-escaped; the first test checks the server stores
        // exactly this text.
        EXPECT_EQ(ds->submitCancelWithOrderId(orderId, QStringLiteral("2"), QStringLiteral("%E5%AE%A2%E6%88%B7%20a%2Bb"), model), expected);
        // With the test's handle gone, the wait below only succeeds if the call lives on without
        // it.
        ds.reset(); // the running request keeps it
        // A refused call never reaches the transport, so waiting for it would only run into the
        // timeout.
        if (expected == ReturnCalls::Sent) {
            EXPECT_TRUE(wait(*delegate));
        }
        // A copy is returned so the shared delegate may go once the call is done; the copy holds
        // everything recorded.
        return *delegate;
    }
    RecordingDelegate information(const QString &orderId)
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto ds = kit::make<ZQBidCancelOrderDataSource>(std::weak_ptr<OVDataSourceDelegate>(delegate));
        // Unlike the other two calls this one reports only sent or not sent, as a bool.
        EXPECT_TRUE(ds->applyCancelWithOrderId(orderId));
        EXPECT_TRUE(wait(*delegate));
        return *delegate;
    }
    // With `sent`: the request as it went to the transport.
    RecordingDelegate addEvidence(const QString &orderId, const QString &returnId, const std::shared_ptr<ZQBidMediaModel> &model,
                                  kit::HttpRequest *sent = nullptr)
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto ds = kit::make<ZQBidAddEvidenceDataSource>(std::weak_ptr<OVDataSourceDelegate>(delegate));
        EXPECT_EQ(ds->submitEvidenceWithOrderId(orderId, returnId, model), ReturnCalls::Sent);
        // The request is copied before the data source is released, because afterwards the test
        // has no handle to reach it; requestOperation may be null, and then `sent` stays
        // untouched.
        if (sent && ds->request()->requestOperation()) *sent = ds->request()->requestOperation()->request();
        ds.reset();
        EXPECT_TRUE(wait(*delegate));
        return *delegate;
    }
};

TEST_F(ReturnRequests, TheServerReceivesExactlyThePicturesOfTheApplication)
{
    struct Case {
        int photos;
        QList<int> emptyPaths; // items without a file
        QStringList parts;
    };
    // Parts are named by item position counting from 1, so an item without a file leaves a gap in
    // the numbering rather than shifting the later ones down.
    const Case cases[] = {
        {0, {}, {}},
        {1, {}, {"image1"}},
        {9, {}, {"image1", "image2", "image3", "image4", "image5", "image6", "image7", "image8", "image9"}},
        {3, {1}, {"image1", "image3"}}, // a number is left out with its item
    };
    for (const Case &c : cases) {
        const QString orderId = newOrder(1);
        auto model = evidence(c.photos);
        // discardFile removes the item's file, so the item keeps its place in the model but has no
        // picture to send.
        for (int i : c.emptyPaths) model->source()[i]->discardFile();
        // Cleared here so that requestsTo below sees only this submit.
        sandbox->clearRequests();
        const RecordingDelegate answer = submit(orderId, model);
        ASSERT_TRUE(answer.finished) << c.photos;
        // A verdict of 0 is what an accepted call gives; the refused second upload further down
        // gives 1.
        EXPECT_EQ(ReturnCalls::verdict(answer.data), 0) << c.photos;

        const QJsonObject record = returnOf(orderId);
        // The order was made in state 1; an accepted application moves it to 2.
        EXPECT_EQ(record.value("refundState").toInt(), 2);
        EXPECT_EQ(record.value("reasonId").toString(), QStringLiteral("2"));
        EXPECT_EQ(record.value("detailDesc").toString(), QStringLiteral("%E5%AE%A2%E6%88%B7%20a%2Bb")) << "sent as escaped";
        QStringList parts;
        const QJsonArray photos = record.value("photos").toArray();
        for (int i = 0; i < photos.size(); ++i) {
            const QJsonObject p = photos.at(i).toObject();
            parts << p.value("part").toString();
            // Derives the item index from the part name, e.g. "image3".mid(5) is "3", giving index
            // 2 and an expected width of 60 + 2 = 62 from pictures().
            const int n = p.value("part").toString().mid(5).toInt() - 1;
            EXPECT_EQ(p.value("width").toInt(), 60 + n) << "the picture of its item";
            EXPECT_EQ(p.value("contentType").toString(), QStringLiteral("image/jpeg"));
            EXPECT_TRUE(p.value("fileName").toString().endsWith(QStringLiteral(".jpg")));
        }
        EXPECT_EQ(parts, c.parts) << c.photos;

        // The token is a form field, never part of an address; without pictures a plain form.
        const auto requests = requestsTo(QStringLiteral("/app/submitCancelOrder"));
        ASSERT_EQ(requests.size(), 1);
        EXPECT_FALSE(requests[0].value("query").toObject().contains("loginToken"));
        const QString type = requests[0].value("headers").toObject().value("content-type").toString();
        // Without pictures the body is a URL-encoded form of exactly these four fields;
        // QJsonObject::keys() comes back sorted, hence the alphabetical order.
        if (c.photos == 0) {
            EXPECT_TRUE(type.startsWith(QStringLiteral("application/x-www-form-urlencoded"))) << qPrintable(type);
            EXPECT_EQ(requests[0].value("form").toObject().keys(), (QStringList{"cancelReasons", "detailDesc", "loginToken", "orderId"}));
        } else {
            EXPECT_TRUE(type.startsWith(QStringLiteral("multipart/form-data"))) << qPrintable(type);
        }
    }
}

TEST_F(ReturnRequests, InformationThenTheOneEvidenceUpload)
{
    const QString orderId = newOrder(1);
    // The application must exist before there is any information to fetch or evidence to add.
    ASSERT_TRUE(submit(orderId, evidence(1)).finished);
    const RecordingDelegate info = information(orderId);
    ASSERT_TRUE(info.finished);
    const QVariant data = ReturnCalls::resultData(info.data);
    // The information's "orderId" field carries the return's id, which differs from the order's
    // id, as checked further down.
    const QString returnId = kit::describe(kit::lookup(data, "orderId"));
    EXPECT_EQ(returnId, returnOf(orderId).value("returnId").toString());
    EXPECT_EQ(kit::describe(kit::lookup(data, "cancelReason")), QStringLiteral("客户已找到其他商家"));
    EXPECT_FALSE(kit::toList(kit::lookup(data, "cancelReasons")).isEmpty());

    const auto model = evidence(2);
    // The paths are taken before the upload so the files can be checked for afterwards.
    const QStringList files{model->source()[0]->fileURL(), model->source()[1]->fileURL()};
    kit::HttpRequest sent;
    const RecordingDelegate upload = addEvidence(orderId, returnId, model, &sent);
    ASSERT_TRUE(upload.finished);
    EXPECT_EQ(ReturnCalls::verdict(upload.data), 0);
    EXPECT_FALSE(upload.progress.isEmpty());
    // Progress is reported during the upload and ends at exactly 1.0.
    EXPECT_DOUBLE_EQ(upload.progress.last(), 1.0);
    const QJsonObject record = returnOf(orderId);
    EXPECT_EQ(record.value("evidence").toArray().size(), 2);
    // The evidence upload moves the return from state 2 on to 3.
    EXPECT_EQ(record.value("refundState").toInt(), 3);
    // The form carries "orderId" once: the return's own id. Its text fields are the arguments,
    // then any text part of the body.
    QStringList orderIdFields;
    // Collecting orderId from both the arguments and the multipart parts means a duplicate field
    // in either place shows up as a second entry.
    if (sent.arguments.contains("orderId")) orderIdFields << kit::describe(sent.arguments.value("orderId"));
    ASSERT_TRUE(sent.multipart.has_value());
    for (const kit::MultipartBody::Part &part : sent.multipart->parts())
        if (part.name == "orderId") orderIdFields << QString::fromUtf8(part.data);
    EXPECT_EQ(orderIdFields, QStringList{returnId});
    EXPECT_NE(returnId, orderId);
    // A second upload is refused by the server: a verdict, not an error.
    const RecordingDelegate again = addEvidence(orderId, returnId, evidence(1));
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(ReturnCalls::verdict(again.data), 1);
    // The upload leaves the picture files in place; removing them is up to whoever holds the
    // items.
    for (const QString &f : files) EXPECT_TRUE(QFile::exists(f)) << "the caller decides when files go";
}

TEST_F(ReturnRequests, CallsWhoseFormCannotBeBuiltAreNotSent)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    const std::weak_ptr<OVDataSourceDelegate> weak(delegate);
    const QString orderId = newOrder(2);
    sandbox->clearRequests();
    // An empty order id makes the information call return false without sending.
    EXPECT_FALSE(kit::make<ZQBidCancelOrderDataSource>(weak)->applyCancelWithOrderId(QString()));
    EXPECT_EQ(kit::make<ZQBidAddEvidenceDataSource>(weak)->submitEvidenceWithOrderId(orderId, QString(), evidence(1)),
              ReturnCalls::MissingReturnId);
    EXPECT_EQ(kit::make<ZQBidCancelSubmitDataSource>(weak)->submitCancelWithOrderId(QString(), "1", "x", evidence(0)),
              ReturnCalls::MissingOrderId);
    // Empties the value stored under the "userAccess_token" key, which the submit call needs as
    // its login token.
    manager->userHistory()->updateUserInfo(QString(), QStringLiteral("userAccess_token"));
    EXPECT_EQ(kit::make<ZQBidCancelSubmitDataSource>(weak)->submitCancelWithOrderId(orderId, "1", "x", evidence(0)),
              ReturnCalls::MissingToken);
    // Runs any queued work so that a request sent by mistake would have reached the sandbox before
    // the check.
    kit::test::drainEvents();
    EXPECT_TRUE(sandbox->requests().isEmpty());
    // Refused calls report only through their return value; the delegate is never called.
    EXPECT_FALSE(delegate->done());
}

TEST_F(ReturnRequests, EveryErrorAnswerFailsTheCall)
{
    struct Case {
        const char *kind;
        const char *value;
        qint64 code;
    };
    const Case cases[] = {
        {"status", "2002", 2002}, {"status", "2000", 2000}, {"status", "1", 1}, {"http", "500", 500}, {"expired", "", 2001},
    };
    for (const Case &c : cases) {
        const QString orderId = newOrder(1);
        // A count of 1 limits the fault to the next request to this path; the positive return
        // confirms it was installed.
        ASSERT_GT(sandbox->injectFault(c.kind, c.value, "/app/submitCancelOrder", 1, QStringLiteral("出错了")), 0);
        const RecordingDelegate answer = submit(orderId, evidence(1));
        ASSERT_TRUE(answer.error.has_value()) << c.kind << c.value;
        EXPECT_FALSE(answer.finished);
        if (c.code != 500) {
            EXPECT_EQ(answer.error->code, c.code) << c.kind << c.value;
        }
        // A failed application leaves the order in its starting state 1.
        EXPECT_EQ(returnOf(orderId).value("refundState").toInt(), 1) << "nothing was taken";
    }
}

TEST_F(ReturnRequests, AnAnswerWhoseReceiverWentReachesNobody)
{
    // The pages are their calls' delegates, held weakly: a page that went hears nothing.
    struct Counting : OVDataSourceDelegate {
        explicit Counting(int *count) : count(count) {}
        void dataSourceDidFinish(OVDataSource *) override { ++*count; }
        void dataSourceFailed(OVDataSource *, const kit::Error &) override { ++*count; }
        int *count;
    };
    int reports = 0;
    const QString orderId = newOrder(1);
    auto delegate = std::make_shared<Counting>(&reports);
    // The data source is dropped at the end of this statement, so only the running request keeps
    // the call going.
    kit::make<ZQBidCancelSubmitDataSource>(std::weak_ptr<OVDataSourceDelegate>(delegate))
        ->submitCancelWithOrderId(orderId, QStringLiteral("1"), QStringLiteral("x"), evidence(1));
    // The delegate goes before the answer arrives, leaving the data source with an expired weak
    // pointer.
    delegate.reset();
    // The server recording state 2 proves the request arrived, so an answer is on its way.
    ASSERT_TRUE(kit::test::waitFor([&] { return returnOf(orderId).value("refundState").toInt() == 2; }));
    // The predicate never holds, so this only keeps the event loop running for the whole given
    // timeout while the answer is handled.
    kit::test::waitFor([] { return false; }, 300); // the answer comes in meanwhile
    EXPECT_EQ(reports, 0);
}

TEST_F(ReturnRequests, ADroppedUploadIsNoSuccessAndKeepsTheFiles)
{
    const QString orderId = newOrder(1);
    const auto model = evidence(3);
    // Until cleared: dropped again when the transport tries once more.
    ASSERT_GT(sandbox->injectFault("drop", {}, "/app/submitCancelOrder", 0), 0);
    const RecordingDelegate dropped = submit(orderId, model);
    ASSERT_TRUE(dropped.error.has_value());
    EXPECT_FALSE(dropped.finished);
    // A failed send keeps every temporary file, so the same model can be sent again.
    for (const auto &item : model->source()) EXPECT_TRUE(QFile::exists(item->fileURL()));
    // The retry sends the same pictures.
    sandbox->clearFaults();
    // The same model is resent unchanged, and the server gets all three pictures.
    const RecordingDelegate retry = submit(orderId, model);
    ASSERT_TRUE(retry.finished);
    EXPECT_EQ(returnOf(orderId).value("photos").toArray().size(), 3);
}

} // namespace
} // namespace returnstest
