#pragma once
// An HTTPS POST with an optional client certificate (PKCS#12 kept in memory),
// proxy and time-outs. The server's certificate is always verified.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stop_token>

struct HttpsRequest {
    QString url;
    QByteArray body;
    QStringList headers;  // "Content-Type: application/soap+xml; charset=utf-8"
    QByteArray clientPkcs12;  // the certificate and its key, as a PFX file holds them
    QString clientPkcs12Password;
    QString caFile;  // extra trusted certificates (PEM); empty: the system's
    QString proxy;  // "host:port"; empty: none
    QString proxyUser;
    QString proxyPassword;
    int connectTimeoutSeconds = 30;
    int timeoutSeconds = 60;
    std::stop_token stop;  // a stop asked ends the request where it is
};

struct HttpsResponse {
    long status = 0;
    QByteArray body;
};

// Throws std::runtime_error when no answer came (connection, TLS, time-out,
// a stop asked);
// any HTTP status is returned for the caller to judge.
HttpsResponse httpsPost(const HttpsRequest& request);
