/*
 * Makes one POST in a curl session of its own: the request's fields become options, the answer's
 * body is gathered piece by piece, and the status is read once the run has succeeded. Nothing is
 * shared between calls.
 */
#include "platform/net/httpspost.h"

#include "platform/net/curlsession.h"

#include <curl/curl.h>

using namespace Qt::StringLiterals;

HttpsResponse httpsPost(const HttpsRequest& request) {
    CurlSession session;
    CURL* curl = session.handle();
    curl_easy_setopt(curl, CURLOPT_URL, request.url.toUtf8().constData());
    // Only HTTPS: a typed address never sends the body in the clear.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Curl does not copy the body; it reads request.body during perform(), so those bytes must
    // stay unchanged until then. The explicit size below lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    session.setList(CURLOPT_HTTPHEADER, request.headers);
    session.setTimeouts(request.connectTimeoutSeconds, request.timeoutSeconds);
    session.setCaFile(request.caFile);
    session.setStopToken(request.stop);
    if (!request.clientPkcs12.isEmpty()) {
        curl_blob blob{const_cast<char*>(request.clientPkcs12.constData()), size_t(request.clientPkcs12.size()),
                       CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &blob);
        curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(curl, CURLOPT_KEYPASSWD, request.clientPkcs12Password.toUtf8().constData());
    }
    if (!request.proxy.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, request.proxy.toUtf8().constData());
        if (!request.proxyUser.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, request.proxyUser.toUtf8().constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, request.proxyPassword.toUtf8().constData());
        }
    }
    HttpsResponse response;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* body) -> size_t {
            // Called once for each piece received; returning any other count would make curl end
            // the transfer with an error.
            static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
            return size * count;
        });
    session.perform(u"Falha na comunicação com %1"_s.arg(request.url));
    response.status = session.responseCode();
    return response;
}
