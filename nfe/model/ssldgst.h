#pragma once
// Digest kinds of the security layer; XML signatures of the NF-e use SHA-1.

enum class TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
