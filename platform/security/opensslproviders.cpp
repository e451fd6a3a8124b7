#include "platform/security/opensslproviders.h"

#include <mutex>
#include <openssl/provider.h>

void loadOpenSslProviders() {
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
    });
}
