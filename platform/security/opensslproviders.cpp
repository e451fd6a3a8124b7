#include "platform/security/opensslproviders.h"

#include <openssl/provider.h>

namespace {

// Older PFX files need the legacy ciphers beside the default ones. Both stay
// loaded until the process ends, and are unloaded before OpenSSL's own
// clean-up, which would leave the legacy provider's context behind.
class LoadedProviders {
public:
    LoadedProviders()
        : default_(OSSL_PROVIDER_load(nullptr, "default")), legacy_(OSSL_PROVIDER_load(nullptr, "legacy")) {}
    ~LoadedProviders() {
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        if (default_) OSSL_PROVIDER_unload(default_);
    }
    LoadedProviders(const LoadedProviders&) = delete;
    LoadedProviders& operator=(const LoadedProviders&) = delete;

private:
    OSSL_PROVIDER* default_;
    OSSL_PROVIDER* legacy_;
};

}  // namespace

void loadOpenSslProviders() { static const LoadedProviders providers; }
