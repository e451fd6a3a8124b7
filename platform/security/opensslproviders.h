#pragma once
// OpenSSL's default provider together with the legacy one (old PFX
// encryption, MD4, RIPEMD-160); loading the legacy provider by hand stops the
// default one from loading by itself, so both are loaded, once per process.
void loadOpenSslProviders();
