#include "platform/security/pkcs11tokens.h"

#include "platform/security/opensslproviders.h"

#include <libp11.h>
#include <map>
#include <mutex>
#include <vector>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace Qt::StringLiterals;

namespace {

// PKCS#11 return values that libp11 leaves as the reason of its errors.
constexpr int CkrPinIncorrect = 0xA0;
constexpr int CkrPinLocked = 0xA4;
constexpr int CkrUserAlreadyLoggedIn = 0x100;

QString trimmedText(const char* text) { return text ? QString::fromUtf8(text).trimmed() : QString(); }

// The modules loaded so far. libp11 closes every session of a slot when it
// releases a slot list, which would end the logins made through another
// list: a module's lists are released only while none of its tokens is
// logged in; until then a new list joins the old ones.
class Modules {
public:
    struct SlotList {
        PKCS11_SLOT* entries;
        unsigned int count;
    };
    struct Module {
        QString path;
        PKCS11_CTX* context = nullptr;
        std::vector<SlotList> lists;  // oldest first
        std::map<QString, PKCS11_SLOT*> loggedIn;  // by token serial number
    };

    // Never destroyed: modules finalised during the process's exit crash
    // there, and the system frees what they hold.
    static Modules& instance() {
        loadOpenSslProviders();
        static Modules* modules = new Modules;
        return *modules;
    }

    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;

    std::mutex mutex;

    // The module, loaded on first use; null when it cannot be loaded.
    Module* module(const QString& path) {
        if (auto found = loaded_.find(path); found != loaded_.end()) return &found->second;
        PKCS11_CTX* context = PKCS11_CTX_new();
        if (!context) return nullptr;
        if (PKCS11_CTX_load(context, path.toLocal8Bit().constData()) != 0) {
            PKCS11_CTX_free(context);
            ERR_clear_error();
            return nullptr;
        }
        Module& module = loaded_[path];
        module.path = path;
        module.context = context;
        return &module;
    }

    // Reads the slots again, so that tokens put in or taken out since are seen.
    // Some modules look for new tokens only when initialised: while no token
    // is logged in, the module is initialised again.
    static const SlotList& refreshed(Module& module) {
        if (module.loggedIn.empty()) {
            releaseLists(module);
            PKCS11_CTX_unload(module.context);
            if (PKCS11_CTX_load(module.context, module.path.toLocal8Bit().constData()) != 0) ERR_clear_error();
        }
        SlotList list{nullptr, 0};
        if (PKCS11_enumerate_slots(module.context, &list.entries, &list.count) != 0) {
            ERR_clear_error();
            list = {nullptr, 0};
        }
        module.lists.push_back(list);
        return module.lists.back();
    }

    // The slot holding the token with this serial number, newest list first; null when none.
    PKCS11_SLOT* slotOf(const TokenCertificate& certificate) {
        Module* found = module(certificate.module);
        if (!found) return nullptr;
        if (auto in = found->loggedIn.find(certificate.tokenSerial); in != found->loggedIn.end()) return in->second;
        if (found->lists.empty()) refreshed(*found);
        for (auto list = found->lists.rbegin(); list != found->lists.rend(); ++list)
            for (unsigned int i = 0; i < list->count; ++i) {
                PKCS11_SLOT* slot = &list->entries[i];
                if (slot->token && slot->token->initialized &&
                    trimmedText(slot->token->serialnr) == certificate.tokenSerial)
                    return slot;
            }
        return nullptr;
    }

private:
    Modules() = default;

    static void releaseLists(Module& module) {
        for (const SlotList& list : module.lists)
            if (list.entries) PKCS11_release_all_slots(module.context, list.entries, list.count);
        module.lists.clear();
    }

    std::map<QString, Module> loaded_;
};

QByteArray objectId(const unsigned char* id, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(id), qsizetype(size));
}

PKCS11_SLOT* requireSlot(Modules& modules, const TokenCertificate& certificate) {
    PKCS11_SLOT* slot = modules.slotOf(certificate);
    if (!slot)
        throw Pkcs11Error(Pkcs11Error::Reason::TokenAbsent,
                          u"O token ou cartão \"%1\" do certificado não está presente"_s.arg(certificate.tokenLabel));
    return slot;
}

PKCS11_CERT* findCertificate(PKCS11_SLOT* slot, const QByteArray& id) {
    PKCS11_CERT* certificates = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_certs(slot->token, &certificates, &count) != 0) {
        ERR_clear_error();
        return nullptr;
    }
    for (unsigned int i = 0; i < count; ++i)
        if (objectId(certificates[i].id, certificates[i].id_len) == id) return &certificates[i];
    return nullptr;
}

}  // namespace

QString Pkcs11Tokens::defaultModule() { return u"/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so"_s; }

std::vector<TokenCertificate> Pkcs11Tokens::certificates(const QStringList& modules) {
    Modules& loaded = Modules::instance();
    std::lock_guard lock(loaded.mutex);
    std::vector<TokenCertificate> found;
    for (const QString& path : modules) {
        Modules::Module* module = path.trimmed().isEmpty() ? nullptr : loaded.module(path);
        if (!module) continue;
        const Modules::SlotList& list = Modules::refreshed(*module);
        for (unsigned int i = 0; i < list.count; ++i) {
            PKCS11_SLOT* slot = &list.entries[i];
            if (!slot->token || !slot->token->initialized) continue;
            PKCS11_CERT* certificates = nullptr;
            unsigned int count = 0;
            if (PKCS11_enumerate_certs(slot->token, &certificates, &count) != 0) {
                ERR_clear_error();
                continue;
            }
            for (unsigned int c = 0; c < count; ++c) {
                if (!certificates[c].x509) continue;
                X509_up_ref(certificates[c].x509);
                found.push_back({std::shared_ptr<X509>(certificates[c].x509, X509_free), path,
                                 trimmedText(slot->token->serialnr), trimmedText(slot->token->label),
                                 objectId(certificates[c].id, certificates[c].id_len)});
            }
        }
    }
    return found;
}

void Pkcs11Tokens::login(const TokenCertificate& certificate, const QString& pin) {
    Modules& modules = Modules::instance();
    std::lock_guard lock(modules.mutex);
    PKCS11_SLOT* slot = requireSlot(modules, certificate);
    int loggedIn = 0;
    if (PKCS11_is_logged_in(slot, 0, &loggedIn) == 0 && loggedIn) return;
    QByteArray secret = pin.toUtf8();
    ERR_clear_error();
    const int result = PKCS11_login(slot, 0, secret.constData());
    secret.fill('\0');
    if (result == 0) {
        modules.module(certificate.module)->loggedIn[certificate.tokenSerial] = slot;
        return;
    }
    const unsigned long error = ERR_peek_last_error();
    ERR_clear_error();
    const int reason = ERR_GET_LIB(error) == ERR_get_CKR_code() ? ERR_GET_REASON(error) : 0;
    switch (reason) {
    case CkrUserAlreadyLoggedIn:
        return;
    case CkrPinIncorrect:
        throw Pkcs11Error(Pkcs11Error::Reason::WrongPin, u"PIN incorreto"_s);
    case CkrPinLocked:
        throw Pkcs11Error(Pkcs11Error::Reason::PinLocked, u"PIN bloqueado"_s);
    default:
        throw Pkcs11Error(Pkcs11Error::Reason::Failure,
                          u"Falha ao apresentar o PIN ao token ou cartão (erro PKCS#11 %1)"_s.arg(reason, 0, 16));
    }
}

void Pkcs11Tokens::logout(const TokenCertificate& certificate) {
    Modules& modules = Modules::instance();
    std::lock_guard lock(modules.mutex);
    if (PKCS11_SLOT* slot = modules.slotOf(certificate); slot && PKCS11_logout(slot) != 0) ERR_clear_error();
    if (Modules::Module* module = modules.module(certificate.module)) module->loggedIn.erase(certificate.tokenSerial);
}

std::shared_ptr<EVP_PKEY> Pkcs11Tokens::privateKey(const TokenCertificate& certificate) {
    Modules& modules = Modules::instance();
    std::lock_guard lock(modules.mutex);
    PKCS11_SLOT* slot = requireSlot(modules, certificate);
    // libp11 keeps the keys it saw while logged in: they sign no more after a logout.
    int loggedIn = 0;
    if (slot->token->loginRequired && (PKCS11_is_logged_in(slot, 0, &loggedIn) != 0 || !loggedIn)) {
        ERR_clear_error();
        return {};
    }
    PKCS11_CERT* found = findCertificate(slot, certificate.id);
    PKCS11_KEY* key = found ? PKCS11_find_key(found) : nullptr;
    EVP_PKEY* privateKey = key ? PKCS11_get_private_key(key) : nullptr;
    ERR_clear_error();
    if (!privateKey) return {};
    return {privateKey, EVP_PKEY_free};
}
