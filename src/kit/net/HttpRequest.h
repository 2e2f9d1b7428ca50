#pragma once

#include "kit/net/MultipartBody.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace kit {

// What to do with the body of an answer.
enum class ResponseBody {
    Json,           // parse as JSON (an empty body gives no body; an unparsable one fails)
    Raw,            // keep the bytes as they came (body holds a QByteArray)
    JsonUnlessImage // image/* answers keep their bytes, every other answer is parsed as JSON
};

// One HTTP call, as a value: build it, then hand it to HttpTransport::send().
//
//   kit::HttpRequest r;
//   r.url = "https://api.example.test/app/userinfo?source=2";
//   r.arguments = {{"page", 1}, {"q", "a+b"}};      // GET: appended as "&page=1&q=a%2Bb"
//   r.setHeader("Authorization", "Bearer " + token);
//   r.acceptedContentTypes = {"application/json", "text/plain"};
//
// Form arguments are the query of a GET and the form fields of a POST (as text parts first in a
// multipart POST). Names and values are percent-encoded as UTF-8, every byte but the unreserved
// A-Z a-z 0-9 - . _ ~; values take the text form of kit::describe (numbers in shortest decimal,
// booleans 1/0). Arguments go out in the order of their names.
//
// The transport keeps no cookies: it neither stores those an answer sets nor adds any to a call
// (callers read "Set-Cookie" themselves and send what they mean to send as header fields).
struct HttpRequest {
    enum class Method { Get = 0, Post = 1 };

    QString url{}; // absolute http or https address; may already carry a query
    Method method = Method::Get;
    QVariantMap arguments{};
    QList<std::pair<QString, QString>> headers{};
    double timeoutSeconds = 30.0; // idle time without any progress before the call fails
    // Longest the whole call may take, however steadily bytes trickle in: 0 takes the
    // transport's limit (HttpTransport::Limits), a negative value sets none.
    double totalTimeoutSeconds = 0;
    // Largest answer body accepted, in bytes: 0 takes the transport's limit. A longer one fails
    // with NetError::ResponseTooLarge as soon as its length is announced or reached.
    qint64 maxBodyBytes = 0;
    // Whether the call carries the user's session: sign-in header fields ("ppu", "userId", a
    // token …) or cookies. A session call goes only to the address it names: it follows no
    // redirect (a 3xx answer comes back as it is) and goes out over plain http to loopback
    // hosts only (elsewhere it fails with NetError::InsecureConnection). Calls are session calls
    // unless the caller says otherwise, so a new sign-in field is covered without a list to
    // keep; an anonymous call that sets a "Cookie" or "Authorization" field counts as one too.
    bool carriesSession = true;
    // Anonymous GET calls only: follow redirects (301, 302, 303, 307, 308 with a Location) to
    // http and https addresses, never from https to plain http, five hops at most; the answer is
    // that of the last address. A redirect that breaks these rules fails the call with its 3xx
    // status kept. Ignored for session calls and POSTs, whose 3xx answers come back as they are.
    bool followRedirects = false;
    // Whether the call changes the server's state (a grab, an upload, a sign-out …). Qt's HTTP
    // layer sends a request again by itself, unseen, when its connection closes before the
    // answer has begun (a kept-alive connection the server closed, a server that dropped the
    // answer), and Qt 6.4 has no setting that stops it for a GET or a POST: such a call may be
    // served more than once. So HttpTransport::send() gives every call that changes state an
    // id of its own in the header field kRequestIdHeader, the same on each of Qt's repeats,
    // unless the caller set that field already; the server answers a repeated id with its
    // first answer rather than serve the call again. A call that changes state never leaves
    // without one.
    bool changesState = false;
    static inline const QString kRequestIdHeader = QStringLiteral("requestId");
    // Set on a POST: sent as multipart/form-data (arguments first, then these parts).
    std::optional<MultipartBody> multipart{};
    // Content types (without parameters) an answer with a body may have; empty accepts all.
    QStringList acceptedContentTypes{};
    ResponseBody responseBody = ResponseBody::Json;
    // Statuses that count as success; any other fails with NetError::BadServerResponse while
    // the response still carries the status, headers and body.
    int minStatus = 200;
    int maxStatus = 299;

    // The value of a header field (by case-insensitive name); null when there is none.
    QString header(const QString &name) const;
    // Sets (or replaces, by case-insensitive name) a header field. An empty or null value is
    // sent as a field with an empty value, never left out.
    void setHeader(const QString &name, const QString &value);

    // Whether the call counts as a session call: marked so, or carrying a "Cookie" or
    // "Authorization" field.
    bool sendsSession() const;

    // The form encoding of `arguments` ("a=1&b=x%20y"), used for queries and form bodies.
    static QByteArray encodeForm(const QVariantMap &arguments);
    // The address with `arguments` appended to its query; exact bytes, never re-encoded.
    QByteArray encodedUrl() const;
};

} // namespace kit
